#pragma once
// What the player sees when a write the game needs has failed (a full disk): the storage popup
// with a retry, never a popup of another fault's text, and never a screen without buttons: when a
// popup cannot be built with its button (its layout is missing, as after an install that could not
// unpack it), the platform's plain message box with a retry button stands in for it.

#include <functional>
#include <string>

#include "game/zq/ui/kit/PopupDescription.h"

class PopupDialog;

namespace engine {
class Node;
}

namespace screenkit {

// The standard error popup's retry button.
constexpr int kStorageRetryButton = 105;

// The string table's "StorageFull", or this build's own words when the table has none (a first
// run whose install failed before the table was in place).
std::string storageFullText();

// Opens description's popup; when it lacks the button `button`, closes it again and shows the
// plain message box instead, with the description's text and one retry button whose press runs
// pressed (only while parent lives). Returns the popup; null when the plain box stands in.
PopupDialog* openPopupOrPlainBox(engine::Node* parent, const PopupDescription& description, int button,
                                 std::function<void()> pressed);

// The storage popup: "ZQDefualtPopup.xml" on floor with storageFullText, the error sound, and
// buttons 105 and 106 both retrying: a press closes the popup, then runs retry. what names the
// write that failed; traced as "storage_popup".
PopupDialog* openStoragePopup(engine::Node* parent, int floor, const std::string& what, std::function<void()> retry);

}  // namespace screenkit
