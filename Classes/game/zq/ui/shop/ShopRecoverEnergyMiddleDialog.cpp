/*
 * Sells the missing stamina points of one of two pools for soul stars; the Pool record decides
 * which profile fields, texts and counter are used. The constructor starts the amount at the
 * shortfall, updateData draws it, and menuCallback either steps it and redraws or goes on to buy.
 * After its checks buy raises replyAwaited_ and calls the subclass's send; the subclass passes the
 * reply to answer, which lowers the flag, applies a success to the profile and redraws. The price
 * is derived from the amount in updateEnergyData, so that call has to follow a change of the
 * amount before buy compares the price.
 */
#include "game/zq/ui/shop/ShopRecoverEnergyMiddleDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/MenuItem.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/StaminaPool.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "platform/CCAdjust.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"

using screenkit::child;
using screenkit::gameData;

namespace {

constexpr int kGroup = 1000;
constexpr int kPriceLabel = 300;
constexpr int kAmountLabel = 301;
// Presses of the screen.
constexpr int kBuy = 105;
// Minus and plus use one number both as the widget's tag inside kGroup and as the action id of its
// press. 106 means something else on a popup (shopscreen::kToPurchase), which is why popup presses
// have a callback of their own.
constexpr int kMinus = 106;
constexpr int kPlus = 107;

// The state is set on the menu item inside the button; a layout without the button or its item is
// passed over.
void setEnabled(engine::Node* group, int button, bool enabled) {
    auto* widget = child<BaseButton>(group, button);
    engine::MenuItem* item = widget ? widget->getMenuItem() : nullptr;
    if (item) item->setEnabled(enabled);
}

}  // namespace

// Only a reference to pool is kept, so the record must outlive the screen.
ShopRecoverEnergyMiddleDialog::ShopRecoverEnergyMiddleDialog(MiddleDialogArgs&& args, const Pool& pool)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      pool_(pool) {
    // A pool may hold more than its maximum: 12 of 10 gives -2 missing, which becomes an amount of
    // 0.
    m_nAmount = std::max(missing(), 0);
}

engine::Node* ShopRecoverEnergyMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

int ShopRecoverEnergyMiddleDialog::now() const {
    ZQUserGameData* data = gameData();
    if (!data) return 0;
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    return pool_.pve ? profile.GetPVEStaminaNow() : profile.GetPVPStaminaNow();
}

int ShopRecoverEnergyMiddleDialog::maximum() const {
    ZQUserGameData* data = gameData();
    if (!data) return 0;
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    return pool_.pve ? profile.GetPVEStaminaMax() : profile.GetPVPStaminaMax();
}

// Clamps before narrowing to 16 bits: 40000 is stored as 32767, where a bare cast would make it
// -25536. The pool's own maximum is not applied here.
void ShopRecoverEnergyMiddleDialog::setNow(int value) {
    ZQUserGameData* data = gameData();
    if (!data) return;
    const auto points =
        static_cast<std::int16_t>(std::clamp(value, 0, static_cast<int>(std::numeric_limits<std::int16_t>::max())));
    if (pool_.pve)
        data->getZQUserCommonData()->SetPVEStaminaNow(points);
    else
        data->getZQUserCommonData()->SetPVPStaminaNow(points);
}

void ShopRecoverEnergyMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(pool_.notice, false);
    updateEnergyData();
}

void ShopRecoverEnergyMiddleDialog::updateEnergyData() {
    ZQUserGameData* data = gameData();
    const int unit = data ? data->getZQSoulStarPriceTableData()->getSoulStarPricebyID(kPriceAction) : 0;
    // The total is worked out afresh from the table: at 2 a point, 7 points cost 14. Without game
    // data the unit price is 0.
    m_nPrice = unit * m_nAmount;
    engine::Node* group = childByTag(kGroup);
    screenkit::setChildText(group, kPriceLabel, SafeFormat::format(screenkit::text(pool_.priceText), m_nPrice));
    screenkit::setChildText(group, kAmountLabel, SafeFormat::format("%d", m_nAmount));
    const bool buttons = m_nAmount != 0 && missing() != 1;
    setEnabled(group, kMinus, buttons);
    setEnabled(group, kPlus, buttons);
    engine::trace::emit("shop_recover_offer",
                        {{"pool", pool_.name}, {"amount", m_nAmount}, {"price", m_nPrice}, {"buttons", buttons}});
}

void ShopRecoverEnergyMiddleDialog::menuCallback(engine::Ref* sender) {
    const int id = screenkit::actionOf(sender);
    switch (id) {
        case kBuy:
            buy();
            return;
        case kMinus:
        case kPlus: {
            // A full pool or one a point short has nothing to choose (StaminaPool's cap 0 or 1).
            const int cap = std::max(missing(), 0);
            if (cap <= 1) return;
            // The step works from the shortfall as it is at this press, not as it was when the
            // screen opened.
            m_nAmount = id == kMinus ? StaminaPool::recoveryMinus(m_nAmount, cap) : StaminaPool::recoveryPlus(m_nAmount, cap);
            updateEnergyData();
            return;
        }
        default:
            return;
    }
}

void ShopRecoverEnergyMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != shopscreen::kClose && id != shopscreen::kToPurchase) return;
    // The popup sits on the main-menu dialog when there is one, not on this screen, so it is taken
    // down before the screen is replaced.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
    if (id == shopscreen::kToPurchase) shopscreen::openPurchaseScreen(getMainMenuDialog());
}

void ShopRecoverEnergyMiddleDialog::buy() {
    ZQUserGameData* data = gameData();
    if (!data || replyAwaited_) return;
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    // Repeats the tests of the branches below in the same order, so the trace names the branch
    // taken; change both together. A full pool wins over a short balance.
    const char* outcome = now() >= maximum()                          ? "full"
                          : profile.GetRazideRadeCount() < m_nPrice ? "short"
                                                                     : "sent";
    engine::trace::emit("shop_recover_buy",
                        {{"pool", pool_.name}, {"amount", m_nAmount}, {"price", m_nPrice}, {"outcome", outcome}});
    engine::MenuCallback popups(this, &ShopRecoverEnergyMiddleDialog::menuPopupCallback);
    if (now() >= maximum()) {
        shopscreen::showMessage(popupParent(), screenkit::text(pool_.fullText), popups, true);
        return;
    }
    if (profile.GetRazideRadeCount() < m_nPrice) {
        shopscreen::showShortBalance(popupParent(), popups);
        return;
    }
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // Raised before send, so a reply is accepted however soon it comes, and a second press of buy
    // returns at the top.
    replyAwaited_ = true;
    send(profile, static_cast<short>(m_nAmount));
}

void ShopRecoverEnergyMiddleDialog::answer(CCHttpData* reply) {
    if (!replyAwaited_) return;
    // Lowered before anything else, so one request can charge the player only once.
    replyAwaited_ = false;
    engine::MenuCallback popups(this, &ShopRecoverEnergyMiddleDialog::menuPopupCallback);
    const screenkit::ReplyResult result = screenkit::ReplyLadder(pool_.command)
                                              .withoutMaintenanceTest()
                                              .withRetag(shopscreen::kClose)
                                              .withHandler(popups)
                                              .run(popupParent(), reply);
    ZQUserGameData* data = gameData();
    if (!result.ok() || !data) return;
    ZQUserCommonData& profile = *data->getZQUserCommonData();
    // The new balance is worked out from m_nPrice, not read from the reply. updateEnergyData
    // overwrites that price, so it comes last in this method.
    profile.AddRazideRade(-static_cast<std::int64_t>(m_nPrice));
    if (pool_.pve)
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_CHARGE_PVE_STAMINA();
    else
        CCAdjust::shareds_psharedAdjust()->send_ADJUST_CHARGE_PVP_STAMINA();
    ZQUserGameData::updateMainMenuBottmLayer();
    // Read before setNow so the counter has its starting point: 4 points plus an amount of 6
    // counts from 4 to 10.
    const int before = now();
    setNow(before + m_nAmount);
    shopscreen::showAtOnce(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kPremiumCounter),
                           profile.GetRazideRadeCount());
    shopscreen::countTo(shopscreen::topCounter(getMainMenuDialog(), pool_.counter), "%d/%d", before, now(), maximum());
    engine::trace::emit("shop_recover_done",
                        {{"pool", pool_.name}, {"from", before}, {"to", now()}, {"premium", profile.GetRazideRadeCount()}});
    shopscreen::showMessage(popupParent(), screenkit::text(pool_.resultText), popups, false);
    m_nAmount = std::max(missing(), 0);
    updateEnergyData();
}
