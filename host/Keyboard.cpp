#include "host/Keyboard.h"

#include "engine/Trace.h"
#include "host/SecretField.h"

namespace host {

void Keyboard::type(const std::string& text) {
    bool secure = sink_ && sink_->secureEntry();
    engine::trace::emit("keyboard", {{"action", "type"},
                                     {"text", secure ? std::string(kMaskedValue) : text},
                                     {"attached", sink_ != nullptr}});
    if (sink_) sink_->insertText(text);
}

void Keyboard::deleteBackward() {
    engine::trace::emit("keyboard", {{"action", "delete"}, {"attached", sink_ != nullptr}});
    if (sink_) sink_->deleteBackward();
}

void Keyboard::pressReturn() {
    engine::trace::emit("keyboard", {{"action", "return"}, {"attached", sink_ != nullptr}});
    if (sink_) sink_->pressReturn();
}

}  // namespace host
