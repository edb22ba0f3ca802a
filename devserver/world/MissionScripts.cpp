/*
 * Daily quests and goals are answered here by copying the world's sample answer, picking the part
 * for the requested kind or type, and laying the player's claims over it. Each claim method first
 * builds the matching status answer and judges by that, so a claim and a status request see the
 * same data. All handlers share one Missions object, whose Claims set is the only state changed
 * here and has its own lock. A claim is recorded before its reward is answered, which makes a
 * second claim of the same thing fail.
 */
#include "devserver/world/MissionScripts.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "devserver/world/WorldScripts.h"

namespace devserver {

namespace {

constexpr int kSecondsADay = 86400;

// What each player claimed: (player, "quest" or "goal", kind or goal type, goal parameter).
class Claims {
 public:
    using Key = std::tuple<int, std::string, int, Json::Int64>;
    // Only a snapshot: another request may claim the key right after this returns, so a claim has
    // to rest on the result of add.
    bool has(const Key& key) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return claimed_.count(key) > 0;
    }
    // False when it was claimed already.
    bool add(const Key& key) {
        // The test and the insertion happen under one lock, so of two simultaneous claims of the
        // same key exactly one gets true.
        std::lock_guard<std::mutex> lock(mutex_);
        return claimed_.insert(key).second;
    }

 private:
    // Mutable because has is const and still has to lock.
    mutable std::mutex mutex_;
    std::set<Key> claimed_;
};

// The start of the local day that holds the given time, as 15:20:07 becomes 00:00:00 of the same
// date.
std::time_t localMidnight(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving applies at midnight, which may differ from
    // the flag localtime_r set for the given hour.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Reads the parameter from decimal text or from a JSON integer, so both forms give the same claim
// key. Anything else counts as 0: a missing field, empty text, trailing characters ("12x") or a
// number beyond 64 bits.
Json::Int64 goalParamOf(const Json::Value& record) {
    const Json::Value& param = record["sl64GoalParam"];
    if (param.isString()) {
        const std::string text = param.asString();
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // make a good number read as 0.
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        return errno == 0 && end && *end == '\0' && !text.empty() ? value : 0;
    }
    return param.isIntegral() ? param.asInt64() : 0;
}

class Missions {
 public:
    explicit Missions(std::shared_ptr<GameWorld> world) : world_(std::move(world)) {}

    // Flattens the entry of one kind into the top level of the reply. A kind with no entry still
    // gives a well-formed answer with an empty quest list.
    Json::Value questStatus(int player, int kind) const {
        Json::Value reply = world_->answer("QuestStatusGet", player);
        Json::Value status = reply["byKind"][std::to_string(kind)];
        // The chosen entry was copied out above; without this the reply would also carry the
        // entries of the other kinds.
        reply.removeMember("byKind");
        if (!status.isObject()) status = Json::Value(Json::objectValue);
        const std::string end = GameWorld::timeText(localMidnight(world_->worldTime()) + kSecondsADay);
        // A reference into status, so the end dates written below are part of what the final loop
        // copies into the reply.
        Json::Value& quests = status["QuestStatusGet"];
        if (!quests.isArray()) quests = Json::Value(Json::arrayValue);
        for (Json::Value& quest : quests) quest["dtEndDate"] = end;
        if (claims_.has({player, "quest", kind, 0})) status["ucRewarded"] = 1;
        // Has to come last, since it copies. Fields of the kind's entry replace fields of the same
        // name in the common answer.
        for (const std::string& key : status.getMemberNames()) reply[key] = status[key];
        return reply;
    }

    Json::Value goalStatus(int player, int type) const {
        Json::Value reply = world_->answer("GoalStatusGet", player);
        Json::Value status = reply["byType"][std::to_string(type)];
        reply.removeMember("byType");
        if (!status.isObject()) status = Json::Value(Json::objectValue);
        Json::Value& goals = status["GoalStatusGet"];
        if (!goals.isArray()) goals = Json::Value(Json::arrayValue);
        // Only for these two types does a record's place in the list stand for a day.
        const bool daily = type == 3 || type == 4;
        // Without a "todayIndex" this is -1, and as no index is at or below that, no record gets a
        // date. The field is a helper for this method and is taken out of the answer.
        const int today = status.get("todayIndex", -1).asInt();
        status.removeMember("todayIndex");
        const std::time_t midnight = localMidnight(world_->worldTime());
        for (Json::ArrayIndex i = 0; i < goals.size(); ++i) {
            Json::Value& goal = goals[i];
            goal["ssGoalType"] = type;
            const int day = static_cast<int>(i);
            // With today at 2, record 0 is dated two days back, record 1 one day back and record 2
            // today, while record 3 and later get no date here.
            if (daily && day <= today) goal["dtDate"] = GameWorld::timeText(midnight - static_cast<std::time_t>(today - day) * kSecondsADay);
            // The key is built with goalParamOf, just as claimGoal compares parameters; the two
            // must stay alike or claimed goals would not show as received.
            if (claims_.has({player, "goal", type, goalParamOf(goal)})) goal["ucReceived"] = 1;
        }
        for (const std::string& key : status.getMemberNames()) reply[key] = status[key];
        return reply;
    }

    // Condenses the separate status answers into parallel arrays that go by position: quest kind 1
    // is at index 0 and kind 4 at index 1, and goal type n is at index n - 1. Going through
    // questStatus and goalStatus brings in the claims.
    Json::Value combinedStatus(int player) const {
        Json::Value reply = world_->answer("Quest_Goal_StatusGet", player);
        // These references stay valid while further members are added to reply, because JsonCpp
        // keeps object members in a map.
        Json::Value& rewarded = reply["ucRewarded"];
        Json::Value& quests = reply["QuestStatusGet"];
        rewarded = Json::Value(Json::arrayValue);
        quests = Json::Value(Json::arrayValue);
        for (int kind : {1, 4}) {
            const Json::Value status = questStatus(player, kind);
            rewarded.append(status.get("ucRewarded", 0));
            Json::Value group(Json::arrayValue);
            for (const Json::Value& quest : status["QuestStatusGet"]) {
                Json::Value counts(Json::objectValue);
                counts["ucQuestKind"] = kind;
                counts["slQuestPerformCount"] = quest["slQuestPerformCount"];
                counts["slQuestPerformMaxCount"] = quest["slQuestPerformMaxCount"];
                group.append(counts);
            }
            quests.append(group);
            if (kind == 1) reply["ssMaxRewardRazideradeCount"] = status.get("ssMaxRewardRazideradeCount", 0);
        }
        Json::Value& goals = reply["GoalStatusGet"];
        goals = Json::Value(Json::arrayValue);
        for (int type = 1; type <= 4; ++type) {
            Json::Value group(Json::arrayValue);
            const Json::Value status = goalStatus(player, type);
            for (const Json::Value& goal : status["GoalStatusGet"]) {
                Json::Value flags(Json::objectValue);
                flags["ssGoalType"] = type;
                flags["ucCompleted"] = goal.get("ucCompleted", 0);
                flags["ucReceived"] = goal.get("ucReceived", 0);
                if (goal.isMember("dtDate")) flags["dtDate"] = goal["dtDate"];
                group.append(flags);
            }
            goals.append(group);
        }
        return reply;
    }

    // Pays a quest kind as a whole: every quest in it must have reached its maximum count.
    Json::Value claimQuest(int player, int kind) {
        const Json::Value status = questStatus(player, kind);
        const Json::Value& quests = status["QuestStatusGet"];
        // Starts false for an empty list; otherwise an unknown kind would pass the loop untested
        // and count as done.
        bool done = quests.size() > 0;
        for (const Json::Value& quest : quests)
            done = done && quest.get("slQuestPerformCount", 0).asInt() >= quest.get("slQuestPerformMaxCount", 0).asInt();
        if (!done) return result(MissionCodes::kNotDone);
        // Comes after the completeness test, so a claim made too early does not use up the kind.
        // This insertion, not "ucRewarded", decides who is paid.
        if (!claims_.add({player, "quest", kind, 0})) return result(MissionCodes::kAlreadyReceived);
        Json::Value reply = world_->answer("QuestComplete_Reward_Receive", player);
        reply["slResult"] = 1;
        reply["Reward"] = Json::Value(Json::arrayValue);
        reply["Reward"].append(status["reward"]);
        return reply;
    }

    // Finds the first goal of the type with this parameter. An unknown parameter and a goal not
    // completed end in the same kNotDone answer.
    Json::Value claimGoal(int player, int type, Json::Int64 param) {
        const Json::Value status = goalStatus(player, type);
        for (const Json::Value& goal : status["GoalStatusGet"]) {
            if (goalParamOf(goal) != param) continue;
            if (goal.get("ucCompleted", 0).asInt() != 1) break;
            // "ucReceived" may come from the sample data or from an earlier claim. The add behind
            // it settles the case of two requests that both read 0.
            if (goal.get("ucReceived", 0).asInt() == 1 || !claims_.add({player, "goal", type, param}))
                return result(MissionCodes::kAlreadyReceived);
            Json::Value reply = world_->answer("Goal_Reward_Receive", player);
            reply["slResult"] = 1;
            Json::Value reward(Json::objectValue);
            // The reward uses other field names than the goal record: "ssRewardCount" becomes
            // "ssCount" and "slRewardParam" becomes "slParam".
            reward["ucRewardType"] = goal.get("ucRewardType", 0);
            reward["ssCount"] = goal.get("ssRewardCount", 0);
            reward["slParam"] = goal.get("slRewardParam", 0);
            if (goal.isMember("sl64AvatarUniqueNumber")) reward["sl64AvatarUniqueNumber"] = goal["sl64AvatarUniqueNumber"];
            reply["Reward"] = Json::Value(Json::arrayValue);
            reply["Reward"].append(reward);
            return reply;
        }
        return result(MissionCodes::kNotDone);
    }

 private:
    // A refusal is still a reply with "success" true; the reason is in "slResult".
    Json::Value result(int code) const {
        Json::Value reply(Json::objectValue);
        reply["success"] = "true";
        reply["slResult"] = code;
        return reply;
    }

    std::shared_ptr<GameWorld> world_;
    Claims claims_;
};

// Values outside 0 to 65535 become -1 before the narrowing to int, so a large number cannot wrap
// round to a real kind: 65535 passes, 65536 gives -1.
int smallInteger(const GameRequest& request, const char* field) {
    const std::int64_t n = request.integer(field, 0);
    return n >= 0 && n <= 0xFFFF ? static_cast<int>(n) : -1;
}

}  // namespace

// Each handler holds its own shared pointer to the one Missions object, which keeps the claims
// alive as long as a handler is registered.
void installMissionScripts(GameServer& server, std::shared_ptr<GameWorld> world) {
    auto missions = std::make_shared<Missions>(world);
    server.on("qap_shop.php", "QuestStatusGet", withSession(world, [missions](const GameRequest& request) {
                  return missions->questStatus(playerOf(request), smallInteger(request, "ucQuestKind"));
              }));
    server.on("qap_shop.php", "GoalStatusGet", withSession(world, [missions](const GameRequest& request) {
                  return missions->goalStatus(playerOf(request), smallInteger(request, "ssGoalType"));
              }));
    server.on("qap_shop.php", "Quest_Goal_StatusGet", withSession(world, [missions](const GameRequest& request) {
                  return missions->combinedStatus(playerOf(request));
              }));
    server.on("qap_shop.php", "QuestComplete_Reward_Receive",
              withKey(world, [missions](const GameRequest& request) {
                  return missions->claimQuest(playerOf(request), smallInteger(request, "ucQuestKind"));
              }));
    server.on("qap_shop.php", "Goal_Reward_Receive", withKey(world, [missions](const GameRequest& request) {
                  return missions->claimGoal(playerOf(request), smallInteger(request, "ssGoalType"),
                                             request.integer("sl64GoalParam", 0));
              }));
}

}  // namespace devserver
