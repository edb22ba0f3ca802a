/*
 * Computes regeneration, countdowns and paid recovery for a stamina pool without keeping any
 * state. refresh works out the pool from server time, and tick then carries its countdown on
 * second by second. Both take the countdown by value, so the caller has to store the returned one
 * and pass it to the next tick.
 */
#include "game/zq/ui/mainmenu/StaminaPool.h"

#include "platform/SafeFormat.h"

namespace {

constexpr int kEnergyOpenMap = 6;
constexpr int kEnergyClosedMap = 50001;

// Seconds to the next point, from 1 to 600 for a positive input: 1150 gives 550, while 1200 gives
// 600 because a whole point has just been completed.
int nextPointOf(int secondsToFull) {
    const int rest = secondsToFull % StaminaPool::kPointSeconds;
    return rest == 0 ? StaminaPool::kPointSeconds : rest;
}

}  // namespace

StaminaPool::Refresh StaminaPool::refresh(int now, int maximum, std::int64_t useDate, std::int64_t serverNow,
                                          StaminaCountdown previous) {
    Refresh out;
    out.now = now;
    out.useDate = useDate;
    out.countdown = previous;
    if (now >= maximum) return out;
    // Widened to 64 bits so that the products with kPointSeconds below cannot overflow an int.
    const std::int64_t missing = static_cast<std::int64_t>(maximum) - now;
    const std::int64_t elapsed = serverNow > useDate ? serverNow - useDate : 0;
    if (elapsed > missing * kPointSeconds) {
        out.now = maximum;
        return out;
    }
    // With 7 of 10 points and 1300 s elapsed, missing is 3, points 2 and run 100. That leaves 1 *
    // 600 - 100 = 500 s to full, 500 s to the next point, and a pool of 9.
    const std::int64_t points = elapsed / kPointSeconds;
    const std::int64_t run = elapsed - points * kPointSeconds;
    // The date moves only when a point was gained; moving it on each refresh would throw away the
    // seconds run so far and frequent refreshes would hold the next point back.
    if (points > 0) out.useDate = serverNow;
    out.countdown.secondsToFull = static_cast<int>((missing - points) * kPointSeconds - run);
    out.countdown.secondsToNext = nextPointOf(out.countdown.secondsToFull);
    out.now = now + static_cast<int>(points);
    out.countdownShown = true;
    return out;
}

StaminaPool::Tick StaminaPool::tick(int now, int maximum, StaminaCountdown countdown) {
    Tick out;
    out.now = now;
    // Both counters drop before the test, so a countdown of 601 and 1 becomes 600 and 0: a point
    // is added and the next one is set 600 s away.
    --countdown.secondsToFull;
    --countdown.secondsToNext;
    if (now < maximum) {
        if (countdown.secondsToNext != 0) {
            out.drawCountdown = true;
        } else {
            out.now = now + 1;
            out.pointAdded = true;
            if (countdown.secondsToFull == 0) {
                out.hideCountdown = true;
                out.stopTimer = true;
            }
            countdown.secondsToNext = nextPointOf(countdown.secondsToFull);
        }
    } else {
        // The pool was filled some other way than by this timer, so the leftover countdown is
        // cleared as well.
        out.hideCountdown = true;
        out.stopTimer = true;
        countdown = StaminaCountdown{};
    }
    out.countdown = countdown;
    return out;
}

std::string StaminaPool::countdownText(int seconds) {
    return SafeFormat::format("%02d:%02d", seconds / 60, seconds % 60);
}

const char* StaminaPool::tickCounterFormat(int secondsToFull) {
    // secondsToFull falls by one per tick, so the padded and the plain text alternate each second.
    return secondsToFull % 2 != 0 ? "%d/%d" : " %d/%d ";
}

// With a full charge of 20, 30 missing points give 20 and 15 give 15. A pool above its maximum has
// negative missing points and gives 0.
int StaminaPool::recoveryCap(int missing, int fullCharge) {
    if (missing < 0) return 0;
    return fullCharge > 0 && missing >= fullCharge ? fullCharge : missing;
}

int StaminaPool::firstRecoveryCount(int missing, int fullCharge) {
    const int count = recoveryCap(missing, fullCharge);
    return count < 1 ? 0 : count;
}

int StaminaPool::recoveryMinus(int count, int cap) {
    if (cap <= 1) return count;
    // With a cap of 5, 3 goes to 2 and 1 wraps round to 5; recoveryPlus takes 5 back to 1.
    return count <= 1 ? cap : count - 1;
}

int StaminaPool::recoveryPlus(int count, int cap) {
    if (cap <= 1) return count;
    return count + 1 > cap ? 1 : count + 1;
}

bool StaminaPool::pveEnergyOpen(bool energyGuideComplete, int newestMap) {
    // Maps 1 to 5 therefore keep the button locked until the guide is complete.
    return energyGuideComplete || newestMap == 0 || (newestMap >= kEnergyOpenMap && newestMap != kEnergyClosedMap);
}
