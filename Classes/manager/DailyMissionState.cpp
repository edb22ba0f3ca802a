/*
 * Copies the server's JSON status replies into one static record and answers questions about it,
 * such as which goal record is today's and how many rewards wait. The store functions write that
 * record, the accessors hand out mutable references into it, and collectableRewards reads it
 * without changing it. Dates are kept as seconds, with 0 for no date, and are compared as local
 * calendar days. A daily goal's index points into its list, so the list has to be filled before
 * resetToday searches it.
 */
#include "manager/DailyMissionState.h"

#include <cstdio>
#include <ctime>

#include <json/value.h>

#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// One struct holds every kind, so reset() restores all of them, flags and indexes included, with a
// single assignment.
struct AllKinds {
    DailyMissionState::Today today;
    DailyMissionState::OneOnOne oneOnOne;
    DailyMissionState::DailyGoal threeTry;
    DailyMissionState::DailyGoal attend;
    std::vector<_GOAL_STATUS> rankNClear;
};

// Built on the first call. reset() assigns over the same object, so a reference to a kind stays
// valid, while pointers to list elements do not.
AllKinds& kinds() {
    static AllKinds all;
    return all;
}

constexpr int kQuestToday = 1;
constexpr int kQuestOneOnOne = 4;

// The local calendar day of t; false when t has no local date.
bool localDay(std::int64_t t, std::tm* day) {
    // localtime_r writes into the caller's buffer, so resetToday can hold two or three days side
    // by side without one overwriting another.
    const std::time_t value = static_cast<std::time_t>(t);
    return localtime_r(&value, day) != nullptr;
}

bool sameDay(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

// Missing or empty text gives 0, the mark for "no date" that the callers test before treating the
// value as a day.
std::int64_t dateOf(const Json::Value& object, const char* key) {
    const std::string text = JsonRead::text(object, key);
    return text.empty() ? 0 : Timer::convertString2time_t(text);
}

// Reads the mission fields a reply carries into mission; absent ones keep their values.
void readMission(const Json::Value& quest, _MISSION& mission) {
    // Each key is checked before it is read because storeOneOnOne passes in the mission it already
    // holds: a reply without a title must not wipe the earlier one. In storeToday the mission is
    // new, so an absent count stays at -1.
    if (JsonRead::has(quest, "slQuestPerformMaxCount"))
        mission.maximum = JsonRead::integer(quest, "slQuestPerformMaxCount");
    if (JsonRead::has(quest, "slQuestPerformCount")) mission.count = JsonRead::integer(quest, "slQuestPerformCount");
    if (JsonRead::has(quest, "wstrTitle")) mission.title = JsonRead::text(quest, "wstrTitle");
}

_GOAL_STATUS readGoal(const Json::Value& goal, bool dated) {
    _GOAL_STATUS record;
    record.goalParam = JsonRead::int64(goal, "sl64GoalParam");
    record.title = JsonRead::text(goal, "wstrTitle");
    record.rewardType = JsonRead::integer(goal, "ucRewardType");
    record.rewardCount = JsonRead::integer(goal, "ssRewardCount");
    record.rewardParam = JsonRead::integer(goal, "slRewardParam");
    record.received = JsonRead::integer(goal, "ucReceived");
    record.completed = JsonRead::integer(goal, "ucCompleted");
    // Kinds read with dated false keep date 0 even if the reply has a "dtDate".
    if (dated) record.date = dateOf(goal, "dtDate");
    return record;
}

}  // namespace

const _GOAL_STATUS* DailyMissionState::DailyGoal::todayRecord() const {
    // The index can be out of step with the list: storeCombined refills the list without moving
    // idxToday, and an empty list still has index 0. The returned pointer lies inside the list and
    // must not be kept across the next store.
    if (idxToday < 0 || static_cast<std::size_t>(idxToday) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(idxToday)];
}

DailyMissionState::Today& DailyMissionState::today() { return kinds().today; }
DailyMissionState::OneOnOne& DailyMissionState::oneOnOne() { return kinds().oneOnOne; }
DailyMissionState::DailyGoal& DailyMissionState::threeTry() { return kinds().threeTry; }
DailyMissionState::DailyGoal& DailyMissionState::attend() { return kinds().attend; }
std::vector<_GOAL_STATUS>& DailyMissionState::rankNClear() { return kinds().rankNClear; }

void DailyMissionState::reset() { kinds() = AllKinds(); }

void DailyMissionState::storeCombined(const Json::Value& reply) {
    AllKinds& all = kinds();
    if (JsonRead::has(reply, "ssMaxRewardRazideradeCount"))
        all.today.maxRewardRazideRade = JsonRead::integer(reply, "ssMaxRewardRazideradeCount");

    // Here "ucRewarded" is an array, with today's flag at 0 and the one-on-one flag at 1; a short
    // array or a null element leaves the flag as it was. In storeToday the same key is a single
    // integer.
    const Json::Value& rewarded = JsonRead::array(reply, "ucRewarded");
    if (rewarded.size() > 0 && !rewarded[0].isNull()) all.today.rewarded = JsonRead::integer(rewarded[0]);
    if (rewarded.size() > 1 && !rewarded[1].isNull()) all.oneOnOne.rewarded = JsonRead::integer(rewarded[1]);

    for (const Json::Value& group : JsonRead::array(reply, "QuestStatusGet")) {
        bool first = true;
        for (const Json::Value& quest : JsonRead::array(group)) {
            if (!quest.isObject() || !JsonRead::has(quest, "ucQuestKind")) continue;
            const int kind = JsonRead::integer(quest, "ucQuestKind");
            // The old list goes only when the first usable entry of a group is one of today's
            // quests, so a reply without that group keeps the earlier list.
            if (first && kind == kQuestToday) all.today.list.clear();
            first = false;
            _MISSION mission;
            mission.count = JsonRead::has(quest, "slQuestPerformCount") ? JsonRead::integer(quest, "slQuestPerformCount") : -1;
            mission.maximum =
                JsonRead::has(quest, "slQuestPerformMaxCount") ? JsonRead::integer(quest, "slQuestPerformMaxCount") : -1;
            if (kind == kQuestToday) all.today.list.push_back(mission);
            // Replaces the whole mission, title included; endTime and endHour lie outside it and
            // are kept.
            if (kind == kQuestOneOnOne) all.oneOnOne.mission = mission;
        }
    }

    for (const Json::Value& group : JsonRead::array(reply, "GoalStatusGet")) {
        bool first = true;
        for (const Json::Value& goal : JsonRead::array(group)) {
            if (!goal.isObject() || !JsonRead::has(goal, "ssGoalType")) continue;
            const int type = JsonRead::integer(goal, "ssGoalType");
            std::vector<_GOAL_STATUS>* target = type == 1 || type == 2 ? &all.rankNClear
                                                : type == 3             ? &all.attend.list
                                                : type == 4             ? &all.threeTry.list
                                                                        : nullptr;
            if (!target) continue;
            // The second rank-and-clear tab comes after the first and adds to it.
            if (first && type != 2) target->clear();
            // Lowered only when a record is about to be stored, so skipped entries ahead of it do
            // not use up the clear. A group of three type 1 records followed by a group of two of
            // type 2 leaves five in rankNClear.
            first = false;
            _GOAL_STATUS record;
            record.completed = JsonRead::integer(goal, "ucCompleted");
            record.received = JsonRead::integer(goal, "ucReceived");
            record.date = dateOf(goal, "dtDate");
            target->push_back(record);
        }
    }
}

void DailyMissionState::storeToday(const Json::Value& reply) {
    Today& today = kinds().today;
    today.list.clear();
    if (JsonRead::has(reply, "ssMaxRewardRazideradeCount"))
        today.maxRewardRazideRade = JsonRead::integer(reply, "ssMaxRewardRazideradeCount");
    if (JsonRead::has(reply, "ucRewarded")) today.rewarded = JsonRead::integer(reply, "ucRewarded");
    for (const Json::Value& quest : JsonRead::array(reply, "QuestStatusGet")) {
        if (!quest.isObject()) continue;
        _MISSION mission;
        readMission(quest, mission);
        const std::int64_t end = dateOf(quest, "dtEndDate");
        // Each quest may carry an end; the last one that is not 0 wins, and a reply without any
        // keeps the earlier end.
        if (end != 0) today.endTime = end;
        today.list.push_back(mission);
    }
}

void DailyMissionState::storeOneOnOne(const Json::Value& reply) {
    OneOnOne& quest = kinds().oneOnOne;
    quest.rewarded = JsonRead::integer(reply, "ucRewarded");
    for (const Json::Value& status : JsonRead::array(reply, "QuestStatusGet")) {
        if (!status.isObject()) continue;
        readMission(status, quest.mission);
        const std::string end = JsonRead::text(status, "dtEndDate");
        if (end.empty()) continue;
        quest.endTime = Timer::convertString2time_t(end);
        // The hour is taken from the text itself, not from endTime, so no time zone conversion can
        // shift it. Four fields read mean the hour was reached: a time of "18:30:00" gives 18,
        // while text with only a date yields three fields and leaves endHour alone.
        int fields[6] = {0, 0, 0, 0, 0, 0};
        if (std::sscanf(end.c_str(), "%d-%d-%d %d:%d:%d", &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
                        &fields[5]) >= 4)
            quest.endHour = fields[3];
    }
}

void DailyMissionState::storeGoals(std::vector<_GOAL_STATUS>& list, const Json::Value& reply, bool dated) {
    list.clear();
    for (const Json::Value& goal : JsonRead::array(reply, "GoalStatusGet"))
        if (goal.isObject()) list.push_back(readGoal(goal, dated));
}

void DailyMissionState::storeDailyGoal(DailyGoal& goal, const Json::Value& reply, std::int64_t now) {
    goal.idxToday = 0;
    // Read as dated, and before resetToday, because that search works on the dates of the new
    // records.
    storeGoals(goal.list, reply, true);
    resetToday(goal, now);
}

void DailyMissionState::resetToday(DailyGoal& goal, std::int64_t now) {
    // Index 0 is also the answer when nothing matches, so todayRecord() then gives the first
    // record, or null for an empty list.
    goal.idxToday = 0;
    std::tm today{};
    if (!localDay(now, &today)) return;
    const std::size_t n = goal.list.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t date = goal.list[i].date;
        // An undated record would otherwise be compared as the day of time 0.
        if (date == 0) continue;
        std::tm day{};
        if (localDay(date, &day) && sameDay(day, today)) {
            goal.idxToday = static_cast<int>(i);
            return;
        }
        // The day after the last dated record is today while the server has not dated it yet.
        std::tm next{};
        // With records dated Monday and Tuesday and a third undated, a call on Wednesday matches
        // neither date, but Tuesday plus 86400 seconds falls on Wednesday, so the index becomes 2.
        if (i + 1 < n && goal.list[i + 1].date == 0 && localDay(date + 86400, &next) && sameDay(next, today)) {
            goal.idxToday = static_cast<int>(i + 1);
            return;
        }
    }
}

int DailyMissionState::collectableRewards(std::int64_t now) {
    int count = 0;
    const Today& quests = today();
    bool allDone = true;
    // Today's quests share one reward: a single quest at 2 of 3 holds it back, and three finished
    // ones still add only 1.
    for (const _MISSION& mission : quests.list) allDone = allDone && mission.complete();
    if (allDone && quests.rewarded == 0) ++count;
    if (oneOnOne().mission.complete() && oneOnOne().rewarded == 0) ++count;
    const std::vector<_GOAL_STATUS>& tries = threeTry().list;
    std::tm day{};
    std::tm next{};
    // The order matters: the size test protects the indexes 1 and 2, and both localDay calls must
    // have filled their buffers before sameDay compares them.
    if (tries.size() >= 3 && tries[1].date != 0 && tries[2].received == 0 && localDay(now, &day) &&
        localDay(tries[1].date + 86400, &next) && sameDay(next, day))
        ++count;
    // Unlike today's quests, these count one by one: three completed goals with one already
    // received add 2.
    for (const _GOAL_STATUS& goal : rankNClear())
        if (goal.completed != 0 && goal.received == 0) ++count;
    return count;
}
