#pragma once
// The six daily-mission counters gathered in battle and not yet taken by the server: 0 clears of
// three clusters at once, 1 of four, 2 of five or more; 3, 4 and 5 moves of at least 3, 4 and 5
// combos. Process-wide: a battle copies them in when it is built and back when it is left, a
// resumed battle's snapshot restores them, and the global reply receiver reports them when the
// battle scene is left. GL thread only.

#include <array>
#include <cstdint>

class BattleDailyMissionCounters {
 public:
    static constexpr int kCount = 6;
    using Counters = std::array<std::int32_t, kCount>;

    // Zero at first use.
    static Counters& Instance();
    // All six back to 0.
    static void clearBattleData();
    // Takes away what a report the server accepted carried (never below 0), so what was counted
    // while that report was in flight stays for the next one.
    static void takeReported(const Counters& reported);
    // True when any counter is above 0.
    static bool anyToReport();
};
