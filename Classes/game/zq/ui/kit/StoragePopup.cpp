/*
 * Reports a failed write and offers a retry, through the layout popup when it can be built with
 * its button and through a platform message box otherwise. The storage popup is only a description
 * passed to the general fallback function, which decides between the two. Texts come from the
 * string table, with built-in English words behind them, so the message doesn't depend on the
 * table or the layout being there.
 */
#include "game/zq/ui/kit/StoragePopup.h"

#include <utility>

#include "engine/Callback.h"
#include "engine/MessageBox.h"
#include "engine/Node.h"
#include "engine/Trace.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"

namespace screenkit {

namespace {

constexpr const char* kStorageLayout = "ZQDefualtPopup.xml";
// The ids the storage popup's buttons carry.
constexpr int kStorageRetryId = 1;
constexpr int kSecondButton = 106;

// An empty value counts as missing, because a key the table lacks also reads as empty.
std::string orBuiltIn(std::string_view key, const char* builtIn) {
    const std::string& value = text(key);
    return value.empty() ? std::string(builtIn) : value;
}

}  // namespace

std::string storageFullText() {
    return orBuiltIn("StorageFull", "The device storage is full. Free some space, then try again.");
}

PopupDialog* openPopupOrPlainBox(engine::Node* parent, const PopupDescription& description, int button,
                                 std::function<void()> pressed) {
    PopupDialog* popup = openPopup(parent, description);
    if (popup && child<BaseButton>(popup, button)) return popup;
    // A popup that opened without the wanted button is taken off its floor before the box appears,
    // or it would stay there with no such button to press.
    if (popup) LayoutManager::getLayoutManager()->removePriorityPopupDialog(parent, description.floor);
    const std::string message = description.text300.value_or(std::string());
    engine::trace::emit("plain_box_instead", {{"layout", description.layout}, {"text", message}});
    engine::MessageBox::showWithButton(description.layout, message, orBuiltIn("StorageRetry", "Try again"),
                                       engine::Callback<void()>::named("plain_box_retry", std::move(pressed), parent));
    // Null here means that the message box is showing, so callers must not take it for a failure
    // and report again.
    return nullptr;
}

PopupDialog* openStoragePopup(engine::Node* parent, int floor, const std::string& what, std::function<void()> retry) {
    const std::string message = storageFullText();
    engine::trace::emit("storage_popup", {{"what", what}, {"text", message}});
    // The popup is removed before the retry runs, so a retry that fails again can open a new popup
    // on the same floor without this removal closing it.
    auto again = [parent, floor, retry]() {
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(parent, floor);
        engine::trace::emit("storage_retry", {});
        retry();
    };
    // Both buttons carry the same id, so the one action registered for that id serves either
    // press.
    PopupDescription popup(kStorageLayout);
    popup.onFloor(floor)
        .withText(message)
        .withButton(kStorageRetryButton, kStorageRetryId)
        .withButton(kSecondButton, kStorageRetryId)
        .withAction(kStorageRetryId, again)
        .withErrorSound();
    // The bare retry is passed for the message box, not the closing version, since by then no
    // popup is left on the floor to remove.
    return openPopupOrPlainBox(parent, popup, kStorageRetryButton, retry);
}

}  // namespace screenkit
