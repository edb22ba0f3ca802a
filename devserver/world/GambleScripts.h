#pragma once
// The development game server's card draws (qap_shop.php), over the player's kept balances:
//
//   - "get_gacha_probability": the server's price list "aProbilityList" (kPriceList: each offer's
//     "wstrDesc", "ucType", "slNeedPoint", "ucGachaGroup"), "ucFirstGacha" 0, the soul stars the
//     player bought so far "slSumPurchasedCash" and the package condition
//     "slBuyPackageItemCondition" (kPackageCondition).
//   - the thirteen buy commands ("buy_avatar_soulstar", "buy_avatar11_soulstar",
//     "buy_avatar10_gamemoney", "buy_avatarN_friendpoint" with "ucCount" 1 to 10, ...): the
//     command's price is taken from its balance ("slSoulCount", "slGameMoney", "slFriendPoint",
//     "slPVPPoint", "slFreeCoupon", "slPremiumCoupon") and each draw picks from kDrawTable by its
//     weights, from a stream seeded with the world's seed: a card joins the player's cards (its new
//     unique number in the answer's "avatar"), game money or shields are paid out at once. One-card
//     answers carry "avatar" (a card) or "gi_item" (an item); several-card answers carry the
//     "avatar" list and the "gi_item" order (kind 3 the next card). The balance after is in the
//     answer ("ssUsedSoulStar" too for soul stars). A short balance answers the command's "not
//     enough" code (13042 soul stars, 13011 a one-card draw, 13056 a several-card draw) with the
//     balance; a count out of range kBadField.
//   - "get_soul_gacha_rank_probability": the rank odds of "ucGachaGroup" ("RankProbability", and for
//     the eleven-draw's group "MaxRankProbability" too).
//   - "buy_package_soulstar": package "ucGachaType" of the price list, each once and in order
//     (kBadField otherwise), for its soul stars (13042 with "slSoulCount" when short).
//
// Each command passes the identity check (withKey; the price list withSession). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct GambleCodes {
    static constexpr int kShortSoulStars = 13042;
    static constexpr int kShortOne = 13011;
    static constexpr int kShortSeveral = 13056;
    static constexpr int kPackageCondition = 0;
};

void installGambleScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
