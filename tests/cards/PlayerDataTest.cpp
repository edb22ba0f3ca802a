// The player level, PVP battle level and team rank tables.

#include <string>

#include "CardTablesFixture.h"
#include "game/zq/data/ZQPlayerData.h"

namespace cards_test {
namespace {

// Level 3 leaves out numbers that do not change; level 4 leaves out capacities.
const char* kPlayerLevels = R"(<PlayerLevel><Level>
  <Row ID="1" slAccrueExp="0" slNeedExp="100" ssCost="20" ssStaminaMax="10" ssFriendMax="20" ZQ_HIDDEN="1"/>
  <Row ID="2" slAccrueExp="100" slNeedExp="150" ssCost="22" ssStaminaMax="11" ssFriendMax="21" ZQ_HIDDEN="1"/>
  <Row ID="3" slAccrueExp="250" ssStaminaMax="12" ssFriendMax="22" ZQ_HIDDEN="70000"/>
  <Row ID="4" slAccrueExp="400" slNeedExp="200" ssCost="30" ssStaminaMax="13"/>
  <Row ID="2" slAccrueExp="9999"/>
</Level></PlayerLevel>)";

// slLevel is the number that leads to the name in the localised table: 501 gives Recruit and 502
// gives Soldier. Row 3 has 999, which has no name there. Rows 2 and 3 leave out values to show
// that they carry over.
const char* kBattleLevels = R"(<ZQ_BattleLevel>
  <Row ID="1" slLevel="501" Grade="1" slAccrueExp="0" slNeedExp="50" BonusBattleExp="5" ZQ_BATTLE_StaminaMax="3" Rival="4"/>
  <Row ID="2" slLevel="502" slAccrueExp="50" Rival="5"/>
  <Row ID="3" slAccrueExp="120" slLevel="999"/>
</ZQ_BattleLevel>)";

// Number 502 appears twice, and the first name is the one kept.
const char* kBattleLevelNames = R"(<CardScript>
  <Name ID="501" Level="Recruit"/><Name ID="502" Level="Soldier"/><Name ID="502" Level="Other"/>
</CardScript>)";

// Ranks 2 and 3 overlap from 200 to 299, rank 4 has neither maximum nor name, and the points from
// 500 to 999 fall in no usable range.
const char* kRanks = R"(<ZQ_RankTable>
  <Rank ID="1" MinToTal="0" MaxToTal="99" Name="E"/>
  <Rank ID="2" MinToTal="100" MaxToTal="299" Name="D"/>
  <Rank ID="3" MinToTal="200" MaxToTal="499" Name="C"/>
  <Rank ID="4" MinToTal="500"/>
  <Rank ID="5" MinToTal="1000" MaxToTal="1999" Name="A"/>
</ZQ_RankTable>)";

class PlayerDataTest : public CardTablesTest {
 protected:
    // All four files must be written before initXmData(). The battle level names are a localised
    // file, outside the pack.
    void loadAll() {
        writePack({{"ZQ/data/PlayerLevel.xml", kPlayerLevels},
                   {"ZQ/data/ZQ_BattleLevel.xml", kBattleLevels},
                   {"ZQ/data/ZQ_RankTable.xml", kRanks}});
        writeLocalised("ZQ_BattleLevel_Script.xml", kBattleLevelNames);
        data_.initXmData();
    }
    ZQPlayerData data_;
};

// The level is the highest one whose accrued experience has been reached: 249 is still level 2 and
// 250 is level 3. Values below the first row give level 1 and values beyond the last row stay at
// level 4. The repeated row for level 2 with 9999 must not disturb this.
TEST_F(PlayerDataTest, PlayerLevelFromExperienceAtAndAroundTheBoundaries) {
    loadAll();
    const struct {
        int exp, level;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {399, 3}, {400, 4}, {1000000, 4}, {-5, 1}};
    for (const auto& c : cases) EXPECT_EQ(data_.getPlayerLevelbyEXP(c.exp), c.level) << c.exp;
}

TEST_F(PlayerDataTest, AbsentNumbersRepeatTheRowBeforeAndAbsentCapacitiesTheOneBeforeThem) {
    loadAll();
    const _ST_ZQ_PLAYER_LEVEL& three = data_.getPlayerLevelInfobyLevel(3);
    EXPECT_EQ(three.accruedExp, 250);
    EXPECT_EQ(three.neededExp, 150) << "kept from level 2";
    EXPECT_EQ(three.costLimit, 22) << "kept from level 2";
    EXPECT_EQ(three.staminaMax, 12);
    // The value wraps to 16 bits on loading, so 70000 is stored as 4464.
    EXPECT_EQ(three.hiddenCard, 70000 - 65536) << "a 16-bit value";
    const _ST_ZQ_PLAYER_LEVEL& four = data_.getPlayerLevelInfobyLevel(4);
    EXPECT_EQ(four.staminaMax, 13);
    // Row 4 has a stamina limit of 13 but no friend limit, so the 13 carries on within the row and
    // then on to the hidden card value. The 22 and 4464 of level 3 are not used.
    EXPECT_EQ(four.friendMax, 13) << "the capacity read before it in the same row";
    EXPECT_EQ(four.hiddenCard, 13);
    EXPECT_EQ(data_.getPlayerLevelInfobyLevel(2).accruedExp, 100) << "the first row of a level wins";
    // An unknown player level is marked by level -1, while an unknown battle level further down is
    // marked by 0.
    EXPECT_EQ(data_.getPlayerLevelInfobyLevel(9).level, -1);
    EXPECT_EQ(data_.getPlayerLevelInfobyLevel(9).costLimit, 0);
}

// The thresholds are 0, 50 and 120, so 49 is still level 1, 50 is level 2 and 60 finds the row of
// level 2.
TEST_F(PlayerDataTest, BattleLevelsWithTheirLocalisedNames) {
    loadAll();
    EXPECT_EQ(data_.getPlayerBttleLevelbyEXP(0), 1);
    EXPECT_EQ(data_.getPlayerBttleLevelbyEXP(49), 1);
    EXPECT_EQ(data_.getPlayerBttleLevelbyEXP(50), 2);
    EXPECT_EQ(data_.getPlayerBttleLevelbyEXP(5000), 3);
    const _ST_ZQ_PLAYER_BATTLE_LEVEL two = data_.getPlayerBttleLevelInfobyEXP(60);
    EXPECT_EQ(two.level, 2);
    EXPECT_EQ(two.name, "Soldier");
    // Row 2 gives neither grade nor stamina limit, so both come from row 1, while its own rival
    // count of 5 replaces the 4.
    EXPECT_EQ(two.grade, 1) << "kept from the row before";
    EXPECT_EQ(two.staminaMax, 3);
    EXPECT_EQ(two.rivals, 5);
    EXPECT_EQ(data_.getPlayerBattleLevelInfobyLevel(1).name, "Recruit");
    EXPECT_EQ(data_.getPlayerBattleLevelInfobyLevel(3).name, "") << "no name of that number";
    EXPECT_EQ(data_.getPlayerBattleLevelInfobyLevel(7).level, 0);
    EXPECT_EQ(data_.getPlayerBattleLevelInfobyLevel(7).name, "");
}

// Both ends of a range belong to the rank, as 99 gives E and 100 gives D. Ranks are tried from the
// lowest id, so 250 is D although rank 3 holds it too. Points outside every range get the last
// rank, even -1.
TEST_F(PlayerDataTest, TeamRankByPointsAndById) {
    loadAll();
    const struct {
        int points;
        const char* name;
    } cases[] = {{0, "E"},
                 {99, "E"},
                 {100, "D"},
                 {250, "D"} /* overlap: the lowest id */,
                 {300, "C"},
                 {499, "C"},
                 // Rank 4 keeps rank 3's maximum and so holds no points; what no rank holds is the last.
                 {500, "A"},
                 {999, "A"},
                 {1500, "A"},
                 {50000, "A"},
                 {-1, "A"}};
    for (const auto& c : cases) EXPECT_EQ(data_.getPlayerTeamRankbyPoint(c.points), c.name) << c.points;
    EXPECT_EQ(data_.getPlayerTeamRankbyIndex(2), "D");
    EXPECT_EQ(data_.getPlayerTeamRankbyIndex(4), "") << "an absent name is empty";
    // Rank 4 exists and has an empty name, but there is no rank 6, and a missing id gives the
    // default F.
    EXPECT_EQ(data_.getPlayerTeamRankbyIndex(6), "F");
}

TEST_F(PlayerDataTest, UnreadableFilesGiveLevelOneEmptyRowsAndDefaultRankNames) {
    writePack({});
    data_.initXmData();
    // Four boxes: the three pack tables, and the localised names, which this test never writes.
    EXPECT_EQ(takeMessageBoxTexts().size(), 4u);
    // With no rows to search, the level is 1 whatever the experience, yet the row for level 1 is
    // still absent and marked by -1.
    EXPECT_EQ(data_.getPlayerLevelbyEXP(5000), 1);
    EXPECT_EQ(data_.getPlayerBttleLevelbyEXP(5000), 1);
    EXPECT_EQ(data_.getPlayerLevelInfobyLevel(1).level, -1);
    EXPECT_EQ(data_.getPlayerBttleLevelInfobyEXP(10).name, "");
    // Without ranks, a search by points gives an empty name, while a lookup by id gives F.
    EXPECT_EQ(data_.getPlayerTeamRankbyPoint(10), "");
    EXPECT_EQ(data_.getPlayerTeamRankbyIndex(1), "F");
}

}  // namespace
}  // namespace cards_test
