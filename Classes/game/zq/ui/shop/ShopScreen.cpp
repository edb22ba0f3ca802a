/*
 * Stateless helpers that work on the dialog, node or counter the caller passes in. The two popup
 * builders only open a popup: the ids on its buttons come back to the caller's handler, which has
 * to remove the popup and, on kToPurchase, call openPurchaseScreen. After a balance change the
 * caller looks up the counter with topCounter and hands it to showAtOnce or countTo.
 */
#include "game/zq/ui/shop/ShopScreen.h"

#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/shop/ZQShopBuyRazideRadeMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/LayoutNames.h"

namespace shopscreen {

engine::Node* popupParent(DefaultDialog* mainMenu, engine::Node* screen) {
    return mainMenu ? static_cast<engine::Node*>(mainMenu) : screen;
}

void showMessage(engine::Node* parent, const std::string& text, engine::MenuCallback handler, bool errorSound) {
    screenkit::PopupDescription message("ZQDefualtPopup.xml");
    // The first number picks the button in the layout, the second is the id its press delivers, so
    // button 106 reports 105 here.
    message.withText(text).withHandler(std::move(handler)).withButton(105, kClose).withButton(106, kClose);
    if (errorSound) message.withErrorSound();
    screenkit::openPopup(parent, message);
}

void showShortBalance(engine::Node* parent, engine::MenuCallback handler) {
    screenkit::openPopup(parent, screenkit::PopupDescription("ZQDefualtPopup2.xml")
                                     .withText(screenkit::text("strUseRazideRadeError"))
                                     .withHandler(std::move(handler))
                                     .withButton(105, kClose)
                                     .withButton(106, kToPurchase)
                                     .withErrorSound());
}

void openPurchaseScreen(DefaultDialog* mainMenu) {
    LayoutManager* layouts = LayoutManager::getLayoutManager();
    layouts->changeMainMenuMiddleLayout(
        mainMenu, layouts->getMainMiddleXmlDocWithFile(ZQShopBuyRazideRadeMiddleDialog::kLayout), nullptr);
}

BaseCounter* topCounter(DefaultDialog* mainMenu, int tag) {
    return screenkit::child<BaseCounter>(mainMenu ? mainMenu->childByTag(DEFAULTDLG_TOP) : nullptr, tag);
}

void showAtOnce(BaseCounter* counter, int value) {
    ZQMainMenuLayer::showCounter(counter, value, 0);
}

void countTo(BaseCounter* counter, const char* format, int from, int to, int maximum) {
    // Accepts the null topCounter may return, so callers can chain the two without a check. Format
    // and duration are set before start, so that the count runs with them.
    if (!counter) return;
    counter->setTextFormat(format);
    counter->setDuration(kCountSeconds);
    counter->start(from, to, maximum, 0);
}

}  // namespace shopscreen
