/*
 * Compares engine::Rand48 draw by draw with the C library's 48-bit generator, for several seeds
 * including zero and a negative one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Random.h"

namespace {

TEST(Rand48, StreamIsBitIdenticalToPosix) {
    for (long seed : {0L, 1L, 42L, -7L, 2147483647L}) {
        srand48(seed);
        engine::Rand48 ours(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(ours.next(), lrand48()) << "seed " << seed << " draw " << i;
        }
        // Each draw advances the state, so both generators are seeded again before another kind of
        // draw is compared.
        srand48(seed);
        ours.seed48FromLong(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.nextSigned(), mrand48());
        srand48(seed);
        ours.seed48FromLong(seed);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(ours.nextDouble(), drand48());
    }
}

TEST(Rand48, BelowNonPositiveBoundIsZero) {
    engine::Rand48 r(5);
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.below(-3), 0);
}

}  // namespace
