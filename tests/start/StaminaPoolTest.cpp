// The stamina rule: regeneration from the use date, the once-a-second countdown and the paid
// recovery's choice of points.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/zq/ui/mainmenu/StaminaPool.h"

namespace {

// Runs the stamina arithmetic on plain numbers with the current time passed in, so nothing waits
// or reads a clock. A refresh turns the time since the use date into points and a countdown, and
// each tick takes that countdown down by a second and adds a point when one falls due. The tests
// carry the points and the countdown from one call to the next themselves. The paid recovery's
// choice and the energy button's condition are separate rules that use neither.
constexpr std::int64_t kNow = 1'800'000'000;
// A point takes 600 seconds. Some rows below hold plain numbers worked out from that length, such
// as 1200 and 399, and must change with it.
constexpr int kPoint = StaminaPool::kPointSeconds;

struct RefreshCase {
    const char* name;
    int now;
    int maximum;
    std::int64_t secondsSinceUse;  // negative: a use date in the future
    int expectNow;
    // True when whole points were added and the countdown still runs; the use date then moves to
    // the present.
    bool useDateBecomesNow;
    bool countdownShown;
    int secondsToFull;  // checked when the countdown shows
    int secondsToNext;
};

// Six missing points are 3600 seconds. After 601 of them 2999 remain: the pool has 25, and the
// next point is due in 2999 - 4 * 600 = 599. After exactly 3600 the pool is full, yet the
// countdown still shows, with 0 to full and a whole 600 to the next point.
TEST(StaminaPoolTest, RefreshRegeneratesWholePointsFromTheUseDate) {
    const RefreshCase cases[] = {
        {"just used", 24, 30, 0, 24, false, true, 6 * kPoint, kPoint},
        {"a second short of a point", 24, 30, kPoint - 1, 24, false, true, 5 * kPoint + 1, 1},
        {"a point and a second", 24, 30, kPoint + 1, 25, true, true, 5 * kPoint - 1, kPoint - 1},
        {"exactly the missing points", 24, 30, 6 * kPoint, 30, true, true, 0, kPoint},
        {"a second more fills it and keeps the use date", 24, 30, 6 * kPoint + 1, 30, false, false, 0, 0},
        {"a use date in the future is no time passed", 24, 30, -5000, 24, false, true, 6 * kPoint, kPoint},
        {"a full pool", 30, 30, 9 * kPoint, 30, false, false, 0, 0},
        {"above its maximum", 31, 30, 9 * kPoint, 31, false, false, 0, 0},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t used = kNow - c.secondsSinceUse;
        // No row expects these values, so finding 77 again proves that the countdown was handed
        // back untouched.
        const StaminaCountdown before{77, 7};
        const StaminaPool::Refresh r = StaminaPool::refresh(c.now, c.maximum, used, kNow, before);
        EXPECT_EQ(r.now, c.expectNow);
        // The date moves all the way to now or not at all. A leftover second isn't kept in the
        // date but in the countdown, which is why that one reads a second short.
        EXPECT_EQ(r.useDate, c.useDateBecomesNow ? kNow : used);
        EXPECT_EQ(r.countdownShown, c.countdownShown);
        // The zeros in the rows without a countdown only fill the table and are not compared.
        if (c.countdownShown) {
            EXPECT_EQ(r.countdown.secondsToFull, c.secondsToFull);
            EXPECT_EQ(r.countdown.secondsToNext, c.secondsToNext);
        } else {
            EXPECT_EQ(r.countdown.secondsToFull, before.secondsToFull) << "a full pool keeps its countdown";
        }
    }
}

// This follows the refresh that ends at 0 seconds to full with the countdown still showing. The
// next tick has to clear that state without adding a point, or the pool would go from 30 to 31.
TEST(StaminaPoolTest, APoolFilledByWholePointsStopsOnItsNextTick) {
    const StaminaPool::Refresh r = StaminaPool::refresh(24, 30, kNow - 6 * kPoint, kNow, {});
    EXPECT_EQ(StaminaPool::countdownText(r.countdown.secondsToNext), "10:00");
    const StaminaPool::Tick t = StaminaPool::tick(r.now, 30, r.countdown);
    EXPECT_TRUE(t.stopTimer);
    EXPECT_TRUE(t.hideCountdown);
    EXPECT_FALSE(t.pointAdded);
    EXPECT_EQ(t.countdown.secondsToFull, 0);
    EXPECT_EQ(t.countdown.secondsToNext, 0);
}

// Both counters drop together, and the time to the next point restarts from what is left to full:
// 1000 becomes 999, and 999 - 600 gives 399. When whole points remain, as with 1200, it restarts
// at 600 and not at 0.
TEST(StaminaPoolTest, EachTickCountsOneSecondAndAddsAPointWhenTheNextReachesZero) {
    struct Case {
        const char* name;
        int now;
        StaminaCountdown before;
        int expectNow;
        // Drawing is expected only on a tick that adds no point.
        bool draw;
        bool stop;
        StaminaCountdown after;
    };
    const Case cases[] = {
        {"counting", 24, {100, 2}, 24, true, false, {99, 1}},
        {"a point, more to come", 24, {1201, 1}, 25, false, false, {1200, kPoint}},
        {"a point between whole points", 24, {1000, 1}, 25, false, false, {999, 399}},
        {"the last point", 29, {1, 1}, 30, false, true, {0, kPoint}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StaminaPool::Tick t = StaminaPool::tick(c.now, 30, c.before);
        EXPECT_EQ(t.now, c.expectNow);
        // The flag must agree with the points themselves, so it is derived from the row instead of
        // being listed.
        EXPECT_EQ(t.pointAdded, c.expectNow != c.now);
        EXPECT_EQ(t.drawCountdown, c.draw);
        EXPECT_EQ(t.stopTimer, c.stop);
        EXPECT_EQ(t.hideCountdown, c.stop);
        EXPECT_EQ(t.countdown.secondsToFull, c.after.secondsToFull);
        EXPECT_EQ(t.countdown.secondsToNext, c.after.secondsToNext);
    }
}

// Odd seconds give the plain format and even ones the padded one. The -1 matters because -1 % 2 is
// -1 in C++, so a check for a remainder of 1 would take it for even.
TEST(StaminaPoolTest, TheCounterFormatAlternatesFromSecondToSecond) {
    EXPECT_STREQ(StaminaPool::tickCounterFormat(99), "%d/%d");
    EXPECT_STREQ(StaminaPool::tickCounterFormat(98), " %d/%d ");
    EXPECT_STREQ(StaminaPool::tickCounterFormat(-1), "%d/%d");
    EXPECT_STREQ(StaminaPool::tickCounterFormat(0), " %d/%d ");
    EXPECT_EQ(StaminaPool::countdownText(599), "09:59");
    EXPECT_EQ(StaminaPool::countdownText(61), "01:01");
}

TEST(StaminaPoolTest, TheRecoveryOffersOneToTheCapAndWrapsBothWays) {
    // Ten points missing, three at most at once.
    const int cap = StaminaPool::recoveryCap(10, 3);
    EXPECT_EQ(cap, 3);
    // The choice starts at the cap, not at one.
    int count = StaminaPool::firstRecoveryCount(10, 3);
    EXPECT_EQ(count, 3);
    // The second argument is the full charge's amount, not the cap, though both are 3 here.
    EXPECT_TRUE(StaminaPool::isFullCharge(count, 3));
    count = StaminaPool::recoveryPlus(count, cap);
    EXPECT_EQ(count, 1) << "plus past the cap wraps to one";
    EXPECT_FALSE(StaminaPool::isFullCharge(count, 3));
    count = StaminaPool::recoveryMinus(count, cap);
    EXPECT_EQ(count, 3) << "minus below one wraps to the cap";
    EXPECT_EQ(StaminaPool::recoveryMinus(count, cap), 2);
    EXPECT_EQ(StaminaPool::recoveryPlus(2, cap), 3);
}

// The cap is the smaller of the missing points and the full charge. A full charge of zero or less
// sets no limit, so 10 missing points give 10.
TEST(StaminaPoolTest, TheRecoveryCapFollowsTheMissingPointsAndAPositiveFullCharge) {
    struct Case {
        // Negative when the pool is above its maximum; the cap is then 0, never below.
        int missing;
        int fullCharge;
        int cap;
        int first;
    };
    const Case cases[] = {
        {10, 3, 3, 3}, {2, 3, 2, 2}, {3, 3, 3, 3}, {10, 0, 10, 10}, {10, -4, 10, 10}, {1, 3, 1, 1}, {0, 3, 0, 0},
        {-2, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.missing << " missing, full charge " << c.fullCharge);
        EXPECT_EQ(StaminaPool::recoveryCap(c.missing, c.fullCharge), c.cap);
        EXPECT_EQ(StaminaPool::firstRecoveryCount(c.missing, c.fullCharge), c.first);
    }
    // Comparing the two numbers alone would call 0 of 0 a full charge.
    EXPECT_FALSE(StaminaPool::isFullCharge(0, 0)) << "no full charge without a positive amount";
    // With one point to choose the buttons change nothing.
    EXPECT_EQ(StaminaPool::recoveryPlus(1, 1), 1);
    // With a cap of 0 there is nothing to choose, so plus must stay at 0 instead of wrapping to
    // one.
    EXPECT_EQ(StaminaPool::recoveryMinus(1, 1), 1);
    EXPECT_EQ(StaminaPool::recoveryPlus(0, 0), 0);
}

// The guide opens the button on its own. Without it 5 and 50001 keep it closed while 6 and 50002
// open it, so a single lower bound can't decide, and 0 opens it although 1 doesn't.
TEST(StaminaPoolTest, ThePveEnergyButtonOpensWithTheGuideOrTheNewestMap) {
    struct Case {
        bool guide;
        int newest;
        bool open;
    };
    const Case cases[] = {
        {false, 5, false}, {true, 5, true}, {false, 6, true}, {false, 0, true},
        {false, 50001, false}, {true, 50001, true}, {false, 50002, true}, {false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "guide " << c.guide << ", newest map " << c.newest);
        EXPECT_EQ(StaminaPool::pveEnergyOpen(c.guide, c.newest), c.open);
    }
}

}  // namespace
