/*
 * Builds a working dialog from a registry row and the layout arguments, then only traces what
 * reaches it. The row's name, number and class are copied at construction, and the number later
 * labels each button and cell trace.
 */
#include "manager/MiddleDialogPlaceholder.h"

#include <utility>

#include "engine/Node.h"
#include "engine/Trace.h"

// The first base reads the element before the second takes the document. Moving the unique_ptr
// does not move the document itself, so the element pointer stays valid.
MiddleDialogPlaceholder::MiddleDialogPlaceholder(const MiddleDialogEntry& entry, MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      layoutName_(entry.layoutName),
      screenNumber_(entry.number),
      screenClassName_(entry.className) {}

DefaultDialog* MiddleDialogPlaceholder::create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args) {
    auto* screen = new MiddleDialogPlaceholder(entry, std::move(args));
    if (!screen->init()) {
        // Drops the one reference that new gave, and the document taken over goes with the screen.
        screen->release();
        return nullptr;
    }
    // The screen's class is not installed (or not built yet): the trace names what stands in.
    engine::trace::emit("middle_placeholder_created", {{"name", entry.layoutName},
                                                       {"number", entry.number},
                                                       {"class", entry.className},
                                                       {"reason", "not installed"}});
    return screen;
}

void MiddleDialogPlaceholder::menuCallback(engine::Ref* sender) {
    // A null sender, or one that is not a node, gives null here and is traced with tag 0.
    auto* item = dynamic_cast<engine::Node*>(sender);
    engine::trace::emit("middle_button", {{"number", screenNumber_}, {"tag", item ? item->tag() : 0}});
}

void MiddleDialogPlaceholder::drawListItemCallback(DefaultDialog*, int row, int number) {
    engine::trace::emit("middle_draw_cell", {{"number", screenNumber_}, {"row", row}, {"first", number}});
}
