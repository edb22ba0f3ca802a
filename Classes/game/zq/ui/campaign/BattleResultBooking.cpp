/*
 * Works out the bookkeeping after a battle as plain values. expProgress turns an experience gain
 * into a range of levels with their table rows, and barStep reads that result one step at a time
 * to drive the bar. countClear and applyLevelRow stand apart from these: the first returns an
 * updated list, the second writes straight into the player's data.
 */
#include "game/zq/ui/campaign/BattleResultBooking.h"

#include <algorithm>

#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"

namespace BattleResultBooking {

// Works on its own copy, so the caller must keep the returned list.
std::vector<_ST_MAPCLEAR> countClear(std::vector<_ST_MAPCLEAR> list, int mapId) {
    const auto entry = std::find_if(list.begin(), list.end(), [mapId](const _ST_MAPCLEAR& c) { return c.mapId == mapId; });
    if (entry != list.end()) {
        ++entry->clearCount;
        return list;
    }
    _ST_MAPCLEAR first;
    first.mapId = mapId;
    first.clearCount = 1;
    first.perfectRewardTaken = 0;
    list.push_back(first);
    return list;
}

ExpProgress expProgress(const ZQPlayerData& levels, int oldExp, int gained) {
    ExpProgress progress;
    progress.oldExp = oldExp;
    progress.newExp = oldExp + std::max(gained, 0);
    progress.oldLevel = levels.getPlayerLevelbyEXP(progress.oldExp);
    // Never below the old level, so the loop below adds at least one row and index 0 is the old
    // level's.
    progress.newLevel = std::max(levels.getPlayerLevelbyEXP(progress.newExp), progress.oldLevel);
    for (int level = progress.oldLevel; level <= progress.newLevel; ++level) {
        const _ST_ZQ_PLAYER_LEVEL& row = levels.getPlayerLevelInfobyLevel(level);
        progress.accrued.push_back(row.accruedExp);
        progress.needed.push_back(row.neededExp);
    }
    return progress;
}

BarStep barStep(const ExpProgress& progress, int step) {
    BarStep tick;
    const int gained = progress.levelsGained();
    if (progress.accrued.empty()) {
        tick.last = true;
        return tick;
    }
    if (gained <= 0) {
        tick.add = true;
        tick.amount = progress.newExp - progress.oldExp;
        tick.maximum = progress.needed[0];
        tick.last = true;
        return tick;
    }
    // Example: accrued 100, 250, 450, needed 150, 200, 300, experience 180 to 500. Step 0 adds 250
    // - 180 = 70 against 150, step 1 runs to 200 of 200, step 2 runs to 500 - 450 = 50 of 300 and
    // is the last.
    step = std::clamp(step, 0, gained);
    const auto at = static_cast<std::size_t>(step);
    tick.maximum = progress.needed[at];
    if (step == 0) {
        tick.add = true;
        tick.amount = progress.accrued[1] - progress.oldExp;
    } else if (step == gained) {
        tick.to = progress.newExp - progress.accrued[at];
        tick.last = true;
    } else {
        tick.to = progress.needed[at];
    }
    return tick;
}

void applyLevelRow(ZQUserCommonData& common, const _ST_ZQ_PLAYER_LEVEL& row) {
    common.SetPVEStaminaMax(row.staminaMax);
    // Stamina already above the new maximum is kept.
    if (common.GetPVEStaminaNow() < row.staminaMax) common.SetPVEStaminaNow(row.staminaMax);
    common.SetFriendMax(row.friendMax);
    common.SetCostMax(static_cast<std::int16_t>(row.costLimit));
    common.SetSecretPlanCardSlotMax(row.hiddenCard);
}

}  // namespace BattleResultBooking
