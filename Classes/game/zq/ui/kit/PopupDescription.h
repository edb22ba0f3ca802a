#pragma once
// A screen's popup as data, and the one way every screen opens one.
//
// A description names the popup's layout and floor, the text of its label 300, the id each of
// its buttons sends when pressed, where a press goes (one action per id, or one handler for
// every press) and whether the popup opens with the error sound:
//
//     screenkit::openPopup(this, screenkit::PopupDescription("ZQDefualtPopup.xml")
//                                    .withText(screenkit::text("WebError"))
//                                    .withButton(105, kRetry)
//                                    .withHandler(engine::MenuCallback(this, &MyLayer::menu_Popup))
//                                    .withErrorSound());

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "manager/LayoutManager.h"

class PopupDialog;

namespace screenkit {

struct PopupDescription {
    // The id a press of one of the popup's buttons carries (the tag its menu item is given).
    struct ButtonId {
        int button;
        int id;
    };
    // What a press carrying id does.
    struct Action {
        int id;
        std::function<void()> run;
    };

    explicit PopupDescription(std::string layoutFile) : layout(std::move(layoutFile)) {}

    PopupDescription& onFloor(int priority) {
        floor = priority;
        return *this;
    }
    PopupDescription& withText(std::string text) {
        text300 = std::move(text);
        return *this;
    }
    PopupDescription& withButton(int button, int id) {
        buttons.push_back({button, id});
        return *this;
    }
    PopupDescription& withAction(int id, std::function<void()> run) {
        actions.push_back({id, std::move(run)});
        return *this;
    }
    PopupDescription& withHandler(engine::MenuCallback menu) {
        handler = std::move(menu);
        return *this;
    }
    PopupDescription& withErrorSound() {
        errorSound = true;
        return *this;
    }

    std::string layout;
    int floor = PRIORITY_1STFLOOR;
    // Label 300's text; without one the label keeps the layout's own (and nothing is traced).
    std::optional<std::string> text300;
    // Set in order after the popup is built; a button the layout lacks is skipped.
    std::vector<ButtonId> buttons;
    // Looked up by the press's actionOf; the first action listed for an id is the one that runs.
    std::vector<Action> actions;
    // Every press whose id has no action (none: such a press does nothing).
    engine::MenuCallback handler;
    bool errorSound = false;
};

// Opens description's popup on its floor of parent, in this order: the error sound (when asked),
// the popup, label 300's text, the buttons' ids. A press runs the action of its id once, or else
// goes to the handler; actions run only while parent lives. Returns the popup, which its floor
// holds (weakly, as every floor does): the pointer is for the caller's own set-up; hold it
// longer only through a weak reference. Null when the floor is none of the five (the sound and
// the text still go as asked, as they did when screens opened their popups by hand).
PopupDialog* openPopup(engine::Node* parent, const PopupDescription& description);

// Gives the menu item of popup's button `button` the tag id, so that its press carries id;
// nothing when the popup or the button is missing.
void setButtonId(PopupDialog* popup, int button, int id);

}  // namespace screenkit
