#pragma once
// Reading and pressing the shown UI the way a player sees it, shared by the host's script steps
// and the tests, so that a screen's test and its host script read alike:
//
//   popupOnFloor(N)            the popup on floor N (1 to 5), or the top-most one;
//   textOf(node, T)            the text of the label or text widget with tag T under node;
//   press(node, T, settle)     press the button with tag T under node (its own tag or the tag it
//                              reports), then let the game settle;
//   rowsOf(node, L)            the row count of the list view with tag L under node;
//   findButton, findShownWidget, pixelCentre, tapAt
//                              the search and the touch the script steps use.
//
// Searches are depth-first in child order over the whole tree under node. Every function reads
// an absent node (null) as "nothing there" and never dereferences it. GL thread.

#include <functional>
#include <optional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
}
class BaseButton;
class BaseListView;
class BaseSprite;
class PopupDialog;

namespace host::probe {

// The popup on floor 1 to 5; null when the floor holds none or is no floor.
PopupDialog* popupOnFloor(int floor);
// The top-most popup of every floor; null when none is open.
PopupDialog* topPopup();

// The node with the tag: root itself, else its direct child, else the first deeper down.
engine::Node* find(engine::Node* root, int tag);
// The text shown by the label (a font or a bitmap-font one) with the tag under root; empty when
// there is none.
std::string textOf(engine::Node* root, int tag);
// The text of the label with the tag on the popup of floor; empty when either is missing.
std::string popupText(int floor, int tag);

// The first button under root whose own tag or whose menu item's tag is the tag.
BaseButton* findButton(engine::Node* root, int tag);
// Activates the menu item of that button, as its touch would, keeping the button alive through
// its own callback, then calls settle (when given) so that what the press started has run. False,
// with nothing pressed, when there is no such button or it has no menu item.
bool press(engine::Node* root, int tag, const std::function<void()>& settle = {});

// The row count of the list view with the tag under root; empty when there is none.
std::optional<int> rowsOf(engine::Node* root, int tag);

// Whether the node and all its parents are visible.
bool shown(const engine::Node* node);
// The first shown widget with the tag under root.
BaseSprite* findShownWidget(engine::Node* root, int tag);
// The node's centre in view pixels (y down).
engine::Vec2 pixelCentre(const engine::Node* node);
// A touch down and up at view pixels through the touch dispatcher (blockers and priorities take
// part), with a finger no script uses.
void tapAt(const engine::Vec2& pixel);

}  // namespace host::probe
