#pragma once
// The last status the server gave of every daily-mission kind: today's quests, the one-on-one
// quest, the three-try and attendance goals (one record a day) and the rank-and-clear goals (the
// tab last asked for). Process-wide and never stored: the global reply receiver fills it from the
// status replies, whatever screen is up when they arrive; the daily-mission screens, the world map
// and the single-combat list read it. After a restart every kind is empty until its first reply.
//
// The store functions take a reply that passed the reply check. A missing key leaves its field at
// the default below; entries that are not objects are skipped. GL thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Json {
class Value;
}

// One quest: an element of today's list, or the one-on-one quest.
struct _MISSION {
    std::string title;
    std::int32_t count = -1;
    std::int32_t maximum = -1;

    bool complete() const { return count >= maximum; }
};

// One goal record: a day of the three-try or attendance goal, or one rank-and-clear goal.
struct _GOAL_STATUS {
    // The server's identifier of the record, sent back with the claim ("sl64GoalParam").
    std::int64_t goalParam = 0;
    std::string title;
    // 3: a card (rewardParam is its id); any other value: the gift type "strGiftType<n>".
    std::int32_t rewardType = 0;
    std::int32_t rewardCount = 0;
    std::int32_t rewardParam = 0;
    std::int32_t received = 0;
    std::int32_t completed = 0;
    // The record's day ("dtDate", local time); 0 when the server gave none.
    std::int64_t date = 0;
};

class DailyMissionState {
 public:
    struct Today {
        std::vector<_MISSION> list;
        std::int32_t rewarded = 0;
        std::int32_t maxRewardRazideRade = 0;
        // The end of the quests' day ("dtEndDate"); 0 until a reply carries one.
        std::int64_t endTime = 0;
    };
    struct OneOnOne {
        _MISSION mission;
        std::int32_t rewarded = 0;
        std::int64_t endTime = 0;
        // The hour of the end time, as the server wrote it.
        std::int32_t endHour = 0;
    };
    // The three-try and attendance goals: one record a day and the index of today's.
    struct DailyGoal {
        std::vector<_GOAL_STATUS> list;
        int idxToday = 0;

        // Today's record; null when the list has none at idxToday.
        const _GOAL_STATUS* todayRecord() const;
    };

    static Today& today();
    static OneOnOne& oneOnOne();
    static DailyGoal& threeTry();
    static DailyGoal& attend();
    static std::vector<_GOAL_STATUS>& rankNClear();
    // Every kind empty again, as at process start (tests).
    static void reset();

    // The combined status: counts and flags of every kind at once ("ucRewarded",
    // "QuestStatusGet" and "GoalStatusGet" as arrays of arrays). Titles, end dates and the
    // goals' rewards are not in it; the lists of the parts it lacks stay as they are.
    static void storeCombined(const Json::Value& reply);
    // Today's quests; the list is emptied first.
    static void storeToday(const Json::Value& reply);
    // The one-on-one quest; fields the reply lacks keep their values.
    static void storeOneOnOne(const Json::Value& reply);
    // A goal kind's own status ("GoalStatusGet"): the list replaced; dated kinds read "dtDate".
    static void storeGoals(std::vector<_GOAL_STATUS>& list, const Json::Value& reply, bool dated);
    // The three-try or attendance goal: its list replaced and today found at now.
    static void storeDailyGoal(DailyGoal& goal, const Json::Value& reply, std::int64_t now);

    // Finds today's record of a daily goal at now (local calendar): the record dated today, or
    // the undated record right after one dated yesterday; 0 when none matches.
    static void resetToday(DailyGoal& goal, std::int64_t now);

    // The rewards waiting to be collected at now (the world map's badge): one for today's quests
    // all done (an empty list counts as done) and not rewarded, one for the one-on-one quest done
    // and not rewarded, one for the three-try goal when its second record's day is yesterday
    // (local calendar) and its third record is not received, and one for each rank-and-clear goal
    // completed and not received. The attendance goal does not count.
    static int collectableRewards(std::int64_t now);
};
