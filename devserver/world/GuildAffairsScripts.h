#pragma once
// The development game server's guild homework ("guild_politics_*") and guild missions
// ("guild_mission_*") of "qap_guild.php", kept per guild on the world's clock. Every command
// needs a member of the "slGuildUniqueNumber" it names (GameWorld::kGuildMembership otherwise);
// the changes carry the session's key.
//
//   homework  "guild_politics_list" names each task the guild has worked ("ucPoliticsProgress")
//             and, for tasks this player worked, the cool time and when it started
//             ("slWorkCoolTime", "dtPoliticsDate"). "guild_politics_work" on a task (kBadField for
//             an unknown one) is refused with kLevelTooLow when the guild's level or politics
//             level is below the task's, kTaskComplete at 100 percent and kCoolingDown while this
//             player's cool time runs; otherwise the task gains its percent (at most 100), the
//             guild and the player their goods, the player the contribution, and the cool time
//             starts ("politics": the goods, the contribution, the progress, the cool time and
//             its start).
//   missions  "guild_mission_list" names the missions this player registered for, with the
//             guild's clears of each ("ucConditionCheck"); "guild_mission_regist" registers.
//             A won "dungeon_clear" of a mission's map counts one clear for the guild of every
//             member registered for it, up to the mission's count; the clear that meets it pays
//             the mission's rewards ("slGuildGoods", "slGuildPlayerGoods",
//             "slGuildPlayerContribution" of the clear's answer).
//   resets    "guild_politics_reset" / "guild_mission_reset": positions 1 to 3 only
//             (GameWorld::kGuildPosition for 4 to 6, which the client also checks, but the server
//             is what holds it), at most kResetLimit times (kNoResetLeft), for kResetPrice soul
//             stars (kNotEnoughSoulStars when short; nothing changes then). The set starts again
//             and every other member is asked once to acknowledge ("ucPoliticsInitializeNeed" /
//             "ucMissionInitializeNeed" 1 with the nickname of who reset it) until their
//             "…_reset_allow", which any member may send. The list's "politicsinitializeinfo" /
//             "missioninitializeinfo" offers the next reset ("ucResult" 2 when none is left).
//
// The sample guild 1 starts with task 1 at 90 percent, task 2 at 40 with player 9002's cool
// time on it ending kSampleCoolSecondsLeft after the guild's first homework answer, and
// mission 1 at 2 of its 3 clears.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

namespace guildaffairs {
constexpr int kLevelTooLow = 10713;
constexpr int kTaskComplete = 10714;
constexpr int kCoolingDown = 10715;
constexpr int kNoResetLeft = 10716;
constexpr int kNotEnoughSoulStars = 10717;
constexpr int kResetLimit = 6;
constexpr int kResetPrice = 30;
constexpr int kSampleCoolSecondsLeft = 40;
}  // namespace guildaffairs

// Registers the commands above over the guild script's canned answers, and wraps the
// "dungeon_clear" handler registered before (install after the world's dungeon commands).
void installGuildAffairsScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
