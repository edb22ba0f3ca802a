// What the battle result books: the map's clear counted once, the levels an experience gain passes
// through, each tick of the experience bar, and a new level's row applied to the player.

#include <gtest/gtest.h>

#include <vector>

#include "cards/CardTablesFixture.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/ui/campaign/BattleResultBooking.h"

namespace {

using BattleResultBooking::BarStep;
using BattleResultBooking::ExpProgress;

// Runs the booking steps of a battle result on plain values. countClear returns a new clear list,
// and expProgress looks up the levels a gain passes through, which barStep then turns into one bar
// movement per tick. applyLevelRow finally copies a level's limits into the player's common data.
// The level tests depend on the fixture having loaded its table first.
TEST(BattleResultClear, AFirstClearAppendsOneEntryAndARepeatCountsOnWithoutAppending) {
    const std::vector<_ST_MAPCLEAR> none;
    const std::vector<_ST_MAPCLEAR> first = BattleResultBooking::countClear(none, 5);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].mapId, 5);
    EXPECT_EQ(first[0].clearCount, 1);
    EXPECT_EQ(first[0].perfectRewardTaken, 0);

    std::vector<_ST_MAPCLEAR> before = first;
    // Map 6 starts with 3 clears and its perfect reward taken, so the repeat must give 4 and leave
    // the flag at 1.
    before.push_back({6, 3, 1});
    const std::vector<_ST_MAPCLEAR> again = BattleResultBooking::countClear(before, 6);
    ASSERT_EQ(again.size(), 2u) << "a repeat appends nothing";
    EXPECT_EQ(again[0].clearCount, 1) << "other maps keep their count";
    EXPECT_EQ(again[1].clearCount, 4);
    EXPECT_EQ(again[1].perfectRewardTaken, 1) << "the perfect flag stays";
}

// Levels 1 (0..74), 2 (75..174), 3 (175..299), 4 (300..).
class BattleResultLevels : public cards_test::CardTablesTest {
 protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        // Each row's slAccrueExp is the previous row's slAccrueExp plus its slNeedExp: 0 + 75 =
        // 75, 75 + 100 = 175, 175 + 125 = 300. Keep the rows consistent when changing them, since
        // the expected bar amounts are derived from both columns.
        writePack({{"ZQ/data/PlayerLevel.xml",
                    R"(<PlayerLevel><Level>
  <Row ID="1" slAccrueExp="0" slNeedExp="75" ssCost="22" ssStaminaMax="11" ssFriendMax="20" ZQ_HIDDEN="1"/>
  <Row ID="2" slAccrueExp="75" slNeedExp="100" ssCost="24" ssStaminaMax="12" ssFriendMax="21" ZQ_HIDDEN="1"/>
  <Row ID="3" slAccrueExp="175" slNeedExp="125" ssCost="26" ssStaminaMax="13" ssFriendMax="22" ZQ_HIDDEN="2"/>
  <Row ID="4" slAccrueExp="300" slNeedExp="150" ssCost="28" ssStaminaMax="14" ssFriendMax="23" ZQ_HIDDEN="2"/>
</Level></PlayerLevel>)"}});
        levels_.initXmData();
    }

    // Every tick until the bar says it is the last (bounded).
    std::vector<BarStep> ticks(const ExpProgress& progress) const {
        std::vector<BarStep> out;
        // The limit keeps a bar that never reports its last tick from looping forever; it would
        // return 10 steps and fail the size checks instead.
        for (int step = 0; step < 10; ++step) {
            out.push_back(BattleResultBooking::barStep(progress, step));
            if (out.back().last) break;
        }
        return out;
    }

    ZQPlayerData levels_;
};

TEST_F(BattleResultLevels, TheBarFillsTheOldLevelShowsFullMiddleLevelsAndCountsIntoTheNewOne) {
    // 10 + 200 = 210 lands in level 3. The accrued and needed lists start at the old level, so
    // index 0 is level 1 here.
    const ExpProgress two = BattleResultBooking::expProgress(levels_, 10, 200);
    EXPECT_EQ(two.oldLevel, 1);
    EXPECT_EQ(two.newLevel, 3);
    EXPECT_EQ(two.newExp, 210);
    EXPECT_EQ(two.accrued, (std::vector<int>{0, 75, 175}));
    EXPECT_EQ(two.needed, (std::vector<int>{75, 100, 125}));
    const std::vector<BarStep> steps = ticks(two);
    ASSERT_EQ(steps.size(), 3u) << "one tick for each level passed through";
    // The first tick adds to what the bar already shows, 75 - 10 = 65, while later ticks set it
    // from one value to another. The last one stops at 210 - 175 = 35.
    EXPECT_TRUE(steps[0].add);
    EXPECT_EQ(steps[0].amount, 65) << "to the end of level 1";
    EXPECT_EQ(steps[0].maximum, 75);
    EXPECT_FALSE(steps[1].add);
    EXPECT_EQ(steps[1].from, 0);
    EXPECT_EQ(steps[1].to, 100) << "level 2 shows a full bar";
    EXPECT_EQ(steps[1].maximum, 100);
    EXPECT_EQ(steps[2].to, 35) << "into level 3";
    EXPECT_EQ(steps[2].maximum, 125);
    EXPECT_TRUE(steps[2].last);

    // 80 + 20 = 100 stays inside level 2, so the single tick adds the whole gain and is also the
    // last.
    const ExpProgress same = BattleResultBooking::expProgress(levels_, 80, 20);
    EXPECT_EQ(same.levelsGained(), 0);
    const std::vector<BarStep> one = ticks(same);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0].add);
    EXPECT_EQ(one[0].amount, 20);
    EXPECT_EQ(one[0].maximum, 100);
    EXPECT_TRUE(one[0].last);
}

TEST_F(BattleResultLevels, ANewLevelsRowRefillsStaminaOnlyBelowTheNewMaximum) {
    const struct {
        const char* name;
        std::int16_t staminaBefore, staminaAfter;
    } cases[] = {{"below the new maximum: refilled", 3, 13}, {"at it: kept", 13, 13}, {"above it: kept", 40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so stamina and limits set by one case cannot satisfy the
        // next.
        ZQUserCommonData common;
        common.SetPVEStaminaNow(c.staminaBefore);
        // Stamina is compared with the new row's maximum of 13: 3 is raised to 13, while 40 stays
        // although it exceeds the maximum. The limits are taken over in every case, whether or not
        // stamina is refilled.
        BattleResultBooking::applyLevelRow(common, levels_.getPlayerLevelInfobyLevel(3));
        EXPECT_EQ(common.GetPVEStaminaNow(), c.staminaAfter);
        EXPECT_EQ(common.GetPVEStaminaMax(), 13);
        EXPECT_EQ(common.GetFriendMax(), 22);
        EXPECT_EQ(common.GetCostMax(), 26);
        EXPECT_EQ(common.GetSecretPlanCardSlotMax(), 2);
    }
}

}  // namespace
