#pragma once
// The development game server's single-combat ranking and rivals (qap_pvp.php):
//
//   - "pvp_singlecombat_rank_get": a sample ranking of 250 players in which the asking player
//     stands at rank 120. "slStartCount" is a 1-based row of the ranking (rank 1 is row 1, not a
//     page), and the answer holds up to "slCount" players (100 at most) from that row on in
//     "RankList" (each with its rank in "slPVPRank" and "slRank", "bOldEnemy" when the asking
//     player marked it), the asking player's own rank in "slRank" and its rival count in
//     "OldEnemyNow". A start past the end answers an empty list.
//   - "pvp_setoldenemy": marks "slEnemyPlayerUniqueNumber" as a rival of the asking player.
//     Refusals: kUnknownPlayer for a player not in the ranking or the asking player itself,
//     kAlreadyRival for one marked before. The rival count starts at the profile's
//     "slOldEnemyCount" and grows by one a mark.
// Both pass the session check (the mark with the session's key). Thread-safe.

#include <memory>

#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"

namespace devserver {

struct PvpRankingCodes {
    static constexpr int kRankingSize = 250;
    static constexpr int kAskingPlayersRank = 120;
    static constexpr int kUnknownPlayer = 21011;
    static constexpr int kAlreadyRival = 21019;
};

void installPvpRankingScripts(GameServer& server, std::shared_ptr<GameWorld> world);

}  // namespace devserver
