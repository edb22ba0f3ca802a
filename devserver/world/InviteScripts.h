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
//     kBadField and changes nothing;
//   - "get_recommend_info_for_HVJ": the gifts the player's own code has given
//     ("ssReceivedRecommendGift") and the most it can give ("ssMaxRecommendGift",
//     kMostRecommendGifts);
//   - "reward_invited_friend_for_HVJ": the player of account id "wstrMyHJID" enters the code of
//     the player of account id "wstrFriendHJID", once: kOwnCode for the player's own id,
//     kCodeEnteredBefore for a player who entered a code before, kNoSuchPlayer for an id no player
//     has, kFriendHasAllGifts for a friend whose code has given the most gifts; otherwise the
//     friend's code has given one more gift. An empty friend id answers kBadField. The rest of the
//     answer ("slGiftNotReceiveCounter") is world.json's.
//
// The rewarded friends and the codes entered live as long as the world (a new world starts with
// none). The lists pass the identity check (withSession), the rewards the check with the
// session's key.
// Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct InviteCodes {
    static constexpr int kRewardType = 2;
    static constexpr int kRewardMoney = 500;
    static constexpr int kMostRecommendGifts = 5;
    static constexpr int kOwnCode = 12005;
    static constexpr int kCodeEnteredBefore = 12006;
    static constexpr int kNoSuchPlayer = 12007;
    static constexpr int kFriendHasAllGifts = 12008;
};

void installInviteScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
