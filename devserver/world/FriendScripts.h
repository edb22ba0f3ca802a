#pragma once
// The development game server's reinforcement friends:
//
//   - "getfriendlist" (qap_loaddata.php): the world's answer holds the player's whole friend list
//     ("friends"); the reply's "friend" is the part from "slStartCount" on, at most "slCount" (and
//     never more than kMostFriends) of them, and its "recommend" the recommended players only when
//     "ucRecommendFriend" is 1;
//   - "request_connect" (qap_social.php, with the session's key): asks a friend to come online.
//     kNotAFriend for a target that is not in the player's friend list; kAskedAlready for a friend
//     the player has asked before in this world's run; otherwise the world's answer with "success"
//     "true". The texts are not read.
//
// A numbered field that is not a whole decimal number counts as 0. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct FriendCodes {
    static constexpr int kMostFriends = 51;
    static constexpr int kAskedAlready = 14510;
    static constexpr int kNotAFriend = 14520;
};

void installFriendScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
