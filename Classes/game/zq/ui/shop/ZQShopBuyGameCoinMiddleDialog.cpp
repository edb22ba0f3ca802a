/*
 * Adds to the shared offer screen what is special to game money: its names, its request and the
 * handling of the reply. The base class shows the offers, asks and checks the balance, then calls
 * send; the reply arrives in res_buy_gamemoney_soulstar, where takeReply turns away one that was
 * not awaited. On success the profile takes the reply's balances and the counters run from the old
 * figures to the new.
 */
#include "game/zq/ui/shop/ZQShopBuyGameCoinMiddleDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/NetworkManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"

using screenkit::gameData;

namespace {

// The base class keeps a reference to this record, so it needs static storage and cannot be a
// temporary in the constructor call.
constexpr ShopOfferMiddleDialog::Names kNames{"gamemoney", "buy_gamemoney_soulstar", "strNotiBuyGameMoney",
                                              "%s %d",     "strGameMoneyText",       "BuyGameCoinAsk"};

// Clamps in 64 bits before narrowing: 3000000000 becomes 2147483647 and -5 becomes 0, where a bare
// cast could turn a large balance negative.
std::int32_t balanceOf(const Json::Value& reply, const char* key) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(JsonRead::int64(reply, key), 0,
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ZQShopBuyGameCoinMiddleDialog::ZQShopBuyGameCoinMiddleDialog(MiddleDialogArgs&& args)
    : ShopOfferMiddleDialog(std::move(args), kNames) {}

DefaultDialog* ZQShopBuyGameCoinMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopBuyGameCoinMiddleDialog(std::move(args)));
}

void ZQShopBuyGameCoinMiddleDialog::send(const ZQUserCommonData& profile) {
    NetworkManager::getNetworkManager()->req_buy_gamemoney_soulstar(
        this, httpreply_selector(ZQShopBuyGameCoinMiddleDialog::res_buy_gamemoney_soulstar),
        profile.GetPlayerUniqueNumber(), profile.GetSecurityKey(), static_cast<short>(productId()));
}

void ZQShopBuyGameCoinMiddleDialog::res_buy_gamemoney_soulstar(CCHttpData* reply) {
    if (!takeReply()) return;
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("buy_gamemoney_soulstar")
            .withPopupForCodeZero()
            .withRetag(shopscreen::kClose)
            .withHandler(engine::MenuCallback(this, &ShopOfferMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    ZQUserGameData* data = gameData();
    if (!result.ok() || !data) return;
    ZQUserCommonData& profile = *data->getZQUserCommonData();
    // Both old balances are read before the setters below; read later, they would equal the new
    // ones and the counters would have nothing to count.
    const int premiumBefore = profile.GetRazideRadeCount();
    const int moneyBefore = profile.GetGameMoney();
    profile.SetRazideRadeCount(balanceOf(result.value, "slSoulCount"));
    profile.SetGameMoney(balanceOf(result.value, "slGameMoney"));
    ZQUserGameData::updateMainMenuBottmLayer();
    shopscreen::countTo(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kPremiumCounter), "%d", premiumBefore,
                        profile.GetRazideRadeCount(), 0);
    shopscreen::countTo(shopscreen::topCounter(getMainMenuDialog(), shopscreen::kMoneyCounter), "%d", moneyBefore,
                        profile.GetGameMoney(), 0);
    engine::trace::emit("shop_money_bought", {{"premium", profile.GetRazideRadeCount()},
                                              {"money", profile.GetGameMoney()},
                                              {"premiumBefore", premiumBefore},
                                              {"moneyBefore", moneyBefore}});
}
