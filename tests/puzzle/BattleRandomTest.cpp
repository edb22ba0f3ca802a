// The battle generator behind the core's seam draws exactly what the C library's lrand48 draws.

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/zq/ui/battle/EngineBattleRandom.h"

namespace {

TEST(BattleRandom, DrawsTheSameSequenceAsTheCLibrary) {
    const long seeds[] = {0, 1, 7, 12345, -1, 0x7FFFFFFF, 1700000000};
    for (long seed : seeds) {
        EngineBattleRandom ours(seed);
        // lrand48 keeps one hidden state for the whole process, so it must be restarted for each
        // seed before the two sequences are drawn in step.
        srand48(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.next(), lrand48()) << "seed " << seed << " draw " << i;
    }
    EngineBattleRandom reseeded(3);
    // Moves the state on first, so the match below shows that seed() replaces it completely.
    reseeded.next();
    reseeded.seed(7);
    srand48(7);
    EXPECT_EQ(reseeded.next(), lrand48());
}

TEST(BattleRandom, BelowTakesTheDrawModuloTheBound) {
    EngineBattleRandom a(42), b(42);
    // Equal seeds stay in step only if below() uses exactly one draw per call.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.below(100), b.next() % 100);
    EXPECT_EQ(a.below(0), 0);
    EXPECT_EQ(a.below(-5), 0);
    EXPECT_EQ(a.next(), b.next()) << "a bound that is not positive draws nothing";
}

}  // namespace
