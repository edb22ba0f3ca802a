#include "devserver/world/TreasureScripts.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using worldjson::integerOf;
using worldjson::member;

constexpr const char* kSync = "syncdata";
constexpr const char* kBegin = "treasurecard_enchant_begin";

struct Making {
    std::int64_t end = 0;  // world time the making ends
};

struct PlayerTreasures {
    bool loaded = false;
    Json::Value materials{Json::arrayValue};
    std::map<std::int64_t, Making> makings;  // by treasure card id
    std::map<std::int64_t, int> completed;   // by treasure card id
};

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
        if (mine.makings.count(id)) return GameServer::error(TreasureCodes::kMaking);
        const Json::Value clocks = member(world_->answer(kBegin, player), "makingSeconds");
        std::int64_t seconds = integerOf(member(clocks, std::to_string(id).c_str()));
        if (seconds <= 0) {
            const std::int64_t minutes = treasure.isMember("CoolTime") ? integerOf(treasure["CoolTime"]) : 1;
            seconds = (minutes > 0 ? minutes : 1) * 60;
        }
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
        if (making == mine.makings.end() || making->second.end > world_->worldTime())
            return GameServer::error(TreasureCodes::kNotMade);
        mine.makings.erase(making);
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& card : mine.materials) {
            bool used = false;
            for (std::int64_t victim : victims) used = used || (victim != 0 && victim == integerOf(card["sl64AvatarUniqueNumber"]));
            if (!used) kept.append(card);
        }
        mine.materials = kept;
        ++mine.completed[id];
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        Json::Value cardset(Json::arrayValue);
        Json::Value card(Json::objectValue);
        card["slTreasureXmlUnique"] = static_cast<Json::Int64>(id);
        cardset.append(card);
        reply["cardset"] = cardset;
        reply["slTreasureCompleteCount"] = mine.completed[id];
        reply["dtServerTime"] = world_->serverTimeText();
        return reply;
    }

 private:
    // What a making request names: the player's holdings, the five cards and the treasure card
    // they make (null when none).
    struct Named {
        int player = 0;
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

    static std::array<std::int64_t, 5> victimsOf(const GameRequest& request) {
        std::array<std::int64_t, 5> victims{};
        for (int i = 0; i < 5; ++i) victims[static_cast<std::size_t>(i)] = request.integer("sl64VictimUnique" + std::to_string(i + 1), 0);
        return victims;
    }

    PlayerTreasures& of(int player) {
        PlayerTreasures& mine = players_[player];
        if (!mine.loaded) {
            const Json::Value answer = world_->answer(kSync, player);
            const Json::Value& listed = member(answer, "materialcard");
            if (listed.isArray()) mine.materials = listed;
            mine.loaded = true;
        }
        return mine;
    }

    // The listed treasure card whose materials the five cards are, in order; null when none is.
    Json::Value treasureOf(int player, const PlayerTreasures& mine, const std::array<std::int64_t, 5>& victims) const {
        const Json::Value answer = world_->answer(kSync, player);
        const Json::Value& list = member(answer, "xml_TreasureInfo");
        for (Json::ArrayIndex t = 0; list.isArray() && t < list.size(); ++t) {
            const Json::Value& treasure = list[t];
            if (!treasure.isObject()) continue;
            bool matches = true;
            for (int i = 0; i < 5 && matches; ++i) {
                const std::int64_t material = integerOf(treasure["Material" + std::to_string(i + 1)]);
                const std::int64_t victim = victims[static_cast<std::size_t>(i)];
                matches = material <= 0 ? victim == 0 : victim != 0 && cardIdOf(mine, victim) == material;
            }
            if (matches) return treasure;
        }
        return Json::Value();
    }

    static std::int64_t cardIdOf(const PlayerTreasures& mine, std::int64_t unique) {
        for (const Json::Value& card : mine.materials)
            if (integerOf(card["sl64AvatarUniqueNumber"]) == unique) return integerOf(card["slAvatarXmlUnique"]);
        return 0;
    }

    Json::Value syncLocked(int player) {
        PlayerTreasures& mine = of(player);
        Json::Value reply = world_->answer(kSync, player);
        reply["materialcard"] = mine.materials;
        Json::Value states(Json::arrayValue);
        const Json::Value& listed = member(reply, "treasurecard");
        for (Json::ArrayIndex i = 0; listed.isArray() && i < listed.size(); ++i)
            if (!mine.makings.count(integerOf(member(listed[i], "slTreasureXmlUnique")))) states.append(listed[i]);
        for (const auto& [id, making] : mine.makings) {
            Json::Value state(Json::objectValue);
            const std::int64_t left = making.end - world_->worldTime();
            state["slTreasureXmlUnique"] = static_cast<Json::Int64>(id);
            state["Second"] = static_cast<Json::Int64>(left > 0 ? left : 0);
            state["ssShieldItem"] = 0;
            state["ssCoolTimeH"] = 1;
            states.append(state);
        }
        reply["treasurecard"] = states;
        reply["success"] = "true";
        reply["errcode"] = 0;
        return reply;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, PlayerTreasures> players_;
};

}  // namespace

void installTreasureScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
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
}

}  // namespace devserver
