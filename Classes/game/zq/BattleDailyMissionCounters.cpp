/*
 * Keeps one process-wide set of counters, zero at first use and after clearBattleData.
 */
#include "game/zq/BattleDailyMissionCounters.h"

BattleDailyMissionCounters::Counters& BattleDailyMissionCounters::Instance() {
    static Counters counters{};
    return counters;
}

void BattleDailyMissionCounters::clearBattleData() {
    Instance().fill(0);
}
