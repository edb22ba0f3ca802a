#pragma once
// The rule both stamina pools of the main menu follow, as plain arithmetic: a pool of N points out
// of M regenerates one point every kPointSeconds of server time, counted from the pool's use date;
// the frame keeps two countdowns per pool (seconds until full, seconds until the next point) and
// ticks them once a second. The paid recovery chooses a number of points between 1 and a cap.
//
// Times are server seconds since the epoch. No engine, no game data: the frame
// (ZQMainMenuLayer_stamina.cpp) reads and stores the pool and draws what these return.

#include <cstdint>
#include <string>

struct StaminaCountdown {
    int secondsToFull = 0;
    int secondsToNext = 0;
};

class StaminaPool {
 public:
    static constexpr int kPointSeconds = 600;

    struct Refresh {
        int now = 0;                 // the points after regeneration (at most the maximum)
        std::int64_t useDate = 0;    // the use date to store
        bool countdownShown = false; // the countdown label shows countdown.secondsToNext
        StaminaCountdown countdown;
    };
    // Regenerates a pool up to serverNow. A use date in the future counts as no time passed. When
    // more time has passed than the missing points need, the pool is full and the use date is kept;
    // otherwise whole points are added, and when any were the use date becomes serverNow (the
    // seconds already run live on in the countdown). A full pool hides its countdown and keeps the
    // countdown it had.
    static Refresh refresh(int now, int maximum, std::int64_t useDate, std::int64_t serverNow,
                           StaminaCountdown previous);

    struct Tick {
        int now = 0;
        bool pointAdded = false;     // one point more: store it with the use date of now
        bool drawCountdown = false;  // redraw the label with countdown.secondsToNext
        bool hideCountdown = false;
        bool stopTimer = false;
        StaminaCountdown countdown;
    };
    // One tick of the once-a-second timer: counts exactly one second, whatever time really passed.
    static Tick tick(int now, int maximum, StaminaCountdown countdown);

    // The countdown label's text: minutes and seconds of seconds, "%02d:%02d".
    static std::string countdownText(int seconds);
    // The counter's format on a tick: "%d/%d" when secondsToFull is odd, " %d/%d " otherwise.
    static const char* tickCounterFormat(int secondsToFull);

    // ---- The paid recovery.
    // The most points one recovery may buy: the missing points, lowered to the full-charge amount
    // when that is positive and no more than the missing points.
    static int recoveryCap(int missing, int fullCharge);
    // The count the popup opens with: the cap, 0 when nothing is missing.
    static int firstRecoveryCount(int missing, int fullCharge);
    // Minus and plus wrap within 1..cap; with a cap of 0 or 1 they change nothing.
    static int recoveryMinus(int count, int cap);
    static int recoveryPlus(int count, int cap);
    // A recovery of exactly the positive full-charge amount is a full charge.
    static bool isFullCharge(int count, int fullCharge) { return fullCharge > 0 && count == fullCharge; }

    // Whether the PVE energy button is open (else its lock shows): once the energy guide is
    // complete, before any map is recorded (newest map 0), or from map 6 on except map 50001.
    static bool pveEnergyOpen(bool energyGuideComplete, int newestMap);
};
