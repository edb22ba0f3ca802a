#include "manager/MiddleDialogPlaceholder.h"

#include <utility>

#include "engine/Trace.h"

MiddleDialogPlaceholder::MiddleDialogPlaceholder(const MiddleDialogEntry& entry, MiddleDialogArgs&& args)
    : layoutName_(entry.layoutName),
      screenNumber_(entry.number),
      screenClassName_(entry.className),
      args_(std::move(args)) {}

engine::Node* MiddleDialogPlaceholder::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    auto* screen = new MiddleDialogPlaceholder(entry, std::move(args));
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    engine::trace::emit("middle_placeholder_created",
                        {{"name", entry.layoutName}, {"number", entry.number}, {"class", entry.className}});
    return screen;
}
