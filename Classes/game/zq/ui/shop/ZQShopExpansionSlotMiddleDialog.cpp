/*
 * Sells extra card slots on top of the shared shop offer dialog, which supplies the product, the
 * price and the question. This class adds what is special to slots: the line showing owned cards
 * against slots, the request, and the handling of its reply. After a good reply the price and the
 * new slots are booked in the local profile first, and the counters and the line are refreshed
 * from it.
 */
#include "game/zq/ui/shop/ZQShopExpansionSlotMiddleDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/MainMenuFrame.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/SafeFormat.h"

using screenkit::gameData;

namespace {

constexpr ShopOfferMiddleDialog::Names kNames{"expansionslot", "set_expand_slot",  "strNotiExpansionSlot",
                                              "%s +%d",        "strSlotText",      "BuySlotAsk"};
const engine::Color3B kRoom{255, 255, 255};
const engine::Color3B kFull{255, 0, 0};

}  // namespace

ZQShopExpansionSlotMiddleDialog::ZQShopExpansionSlotMiddleDialog(MiddleDialogArgs&& args)
    : ShopOfferMiddleDialog(std::move(args), kNames) {}

DefaultDialog* ZQShopExpansionSlotMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopExpansionSlotMiddleDialog(std::move(args)));
}

void ZQShopExpansionSlotMiddleDialog::updateData(const std::string& parameter) {
    // The base class runs first, and the slot line is written afterwards so that it is the one
    // left showing.
    ShopOfferMiddleDialog::updateData(parameter);
    updateRemoteDlg();
}

void ZQShopExpansionSlotMiddleDialog::updateRemoteDlg() {
    ZQUserGameData* data = gameData();
    if (!data) return;
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    const int owned = static_cast<int>(profile.GetMapCard().size());
    const int slots = profile.GetCardSlotMax();
    screenkit::showTopBarBalance(SafeFormat::format("%s : %d/%d", screenkit::text("strSlotText"), owned, slots),
                                 owned < slots ? kRoom : kFull);
}

void ZQShopExpansionSlotMiddleDialog::send(const ZQUserCommonData& profile) {
    NetworkManager::getNetworkManager()->req_set_expand_slot(
        this, httpreply_selector(ZQShopExpansionSlotMiddleDialog::res_set_expand_slot), profile.GetPlayerUniqueNumber(),
        profile.GetSecurityKey(), static_cast<short>(productId()));
}

void ZQShopExpansionSlotMiddleDialog::res_set_expand_slot(CCHttpData* reply) {
    // The base class decides whether this reply is still to be handled; if not, nothing is booked
    // or shown.
    if (!takeReply()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("set_expand_slot")
            .withoutMaintenanceTest()
            .withCodeText({kSlotLimitCode, "strExpandSlotErr", nullptr, nullptr})
            .withRetag(shopscreen::kClose)
            .withHandler(engine::MenuCallback(this, &ShopOfferMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    ZQUserGameData* data = gameData();
    // A failed reply ends here, before the profile is touched, so neither price nor slots change.
    if (!result.ok() || !data) return;
    ZQUserCommonData& profile = *data->getZQUserCommonData();
    // Widened before the minus sign, so that the negation is done in 64 bits.
    profile.AddRazideRade(-static_cast<std::int64_t>(price()));
    ZQUserGameData::updateMainMenuBottmLayer();
    shopscreen::showAtOnce(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kPremiumCounter),
                           profile.GetRazideRadeCount());
    // Added in 64 bits and then held between 0 and 32767, the top of the 16-bit field: 32760 slots
    // plus 10 are stored as 32767 instead of wrapping to a negative number.
    const std::int64_t slots = static_cast<std::int64_t>(profile.GetCardSlotMax()) + quantity();
    profile.SetCardSlotMax(static_cast<std::int16_t>(
        std::clamp<std::int64_t>(slots, 0, std::numeric_limits<std::int16_t>::max())));
    // Needs the new maximum already in the profile, since it reads it from there; a line that was
    // red turns white once there is room.
    updateRemoteDlg();
    engine::trace::emit("shop_slots_expanded", {{"price", price()},
                                                {"quantity", quantity()},
                                                {"premium", profile.GetRazideRadeCount()},
                                                {"slots", profile.GetCardSlotMax()}});
    shopscreen::showMessage(popupParent(), screenkit::text("ShopExpansionSlotResult"),
                            engine::MenuCallback(this, &ShopOfferMiddleDialog::menuPopupCallback), false);
}
