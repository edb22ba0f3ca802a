/*
 * Runs the two kinds of PVP fight over the world's answers: the enemy pool, the teams, the rewards
 * and the stamina cost are read afresh from the world at each request, while stamina and winnings
 * go back to it through changeAmount. An entry first settles the opponent and the deck, then under
 * its class's mutex checks the stamina, charges it, has the rounds fought and pays a win, unless a
 * tournament shield stops it. The tournament draws its opponents from the single-combat pool,
 * narrowed to the holders of the asked material. Win streaks and material protection are the only
 * changing state kept here.
 */
#include "devserver/world/PvpScripts.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <json/value.h>

#include "devserver/world/PvpFight.h"
#include "devserver/world/WorldJson.h"
#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

using pvpfight::deckOf;
using pvpfight::fight;
using pvpfight::kDefaultCost;
using pvpfight::noStamina;
using worldjson::integerOf;

constexpr const char* kListCmd = "pvp_singlecombatenemylist";
constexpr const char* kTournamentListCmd = "pvp_tournamentenemylist";

// The single-combat pool of the world (the list answer's "enemylist"), the asking player left out.
std::vector<Json::Value> poolFor(const Json::Value& listAnswer, int player) {
    std::vector<Json::Value> pool;
    const Json::Value& all = listAnswer["enemylist"];
    for (Json::ArrayIndex i = 0; all.isArray() && i < all.size(); ++i)
        if (all[i].isObject() && integerOf(all[i]["slPlayerUniqueNumber"]) != player) pool.push_back(all[i]);
    return pool;
}

std::int64_t staminaCost(const Json::Value& listAnswer) {
    return listAnswer["NeedPvpStamina"].isIntegral() ? listAnswer["NeedPvpStamina"].asInt64() : kDefaultCost;
}

// The single combat: list pages through the pool, and enter fights one of its entries. Handlers
// may run at the same time, so mutex_ guards streaks_ and makes the stamina check and its charge
// one step.
class SingleCombat {
 public:
    explicit SingleCombat(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) const {
        const int player = playerOf(request);
        Json::Value reply = world_->answer(kListCmd, player);
        const std::vector<Json::Value> pool = poolFor(reply, player);
        const std::int64_t page = std::max<std::int64_t>(request.integer("slStartCount", 1), 1);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, 100);
        Json::Value enemies(Json::arrayValue);
        // The page number is 1-based and its offset uses the fixed page size, not the asked count:
        // page 1 starts at row 0, page 3 at 2 * kPageSize. A count of 0 or a page past the end
        // lists nobody.
        const std::int64_t first = (page - 1) * PvpCodes::kPageSize;
        for (std::int64_t i = first; i < first + count && i < static_cast<std::int64_t>(pool.size()); ++i) {
            Json::Value entry = pool[static_cast<std::size_t>(i)];
            // The team stays on the server: entry is a copy, and enter reads "party" from a fresh
            // pool.
            entry.removeMember("party");
            enemies.append(entry);
        }
        reply["enemylist"] = enemies;
        if (!reply.isMember("NeedPvpStamina")) reply["NeedPvpStamina"] = kDefaultCost;
        return reply;
    }

    Json::Value enter(const GameRequest& request) {
        const int player = playerOf(request);
        const Json::Value listAnswer = world_->answer(kListCmd, player);
        const std::int64_t enemyNumber = request.integer("slEnemyPlayerUniqueNumber", 0);
        const std::vector<Json::Value> pool = poolFor(listAnswer, player);
        const auto enemy = std::find_if(pool.begin(), pool.end(), [enemyNumber](const Json::Value& e) {
            return integerOf(e["slPlayerUniqueNumber"]) == enemyNumber;
        });
        // A request without the field reads as 0 and is refused here, as is the asking player's
        // own number, which poolFor has left out.
        if (enemyNumber <= 0 || enemy == pool.end()) return GameServer::error(PvpCodes::kUnknownEnemy);
        // The slot defaults to 0, which deckOf answers with an empty party as it does for any deck
        // out of range. This and the refusal before it come ahead of the charge, so they cost
        // nothing.
        const Json::Value party = deckOf(*world_, player, request.integer("ssActiveSlotID", 0));
        if (party.empty()) return GameServer::error(PvpCodes::kEmptyDeck);
        const std::int64_t cost = staminaCost(listAnswer);

        // One entry is checked and charged at a time, so two cannot spend the same stamina.
        std::lock_guard<std::mutex> lock(mutex_);
        if (world_->amountOf(player, "ssPVPStaminaNow") < cost) return noStamina(*world_, player);
        world_->changeAmount(player, "ssPVPStaminaNow", -cost);

        // The world's answer is the base and the keys set from here on replace its values, so the
        // fight and the rewards must be written after it.
        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        const bool win = fight(party, (*enemy)["party"], reply);
        // A win adds one and a loss resets: win, win, loss, win answers 1, 2, 0, 1. A player's
        // first fight starts from 0, as the map creates the entry.
        const int streak = win ? ++streaks_[player] : (streaks_[player] = 0);
        const std::int64_t money = integerOf((*enemy)[win ? "slWinUserGameMoney" : "slLoseUserGameMoney"]);
        const std::int64_t points = integerOf((*enemy)[win ? "slWinUserPvpPoint" : "slLoseUserPvpPoint"]);
        if (win) {
            world_->changeAmount(player, "slGameMoney", money);
            world_->changeAmount(player, "slPVPPoint", points);
        }
        reply["win"] = win;
        reply["RewardPVPExp"] = win ? 30 : 5;
        reply["RewardPVPPoint"] = static_cast<Json::Int64>(win ? points : 0);
        reply["RewardMoney"] = static_cast<Json::Int64>(win ? money : 0);
        reply["RewardSoulStar"] = 0;
        reply["StraightWinCount"] = streak;
        reply["slChangeRewardGameMoney"] = static_cast<Json::Int64>(win ? money : 0);
        reply["ssPVPStaminaNow"] = static_cast<Json::Int64>(world_->amountOf(player, "ssPVPStaminaNow"));
        reply["dtPVPStaminaUseDate"] = world_->serverTimeText();
        return reply;
    }

 private:
    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, int> streaks_;
};

// The tournament for a material card: list shows its holders, materialCheck confirms one and enter
// fights one. Unlike the single combat it keeps no streak, but remembers which holders a player
// has beaten for which material.
class Tournament {
 public:
    explicit Tournament(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value list(const GameRequest& request) const {
        const int player = playerOf(request);
        Json::Value reply = world_->answer(kTournamentListCmd, player);
        // The holders and the material test must be taken before forgetTables, which removes the
        // tables they read from this same reply.
        const std::vector<Json::Value> holders = holdersOf(reply, player, request.integer("slMaterialXmlUnique", 0));
        const bool material = isMaterial(reply, request.integer("slMaterialXmlUnique", 0));
        forgetTables(reply);
        if (!reply.isMember("NeedPvpStamina")) reply["NeedPvpStamina"] = kDefaultCost;
        Json::Value enemies(Json::arrayValue);
        if (!material) {
            reply["success"] = "false";
            reply["errcode"] = PvpCodes::kNotAMaterial;
            reply["enemylist"] = enemies;
            return reply;
        }
        // The start and the count as the game gives them; a start past the end lists nobody.
        const std::int64_t start = std::max<std::int64_t>(request.integer("slStartCount", 0), 0);
        const std::int64_t count = std::clamp<std::int64_t>(request.integer("slCount", 0), 0, 100);
        // start is a 0-based row here, not a page as in the single combat: start 10 with count 10
        // over 15 holders lists rows 10 to 14.
        for (std::int64_t i = start; i < start + count && i < static_cast<std::int64_t>(holders.size()); ++i) {
            Json::Value entry = holders[static_cast<std::size_t>(i)];
            // The counts are copied to their tournament names before the loop removes the
            // originals; the loop also drops the team and the money and point figures.
            entry["ssTournamentWinCount"] = entry["ssSinglecombatWinCount"];
            entry["ssTournamentLoseCount"] = entry["ssSinglecombatLoseCount"];
            for (const char* key : {"party", "ssSinglecombatWinCount", "ssSinglecombatLoseCount", "slGameMoney",
                                    "slWinUserGameMoney", "slLoseUserGameMoney", "slWinUserPvpPoint", "slLoseUserPvpPoint"})
                entry.removeMember(key);
            enemies.append(entry);
        }
        reply["success"] = "true";
        reply["errcode"] = 0;
        reply["enemylist"] = enemies;
        return reply;
    }

    // Whether the opponent still holds the material, as the tournament tables say.
    Json::Value materialCheck(const GameRequest& request) const {
        const int player = playerOf(request);
        const Json::Value listAnswer = world_->answer(kTournamentListCmd, player);
        const std::int64_t material = request.integer("slMaterialXmlUnique", 0);
        const std::int64_t enemyNumber = request.integer("slEnemyPlayerUniqueNumber", 0);
        if (!isMaterial(listAnswer, material)) return GameServer::error(PvpCodes::kNotAMaterial);
        const std::vector<Json::Value> holders = holdersOf(listAnswer, player, material);
        const bool holds = std::any_of(holders.begin(), holders.end(), [enemyNumber](const Json::Value& e) {
            return integerOf(e["slPlayerUniqueNumber"]) == enemyNumber;
        });
        if (enemyNumber <= 0 || !holds) return GameServer::error(PvpCodes::kUnknownEnemy);
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["errcode"] = 0;
        return reply;
    }

    Json::Value enter(const GameRequest& request) {
        const int player = playerOf(request);
        const Json::Value listAnswer = world_->answer(kTournamentListCmd, player);
        const std::int64_t material = request.integer("slMaterialXmlUnique", 0);
        const std::int64_t enemyNumber = request.integer("slEnemyPlayerUniqueNumber", 0);
        if (!isMaterial(listAnswer, material)) return GameServer::error(PvpCodes::kNotAMaterial);
        // Needs its own test before the search: the pool omits the asking player, so fighting
        // oneself would otherwise be answered as kUnknownEnemy.
        if (enemyNumber == player) return GameServer::error(PvpCodes::kSelf);
        const std::vector<Json::Value> holders = holdersOf(listAnswer, player, material);
        const auto enemy = std::find_if(holders.begin(), holders.end(), [enemyNumber](const Json::Value& e) {
            return integerOf(e["slPlayerUniqueNumber"]) == enemyNumber;
        });
        if (enemyNumber <= 0 || enemy == holders.end()) return GameServer::error(PvpCodes::kUnknownEnemy);
        const Json::Value party = deckOf(*world_, player, request.integer("ssActiveSlotID", 0));
        if (party.empty()) return GameServer::error(PvpCodes::kEmptyDeck);
        const std::int64_t cost = staminaCost(listAnswer);

        std::lock_guard<std::mutex> lock(mutex_);
        // Reading protected_ needs the lock because a win inserts into it. The test comes before
        // the stamina, so a protected holder is refused with kProtected even when the pool is too
        // low.
        if (protected_.count({player, enemyNumber, material})) return GameServer::error(PvpCodes::kProtected);
        if (world_->amountOf(player, "ssPVPStaminaNow") < cost) return noStamina(*world_, player);

        Json::Value reply = world_->answer(request.cmd, player);
        reply["success"] = "true";
        reply["errcode"] = 0;
        // This branch returns ahead of the charge, the fight and the insert into protected_. The
        // stamina test above still applies, so a player short of stamina gets that refusal instead
        // of the shield's answer.
        if (isShielded(listAnswer, enemyNumber)) {
            // The shield stops the attempt before any fight: nothing is spent, a little exp is won.
            reply["shielditem"] = 1;
            reply["win"] = false;
            reply["RewardPVPExp"] = 5;
            reply["RewardPVPPoint"] = 0;
            reply["RewardMoney"] = 0;
            reply["RewardSoulStar"] = 0;
            reply["ssPVPStaminaNow"] = static_cast<Json::Int64>(world_->amountOf(player, "ssPVPStaminaNow"));
            return reply;
        }
        world_->changeAmount(player, "ssPVPStaminaNow", -cost);
        const bool win = fight(party, (*enemy)["party"], reply);
        const std::int64_t money = win ? integerOf((*enemy)["slWinUserGameMoney"]) : 0;
        const std::int64_t points = win ? integerOf((*enemy)["slWinUserPvpPoint"]) : 0;
        if (win) {
            world_->changeAmount(player, "slGameMoney", money);
            world_->changeAmount(player, "slPVPPoint", points);
            // A holder who lost the fight for the material is safe from this player for it.
            protected_.insert({player, enemyNumber, material});
        }
        reply["shielditem"] = 0;
        reply["win"] = win;
        reply["RewardPVPExp"] = win ? 30 : 5;
        reply["RewardPVPPoint"] = static_cast<Json::Int64>(points);
        reply["RewardMoney"] = static_cast<Json::Int64>(money);
        reply["RewardSoulStar"] = 0;
        reply["ssPVPStaminaNow"] = static_cast<Json::Int64>(world_->amountOf(player, "ssPVPStaminaNow"));
        reply["dtPVPStaminaUseDate"] = world_->serverTimeText();
        return reply;
    }

 private:
    // The world's tournament tables: "holders" maps each material card id to "all" (the whole
    // single-combat pool holds it) or a list of player numbers; "shielded" lists the players whose
    // shield is up.
    static bool isMaterial(const Json::Value& listAnswer, std::int64_t material) {
        const Json::Value& holders = listAnswer["holders"];
        // The table keys materials by their decimal text, so id 12 is looked up as "12". A request
        // without a material reads as 0 and fails here.
        return material > 0 && holders.isObject() && holders.isMember(std::to_string(material));
    }

    static bool isShielded(const Json::Value& listAnswer, std::int64_t player) {
        const Json::Value& shielded = listAnswer["shielded"];
        for (Json::ArrayIndex i = 0; shielded.isArray() && i < shielded.size(); ++i)
            if (integerOf(shielded[i]) == player) return true;
        return false;
    }

    static void forgetTables(Json::Value& reply) {
        reply.removeMember("holders");
        reply.removeMember("shielded");
    }

    // The pool entries (with their teams) who hold material, in pool order.
    std::vector<Json::Value> holdersOf(const Json::Value& listAnswer, int player, std::int64_t material) const {
        std::vector<Json::Value> out;
        if (!isMaterial(listAnswer, material)) return out;
        const Json::Value& named = listAnswer["holders"][std::to_string(material)];
        // listAnswer says who holds the material, but the entries and their teams come from the
        // single-combat answer, asked for anew here. A named holder who is not in that pool is
        // therefore left out.
        for (const Json::Value& entry : poolFor(world_->answer(kListCmd, player), player)) {
            // Text other than "all", or a value that is neither text nor an array, makes nobody a
            // holder; for an array the loop stops at the first match.
            bool holds = named.isString() && named.asString() == "all";
            for (Json::ArrayIndex i = 0; !holds && named.isArray() && i < named.size(); ++i)
                holds = integerOf(named[i]) == integerOf(entry["slPlayerUniqueNumber"]);
            if (holds) out.push_back(entry);
        }
        return out;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    // Keyed by player, beaten holder and material, so protection is one-way and for that material
    // alone: after 7 beats 9 for material 12, 7 may still fight 9 for another one. Nothing removes
    // an entry while the object lives.
    std::set<std::tuple<int, std::int64_t, std::int64_t>> protected_;
};

}  // namespace

// The handlers of a class share one object through the captured shared_ptr, which keeps it alive
// after this function returns and carries its state from one request to the next. The two commands
// that spend stamina go through withKey, the others through withSession.
void installPvpScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto combat = std::make_shared<SingleCombat>(world);
    server.on("qap_pvp.php", kListCmd, withSession(world, [combat](const GameRequest& request) {
                  return combat->list(request);
              }));
    server.on("qap_pvp.php", "pvp_entersinglecombat", withKey(world, [combat](const GameRequest& request) {
                  return combat->enter(request);
              }));
    auto tournament = std::make_shared<Tournament>(world);
    server.on("qap_pvp.php", kTournamentListCmd, withSession(world, [tournament](const GameRequest& request) {
                  return tournament->list(request);
              }));
    server.on("qap_pvp.php", "pvp_entertournament", withKey(world, [tournament](const GameRequest& request) {
                  return tournament->enter(request);
              }));
    server.on("qap_pvp.php", "pvp_material_check", withSession(world, [tournament](const GameRequest& request) {
                  return tournament->materialCheck(request);
              }));
}

}  // namespace devserver
