#pragma once
// The development game server's achievements (qap_competition.php), kept per player from the
// player's "loadachievementinfo" answer on (each row: "slAchievementID", "ucCompleteAchieve",
// "ucRewardAchieve" and the card checks):
//
//   - "achievement_reward": pays the reward of "slAchievementID" once. The world's answer of the
//     command lists the rewards ("rewardsByAchievement": id → {"field": a purse field, "amount",
//     "point"}). An achievement the player has no row of answers kBadField; one not complete (or
//     started again by a reset) kNotComplete; one claimed already kAlreadyClaimed; one the list
//     does not name kBadField. Otherwise the amount goes into the purse and the answer carries
//     "slResult" 1, "slAchievePoint" and the field's new amount.
//   - "achievement_init": starts a claimed achievement again for its price ("pricesByAchievement":
//     id → {"field", "price"}; none listed: free). Not claimed: kNotClaimed; a purse short of the
//     price: kNotEnough; nothing changes then. Otherwise the price is taken, the achievement is no
//     longer complete nor claimed, and the answer carries "slResult" 1 and "slPVPPoint".
//   - "loadachievementinfo": the player's rows as they stand (claims and resets included).
//
// Refusals carry the code both as "errcode" and as "slResult". Each changing command passes the
// identity check with the session's key (withKey). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct AchievementCodes {
    static constexpr int kNotComplete = 12101;
    static constexpr int kAlreadyClaimed = 12102;
    static constexpr int kNotClaimed = 12103;
    static constexpr int kNotEnough = 12104;
};

void installAchievementScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
