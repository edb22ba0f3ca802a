/*
 * Runs treasure-card making and shield handling for five game commands, holding each player's
 * progress in memory on top of the world's data. A command locks the one mutex and reaches the
 * player's holdings through of(), which loads them on first use. begin() and collect() both
 * resolve their request through named(), so the same five cards must be sent again to collect.
 * begin() just starts the clock; the materials leave and the prizes are paid in collect(). sync()
 * and begin() answer through syncLocked(), which lays the held state over the world's "syncdata"
 * answer.
 */
#include "devserver/world/TreasureScripts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;
using worldjson::member;

// Besides being a command name, this is the key under which of(), treasureOf() and listed() read
// the player's cards and the treasure list from the world.
constexpr const char* kSync = "syncdata";
constexpr const char* kBegin = "treasurecard_enchant_begin";
constexpr const char* kCollect = "treasurecard_enchant";

// Kept per treasure card, so a player can have several cards in the making at once, but one making
// of each.
struct Making {
    std::int64_t end = 0;  // world time the making ends
};

// of() fills the materials and shields from the world; the maps start empty, so completion counts
// and collect times cover what happened since this object was created.
struct PlayerTreasures {
    bool loaded = false;
    Json::Value materials{Json::arrayValue};
    std::map<std::int64_t, Making> makings;  // by treasure card id
    std::map<std::int64_t, int> completed;   // by treasure card id
    std::map<std::int64_t, std::int64_t> lastCompleted;  // world time of the last collect, by card id
    std::int64_t shields = 0;                 // owned, not placed
    std::map<std::int64_t, std::int64_t> placed;  // shields placed, by treasure card id
};

// The command methods take mutex_ themselves, while payPrizes() and the private helpers expect it
// to be held where they touch player state. The mutex is not recursive, so a helper must not call
// sync() or another command method.
class Treasures {
 public:
    explicit Treasures(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value sync(int player) {
        std::lock_guard<std::mutex> lock(mutex_);
        return syncLocked(player);
    }

    Json::Value begin(const GameRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Named n = named(request);
        if (n.treasure.isNull()) return GameServer::error(TreasureCodes::kNoSuchCards);
        PlayerTreasures& mine = *n.mine;
        const int player = n.player;
        const std::int64_t id = n.id;
        const Json::Value& treasure = n.treasure;
        // Tested by presence, not by end time: a making whose time has run out still refuses a new
        // one until collect() erases it.
        if (mine.makings.count(id)) return GameServer::error(TreasureCodes::kMaking);
        // The world's clock wins when it is above 0. Otherwise "CoolTime" is read as minutes: 30
        // gives 1800 seconds, while a missing, zero or unreadable value counts as one minute, so
        // 60 seconds.
        const Json::Value clocks = member(world_->answer(kBegin, player), "makingSeconds");
        std::int64_t seconds = integerOf(member(clocks, std::to_string(id).c_str()));
        if (seconds <= 0) {
            const std::int64_t minutes = treasure.isMember("CoolTime") ? integerOf(treasure["CoolTime"]) : 1;
            seconds = (minutes > 0 ? minutes : 1) * 60;
        }
        // The end time is all that is stored; syncLocked() works out the seconds left for each
        // answer. The materials stay with the player until collect().
        mine.makings[id].end = world_->worldTime() + seconds;
        return syncLocked(player);
    }

    Json::Value collect(const GameRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        const Named n = named(request);
        if (n.treasure.isNull()) return GameServer::error(TreasureCodes::kNoSuchCards);
        PlayerTreasures& mine = *n.mine;
        const std::int64_t id = n.id;
        const std::array<std::int64_t, 5>& victims = n.victims;
        const auto making = mine.makings.find(id);
        // The iterator must be tested against end() before its entry is read. With an end of 1000,
        // collecting is refused at world time 999 and allowed from 1000 on.
        if (making == mine.makings.end() || making->second.end > world_->worldTime())
            return GameServer::error(TreasureCodes::kNotMade);
        // The refusals all lie above this line, so a refused collect leaves the materials and the
        // making as they were.
        mine.makings.erase(making);
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& card : mine.materials) {
            bool used = false;
            // A 0 marks an unused slot and must not match: a card whose number is missing or
            // unreadable also reads as 0 and would be dropped with the victims.
            for (std::int64_t victim : victims) used = used || (victim != 0 && victim == integerOf(card["sl64AvatarUniqueNumber"]));
            if (!used) kept.append(card);
        }
        mine.materials = kept;
        // A card's count is created at 0 on first use, so the first collect reports 1.
        ++mine.completed[id];
        mine.lastCompleted[id] = world_->worldTime();
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["slTreasureCardXmlID"] = static_cast<Json::Int64>(id);
        payPrizes(n.player, id, reply);
        reply["slTreasureCompleteCount"] = mine.completed[id];
        reply["dtServerTime"] = world_->serverTimeText();
        return reply;
    }

    // The card's prizes from the world ("prizes" of the command's answer, by card id): its cards
    // join the player's cards, its amounts the player's purse, its PVP experience (when above 0)
    // the player's and is reported in "PvpInfo".
    void payPrizes(int player, std::int64_t id, Json::Value& reply) {
        // A missing answer, prize table or card id passes through member() as null, which then
        // gives no cards, amounts of 0 and no "PvpInfo".
        const Json::Value prize = member(member(world_->answer(kCollect, player), "prizes"), std::to_string(id).c_str());
        std::vector<Json::Value> records;
        for (const Json::Value& card : member(prize, "cards"))
            if (card.isObject()) records.push_back(card);
        const std::vector<std::int64_t> numbers = world_->addCards(player, records);
        Json::Value cardset(Json::arrayValue);
        // numbers[i] is paired with records[i] by position; stopping at the shorter list keeps a
        // short result from addCards() from being read past its end.
        for (std::size_t i = 0; i < records.size() && i < numbers.size(); ++i) {
            Json::Value card(Json::objectValue);
            card["slCardUniqueID"] = std::to_string(numbers[i]);
            card["slCardXmlID"] = static_cast<Json::Int64>(integerOf(records[i]["slAvatarXmlUnique"]));
            card["slCardExp"] = static_cast<Json::Int64>(integerOf(records[i]["slAvatarExp"]));
            cardset.append(card);
        }
        reply["cardset"] = cardset;
        // Pairs the name used in the prize and the reply with the purse's own name: a prize with
        // "slMoney" 500 adds 500 to "slGameMoney" and answers "slMoney" 500.
        const struct {
            const char* key;
            const char* purse;
        } amounts[] = {{"slPVPPoint", "slPVPPoint"}, {"slMoney", "slGameMoney"}, {"slRazideRade", "slSoulCount"}};
        for (const auto& amount : amounts) {
            // A negative or missing amount becomes 0; the purse is then left alone, but the key
            // still appears in the reply.
            const std::int64_t won = std::max<std::int64_t>(integerOf(member(prize, amount.key)), 0);
            if (won > 0) world_->changeAmount(player, amount.purse, won);
            reply[amount.key] = static_cast<Json::Int64>(won);
        }
        const std::int64_t exp = integerOf(member(prize, "RewardPVPExp"));
        if (exp > 0) {
            Json::Value pvp(Json::objectValue);
            pvp["RewardPVPExp"] = static_cast<Json::Int64>(exp);
            // "RewardPVPExp" is what was won, "slPVPExp" what changeAmount() returns after adding
            // it, or 0 when it returns nothing.
            pvp["slPVPExp"] = static_cast<Json::Int64>(world_->changeAmount(player, "slPVPExp", exp).value_or(0));
            reply["PvpInfo"] = pvp;
        }
    }

    // The count is bounded before it is multiplied, which keeps the price small: 10 shields at a
    // price of 1 ask changeAmount() for -10.
    Json::Value buyShields(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t count = request.integer("slCount", 0);
        if (count < 1 || count > TreasureCodes::kMostShieldsBought) return GameServer::error(GameWorld::kBadField);
        std::lock_guard<std::mutex> lock(mutex_);
        PlayerTreasures& mine = of(player);
        // Payment comes before the shields are added: an empty result ends the command with the
        // shield count unchanged.
        const std::optional<std::int64_t> left =
            world_->changeAmount(player, "slSoulCount", -count * TreasureCodes::kShieldPrice);
        if (!left) return GameServer::error(TreasureCodes::kShieldsUnpaid);
        mine.shields += count;
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["slSoulCount"] = static_cast<Json::Int64>(*left);
        reply["ssShielditem"] = static_cast<Json::Int64>(mine.shields);
        return reply;
    }

    // The order of the checks decides which code is sent: first the listed card and a count of at
    // least 1, then the shields owned, then the client's view. Success moves shields from the
    // owned count to the card's, so their sum stays the same.
    Json::Value placeShields(const GameRequest& request) {
        const int player = playerOf(request);
        const std::int64_t id = request.integer("slTreasureXmlUnique", 0);
        const std::int64_t count = request.integer("slCount", 0);
        std::lock_guard<std::mutex> lock(mutex_);
        PlayerTreasures& mine = of(player);
        if (!listed(player, id) || count < 1) return GameServer::error(TreasureCodes::kShieldsRefused);
        if (count > mine.shields) return GameServer::error(TreasureCodes::kShieldsUnpaid);
        // The client must send the count the card holds now, which is 0 for a first placement. A
        // missing field reads as -1, which no stored count can be, so it is refused too.
        if (request.integer("slClientViewCount", -1) != mine.placed[id]) {
            Json::Value reply = GameServer::error(TreasureCodes::kShieldsMiscounted);
            reply["shielditemcount"] = static_cast<Json::Int64>(mine.placed[id]);
            return reply;
        }
        mine.shields -= count;
        mine.placed[id] += count;
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["shielditemcount"] = static_cast<Json::Int64>(mine.placed[id]);
        return reply;
    }

 private:
    // Ids of 0 or below are rejected because a list entry without a readable "ID" reads as 0 and
    // would otherwise match.
    bool listed(int player, std::int64_t id) const {
        const Json::Value answer = world_->answer(kSync, player);
        const Json::Value& list = member(answer, "xml_TreasureInfo");
        for (Json::ArrayIndex t = 0; list.isArray() && t < list.size(); ++t)
            if (id > 0 && integerOf(member(list[t], "ID")) == id) return true;
        return false;
    }

    // What a making request names: the player's holdings, the five cards and the treasure card
    // they make (null when none).
    struct Named {
        int player = 0;
        // Points into players_, a std::map, whose entries stay in place when other players are
        // added. Use it only while the lock is held.
        PlayerTreasures* mine = nullptr;
        std::array<std::int64_t, 5> victims{};
        Json::Value treasure;
        std::int64_t id = 0;
    };

    // The caller holds the lock.
    Named named(const GameRequest& request) {
        Named n;
        n.player = playerOf(request);
        n.mine = &of(n.player);
        n.victims = victimsOf(request);
        n.treasure = treasureOf(n.player, *n.mine, n.victims);
        n.id = integerOf(member(n.treasure, "ID"));
        return n;
    }

    // Field names count from 1 and slots from 0, so "sl64VictimUnique1" lands in victims[0]. A
    // missing field gives 0, the value of an unused slot.
    static std::array<std::int64_t, 5> victimsOf(const GameRequest& request) {
        std::array<std::int64_t, 5> victims{};
        for (int i = 0; i < 5; ++i) victims[static_cast<std::size_t>(i)] = request.integer("sl64VictimUnique" + std::to_string(i + 1), 0);
        return victims;
    }

    // Copies materials and shields from the world once per player; from then on the commands read
    // and change the copies held here. The caller holds the lock.
    PlayerTreasures& of(int player) {
        PlayerTreasures& mine = players_[player];
        if (!mine.loaded) {
            const Json::Value answer = world_->answer(kSync, player);
            const Json::Value& listed = member(answer, "materialcard");
            if (listed.isArray()) mine.materials = listed;
            mine.shields = integerOf(member(answer, "ssShieldItem"));
            mine.loaded = true;
        }
        return mine;
    }

    // The listed treasure card whose materials the five cards are, in order; null when none is.
    Json::Value treasureOf(int player, const PlayerTreasures& mine, const std::array<std::int64_t, 5>& victims) const {
        const Json::Value answer = world_->answer(kSync, player);
        // list refers into answer, so answer has to stay a named local for the whole loop; a match
        // is returned as a copy.
        const Json::Value& list = member(answer, "xml_TreasureInfo");
        for (Json::ArrayIndex t = 0; list.isArray() && t < list.size(); ++t) {
            const Json::Value& treasure = list[t];
            if (!treasure.isObject()) continue;
            bool matches = true;
            for (int i = 0; i < 5 && matches; ++i) {
                const std::int64_t material = integerOf(treasure["Material" + std::to_string(i + 1)]);
                const std::int64_t victim = victims[static_cast<std::size_t>(i)];
                // Slots are compared by position. With "Material1" 501, "Material2" 502 and the
                // rest 0, the request needs an owned 501 card first, an owned 502 card second and
                // 0 in the last three slots.
                matches = material <= 0 ? victim == 0 : victim != 0 && cardIdOf(mine, victim) == material;
            }
            if (matches) return treasure;
        }
        return Json::Value();
    }

    // Turns an owned card's unique number into its card id. An unknown number gives 0, which
    // cannot equal the positive material it is compared with.
    static std::int64_t cardIdOf(const PlayerTreasures& mine, std::int64_t unique) {
        for (const Json::Value& card : mine.materials)
            if (integerOf(card["sl64AvatarUniqueNumber"]) == unique) return integerOf(card["slAvatarXmlUnique"]);
        return 0;
    }

    // Starts from the world's whole answer and overwrites the parts tracked here, so its other
    // members pass through unchanged. The caller holds the lock.
    Json::Value syncLocked(int player) {
        PlayerTreasures& mine = of(player);
        Json::Value reply = world_->answer(kSync, player);
        reply["materialcard"] = mine.materials;
        Json::Value states(Json::arrayValue);
        // listed refers into reply, so the new rows are gathered in states and stored under
        // "treasurecard" after the old ones have been read.
        const Json::Value& listed = member(reply, "treasurecard");
        // A card with a making or placed shields here gets a row built below, so the world's row
        // for it is skipped to avoid listing it twice.
        const auto own = [&mine](std::int64_t id) { return mine.makings.count(id) || mine.placed.count(id); };
        for (Json::ArrayIndex i = 0; listed.isArray() && i < listed.size(); ++i)
            if (!own(integerOf(member(listed[i], "slTreasureXmlUnique")))) states.append(listed[i]);
        // The set merges both maps, giving one row, in id order, to a card that is being made and
        // also holds shields.
        std::set<std::int64_t> ids;
        for (const auto& entry : mine.makings) ids.insert(entry.first);
        for (const auto& entry : mine.placed) ids.insert(entry.first);
        for (std::int64_t id : ids) {
            Json::Value state(Json::objectValue);
            const auto making = mine.makings.find(id);
            // With an end of 1000, world time 940 gives "Second" 60 and time 1100 gives 0, both
            // with "ssCoolTimeH" 1. A card that just holds shields gets 0 for both.
            const std::int64_t left = making == mine.makings.end() ? 0 : making->second.end - world_->worldTime();
            state["slTreasureXmlUnique"] = static_cast<Json::Int64>(id);
            state["Second"] = static_cast<Json::Int64>(left > 0 ? left : 0);
            state["ssShieldItem"] = static_cast<Json::Int64>(mine.placed.count(id) ? mine.placed.at(id) : 0);
            state["ssCoolTimeH"] = making == mine.makings.end() ? 0 : 1;
            states.append(state);
        }
        reply["ssShieldItem"] = static_cast<Json::Int64>(mine.shields);
        reply["treasurecard"] = states;
        // Before the first collect the member is not written, so whatever the world's answer holds
        // there is kept.
        if (!mine.lastCompleted.empty()) {
            Json::Value completions(Json::arrayValue);
            for (const auto& [card, time] : mine.lastCompleted) {
                Json::Value entry(Json::objectValue);
                entry["slTreasureXmlUnique"] = static_cast<Json::Int64>(card);
                entry["dtLastestMadeTime"] = GameWorld::timeText(static_cast<std::time_t>(time));
                completions.append(entry);
            }
            reply["aLastestTreasureCompleteTime"] = completions;
        }
        reply["success"] = "true";
        reply["errcode"] = 0;
        return reply;
    }

    std::shared_ptr<GameWorld> world_;
    // Guards players_ and everything in it, for all players together.
    std::mutex mutex_;
    std::map<int, PlayerTreasures> players_;
};

}  // namespace

void installTreasureScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    // One object serves all five commands; each handler holds a share of it, so it lives as long
    // as a handler does.
    auto treasures = std::make_shared<Treasures>(world);
    server.on("qap_loaddata.php", kSync, withSession(world, [treasures](const GameRequest& request) {
                  return treasures->sync(playerOf(request));
              }));
    server.on("qap_team.php", kBegin, withKey(world, [treasures](const GameRequest& request) {
                  return treasures->begin(request);
              }));
    server.on("qap_team.php", "treasurecard_enchant", withKey(world, [treasures](const GameRequest& request) {
                  return treasures->collect(request);
              }));
    server.on("qap_pvp.php", "pvp_buy_shielditem_soulstar", withKey(world, [treasures](const GameRequest& request) {
                  return treasures->buyShields(request);
              }));
    server.on("qap_pvp.php", "pvp_addshielditem_new", withKey(world, [treasures](const GameRequest& request) {
                  return treasures->placeShields(request);
              }));
}

}  // namespace devserver
