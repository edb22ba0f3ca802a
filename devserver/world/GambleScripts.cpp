/*
 * Answers the game's shop requests for card draws: it reports prices and odds, takes payment out
 * of a player's amounts in the world and hands out what was drawn. installGambleScripts binds
 * every command to one shared GambleCounter, and each kBuys row leads to its price in kPriceList.
 * A draw purchase runs in a fixed order: check the request, charge, draw, add the cards, then fill
 * in the world's answer. Amounts and cards live in GameWorld, while the counter holds the random
 * stream and the packages sold, both used under its mutex.
 */
#include "devserver/world/GambleScripts.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kSoulField = "slSoulCount";

// One offer of the server's price list.
struct PriceEntry {
    const char* desc;
    // Matched against the request's "ucGachaType"; it tells the three PACKAGE_SOULSTAR rows apart.
    int type;
    int price;
    int group;
};
const PriceEntry kPriceList[] = {
    {"GACHA_SOULSTAR", 0, 5, 1},          {"GACHA11_SOULSTAR", 0, 100, 2},   {"GACHA_GAMEMONEY", 0, 1000, 3},
    {"GACHA10_GAMEMONEY", 0, 9000, 3},    {"GACHA_MP", 0, 200, 4},           {"GACHA10_MP", 0, 1800, 4},
    {"GACHA_BP", 0, 100, 5},              {"GACHA10_BP", 0, 900, 5},         {"GACHA_FREECOUPON", 0, 1, 3},
    {"GACHA_PREMIUMCOUPON", 0, 1, 1},     {"GACHA_N_GAMEMONEY", 0, 1000, 3}, {"GACHA_N_MP", 0, 200, 4},
    {"GACHA_N_BP", 0, 100, 5},            {"PACKAGE_SOULSTAR", 1, 30, 0},    {"PACKAGE_SOULSTAR", 2, 60, 0},
    {"PACKAGE_SOULSTAR", 3, 90, 0},
};

// One buy command: what it costs, in what, how many it draws.
struct BuyCommand {
    const char* cmd;
    const char* desc;  // its price list entry
    // Both the name of the world amount that is charged and the reply key that carries the
    // balance.
    const char* field;
    int draws;  // 0: "ucCount"
    int shortCode;
};
// Each desc needs a type 0 row in kPriceList, or the command answers kBadField. The handlers keep
// references to these rows, so the table must outlive the server's handlers.
const BuyCommand kBuys[] = {
    {"buy_avatar_soulstar", "GACHA_SOULSTAR", kSoulField, 1, GambleCodes::kShortSoulStars},
    {"buy_avatar11_soulstar", "GACHA11_SOULSTAR", kSoulField, 11, GambleCodes::kShortSoulStars},
    {"buy_avatar_gamemoney", "GACHA_GAMEMONEY", "slGameMoney", 1, GambleCodes::kShortOne},
    {"buy_avatar10_gamemoney", "GACHA10_GAMEMONEY", "slGameMoney", 10, GambleCodes::kShortSeveral},
    {"buy_avatarN_gamemoney", "GACHA_N_GAMEMONEY", "slGameMoney", 0, GambleCodes::kShortSeveral},
    {"buy_avatar_friendpoint", "GACHA_MP", "slFriendPoint", 1, GambleCodes::kShortOne},
    {"buy_avatar10_friendpoint", "GACHA10_MP", "slFriendPoint", 10, GambleCodes::kShortSeveral},
    {"buy_avatarN_friendpoint", "GACHA_N_MP", "slFriendPoint", 0, GambleCodes::kShortSeveral},
    {"buy_avatar_pvppoint", "GACHA_BP", "slPVPPoint", 1, GambleCodes::kShortOne},
    {"buy_avatar10_pvppoint", "GACHA10_BP", "slPVPPoint", 10, GambleCodes::kShortSeveral},
    {"buy_avatarN_pvppoint", "GACHA_N_BP", "slPVPPoint", 0, GambleCodes::kShortSeveral},
    {"buy_avatar_freecoupon", "GACHA_FREECOUPON", "slFreeCoupon", 1, GambleCodes::kShortOne},
    {"buy_avatar_premiumcoupon", "GACHA_PREMIUMCOUPON", "slPremiumCoupon", 1, GambleCodes::kShortOne},
};

// What a draw can give: a card (card id) or an item (gift kind, amount), with its weight.
struct DrawEntry {
    // 0 marks an item row; only then do giftKind and amount count.
    int cardId;
    int giftKind;
    int amount;
    int weight;
};
// The weights add up to 100, so each reads as a percentage: 93 for the cards together, 7 for the
// two items. Changing a weight or the row order changes what a given seed draws.
const DrawEntry kDrawTable[] = {
    {1, 0, 0, 14},  {2, 0, 0, 14},  {4, 0, 0, 14},  {6, 0, 0, 10},  {8, 0, 0, 10}, {11, 0, 0, 8},
    {13, 0, 0, 8},  {16, 0, 0, 5},  {18, 0, 0, 5},  {21, 0, 0, 2},  {24, 0, 0, 2}, {26, 0, 0, 1},
    {0, 2, 500, 5}, {0, 9, 5, 2},
};

// Rank odds by group: the rank index and its percentage.
const std::pair<int, double> kCommonOdds[] = {{12, 1.5}, {9, 8.5}, {6, 20}, {3, 30}, {0, 40}};
// Sent in addition to the common odds, for group 2 only.
const std::pair<int, double> kBestOdds[] = {{12, 10}, {9, 90}};

// Compares the text rather than the pointers, and gives nullptr when no row has both this desc and
// this type. The result points into the static table, so it stays valid.
const PriceEntry* priceOf(const char* desc, int type) {
    for (const PriceEntry& entry : kPriceList)
        if (std::string(entry.desc) == desc && entry.type == type) return &entry;
    return nullptr;
}

Json::Value oddsList(const std::pair<int, double>* odds, std::size_t count) {
    Json::Value list(Json::arrayValue);
    for (std::size_t i = 0; i < count; ++i) {
        Json::Value entry(Json::objectValue);
        entry["rank"] = odds[i].first;
        entry["percent"] = odds[i].second;
        list.append(entry);
    }
    return list;
}

class GambleCounter {
 public:
    // draws_ is seeded through world_ because the parameter has been moved from by then; this
    // relies on world_ being declared before draws_. A world seed of 0 becomes 1.
    explicit GambleCounter(std::shared_ptr<GameWorld> world)
        : world_(std::move(world)), draws_(world_->seed() != 0 ? world_->seed() : 1u) {}

    Json::Value priceList(const GameRequest& request) {
        Json::Value reply = world_->answer(request.cmd, playerOf(request));
        Json::Value list(Json::arrayValue);
        for (const PriceEntry& entry : kPriceList) {
            Json::Value row(Json::objectValue);
            row["wstrDesc"] = entry.desc;
            row["ucType"] = entry.type;
            row["slNeedPoint"] = entry.price;
            row["ucGachaGroup"] = entry.group;
            list.append(row);
        }
        // Set on top of the world's answer, so a list of the same name there is replaced.
        reply["aProbilityList"] = list;
        reply["ucFirstGacha"] = 0;
        reply["slSumPurchasedCash"] = 0;
        reply["slBuyPackageItemCondition"] = GambleCodes::kPackageCondition;
        return reply;
    }

    Json::Value odds(const GameRequest& request) {
        const std::int64_t group = request.integer("ucGachaGroup", 0);
        Json::Value reply = world_->answer(request.cmd, playerOf(request));
        reply["RankProbability"] = oddsList(kCommonOdds, std::size(kCommonOdds));
        if (group == 2) reply["MaxRankProbability"] = oddsList(kBestOdds, std::size(kBestOdds));
        return reply;
    }

    Json::Value buy(const GameRequest& request, const BuyCommand& command) {
        // The buy commands' rows are all type 0, so a request with another "ucGachaType" is
        // refused before anything is charged.
        const PriceEntry* price = priceOf(command.desc, static_cast<int>(request.integer("ucGachaType", 0)));
        if (!price) return GameServer::error(GameWorld::kBadField);
        int draws = command.draws;
        // Only the counted commands take their number from the request, 1 to 10. With "ucCount" 3,
        // buy_avatarN_gamemoney costs 3 * 1000 = 3000, while buy_avatar10_gamemoney costs a flat
        // 9000.
        if (draws == 0) {
            const std::int64_t count = request.integer("ucCount", 0);
            if (count < 1 || count > 10) return GameServer::error(GameWorld::kBadField);
            draws = static_cast<int>(count);
        }
        // A counted draw costs one price a draw; the others' prices are the whole batch's.
        const std::int64_t cost = command.draws == 0 ? static_cast<std::int64_t>(price->price) * draws : price->price;
        const int player = playerOf(request);
        // Held to the end, so that two purchases can't interleave their draws from the one stream.
        std::lock_guard<std::mutex> lock(mutex_);
        // Charging comes first: a refused purchase takes nothing from the random stream and adds
        // no cards.
        const std::optional<std::int64_t> balance = world_->changeAmount(player, command.field, -cost);
        if (!balance) {
            Json::Value refused = GameServer::error(command.shortCode);
            refused[command.field] = static_cast<Json::Int64>(world_->amountOf(player, command.field));
            return refused;
        }
        // cards collects only the drawn cards for one addCards call; order keeps an entry for
        // every draw, in sequence, with type 3 standing for a card.
        std::vector<Json::Value> cards;
        Json::Value order(Json::arrayValue);
        for (int i = 0; i < draws; ++i) {
            const DrawEntry& drawn = drawOne();
            Json::Value item(Json::objectValue);
            if (drawn.cardId > 0) {
                Json::Value card(Json::objectValue);
                card["slAvatarXmlUnique"] = drawn.cardId;
                card["slAvatarExp"] = 0;
                card["ucOverLevelAvatar"] = 0;
                card["ucOverLevelSkill"] = 0;
                cards.push_back(card);
                item["ucType"] = 3;
            } else {
                item["ucType"] = drawn.giftKind;
                item["slAvatarXmlID"] = drawn.amount;
                if (drawn.giftKind == 2) world_->changeAmount(player, "slGameMoney", drawn.amount);
            }
            order.append(item);
        }
        const std::vector<std::int64_t> numbers = world_->addCards(player, cards);
        Json::Value avatars(Json::arrayValue);
        // Cards and their new numbers pair up by index; the double bound keeps the loop inside
        // both lists if their lengths differ.
        for (std::size_t i = 0; i < cards.size() && i < numbers.size(); ++i) {
            Json::Value card(Json::objectValue);
            card["sl64AvatarUniqueNumber"] = std::to_string(numbers[i]);
            card["slAvatarXmlUnique"] = cards[i]["slAvatarXmlUnique"];
            card["slAvatarExp"] = 0;
            avatars.append(card);
        }
        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        // A fixed single draw answers with one object, either "avatar" or "gi_item". A counted
        // command always answers with lists, even for "ucCount" 1.
        if (draws == 1 && command.draws == 1) {
            if (!avatars.empty()) reply["avatar"] = avatars[0];
            else reply["gi_item"] = order[0];
        } else {
            reply["avatar"] = avatars;
            reply["gi_item"] = order;
        }
        reply[command.field] = static_cast<Json::Int64>(*balance);
        if (std::string(command.field) == kSoulField) reply["ssUsedSoulStar"] = static_cast<Json::Int64>(cost);
        return reply;
    }

    Json::Value buyPackage(const GameRequest& request) {
        const int type = static_cast<int>(request.integer("ucGachaType", 0));
        const PriceEntry* price = priceOf("PACKAGE_SOULSTAR", type);
        const int player = playerOf(request);
        // Taken before packages_ is read, so two simultaneous requests can't both pass the order
        // check for the same package.
        std::lock_guard<std::mutex> lock(mutex_);
        // Packages are sold in list order, each once.
        if (!price || type != packages_[player] + 1) return GameServer::error(GameWorld::kBadField);
        const std::optional<std::int64_t> balance = world_->changeAmount(player, kSoulField, -price->price);
        if (!balance) {
            Json::Value refused = GameServer::error(GambleCodes::kShortSoulStars);
            refused[kSoulField] = static_cast<Json::Int64>(world_->amountOf(player, kSoulField));
            return refused;
        }
        // Counted only after the payment went through, so a player short of soul stars can try the
        // same package again.
        ++packages_[player];
        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["ssUsedSoulStar"] = price->price;
        reply[kSoulField] = static_cast<Json::Int64>(*balance);
        return reply;
    }

 private:
    // The draw stream is the server's own: a raw 32-bit draw modulo the weights' sum, the same on
    // every platform for one seed.
    const DrawEntry& drawOne() {
        int total = 0;
        for (const DrawEntry& entry : kDrawTable) total += entry.weight;
        // The pick lies in 0 to 99 and walks down the table. A pick of 45 loses 14 three times,
        // leaving 3, which is below the fourth row's 10, so card 6 is drawn. The weights' sum must
        // stay above zero for the modulo.
        int pick = static_cast<int>(draws_() % static_cast<std::uint32_t>(total));
        for (const DrawEntry& entry : kDrawTable) {
            if (pick < entry.weight) return entry;
            pick -= entry.weight;
        }
        // No pick gets here, since it is always below the sum of the weights; it gives the
        // function a return on every path.
        return kDrawTable[0];
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::mt19937 draws_;
    // The number of packages each player has bought. A new player starts at 0, so type 1 must come
    // first, then 2, then 3. It is kept in memory only and starts over with a new counter.
    std::map<int, int> packages_;
};

}  // namespace

void installGambleScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // Every handler holds a copy of this pointer, so they share one stream and one package count,
    // and the counter lives as long as they do.
    auto gamble = std::make_shared<GambleCounter>(world);
    server.on("qap_shop.php", "get_gacha_probability",
              withSession(world, [gamble](const GameRequest& request) { return gamble->priceList(request); }));
    server.on("qap_shop.php", "get_soul_gacha_rank_probability",
              withSession(world, [gamble](const GameRequest& request) { return gamble->odds(request); }));
    server.on("qap_shop.php", "buy_package_soulstar",
              withKey(world, [gamble](const GameRequest& request) { return gamble->buyPackage(request); }));
    // command refers to the static table's row and not to a loop copy, so capturing it by
    // reference stays valid after the loop.
    for (const BuyCommand& command : kBuys)
        server.on("qap_shop.php", command.cmd, withKey(world, [gamble, &command](const GameRequest& request) {
                      return gamble->buy(request, command);
                  }));
}

}  // namespace devserver
