/*
 * Holds one process-wide array that battle code fills through a shared reference, plus helpers to
 * clear it, subtract a delivered report and check for leftovers.
 */
#include "manager/BattleDailyMissionCounters.h"

#include <cstdint>

BattleDailyMissionCounters::Counters& BattleDailyMissionCounters::Instance() {
    static Counters counters{};
    return counters;
}

void BattleDailyMissionCounters::clearBattleData() {
    Instance().fill(0);
}

void BattleDailyMissionCounters::takeReported(const Counters& reported) {
    Counters& counters = Instance();
    for (int i = 0; i < kCount; ++i) {
        // Subtracted in 64 bits so extreme values cannot overflow; 5 counted and 3 reported leave
        // 2.
        const std::int64_t left = static_cast<std::int64_t>(counters[i]) - reported[i];
        counters[i] = left > 0 ? static_cast<std::int32_t>(left) : 0;
    }
}

bool BattleDailyMissionCounters::anyToReport() {
    for (std::int32_t counter : Instance())
        if (counter > 0) return true;
    return false;
}
