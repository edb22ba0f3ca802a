#pragma once
// What the battle result screen books and how its experience bar climbs, as plain values: the
// map's clear counted, the levels an experience gain passes through, each step of the bar, and a
// level's row applied to the player. No widgets here; the screen draws what these return.
// GL thread only, as the game data is.

#include <vector>

#include "game/zq/data/MapProgressRecords.h"
#include "game/zq/data/PlayerLevelRecords.h"

class ZQPlayerData;
class ZQUserCommonData;

namespace BattleResultBooking {

// list with one more clear of mapId: its entry's count raised by 1, or a new entry (mapId, 1, not
// perfect) appended when the map has none.
std::vector<_ST_MAPCLEAR> countClear(std::vector<_ST_MAPCLEAR> list, int mapId);

// One battle's experience: the levels before and after, and for every level from the old to the
// new one inclusive its accrued experience and the experience it needs.
struct ExpProgress {
    int oldExp = 0;
    int newExp = 0;
    int oldLevel = 1;
    int newLevel = 1;
    std::vector<int> accrued;
    std::vector<int> needed;

    int levelsGained() const { return newLevel - oldLevel; }
};
ExpProgress expProgress(const ZQPlayerData& levels, int oldExp, int gained);

// One tick of the bar: either it counts on by `amount` (add) or it counts from `from` to `to`,
// against `maximum`; `last` ends the ticking.
struct BarStep {
    bool add = false;
    int amount = 0;
    int from = 0;
    int to = 0;
    int maximum = 0;
    bool last = false;
};
// The tick of step (from 0): without a level gained one count by the whole gain; with levels
// gained, step 0 fills the old level's bar, the steps between show full bars and the step equal to
// the levels gained counts into the new level. A step past the end reads as the last one.
BarStep barStep(const ExpProgress& progress, int step);

// The row of a level reached: stamina, friend, cost and strategy-card slot maxima; stamina now is
// refilled to the new maximum only when it is below it.
void applyLevelRow(ZQUserCommonData& common, const _ST_ZQ_PLAYER_LEVEL& row);

}  // namespace BattleResultBooking
