// The daily-mission state: what each status reply leaves in it, and how today's record of the
// three-try and attendance goals is found on the local calendar.

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TimeZoneGuard.h"
#include "manager/DailyMissionState.h"
#include "platform/Timer.h"

namespace {

// A text that does not parse is reported, but the caller still gets a value back: ASSERT needs a
// function returning void, so EXPECT is used. newCharReader hands over ownership, which the
// unique_ptr takes.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
    return value;
}

// The state is static and outlives a test, so it is reset on both sides and nothing leaks into the
// next one. The zone guard is a member, so it is in place before SetUp and lasts until after
// TearDown; dates in the replies are read as local time.
class DailyMissionStateTest : public ::testing::Test {
 protected:
    void SetUp() override { DailyMissionState::reset(); }
    void TearDown() override { DailyMissionState::reset(); }
    testing_support::TimeZoneGuard zone_{"Asia/Seoul"};
};

std::vector<int> counts(const std::vector<_MISSION>& list) {
    std::vector<int> out;
    for (const _MISSION& m : list) out.push_back(m.count);
    return out;
}

}  // namespace

// The kind or type inside a record, not its position, decides where it goes: quest kind 1 to
// today, kind 4 to one-on-one, goal types 1 and 2 to the rank list, type 4 to the three tries.
// Null entries, records with no kind or with type 9, and outer elements that are no arrays are
// skipped.
TEST_F(DailyMissionStateTest, CombinedStatusFillsEveryKindFromItsArraysOfArrays) {
    // Old contents are planted first, so the checks can tell what was replaced from what was left
    // alone.
    DailyMissionState::oneOnOne().mission.title = "old title";
    DailyMissionState::today().list.push_back(_MISSION{"stale", 9, 9});
    DailyMissionState::attend().list.resize(5);
    DailyMissionState::storeCombined(parse(R"({
        "ssMaxRewardRazideradeCount": 3,
        "ucRewarded": [1, null],
        "QuestStatusGet": [
            [{"ucQuestKind": 1, "slQuestPerformCount": 2, "slQuestPerformMaxCount": 5},
             null,
             {"ucQuestKind": 1, "slQuestPerformCount": 7},
             {"slQuestPerformCount": 1}],
            [{"ucQuestKind": 4, "slQuestPerformCount": 1, "slQuestPerformMaxCount": 3}],
            {"ucQuestKind": 1}
        ],
        "GoalStatusGet": [
            [{"ssGoalType": 1, "ucCompleted": 1}, {"ssGoalType": 1, "ucReceived": 1}],
            [{"ssGoalType": 2, "ucCompleted": 1, "ucReceived": 0}],
            [{"ssGoalType": 4, "ucCompleted": 1, "dtDate": "2026-12-27 00:00:00"},
             {"ssGoalType": 4, "dtDate": ""}, {"ssGoalType": 9}],
            "not an array"
        ]})"));

    const DailyMissionState::Today& today = DailyMissionState::today();
    EXPECT_EQ(today.maxRewardRazideRade, 3);
    // ucRewarded goes by position: the first element belongs to today, the second to one-on-one.
    EXPECT_EQ(today.rewarded, 1);
    // Only the first quest of the kind empties the list and the next is appended; emptying at each
    // one would leave just the 7.
    EXPECT_EQ(counts(today.list), (std::vector<int>{2, 7})) << "emptied by its first kind-1 quest";
    EXPECT_EQ(today.list[1].maximum, -1) << "an absent maximum reads -1";

    const DailyMissionState::OneOnOne& oneOnOne = DailyMissionState::oneOnOne();
    EXPECT_EQ(oneOnOne.rewarded, 0) << "a null element is skipped";
    EXPECT_EQ(oneOnOne.mission.count, 1);
    EXPECT_EQ(oneOnOne.mission.maximum, 3);
    EXPECT_EQ(oneOnOne.mission.title, "") << "the kind-4 quest is replaced whole";

    const std::vector<_GOAL_STATUS>& rank = DailyMissionState::rankNClear();
    // ASSERT ends the test here if the list is short, before the indexed reads below.
    ASSERT_EQ(rank.size(), 3u) << "type 1 first, then type 2 added to it";
    EXPECT_EQ(rank[0].completed, 1);
    EXPECT_EQ(rank[1].received, 1);
    EXPECT_EQ(rank[2].completed, 1);

    const DailyMissionState::DailyGoal& threeTry = DailyMissionState::threeTry();
    ASSERT_EQ(threeTry.list.size(), 2u);
    EXPECT_EQ(threeTry.list[0].date, Timer::convertString2time_t("2026-12-27 00:00:00"));
    // An empty date text is stored as 0, the value that stands for undated in the search for
    // today's record.
    EXPECT_EQ(threeTry.list[1].date, 0);
    EXPECT_EQ(DailyMissionState::attend().list.size(), 5u) << "a kind the reply lacks stays";
}

TEST_F(DailyMissionStateTest, OwnStatusRepliesReadEveryFieldAndDefaultTheMissingOnes) {
    DailyMissionState::today().rewarded = 1;
    DailyMissionState::storeToday(parse(R"({"QuestStatusGet": [
        {"wstrTitle": "Clear three maps", "slQuestPerformCount": 1, "slQuestPerformMaxCount": 3,
         "dtEndDate": "2026-12-28 04:00:00"},
        {}, 5]})"));
    const DailyMissionState::Today& today = DailyMissionState::today();
    // The empty object becomes a mission with -1 for its numbers, while the 5, which is no object,
    // is dropped.
    ASSERT_EQ(today.list.size(), 2u);
    EXPECT_EQ(today.list[0].title, "Clear three maps");
    EXPECT_EQ(today.list[1].count, -1);
    EXPECT_EQ(today.list[1].maximum, -1);
    EXPECT_EQ(today.rewarded, 1) << "an absent ucRewarded keeps the old value";
    // The second quest has no dtEndDate, and that does not wipe the time read from the first.
    EXPECT_EQ(today.endTime, Timer::convertString2time_t("2026-12-28 04:00:00"));

    // Unlike the combined reply, this one updates the quest in place: title and maximum are absent
    // from it and keep their old values, and only the count changes from 0 to 2. The reward flag
    // differs again, falling back to 0 when absent.
    DailyMissionState::oneOnOne().mission = _MISSION{"Win one", 0, 5};
    DailyMissionState::oneOnOne().rewarded = 1;
    DailyMissionState::storeOneOnOne(
        parse(R"({"QuestStatusGet": [{"slQuestPerformCount": 2, "dtEndDate": "2026-12-27 23:59:59"}]})"));
    const DailyMissionState::OneOnOne& oneOnOne = DailyMissionState::oneOnOne();
    EXPECT_EQ(oneOnOne.mission.title, "Win one");
    EXPECT_EQ(oneOnOne.mission.count, 2);
    EXPECT_EQ(oneOnOne.mission.maximum, 5);
    EXPECT_EQ(oneOnOne.rewarded, 0) << "set to 0 before reading";
    // The hour is taken from the end time, 23:59:59.
    EXPECT_EQ(oneOnOne.endHour, 23);

    // Four blank records go in and two come out, so the list is replaced, not extended. The null
    // is dropped, but the empty object still makes a record with default values.
    std::vector<_GOAL_STATUS> goals(4);
    DailyMissionState::storeGoals(goals, parse(R"({"GoalStatusGet": [
        {"sl64GoalParam": "5000000001", "wstrTitle": "Rank S", "ucRewardType": 3, "ssRewardCount": 1,
         "slRewardParam": 6001, "ucReceived": 1, "ucCompleted": 1, "dtDate": "2026-12-27 00:00:00"},
        null, {}]})"),
                                  false);
    ASSERT_EQ(goals.size(), 2u);
    // The identifier arrives as a text; 5000000001 is above 4294967295 and would not fit in 32
    // bits.
    EXPECT_EQ(goals[0].goalParam, 5000000001LL) << "64-bit identifiers stay whole";
    EXPECT_EQ(goals[0].title, "Rank S");
    EXPECT_EQ(goals[0].rewardType, 3);
    EXPECT_EQ(goals[0].rewardParam, 6001);
    // The reply does contain a dtDate, but the false passed as last argument keeps it from being
    // stored.
    EXPECT_EQ(goals[0].date, 0) << "the rank-and-clear goals carry no date";
    EXPECT_EQ(goals[1].goalParam, 0);

    DailyMissionState::storeGoals(goals, parse(R"({"GoalStatusGet": {"sl64GoalParam": 1}})"), false);
    EXPECT_TRUE(goals.empty()) << "a status whose list is no array holds no goals";
}

// The search goes by local calendar days. A record dated today wins, then the undated record right
// after the one dated yesterday, and failing both the index is 0. At midnight - 1 the day is still
// 26 December, so the record of that date, index 1, is today's.
TEST_F(DailyMissionStateTest, TodayIsTheRecordDatedTodayOrTheUndatedDayAfterYesterday) {
    const Timer::Time midnight = Timer::convertString2time_t("2026-12-27 00:00:00");
    const char* yesterday = "2026-12-26 00:00:00";
    const char* dayBefore = "2026-12-25 00:00:00";
    const char* today = "2026-12-27 00:00:00";
    struct Case {
        const char* name;
        std::vector<const char*> dates;  // "" = undated
        Timer::Time now;
        int idx;
    };
    const Case cases[] = {
        {"dated today", {dayBefore, yesterday, today}, midnight + 3600, 2},
        {"undated day after yesterday", {dayBefore, yesterday, ""}, midnight + 60, 2},
        {"one second before midnight it is still yesterday", {dayBefore, yesterday, ""}, midnight - 1, 1},
        {"just after midnight the next day begins", {dayBefore, yesterday, ""}, midnight, 2},
        {"no dated record", {"", "", ""}, midnight, 0},
        {"dates long past", {"2026-11-01 00:00:00", "", ""}, midnight, 0},
        {"empty list", {}, midnight, 0},
    };
    for (const Case& c : cases) {
        DailyMissionState::DailyGoal goal;
        // Deliberately out of range: 0 is a valid answer, so a field that resetToday never wrote
        // must not look like one.
        goal.idxToday = 7;
        for (const char* date : c.dates) {
            _GOAL_STATUS record;
            // For an empty text the first character is the terminating zero, which selects the
            // undated 0.
            record.date = *date ? Timer::convertString2time_t(date) : 0;
            goal.list.push_back(record);
        }
        DailyMissionState::resetToday(goal, c.now);
        EXPECT_EQ(goal.idxToday, c.idx) << c.name;
        // An empty list also gets index 0, so todayRecord must return null there instead of
        // reading an element.
        EXPECT_EQ(goal.todayRecord() != nullptr, !c.dates.empty()) << c.name;
    }
}

namespace {

_MISSION mission(int count, int maximum) {
    _MISSION m;
    m.count = count;
    m.maximum = maximum;
    return m;
}

// A date of 0 makes the record undated, which suits the rank-and-clear goals, where only the two
// flags matter here.
_GOAL_STATUS goal(std::int64_t date, int completed, int received) {
    _GOAL_STATUS g;
    g.date = date;
    g.completed = completed;
    g.received = received;
    return g;
}

}  // namespace

TEST_F(DailyMissionStateTest, CollectableRewardsCountEachKindThatWaitsButNotTheAttendance) {
    const std::int64_t now = Timer::convertString2time_t("2026-01-05 10:00:00");
    // Only ten and a half hours before now, but on the previous calendar day: yesterday is a
    // matter of the date, not of 24 hours gone by.
    const std::int64_t yesterday = Timer::convertString2time_t("2026-01-04 23:30:00");
    const std::int64_t twoDaysAgo = Timer::convertString2time_t("2026-01-03 10:00:00");
    struct Case {
        const char* name;
        std::vector<_MISSION> today;
        int todayRewarded;
        _MISSION oneOnOne;
        int oneOnOneRewarded;
        std::vector<_GOAL_STATUS> threeTry;
        std::vector<_GOAL_STATUS> rankNClear;
        int expected;
    };
    // Rows about another kind put this unfinished quest into today's list, since an empty list
    // counts as done and would add 1 to their total.
    const _MISSION undone = mission(1, 3);
    // The reward waits when there are three records, the second is dated yesterday and the third
    // is not received. The four rows that expect 0 for the three tries each break one of these
    // conditions.
    const std::vector<_GOAL_STATUS> readyTries = {goal(twoDaysAgo, 1, 1), goal(yesterday, 1, 1), goal(0, 0, 0)};
    // Today's quests, the one-on-one quest and the three tries add at most 1 each, whereas
    // rank-and-clear goals add 1 for each one completed and not received. The last row is
    // therefore 1 + 1 + 1 + 1 = 4.
    const Case cases[] = {
        {"nothing done", {undone}, 0, undone, 0, {}, {}, 0},
        {"today's quests all done", {mission(2, 2), mission(5, 5)}, 0, undone, 0, {}, {}, 1},
        {"an empty quest list counts as done", {}, 0, undone, 0, {}, {}, 1},
        {"today's reward already taken", {mission(2, 2)}, 1, undone, 0, {}, {}, 0},
        {"the one-on-one quest done", {undone}, 0, mission(3, 3), 0, {}, {}, 1},
        {"the one-on-one reward taken", {undone}, 0, mission(3, 3), 1, {}, {}, 0},
        {"the three tries, second day yesterday", {undone}, 0, undone, 0, readyTries, {}, 1},
        {"the three tries need three records", {undone}, 0, undone, 0,
         {goal(twoDaysAgo, 1, 1), goal(yesterday, 1, 1)}, {}, 0},
        {"the three tries, second day undated", {undone}, 0, undone, 0,
         {goal(twoDaysAgo, 1, 1), goal(0, 1, 1), goal(0, 0, 0)}, {}, 0},
        {"the three tries, second day two days ago", {undone}, 0, undone, 0,
         {goal(twoDaysAgo, 1, 1), goal(twoDaysAgo, 1, 1), goal(0, 0, 0)}, {}, 0},
        {"the three tries, third received", {undone}, 0, undone, 0,
         {goal(twoDaysAgo, 1, 1), goal(yesterday, 1, 1), goal(0, 0, 1)}, {}, 0},
        {"each rank-and-clear goal done and not received", {undone}, 0, undone, 0, {},
         {goal(0, 1, 0), goal(0, 1, 0), goal(0, 1, 1), goal(0, 0, 0)}, 2},
        {"every kind at once", {}, 0, mission(3, 3), 0, readyTries, {goal(0, 1, 0)}, 4},
    };
    for (const Case& c : cases) {
        // The rows share one static state, so each starts from a reset before its own values are
        // put in.
        DailyMissionState::reset();
        DailyMissionState::today().list = c.today;
        DailyMissionState::today().rewarded = c.todayRewarded;
        DailyMissionState::oneOnOne().mission = c.oneOnOne;
        DailyMissionState::oneOnOne().rewarded = c.oneOnOneRewarded;
        DailyMissionState::threeTry().list = c.threeTry;
        // The accessor returns a reference to the list itself, so this assignment replaces the
        // stored goals.
        DailyMissionState::rankNClear() = c.rankNClear;
        // A waiting attendance goal never counts.
        DailyMissionState::attend().list = {goal(yesterday, 1, 0), goal(now, 1, 0)};
        EXPECT_EQ(DailyMissionState::collectableRewards(now), c.expected) << c.name;
    }
}
