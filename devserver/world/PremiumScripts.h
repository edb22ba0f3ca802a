#pragma once
// The development game server's premium-currency commands, which keep a balance per player:
//
//   - "get_shop_iteminfos" (qap_shop.php): the store's products ("ShopItems"."rows": item code,
//     price text and number, default, bonus and chance-bonus counts, sell type 0), with
//     "ucFirstPurchasePremiumCouponCount" and "ucFirstPurchase" 0 unless the player's data says
//     otherwise (the world's answer of the command overrides every key);
//   - "buy_soulstar" (qap_shop.php): the store proof of the asked platform's form (Google Play:
//     "responseData", the purchase's JSON, with "signature"; 1: "strReceipt"; 3: "signdata" and
//     "txid"). A form missing one of its texts, or a purchase naming a "productId" the store does
//     not sell, answers {"success":"false","errcode":kBadProof}. A purchase of a known product
//     credits its default, bonus and chance-bonus counts; a proof of another form the world's
//     canned "ssItemCount". Each order ("orderId", else "purchaseToken", else the proof text) is
//     credited once: sent again (a reply lost on the way) it gets the same answer without a
//     second credit. The answer carries "success" "true", "ssItemCount" (the count of that order)
//     and "slRazideRade" (the balance);
//   - "dungeon_retry" (qap_dungeon.php): a continue for "slMapInfoID" (> 0, else kBadField) at
//     the player's continue price (the world's "slRetryRazideRade" of "dungeon_enter", else
//     kDefaultContinuePrice). A balance below the price answers errcode kNotEnough with
//     "slRetryRazideRade" and "slRazideRade" (the figures the game must correct); otherwise the
//     price is taken and the answer carries both figures after the charge.
//
// The balance is the player's "slSoulCount" among the world's kept currencies (PlayerHoldings),
// so a purchase, a continue and every other command that pays or charges soul stars change the
// one balance the player info answers. Every command first passes the world's identity check
// (withSession). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct PremiumCodes {
    // The continue costs more than the player has.
    static constexpr int kNotEnough = 11017;
    // A store proof that is missing, unreadable or names no product of the store.
    static constexpr int kBadProof = 11031;
    static constexpr int kDefaultContinuePrice = 5;
};

void installPremiumScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
