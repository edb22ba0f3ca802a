/*
 * Here a box is nothing more than one trace event.
 */
#include "platform/GameMessageBox.h"

#include "engine/Trace.h"

void GameMessageBox::show(const std::string& title, const std::string& text) {
    engine::trace::emit("message_box", {{"title", title}, {"text", text}});
}
