/*
 * Sells card slots and game money against the balance the world keeps, and redeems coupon codes.
 * The three command handlers hold one shared ShopCounter, whose mutex makes each check and the
 * change that follows it a single step. Amounts are kept by the world, while redeemed codes and
 * gift counts live in the counter and last as long as it does. A command picks its table row
 * first, then passes its checks and makes its change, and then writes its own fields over the
 * world's answer.
 */
#include "devserver/world/ShopScripts.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kBalanceField = "slSoulCount";
constexpr const char* kSlotField = "ssAvatarSlotMax";
constexpr const char* kMoneyField = "slGameMoney";

// A row's position is its product id, so new rows belong at the end: inserting one earlier changes
// what an id already in use buys. Product 2 here is 10 slots for 18.
const ShopOffer kSlotOffers[] = {{5, 10}, {10, 18}};
const ShopOffer kMoneyOffers[] = {{10000, 5}, {50000, 22}, {120000, 50}};

struct Coupon {
    const char* code;
    int eventType;
    bool expired;
};
const Coupon kCoupons[] = {
    {"WELCOME2026", 0, false},
    {"FESTIVAL-77", 1, false},
    {"SPRING2025", 0, true},
};

// Product ids start at 1, so product 1 reads offers[0]. With two offers, product 3 gives null, and
// so does the callers' fallback of 0.
const ShopOffer* offerOf(const ShopOffer* offers, int count, std::int64_t product) {
    return product >= 1 && product <= count ? &offers[product - 1] : nullptr;
}

class ShopCounter {
 public:
    explicit ShopCounter(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value expandSlots(const GameRequest& request) {
        int count = 0;
        const ShopOffer* offers = slotOffers(count);
        const ShopOffer* offer = offerOf(offers, count, request.integer("ssProductID", 0));
        if (!offer) return GameServer::error(GameWorld::kBadField);
        const int player = playerOf(request);
        // One purchase is checked and charged at a time, so two cannot both pass the checks.
        std::lock_guard<std::mutex> lock(mutex_);
        // The limit is tested before the charge, so a refusal needs no refund. With 195 slots an
        // offer of 5 reaches 200 and passes; with 196 it would reach 201 and is refused.
        const std::int64_t slots = world_->amountOf(player, kSlotField) + offer->quantity;
        if (slots > ShopCodes::kMostSlots) return GameServer::error(ShopCodes::kSlotLimit);
        // An empty result is the refusal for too low a balance; otherwise it holds the balance
        // after the charge, which goes into the answer.
        const std::optional<std::int64_t> balance = world_->changeAmount(player, kBalanceField, -offer->price);
        if (!balance) return GameServer::error(ShopCodes::kNotEnough);
        world_->changeAmount(player, kSlotField, offer->quantity);
        Json::Value reply = world_->answer(request.cmd, player);
        // Set after the world's answer is fetched, so these values replace any of the same name in
        // it.
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply[kSlotField] = static_cast<Json::Int64>(slots);
        reply[kBalanceField] = static_cast<Json::Int64>(*balance);
        return reply;
    }

    Json::Value buyMoney(const GameRequest& request) {
        int count = 0;
        const ShopOffer* offers = moneyOffers(count);
        const ShopOffer* offer = offerOf(offers, count, request.integer("ssProductID", 0));
        if (!offer) return GameServer::error(GameWorld::kBadField);
        const int player = playerOf(request);
        std::lock_guard<std::mutex> lock(mutex_);
        const std::optional<std::int64_t> balance = world_->changeAmount(player, kBalanceField, -offer->price);
        // Returning here, before the money is added, leaves both amounts as they were.
        if (!balance) return GameServer::error(ShopCodes::kNotEnough);
        const std::optional<std::int64_t> money = world_->changeAmount(player, kMoneyField, offer->quantity);
        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply[kBalanceField] = static_cast<Json::Int64>(*balance);
        reply[kMoneyField] = static_cast<Json::Int64>(money ? *money : world_->amountOf(player, kMoneyField));
        return reply;
    }

    Json::Value redeem(const GameRequest& request) {
        const std::string code = request.text("strRedeemCode");
        const Coupon* coupon = nullptr;
        for (const Coupon& known : kCoupons)
            if (code == known.code) coupon = &known;
        if (!coupon) return GameServer::error(ShopCodes::kUnknownCoupon);
        // Tested before the code is recorded, so an expired coupon never enters redeemed_.
        if (coupon->expired) return GameServer::error(ShopCodes::kExpiredCoupon);
        const int player = playerOf(request);
        std::lock_guard<std::mutex> lock(mutex_);
        // The insert is check and record in one: it reports false when this player and code are
        // already in the set.
        if (!redeemed_.insert({player, coupon->code}).second) return GameServer::error(ShopCodes::kUsedCoupon);
        // A player's first redemption creates the entry at 0, so waiting becomes 1.
        const int waiting = ++gifts_[player];
        Json::Value reply = world_->answer(request.cmd, player);
        // The gifts the player info names wait in the mailbox besides the coupons' own.
        const Json::Value given = world_->answer("loadplayerinfo", player)["gift_count"];
        // A missing or non-integral count reads as 0. With a gift_count of 3 and a second coupon
        // redeemed, the answer says 3 + 2 = 5.
        const std::int64_t base = given.isIntegral() ? given.asInt64() : 0;
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["ucEventType"] = coupon->eventType;
        reply["slGiftNotReceiveCounter"] = static_cast<Json::Int64>(base + waiting);
        return reply;
    }

 private:
    std::shared_ptr<GameWorld> world_;
    // Guards redeemed_ and gifts_, and is held across the purchases' separate reads and changes of
    // the world's amounts.
    std::mutex mutex_;
    std::set<std::pair<int, std::string>> redeemed_;
    std::map<int, int> gifts_;
};

}  // namespace

const ShopOffer* slotOffers(int& count) {
    // The caller's count is set from the table itself, so adding a row needs no other change. The
    // returned pointer is to static data and must not be freed.
    count = static_cast<int>(std::size(kSlotOffers));
    return kSlotOffers;
}

const ShopOffer* moneyOffers(int& count) {
    count = static_cast<int>(std::size(kMoneyOffers));
    return kMoneyOffers;
}

void installShopScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // Each handler copies this pointer, which keeps the one counter alive after this function
    // returns.
    auto shop = std::make_shared<ShopCounter>(world);
    server.on("qap_shop.php", "set_expand_slot",
              withKey(world, [shop](const GameRequest& request) { return shop->expandSlots(request); }));
    server.on("qap_shop.php", "buy_gamemoney_soulstar",
              withKey(world, [shop](const GameRequest& request) { return shop->buyMoney(request); }));
    server.on("qap_social.php", "redeem_receive",
              withKey(world, [shop](const GameRequest& request) { return shop->redeem(request); }));
}

}  // namespace devserver
