/*
 * Turns a popup description into a live popup on a floor of its parent. openPopup plays the error
 * sound if asked, builds the popup with one callback for its presses, then sets the text and the
 * button ids. When a button is pressed, that callback reads the id the button carries and picks
 * the matching action or the handler.
 */
#include "game/zq/ui/kit/PopupDescription.h"

#include "game/zq/ui/kit/ScreenKit.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace screenkit {
namespace {

// The press's action when its id has one, else the handler.
engine::MenuCallback router(engine::Node* parent, const PopupDescription& description) {
    // Without actions the handler is passed on unwrapped, keeping its own target instead of being
    // tied to parent.
    if (description.actions.empty()) return description.handler;
    return engine::MenuCallback::named(
        "popup_actions:" + description.layout,
        [actions = description.actions, handler = description.handler](engine::Ref* sender) {
            const int id = actionOf(sender);
            for (const PopupDescription::Action& action : actions) {
                if (action.id != id) continue;
                if (action.run) action.run();
                // A listed id never reaches the handler, even when its action is empty.
                return;
            }
            handler(sender);
        },
        parent);
}

}  // namespace

PopupDialog* openPopup(engine::Node* parent, const PopupDescription& description) {
    if (description.errorSound) sound(kErrorSound);
    LayoutManager* layout = LayoutManager::getLayoutManager();
    PopupDialog* popup =
        layout->createPriorityPopupDialog(parent, router(parent, description), description.layout, description.floor);
    // The text is set through the layout manager, not the popup pointer, so it has to come after
    // the popup is created.
    if (description.text300) layout->setUnitTTFinPriorityPopupDialog(300, *description.text300);
    for (const PopupDescription::ButtonId& button : description.buttons) setButtonId(popup, button.button, button.id);
    return popup;
}

void setButtonId(PopupDialog* popup, int button, int id) {
    if (auto* item = child<BaseButton>(popup, button)) item->setTagCCMenuItem(id);
}

}  // namespace screenkit
