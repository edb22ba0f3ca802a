#pragma once
// The development game server's daily missions (qap_shop.php), answered from the world's data
// of one sample day, with the claims each player made kept in the world:
//
//   - "QuestStatusGet": the "byKind" answer of "ucQuestKind" (1 today's quests, 4 the one-on-one
//     quest), every quest ending at the next local midnight ("dtEndDate"), "ucRewarded" 1 once
//     the kind is claimed;
//   - "GoalStatusGet": the "byType" answer of "ssGoalType" (1 and 2 the rank-and-clear tabs, 3
//     attendance, 4 three-try); the records of the daily goals up to the answer's "todayIndex"
//     are dated, the one at it today and each before one day earlier; a claimed record reads
//     "ucReceived" 1;
//   - "Quest_Goal_StatusGet": every kind at once, as arrays of arrays of counts and flags;
//   - "QuestPerform": the world's answer (the counts are taken);
//   - "QuestComplete_Reward_Receive" and "Goal_Reward_Receive": "slResult" 1 and the reward in
//     "Reward"; kNotDone (19701) for a quest kind not complete or a goal not completed or not
//     known, kAlreadyReceived (19705) for one claimed before.
//
// The claims carry the session's key (withKey), the status requests the session (withSession).
// Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct MissionCodes {
    static constexpr int kNotDone = 19701;
    static constexpr int kAlreadyReceived = 19705;
};

void installMissionScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
