#pragma once
// What the map table reads of the player's profile: the cleared maps and the character card
// collection. The profile (ZQUserCommonData) implements it and the game data aggregate hands it
// to its map table; a map table without one sees a player who has cleared and collected nothing.
//
// Called on the GL thread. The map table does not own its source; the source outlives it or is
// detached (setPlayerSource(nullptr)) first.

#include <cstdint>
#include <vector>

#include "game/zq/data/MapProgressRecords.h"

class ZQMapPlayerSource {
 public:
    virtual ~ZQMapPlayerSource() = default;
    // The player's cleared maps, as the map replies reported them.
    virtual std::vector<_ST_MAPCLEAR> mapClears() const = 0;
    // The kind ("ucType") of the card's entry in the character card collection; 0 when the
    // collection has no entry for it.
    virtual std::uint8_t collectionKind(int cardId) const = 0;
};
