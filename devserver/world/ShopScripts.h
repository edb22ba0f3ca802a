#pragma once
// The development game server's shop commands that spend the player's kept soul stars
// ("slSoulCount" of PlayerHoldings, the balance PremiumScripts credits), and its coupon codes:
//
//   - "set_expand_slot" (qap_shop.php): card slot offer "ssProductID" (1 to the offers' count) of
//     kSlotOffers: its price is taken and the slots ("ssAvatarSlotMax") grow by its quantity. A
//     product out of range answers kBadField; slots that would pass kMostSlots kSlotLimit; a
//     balance below the price kNotEnough. The answer carries "ssAvatarSlotMax" and "slSoulCount".
//   - "buy_gamemoney_soulstar" (qap_shop.php): game money offer "ssProductID" of kMoneyOffers, with
//     the same refusals but the slot limit; the answer carries the balances after it,
//     "slSoulCount" and "slGameMoney".
//   - "redeem_receive" (qap_social.php): coupon "strRedeemCode" of kCoupons, each redeemed once per
//     player. An unknown code answers kUnknownCoupon, one the player redeemed before kUsedCoupon,
//     an expired one kExpiredCoupon. A redeemed coupon's reward waits in the mailbox: the answer
//     carries the coupon's "ucEventType" and "slGiftNotReceiveCounter", the gifts waiting (one a
//     coupon redeemed, on top of the "gift_count" of the player info answer).
//
// The offers are the server's own prices, the rows on sale of the game's item purchase table
// (its "expansionslot" and "gamemoney"). Nothing changes on a refusal. Each command passes the
// identity check with the session's key (withKey). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct ShopCodes {
    // The purchase costs more soul stars than the player has.
    static constexpr int kNotEnough = 11017;
    // The card slots cannot grow past kMostSlots.
    static constexpr int kSlotLimit = 13047;
    static constexpr int kMostSlots = 200;
    static constexpr int kUnknownCoupon = 14048;
    static constexpr int kUsedCoupon = 14049;
    static constexpr int kExpiredCoupon = 14050;
};

// One offer on sale: what it gives and its price in soul stars.
struct ShopOffer {
    int quantity;
    int price;
};

// The offers by product id (row 0 is product 1).
const ShopOffer* slotOffers(int& count);
const ShopOffer* moneyOffers(int& count);

void installShopScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
