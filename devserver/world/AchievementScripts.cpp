/*
 * Keeps each player's achievement progress in memory and lets requests claim it, start it again or
 * list it. The three handlers share one AchievementBook, so a claim or a reset shows in the
 * player's next listing. A player's rows are copied from the world when the book first needs them;
 * from then on the book, not the world's answer, decides what is complete or rewarded. The mutex
 * guards the book: reward and price tables are read before it is taken, while purse changes are
 * made under it.
 */
#include "devserver/world/AchievementScripts.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <json/value.h>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr const char* kScript = "qap_competition.php";

// Reads a number that may come as a JSON number or as text. Text such as "12" gives 12; text that
// does not start with a number, or one beyond 64 bits, makes stoll throw and counts as 0, as a
// missing field does.
std::int64_t integerOf(const Json::Value& value) {
    if (value.isIntegral()) return value.asInt64();
    if (value.isString()) {
        try {
            return std::stoll(value.asString());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

Json::Value refusal(int code) {
    Json::Value reply = GameServer::error(code);
    reply["slResult"] = code;
    return reply;
}

// A claim needs complete set and rewarded clear. A reset clears both, so the next claim is refused
// as not complete rather than as already claimed.
struct Progress {
    bool complete = false;
    bool rewarded = false;
    bool reset = false;  // started again: the card checks no longer count
};

class AchievementBook {
 public:
    explicit AchievementBook(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    Json::Value reward(const GameRequest& request) {
        const int player = playerOf(request);
        // Going through an integer gives the id the same text form as the keys that load builds.
        const std::string id = std::to_string(request.integer("slAchievementID", 0));
        const Json::Value table = world_->answer("achievement_reward", player)["rewardsByAchievement"][id];
        std::lock_guard<std::mutex> lock(mutex_);
        Progress* progress = find(player, id);
        if (!progress) return refusal(GameWorld::kBadField);
        if (!progress->complete) return refusal(AchievementCodes::kNotComplete);
        if (progress->rewarded) return refusal(AchievementCodes::kAlreadyClaimed);
        if (!table.isObject()) return refusal(GameWorld::kBadField);
        const std::string field = table["field"].asString();
        const std::optional<std::int64_t> amount = world_->changeAmount(player, field, integerOf(table["amount"]));
        if (!amount) return refusal(GameWorld::kBadField);
        // Set only once the purse has accepted the amount, so a failed payment leaves the reward
        // unclaimed. The lock held since the checks keeps two claims at the same moment from both
        // being paid.
        progress->rewarded = true;

        Json::Value reply = answerOf("achievement_reward", player);
        reply["slResult"] = 1;
        reply["slAchievePoint"] = static_cast<Json::Int64>(integerOf(table["point"]));
        reply[field] = static_cast<Json::Int64>(*amount);
        return reply;
    }

    Json::Value reset(const GameRequest& request) {
        const int player = playerOf(request);
        const std::string id = std::to_string(request.integer("slAchievementID", 0));
        const Json::Value price = world_->answer("achievement_init", player)["pricesByAchievement"][id];
        std::lock_guard<std::mutex> lock(mutex_);
        Progress* progress = find(player, id);
        if (!progress) return refusal(GameWorld::kBadField);
        if (!progress->rewarded) return refusal(AchievementCodes::kNotClaimed);
        // The chain reaches changeAmount only for a listed price above 0, so a free reset leaves
        // the purse alone. A price of 30 asks for a change of -30; an empty result returns before
        // progress is touched.
        if (price.isObject() && integerOf(price["price"]) > 0 &&
            !world_->changeAmount(player, price["field"].asString(), -integerOf(price["price"])))
            return refusal(AchievementCodes::kNotEnough);
        *progress = Progress{false, false, true};

        Json::Value reply = answerOf("achievement_init", player);
        reply["slResult"] = 1;
        reply["slPVPPoint"] = static_cast<Json::Int64>(world_->amountOf(player, "slPVPPoint"));
        return reply;
    }

    Json::Value rows(const GameRequest& request) {
        const int player = playerOf(request);
        Json::Value reply = world_->answer("loadachievementinfo", player);
        std::lock_guard<std::mutex> lock(mutex_);
        // Must come before the lookups below, or a player's first listing would find no progress
        // to lay over the world's rows.
        load(player);
        Json::Value& list = reply["achievement"];
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
            Json::Value& row = list[i];
            auto it = players_[player].find(std::to_string(integerOf(row["slAchievementID"])));
            if (it == players_[player].end()) continue;
            const Progress& progress = it->second;
            row["ucCompleteAchieve"] = progress.complete ? 1 : 0;
            row["ucRewardAchieve"] = progress.rewarded ? 1 : 0;
            if (!progress.reset) continue;
            for (int k = 1; k <= 5; ++k) row["ucCheckAvatar" + std::to_string(k)] = 0;
        }
        return reply;
    }

 private:
    // The world's answer of cmd without the tables the world keeps for itself.
    Json::Value answerOf(const char* cmd, int player) const {
        Json::Value reply = world_->answer(cmd, player);
        reply.removeMember("rewardsByAchievement");
        reply.removeMember("pricesByAchievement");
        return reply;
    }

    void load(int player) {
        if (players_.count(player)) return;
        // Creating the entry first marks the player as loaded even when the world has no rows.
        // Later calls return at the check above, so a reload cannot overwrite claims and resets.
        std::map<std::string, Progress>& book = players_[player];
        const Json::Value rows = world_->answer("loadachievementinfo", player)["achievement"];
        for (Json::ArrayIndex i = 0; rows.isArray() && i < rows.size(); ++i) {
            const Json::Value& row = rows[i];
            if (!row.isObject()) continue;
            book[std::to_string(integerOf(row["slAchievementID"]))] =
                Progress{integerOf(row["ucCompleteAchieve"]) != 0, integerOf(row["ucRewardAchieve"]) != 0, false};
        }
    }

    // Call with mutex_ held. The pointer stays usable under that lock because std::map does not
    // move its entries and no method here erases them. Null means the player has no row of that
    // id.
    Progress* find(int player, const std::string& id) {
        load(player);
        auto it = players_[player].find(id);
        return it != players_[player].end() ? &it->second : nullptr;
    }

    std::shared_ptr<GameWorld> world_;
    std::mutex mutex_;
    std::map<int, std::map<std::string, Progress>> players_;
};

}  // namespace

void installAchievementScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto book = std::make_shared<AchievementBook>(world);
    server.on(kScript, "achievement_reward",
              withKey(world, [book](const GameRequest& request) { return book->reward(request); }));
    server.on(kScript, "achievement_init",
              withKey(world, [book](const GameRequest& request) { return book->reset(request); }));
    server.on("qap_loaddata.php", "loadachievementinfo",
              withSession(world, [book](const GameRequest& request) { return book->rows(request); }));
}

}  // namespace devserver
