/*
 * Lists and carries out trades, and supplies the material check that dungeon entry also uses. A
 * trade is looked up in the world's rows, tested against its limit, paid for with materials and
 * only then rewarded and counted. The counts live in one Made object shared by the list and trade
 * handlers, so a finished trade shows in the next list. Each step that can refuse comes before the
 * reward is given, and takeTradeMaterials in turn finishes its own checks before it takes
 * anything.
 */
#include "devserver/world/ExchangeScripts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;
using worldjson::member;

constexpr int kExpired = 10710;
constexpr int kNoMore = 10711;
constexpr int kMaterialShort = 10720;
constexpr int kMaterials = 4;
// Each material owns a fixed block of five request fields, so four materials span
// sl64MaterialParam1 to 20.
constexpr int kValuesPerMaterial = 5;
constexpr int kServerChosen = 75;

// The purse field of a gift kind; empty for kinds the purse does not hold.
const char* purseFieldOf(std::int64_t kind) {
    // Kind 3 has no case because it stands for cards, which are not purse amounts. Callers test
    // for the empty name before they touch the purse.
    switch (kind) {
        case 0: return "slSoulCount";
        case 1: return "ssStaminaNow";
        case 2: return "slGameMoney";
        case 4: return "slFriendPoint";
        case 5: return "slFreeCoupon";
        case 6: return "slPremiumCoupon";
        case 7: return "ssPVPStaminaNow";
        case 8: return "slPVPPoint";
        default: return "";
    }
}

bool isCardKind(std::int64_t kind) {
    return kind == 3 || kind == 71 || kind == kServerChosen || (kind >= 101 && kind <= 175);
}

// Builds a numbered field name: "ucMaterial", 2 and "_Type" give "ucMaterial2_Type".
std::string key(const char* head, int n, const char* tail) {
    return head + std::to_string(n) + tail;
}

// The times each player made each trade, by (player, exchange type, trade).
struct Made {
    std::mutex mutex;
    std::map<std::tuple<int, std::int64_t, std::int64_t>, int> counts;
    // Looks up with find rather than the index operator, so asking about a trade that was not made
    // adds no entry.
    int of(int player, std::int64_t type, std::int64_t trade) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = counts.find({player, type, trade});
        return it == counts.end() ? 0 : it->second;
    }
    void add(int player, std::int64_t type, std::int64_t trade) {
        std::lock_guard<std::mutex> lock(mutex);
        ++counts[{player, type, trade}];
    }
};

// Returns an array even when the world lists nothing for the type, so callers can loop over the
// result or send it as it is. It is a copy, which callers may change freely.
Json::Value rowsOf(GameWorld& world, int player, std::int64_t type) {
    const Json::Value rows = world.answer("get_exchange_list", player)["rowsByType"][std::to_string(type)];
    return rows.isArray() ? rows : Json::Value(Json::arrayValue);
}

}  // namespace

// Works in two stages: the loop gathers cards and payments without changing the player, and the
// lines after it take them. The contents of cards count only when the result is true; after a
// refusal it may still hold cards that were gathered but not taken.
bool takeTradeMaterials(GameWorld& world, int player, const Json::Value& trade, const GameRequest& request,
                        std::vector<std::int64_t>& cards) {
    cards.clear();
    std::vector<std::pair<std::string, std::int64_t>> payments;
    for (int k = 0; k < kMaterials; ++k) {
        const std::string typeKey = key("ucMaterial", k + 1, "_Type");
        // A skipped material does not shift the others' fields: the third one (k = 2) reads
        // parameters 11 to 15 whether or not the second exists.
        if (!trade.isMember(typeKey)) continue;
        const std::int64_t kind = integerOf(trade[typeKey]);
        const std::int64_t param = integerOf(member(trade, key("slMaterial", k + 1, "_Param").c_str()));
        const std::int64_t count = integerOf(member(trade, key("ssMaterial", k + 1, "_Count").c_str()));
        if (count <= 0) continue;
        if (kind == kServerChosen) {
            const std::vector<std::int64_t> free = world.freeCardsOf(player, param);
            // This check also keeps begin() + count below from running past the end of the list.
            if (static_cast<std::int64_t>(free.size()) < count) return false;
            cards.insert(cards.end(), free.begin(), free.begin() + count);
        } else if (isCardKind(kind)) {
            std::int64_t sent = 0;
            for (int j = 1; j <= kValuesPerMaterial; ++j) {
                const std::string name = "sl64MaterialParam" + std::to_string(k * kValuesPerMaterial + j);
                if (!request.has(name)) continue;
                cards.push_back(request.integer(name, -1));
                ++sent;
            }
            if (sent < count) return false;
        } else {
            const std::string field = purseFieldOf(kind);
            // The price is count times parameter: a count of 3 with parameter 100 needs 300 in the
            // purse.
            if (field.empty() || world.amountOf(player, field) < count * param)
                return false;
            payments.emplace_back(field, count * param);
        }
    }
    // Compares across all materials, so a card named under two of them, or sent by the player and
    // also picked by the server, refuses the trade instead of paying twice.
    for (std::size_t i = 0; i < cards.size(); ++i)
        for (std::size_t j = i + 1; j < cards.size(); ++j)
            if (cards[i] == cards[j]) return false;
    // Cards go before the purse because takeCards can still refuse; had the payments been made
    // first, they would need to be given back.
    if (!cards.empty() && world.takeCards(player, cards) != 0) return false;
    for (const auto& [field, amount] : payments) world.changeAmount(player, field, -amount);

    return true;
}

namespace {

// A refused trade answers its code as the result.
Json::Value refused(GameWorld& world, const GameRequest& request, int code) {
    Json::Value reply = world.answer(request.cmd, playerOf(request));
    reply["slResult"] = code;
    return reply;
}

Json::Value exchange(GameWorld& world, Made& made, const GameRequest& request) {
    const int player = playerOf(request);
    const std::int64_t type = request.integer("ucExchangeType");
    const std::int64_t unique = request.integer("slUniqueNumber");
    Json::Value trade;
    // Copies the matching row, since the list is gone after the loop. A trade still null
    // afterwards means no row had that number.
    for (const Json::Value& row : rowsOf(world, player, type))
        if (integerOf(member(row, "slUniqueNumber")) == unique) trade = row;
    if (trade.isNull()) return refused(world, request, kExpired);
    const std::int64_t allowed =
        trade.isMember("ssAllowDuplicateCount") ? integerOf(trade["ssAllowDuplicateCount"]) : -1;
    // Adds the trades made here to the count the row starts with. With 3 allowed, a row count of 1
    // and 2 made here, the sum is 3 and the next trade is refused.
    const std::int64_t rewarded = integerOf(member(trade, "ssRewardedCount")) + made.of(player, type, unique);
    if (allowed >= 0 && rewarded >= allowed) return refused(world, request, kNoMore);

    std::vector<std::int64_t> cards;
    // The last step that can refuse. Past this point the materials are gone, so the code below
    // goes through to the reward.
    if (!takeTradeMaterials(world, player, trade, request, cards)) return refused(world, request, kMaterialShort);

    Json::Value reply = world.answer(request.cmd, player);
    const std::int64_t rewardKind = integerOf(member(trade, "ucReward_Type"));
    const std::int64_t rewardParam = integerOf(member(trade, "slReward_Param"));
    const std::int64_t rewardCount = integerOf(member(trade, "ssReward_Count"));
    Json::Value rewards(Json::arrayValue);
    if (rewardKind == 3) {
        // Cards are granted one by one because each has its own unique number: a count of 3 gives
        // three entries of ssCount 1. A count of 0 or a missing one still grants one card.
        for (std::int64_t n = 0; n < std::max<std::int64_t>(1, rewardCount); ++n) {
            const std::optional<std::int64_t> card = world.grantCard(player, rewardParam);
            Json::Value entry(Json::objectValue);
            entry["ucRewardType"] = 3;
            entry["slParam"] = static_cast<Json::Int64>(rewardParam);
            entry["ssCount"] = 1;
            entry["sl64AvatarUniqueNumber"] = std::to_string(card.value_or(0));
            rewards.append(entry);
        }
    } else {
        const std::string field = purseFieldOf(rewardKind);
        // Parameter 500 with count 2 adds 1000 to the purse, while the entry below reports the 500
        // and the 2 separately.
        if (!field.empty()) world.changeAmount(player, field, rewardParam * rewardCount);
        Json::Value entry(Json::objectValue);
        entry["ucRewardType"] = static_cast<Json::Int64>(rewardKind);
        entry["slParam"] = static_cast<Json::Int64>(rewardParam);
        entry["ssCount"] = static_cast<Json::Int64>(rewardCount);
        rewards.append(entry);
    }
    // Counted only after the materials were taken, so a refused trade does not use up the player's
    // limit.
    made.add(player, type, unique);
    reply["slResult"] = 1;
    reply["Reward"] = rewards;
    reply["slGiftNotReceiveCounter"] = 0;
    Json::Value used(Json::arrayValue);
    for (std::int64_t card : cards) used.append(std::to_string(card));
    reply["aUsedAvatar"] = used;
    return reply;
}

}  // namespace

void installExchangeScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto made = std::make_shared<Made>();
    server.on("qap_shop.php", "get_exchange_list", withSession(world, [world, made](const GameRequest& request) {
                  const int player = playerOf(request);
                  const std::int64_t type = request.integer("ucExchangeType");
                  Json::Value reply = world->answer(request.cmd, player);
                  // Drops the table of every type; only the rows of the asked type go back in
                  // below.
                  reply.removeMember("rowsByType");
                  Json::Value rows = rowsOf(*world, player, type);
                  for (Json::Value& row : rows) {
                      const int times = made->of(player, type, integerOf(member(row, "slUniqueNumber")));
                      // Changes the copy from rowsOf, not the world's row. exchange adds the same
                      // two numbers itself, so a total written back to the world would count the
                      // trades twice.
                      if (times > 0) row["ssRewardedCount"] = static_cast<Json::Int64>(integerOf(member(row, "ssRewardedCount")) + times);
                  }
                  reply["rows"] = rows;
                  return reply;
              }));
    server.on("qap_shop.php", "exchange_items",
              withKey(world, [world, made](const GameRequest& request) { return exchange(*world, *made, request); }));
}

}  // namespace devserver
