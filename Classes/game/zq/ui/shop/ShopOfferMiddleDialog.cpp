/*
 * Runs a list of in-game offers paid from the premium currency balance, with texts, item name and
 * command taken from names_. A row press stores product, price and quantity in members and opens a
 * confirmation; its buy button leads to buy, which checks the balance and hands over to send.
 * replyAwaited_ blocks a second buy until takeReply has consumed the answer. Offer data is looked
 * up by one-based product number, rows count from zero.
 */
#include "game/zq/ui/shop/ShopOfferMiddleDialog.h"

#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/SafeFormat.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitTTF.h"

using screenkit::gameData;

namespace {

constexpr int kQuantityLabel = 300;
constexpr int kPriceLabel = 301;
// The screen's own press that is no row.
constexpr int kNotARow = 105;
// Popup ids of the confirmation.
constexpr int kBuy = 106;

// Gives 0 without game data, so the list is empty and the row checks below refuse every row.
int offerCount(const char* itemName) {
    ZQUserGameData* data = gameData();
    return data ? data->getZQItemData()->getItemPurchaseMaxCount(itemName) : 0;
}

}  // namespace

ShopOfferMiddleDialog::ShopOfferMiddleDialog(MiddleDialogArgs&& args, const Names& names)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      names_(names) {
    // The row count is set on the shared layout manager, so it has to match the offers this dialog
    // draws.
    LayoutManager::getLayoutManager()->setListItemRowNumofListview1(offerCount(names_.itemName));
}

engine::Node* ShopOfferMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

void ShopOfferMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(names_.notice, false);
}

void ShopOfferMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    ZQUserGameData* data = gameData();
    // Checked against the current count, since game data may have changed after the constructor
    // set the number of rows.
    if (!cell || !data || row < 0 || row >= offerCount(names_.itemName)) return;
    const ZQItemData* items = data->getZQItemData();
    // Row 0 shows product 1, the same shift menuCallback applies to a press.
    const int quantity = items->getItemPurchaseCountbyID(names_.itemName, row + 1);
    const int price = items->getItemPurchasePricebyID(names_.itemName, row + 1);
    screenkit::setChildText(cell, kQuantityLabel,
                            SafeFormat::format(names_.countFormat, screenkit::text(names_.countText), quantity));
    screenkit::setChildText(cell, kPriceLabel,
                            SafeFormat::format("%d %s", price, screenkit::text("strRazideRadeText")));
}

void ShopOfferMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    ZQUserGameData* data = gameData();
    // The action id doubles as the row index, so 105 is taken by the screen's own press and a row
    // with that index couldn't be chosen.
    if (id == kNotARow || !data || id < 0 || id >= offerCount(names_.itemName)) return;
    const ZQItemData* items = data->getZQItemData();
    // Kept in members because the confirmation's handler receives only the pressed button; buy
    // then uses the same price and quantity the player was asked about.
    m_nProductID = id + 1;
    m_nPrice = items->getItemPurchasePricebyID(names_.itemName, m_nProductID);
    m_nQuantity = items->getItemPurchaseCountbyID(names_.itemName, m_nProductID);
    screenkit::openPopup(popupParent(),
                         screenkit::PopupDescription("ZQDefualtPopup2.xml")
                             .withText(SafeFormat::format(screenkit::text(names_.askText), m_nPrice, m_nQuantity))
                             .withHandler(engine::MenuCallback(this, &ShopOfferMiddleDialog::menuPopupCallback))
                             .withButton(105, shopscreen::kClose)
                             .withButton(106, kBuy));
}

void ShopOfferMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != shopscreen::kClose && id != kBuy) return;
    // Removed before buy runs, since buy opens a popup of its own on the same parent, either the
    // waiting one or the short balance one.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    if (id == kBuy) buy();
}

void ShopOfferMiddleDialog::menuRazideRadeErrorPopupCallBack(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != shopscreen::kClose && id != shopscreen::kToPurchase) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    // The error popup is closed first, then the purchase screen opens on the main menu dialog.
    if (id == shopscreen::kToPurchase) shopscreen::openPurchaseScreen(getMainMenuDialog());
}

void ShopOfferMiddleDialog::buy() {
    ZQUserGameData* data = gameData();
    // Product numbers start at 1, so 0 or less means no row was chosen. A press while an answer is
    // awaited is dropped without a popup.
    if (!data || m_nProductID <= 0 || replyAwaited_) return;
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    // An exact balance is enough: 50 pays a price of 50, 49 does not. The trace below records
    // refused buys too, with sent false.
    const bool enough = profile.GetRazideRadeCount() >= m_nPrice;
    engine::trace::emit("shop_offer_buy", {{"command", names_.command},
                                           {"product", m_nProductID},
                                           {"price", m_nPrice},
                                           {"quantity", m_nQuantity},
                                           {"sent", enough}});
    if (!enough) {
        shopscreen::showShortBalance(popupParent(),
                                     engine::MenuCallback(this, &ShopOfferMiddleDialog::menuRazideRadeErrorPopupCallBack));
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // Raised before send, so that an answer is already expected when the request leaves.
    replyAwaited_ = true;
    send(profile);
}

// The reply handler should go on only when this returns true; a repeated answer gets false.
bool ShopOfferMiddleDialog::takeReply() {
    if (!replyAwaited_) return false;
    replyAwaited_ = false;
    return true;
}
