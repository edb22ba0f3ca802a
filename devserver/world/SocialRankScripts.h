#pragma once
// The development game server's world-map social answers, built from the world's data:
//
//   - "snsfriend_maplist_get": "aSNSFriendMapList", one row a social game friend of the player
//     (as the relation commands keep them) whose furthest map the world's answer names in its
//     "friendMaps" block (player number as text → map id): "sl64UID", "slPlayerUniqueNumber",
//     "slMapXmlUnique", highest map first (friends on one map in the player's friend order);
//     friends without a map are not listed.
//   - "get_ranks_type": the rows of the asked category ("ucRankType", the code kind × 100 +
//     period × 10 + sub-period) from the answer's "lists" block (code as text → rows), a code
//     without rows of its own taking its kind's (kind × 100), at most "ssCount" of them when that
//     is above 0; "myinfo" as the answer gives it; and, for a running period (period 1 or 2,
//     sub-period 0), "second" from the answer's "seconds" block (period as text → seconds to the
//     period's reset).
//
// Both need the named player's session. Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

void installSocialRankScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
