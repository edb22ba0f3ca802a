#pragma once
// The development game server's invitations of the social sign-in (qap_loaddata.php):
//
//   - "publisher_invite_list": the friends the player was rewarded for inviting, "list" of
//     {"wstrUserUID"} in the order they were rewarded, and their count "slInviteCount";
//   - "publisher_invite_accrue": the reward for inviting friend "wstrUserUID", paid once per
//     friend: kRewardMoney game money ("ucReward" "true", "ucParamType" kRewardType,
//     "ssRewardCount"); a friend rewarded before answers "ucReward" "false" and pays nothing. The
//     answer carries the invited count "ssUserInviteFriend" and "slGiftNotReceiveCounter" (the
//     gifts waiting, from the player's "get_recently_data" answer). An empty friend id answers
//     kBadField and changes nothing.
//
// The recommend codes keep their canned answers of world.json ("get_recommend_info_for_HVJ": no
// gift received of kMostRecommendGifts): "reward_invited_friend_for_HVJ" names no player number,
// only account ids and a key, so the world cannot check who sends it; its refusals 12005 to 12008
// come from --fault.
//
// The rewarded friends live as long as the world (a new world starts with none). The list passes
// the identity check (withSession), the reward the check with the session's key (withKey).
// Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct InviteCodes {
    static constexpr int kRewardType = 2;
    static constexpr int kRewardMoney = 500;
    static constexpr int kMostRecommendGifts = 5;
};

void installInviteScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
