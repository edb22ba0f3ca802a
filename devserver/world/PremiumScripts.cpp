/*
 * Serves the soul-star store and the paid dungeon retry over one shared PremiumLedger. The balance
 * itself lives in the world: buy adds to it and retry takes from it, both through changeAmount,
 * whose empty result means that nothing was credited or charged. The ledger's own state is the set
 * of orders already credited, which lets a purchase be sent again without a second credit.
 */
#include "devserver/world/PremiumScripts.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <json/reader.h>
#include <json/value.h>

#include "devserver/world/RewardScripts.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

// The price is held as text and as a number, and both are sent, so they must be changed together.
// The three counts are listed separately in the shop but credited as one sum.
struct Product {
    const char* code;
    const char* priceText;
    double price;
    int defaultCount;
    int bonusCount;
    int chanceBonusCount;
};

// The store's products, cheapest first.
const Product kProducts[] = {
    {"zq.soulstar.10", "$0.99", 0.99, 10, 0, 0},
    {"zq.soulstar.35", "$2.99", 2.99, 35, 3, 0},
    {"zq.soulstar.60", "$4.99", 4.99, 60, 8, 2},
    {"zq.soulstar.130", "$9.99", 9.99, 130, 20, 5},
};

// Null for a code not in the table, the empty one included. The pointer leads into the constant
// table and stays valid for the run.
const Product* productOf(const std::string& code) {
    for (const Product& product : kProducts) {
        if (code == product.code) return &product;
    }
    return nullptr;
}

std::optional<Json::Value> parseObject(const std::string& text) {
    Json::CharReaderBuilder builder;
    // Caps how deeply the text may nest, since JsonCpp reads nested values by recursion.
    builder["stackLimit"] = 64;
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    // Valid JSON that is no object, such as "[1]", is turned down as well, because textOf looks up
    // members by name.
    if (!Json::parseFromStream(builder, in, &value, &errors) || !value.isObject()) return std::nullopt;
    return value;
}

// The purse field of the soul-star balance (PlayerHoldings).
constexpr const char* kBalanceField = "slSoulCount";

// A missing field and one that is not text, such as a number, both read as empty.
std::string textOf(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

class PremiumLedger {
 public:
    explicit PremiumLedger(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value shopItems(int player) const {
        Json::Value reply = GameServer::success();
        Json::Value rows(Json::arrayValue);
        for (const Product& product : kProducts) {
            Json::Value row(Json::objectValue);
            row["strItemCode"] = product.code;
            row["strItemPrice"] = product.priceText;
            row["fItemPrice"] = product.price;
            row["ssDefaultRazideradeCount"] = product.defaultCount;
            row["ssBonusRazideradeCount"] = product.bonusCount;
            row["ssChanceBonusRazideradeCount"] = product.chanceBonusCount;
            row["ucSellType"] = 0;
            rows.append(row);
        }
        reply["ShopItems"]["rows"] = rows;
        reply["ucFirstPurchasePremiumCouponCount"] = 0;
        reply["ucFirstPurchase"] = 0;
        // The rewarded video's cool-down, as its own command keeps it; the world's data may set it.
        if (const std::optional<std::int64_t> left = world_->rewardSecondsLeft(
                player, "vungle_reward_receive", RewardCodes::kAdCoolDownSeconds))
            reply["vungle_reward_receive_left_seconds"] = static_cast<Json::Int64>(*left);
        // Comes last so that the world's data wins over the values above. The replacement is by
        // whole member: a "ShopItems" there takes the place of the entire table.
        const Json::Value own = world_->answer("get_shop_iteminfos", player);
        for (const std::string& key : own.getMemberNames()) reply[key] = own[key];
        return reply;
    }

    // Checks the proof, works out the count, then credits the order at most once.
    Json::Value buy(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t platform = request.integer("ucPlatform", 0);
        std::string purchaseText;
        bool complete = false;
        // The platform decides which fields make up the proof: 1 needs only the receipt, 3 the
        // signed data and a transaction id, and any other value the response data and its
        // signature.
        if (platform == 1) {
            purchaseText = request.text("strReceipt");
            complete = !purchaseText.empty();
        } else if (platform == 3) {
            purchaseText = request.text("signdata");
            complete = !purchaseText.empty() && !request.text("txid").empty();
        } else {
            purchaseText = request.text("responseData");
            complete = !purchaseText.empty() && !request.text("signature").empty();
        }
        if (!complete) return GameServer::error(PremiumCodes::kBadProof);
        // A proof that is no JSON object is not an error here; it leaves the product id empty and
        // so leads to the canned count.
        const std::optional<Json::Value> purchase = parseObject(purchaseText);
        const std::string productId = purchase ? textOf(*purchase, "productId") : std::string();
        const Product* product = productOf(productId);
        // A purchase of a product the store does not sell is refused; a proof of another form
        // (a platform's receipt text) is credited with the world's canned count.
        if (!productId.empty() && !product) return GameServer::error(PremiumCodes::kBadProof);
        // Picks what identifies the order: "orderId", else "purchaseToken", else the whole proof
        // text, so even a plain receipt is recognised when it is sent again.
        std::string order = purchase ? textOf(*purchase, "orderId") : std::string();
        if (order.empty() && purchase) order = textOf(*purchase, "purchaseToken");
        if (order.empty()) order = purchaseText;

        const Json::Value canned = world_->answer(request.cmd, player);
        const Json::Value& cannedCount = canned["ssItemCount"];
        // For "zq.soulstar.60" this is 60 + 8 + 2 = 70. Without a product it is the canned
        // "ssItemCount", or 0 if that is not a whole number.
        const int count = product ? product->defaultCount + product->bonusCount + product->chanceBonusCount
                                  : (cannedCount.isIntegral() ? cannedCount.asInt() : 0);
        // Held until the order is recorded; otherwise two copies of one proof could both find it
        // missing and both be credited.
        std::lock_guard<std::mutex> lock(mutex_);
        // One credit per order: a proof sent again after a lost reply is answered the same way.
        std::int64_t balance = world_->amountOf(player, kBalanceField);
        // From a balance of 100, an order of 70 gives 170, and the same order again adds nothing
        // and reports the current balance. The order is recorded only after the credit succeeded,
        // so a failed one can be tried again.
        if (!credited_.count(order)) {
            const std::optional<std::int64_t> credited = world_->changeAmount(player, kBalanceField, count);
            if (!credited) return GameServer::error(GameWorld::kSignInAgain);
            credited_.insert(order);
            balance = *credited;
        }
        // The canned answer is the base, and the fields set after it replace its own.
        Json::Value reply = canned;
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["ssItemCount"] = count;
        reply["slRazideRade"] = static_cast<Json::Int64>(balance);
        return reply;
    }

    // Charges for going on in a dungeon. The reply carries the price and the balance whether or
    // not the charge went through.
    Json::Value retry(const GameRequest& request) {
        const int player = playerOf(request);
        if (request.integer("slMapInfoID", 0) <= 0) return GameServer::error(GameWorld::kBadField);
        const Json::Value enter = world_->answer("dungeon_enter", player);
        const Json::Value& given = enter["slRetryRazideRade"];
        // Taken from the "dungeon_enter" answer, so both commands name the same price. A missing,
        // zero or negative value falls back to the default; a negative one would otherwise add to
        // the balance.
        const std::int64_t price = given.isIntegral() && given.asInt64() > 0 ? given.asInt64()
                                                                             : PremiumCodes::kDefaultContinuePrice;
        // The check and the deduction are left to this single call, so no balance is read
        // beforehand that could be out of date by the time of the charge.
        const std::optional<std::int64_t> charged = world_->changeAmount(player, kBalanceField, -price);
        Json::Value reply =
            charged ? world_->answer(request.cmd, player) : GameServer::error(PremiumCodes::kNotEnough);
        reply["slRetryRazideRade"] = static_cast<Json::Int64>(price);
        reply["slRazideRade"] =
            static_cast<Json::Int64>(charged ? *charged : world_->amountOf(player, kBalanceField));
        return reply;
    }

 private:
    std::shared_ptr<GameWorld> world_;
    // Held while an order is checked and credited, so that one order is credited once.
    std::mutex mutex_;
    // Keyed by order alone, without the player, so an order credited to one player is not credited
    // again to another. It lasts as long as the ledger.
    std::set<std::string> credited_;
};

}  // namespace

// All three handlers must share this one ledger, since a second one would not know the orders
// credited by the first.
void installPremiumScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto ledger = std::make_shared<PremiumLedger>(world);
    server.on("qap_shop.php", "get_shop_iteminfos", withSession(world, [ledger](const GameRequest& request) {
                  return ledger->shopItems(playerOf(request));
              }));
    server.on("qap_shop.php", "buy_soulstar",
              withSession(world, [ledger](const GameRequest& request) { return ledger->buy(request); }));
    server.on("qap_dungeon.php", "dungeon_retry",
              withSession(world, [ledger](const GameRequest& request) { return ledger->retry(request); }));
}

}  // namespace devserver
