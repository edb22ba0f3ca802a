/*
 * Opens and closes popups on one shared node and switches pairs of buttons. openWebPopup gives the
 * web view's button its own id, and closePopup later reads that id to know that the platform's
 * view must go too. Both find the node through popupParent, so a popup is removed from where it
 * was opened as long as the root dialog stays the same.
 */
#include "game/zq/ui/settings/SettingsKit.h"

#include <string>

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "platform/RBWebView.h"
#include "uicontrol/BaseButton.h"
#include "engine/MenuItem.h"

namespace settings {

engine::Node* popupParent(engine::Node* screen) {
    engine::Node* root = LayoutManager::getLayoutManager()->getRootDialog();
    return root ? root : screen;
}

PopupDialog* openWebPopup(engine::Node* screen, int link, bool loading, const engine::MenuCallback& handler) {
    ZQUserGameData* game = screenkit::gameData();
    // Missing game data and a missing address both end as an empty url, so the one test below
    // covers both.
    const std::string url = game ? game->getZQCommunityURLData()->getURLbyKey(link) : std::string();
    if (url.empty()) return nullptr;
    PopupDialog* web = LayoutManager::getLayoutManager()->createWebviewPopupDialog(popupParent(screen), handler, url,
                                                                                   loading, PRIORITY_1STFLOOR);
    screenkit::setButtonId(web, kPopupClose, kPopupCloseWebView);
    return web;
}

bool closePopup(engine::Node* screen, int id) {
    // Any other id returns before a popup is touched, so a handler can call this first and then go
    // on to its own ids.
    if (id != kPopupClose && id != kPopupCloseWebView) return false;
    if (id == kPopupCloseWebView) RBWebView::sharedWebView()->removeWebView();
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent(screen));
    return true;
}

void enableButton(const engine::Node* node, int button, bool enabled) {
    auto* item = screenkit::child<BaseButton>(node, button);
    if (engine::MenuItem* menu = item ? item->getMenuItem() : nullptr) menu->setEnabled(enabled);
}

void showSwitch(const engine::Node* node, int onButton, int offButton, bool on) {
    enableButton(node, onButton, !on);
    enableButton(node, offButton, on);
}

}  // namespace settings
