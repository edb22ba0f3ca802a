// Target choice, the targeting order chosen by touch, and the party's hits over a stage.

#include <array>

#include "CombatFixture.h"

namespace battle_combat_test {
namespace {

using Order = std::array<int, 5>;

// In the order, 0 means not chosen, 1 is the current target and higher numbers are earlier
// choices. Touching another slot makes it 1 and pushes the earlier ones back. Touching the current
// target again drops the whole order instead of promoting the previous choice.
TEST_F(CombatTest, TouchingTwoFourTwoTwoBuildsAndClearsTheOrder) {
    for (int slot = 0; slot < 5; ++slot) enemy(slot, 1, 100);
    combat.InitTargetting();
    combat.SetTargettingRect(2, false);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 0, 1, 0, 0}));
    combat.SetTargettingRect(4, false);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 0, 2, 0, 1}));
    EXPECT_EQ(combat.touchTarget, 4);
    combat.SetTargettingRect(2, false);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 0, 1, 0, 2}));
    EXPECT_EQ(combat.touchTarget, 2);
    combat.SetTargettingRect(2, false);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 0, 0, 0, 0}));
    EXPECT_EQ(combat.touchTarget, -1);
}

// Before the removal the order is {1, 3, 0, 2, 0}. Passing true takes slot 0 out and moves the
// others up by one, so slot 3 becomes the target. This differs from a second touch on the target,
// which clears everything. No enemies are set up, so the order is kept without looking at their
// states.
TEST_F(CombatTest, RemovingTheTargetPromotesTheEarlierChoice) {
    combat.InitTargetting();
    combat.SetTargettingRect(1, false);
    combat.SetTargettingRect(3, false);
    combat.SetTargettingRect(0, false);
    combat.SetTargettingRect(0, true);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 2, 0, 1, 0}));
    EXPECT_EQ(combat.touchTarget, 3);
    combat.SetTargettingRect(9, false);  // no such slot
    EXPECT_EQ(combat.touchTarget, 3);
}

// The striking member has element 1, so element 2 is at a disadvantage against it, 1 and 3 are
// neutral, and 4 has the upper hand. Level breaks ties within the same rank but does not outweigh
// rank: a level 50 enemy of element 2 is preferred to a level 1 enemy of element 1.
TEST_F(CombatTest, RankRulePrefersAdvantageThenLowerLevelThenLowerSlot) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> enemies;  // element, HP, level
        int expected;
    } cases[] = {
        {"an advantaged enemy beats a neutral one", {{1, 100, 1}, {2, 100, 50}}, 1},
        {"a disadvantaged enemy never replaces", {{1, 100, 50}, {4, 100, 1}}, 0},
        {"same advantaged element: the lower level", {{2, 100, 30}, {2, 100, 20}}, 1},
        {"same element, equal levels: the lower slot", {{2, 100, 20}, {2, 100, 20}}, 0},
        {"equal ranks of different elements: the lower level", {{1, 100, 30}, {3, 100, 10}}, 1},
        {"dead enemies are passed over", {{2, 0, 1}, {1, 100, 9}}, 1},
        {"nobody alive", {{2, 0, 1}, {3, -5, 1}}, -1},
    };
    for (const Case& c : cases) {
        // This world hides the fixture's own, so enemies left by a longer case cannot become
        // targets in a shorter one.
        CombatWorld w;
        w.member(0, 1);
        for (std::size_t i = 0; i < c.enemies.size(); ++i) {
            w.enemy(static_cast<int>(i), c.enemies[i][0], c.enemies[i][1], c.enemies[i][2]);
        }
        // No slot is touched after this, so the choice falls to the rank rule alone.
        w.combat.InitTargetting();
        EXPECT_EQ(w.combat.FindAttackEnemy(*w.battle.GetMyTeamAttribute(0)), c.expected) << c.name;
    }
}

TEST_F(CombatTest, TouchTargetIsUsedWhileAliveAndInTheStage) {
    member(0, 1);
    enemy(0, 2, 100);
    enemy(1, 4, 100);
    combat.InitTargetting();
    // The rank rule would pick slot 0, whose element 2 is weak to the member. Getting slot 1 shows
    // that the touch overrides it.
    combat.SetTargettingRect(1, false);
    EXPECT_EQ(combat.FindAttackEnemy(*battle.GetMyTeamAttribute(0)), 1);

    // A target beyond the stage's count is forgotten.
    combat.touchTarget = 4;
    // The search also repairs the targeting state: with two enemies, slot 4 lies outside the
    // stage, so the touch target is reset to -1 and the rank rule answers slot 0.
    EXPECT_EQ(combat.FindAttackEnemy(*battle.GetMyTeamAttribute(0)), 0);
    EXPECT_EQ(combat.touchTarget, -1);

    // A dead touch target leaves the order before anyone strikes it; the earlier choice follows.
    combat.InitTargetting();
    combat.SetTargettingRect(0, false);
    combat.SetTargettingRect(1, false);
    // HP is written directly, without a hit, so the search itself has to notice the death, promote
    // slot 0 and raise targetKilled.
    battle.GetEnemyAttribute(1)->HP = 0;
    EXPECT_EQ(combat.FindAttackEnemy(*battle.GetMyTeamAttribute(0)), 0);
    EXPECT_EQ(combat.touchTarget, 0);
    EXPECT_TRUE(combat.targetKilled);
}

// Slot 1 was touched last and is struck first. The first member's 500 kills it, and the second
// member, choosing only after that kill, finds slot 0 promoted and takes it from 1000 to 500.
// Targets must therefore be chosen hit by hit, not once for the whole party.
TEST_F(CombatTest, KillingTheTouchTargetMovesTheNextHitToTheEarlierChoice) {
    member(0, 1).currentSkillDamage = 500;
    member(1, 1).currentSkillDamage = 500;
    enemy(0, 1, 1000);
    enemy(1, 1, 100);
    combat.InitTargetting();
    combat.SetTargettingRect(0, false);
    combat.SetTargettingRect(1, false);
    combat.AttackEnemies({}, 0.0f);
    ASSERT_EQ(host.hits.size(), 2u);
    EXPECT_EQ(host.hits[0].enemySlot, 1);
    EXPECT_TRUE(host.hits[0].killed);
    EXPECT_EQ(host.hits[1].enemySlot, 0);
    EXPECT_TRUE(combat.targetKilled);
    EXPECT_EQ(battle.GetEnemyAttribute(0)->HP, 500);
    // Damage dealt and taken follow the HP the enemies lost (100, not 500, for the kill).
    EXPECT_EQ(battle.GetMyTeamAttribute(0)->skillDamage, 100);
    EXPECT_EQ(battle.GetEnemyAttribute(1)->skillDamaged, 100);
}

// The first hit already takes the last 100 HP, but the display holds the death back until the last
// member has struck. Later hits on the dead enemy must not count as damage again, so skillDamaged
// stays at 100 while the first flight still shows its full 500.
TEST_F(CombatTest, TheLastAttackerCarriesTheDeathOfTheLastEnemy) {
    member(0, 1).currentSkillDamage = 500;
    member(2, 1).currentSkillDamage = 500;
    member(4, 1).currentSkillDamage = 500;
    enemy(0, 1, 100);
    combat.InitTargetting();
    // The hits start at 0, 0.2 and 0.4 s. The last one carries the death and ends at 0.4 + 0.2 +
    // 1.5 + 0.4 = 2.5 s, which is later than the 0.6 s where a fourth hit would start, so 2.5 is
    // answered.
    float delay = combat.AttackEnemies({}, 0.0f);
    ASSERT_EQ(host.hits.size(), 3u);
    EXPECT_FALSE(host.hits[0].killed);  // shown as a plain hit: others still strike
    EXPECT_EQ(host.hits[0].damage, 500);
    EXPECT_EQ(host.hits[1].hpBefore, 0);  // the already dead enemy books 0
    EXPECT_FALSE(host.hits[1].killed);
    EXPECT_TRUE(host.hits[2].killed);
    EXPECT_TRUE(combat.stageCleared);
    EXPECT_EQ(battle.GetEnemyAttribute(0)->skillDamaged, 100);
    // Three hits 0.2 s apart, then the longest flight's tail (a death: 1.5 s + 0.4 s past impact).
    EXPECT_FLOAT_EQ(delay, 0.6f + (0.4f + 0.2f + 1.5f + 0.4f - 0.6f));
}

// A member whose colour is in the list strikes each living enemy in slot order instead of choosing
// one target. Slot 1 has 0 HP and is skipped. Element 3 has the advantage over 4 but not over 1,
// so one of the two hits counts as advantaged.
TEST_F(CombatTest, AllAttackColoursStrikeEveryLivingEnemy) {
    member(0, 3).currentSkillDamage = 300;
    enemy(0, 1, 1000);
    enemy(1, 2, 0);
    enemy(2, 4, 1000);
    combat.AttackEnemies({3}, 0.0f);
    ASSERT_EQ(host.hits.size(), 2u);
    EXPECT_EQ(host.hits[0].enemySlot, 0);
    EXPECT_EQ(host.hits[1].enemySlot, 2);
    EXPECT_EQ(combat.advantagedHits, 1);  // land on water
}

TEST_F(CombatTest, NoTargetNoMembersOrNoEnemiesStrikeNothing) {
    // All slots empty.
    EXPECT_EQ(combat.AttackEnemies({}, 1.0f), 1.0f);
    // Members but a stage without enemies: nobody to strike, nothing shown.
    member(0, 1).currentSkillDamage = 100;
    EXPECT_EQ(combat.AttackEnemies({}, 1.0f), 1.0f);
    EXPECT_TRUE(host.hits.empty());
    // A stage with no living enemy counts as cleared even if no hit was made.
    EXPECT_TRUE(combat.stageCleared);
    // Out-of-range slots are refused.
    float delay = 0, tail = 0, end = 0;
    combat.AttackEnemy(7, 0, 0, delay, tail, end);
    combat.AttackEnemy(0, -1, 0, delay, tail, end);
    EXPECT_EQ(combat.AttackEnemyBySkill(1, 0, 9, 100, 2.0f), 2.0f);
    EXPECT_TRUE(host.hits.empty());
}

// The skill kills slot 0, the oldest choice, while slot 2 is the current target. Slot 0 leaves the
// order and the other two keep their ranks. targetKilled stays false because it reports the death
// of the current target, not of any chosen enemy.
TEST_F(CombatTest, SkillHitOnAChosenNonTargetClosesTheGapInTheOrder) {
    member(0, 1);
    enemy(0, 1, 10);
    enemy(1, 1, 1000);
    enemy(2, 1, 1000);
    combat.InitTargetting();
    combat.SetTargettingRect(0, false);
    combat.SetTargettingRect(1, false);
    combat.SetTargettingRect(2, false);  // order {3, 2, 1}
    combat.AttackEnemyBySkill(1060, 0, 0, 500, 0.0f);
    EXPECT_EQ(combat.targettingOrder, (Order{0, 2, 1, 0, 0}));
    EXPECT_EQ(combat.touchTarget, 2);
    EXPECT_FALSE(combat.targetKilled);
    ASSERT_EQ(host.lockOns.size(), 1u);
    EXPECT_FALSE(host.lockOns[0]);  // an id with its own cut-in
}

// Colour 1 feeds slots 0 and 3 and passes over slot 1. Four cells give 3 x 100 + 30 = 330 for AP
// 300 and 30 + 3 = 33 for AP 30. The run tables are indexed by colour minus 1, whereas
// attackPointSum is indexed by party slot.
TEST_F(CombatTest, RunsFeedMembersOfTheirColourAndBookTheTables) {
    member(0, 1, 300);
    member(1, 2, 300);
    member(3, 1, 30);
    std::vector<MemberOrb> orbs = combat.BookClearedRun(1, 4, 0);
    ASSERT_EQ(orbs.size(), 2u);
    EXPECT_EQ(orbs[0].slot, 0);
    EXPECT_EQ(orbs[0].after, 300 + 30);
    EXPECT_EQ(orbs[1].slot, 3);
    EXPECT_EQ(orbs[1].after, 33);
    EXPECT_EQ(combat.longestRun[0], 4);
    EXPECT_EQ(combat.longestAttackRun[0], 4);
    EXPECT_EQ(combat.blockCount[0], 4);
    EXPECT_EQ(combat.attackPointSum[3], 33);
    // A member with AP 0 is still raised to 1 once fed.
    member(4, 4, 0);
    EXPECT_EQ(combat.BookClearedRun(4, 3, 0)[0].after, 1);
    // A colour nobody carries and colours outside 1 to 6 do nothing.
    EXPECT_TRUE(combat.BookClearedRun(3, 3, 0).empty());
    EXPECT_TRUE(combat.BookClearedRun(9, 3, 0).empty());
    // Colour 6 is booked in longestRun but not in longestAttackRun.
    combat.BookClearedRun(6, 5, 0);
    EXPECT_EQ(combat.longestRun[5], 5);
    EXPECT_EQ(combat.longestAttackRun[5], 0);
    combat.ClearBlockDamage();
    EXPECT_EQ(combat.blockCount[0], 0);
    EXPECT_EQ(combat.longestRun[5], 0);
}

// The combo must be applied before spending: 80 x 2 = 160 would bring 900 to 1060, which is capped
// at 600 + 400 = 1000. Spending empties healPoints even though 60 of them had no effect.
TEST_F(CombatTest, HealingIsSpentUpToThePartysMaxHP) {
    member(0, 1).maxHP = 600;
    member(1, 2).maxHP = 400;
    host.hp = 900;
    combat.healPoints = 80;
    combat.comboMultiplier = 2.0f;
    combat.ApplyComboToHealing();
    EXPECT_EQ(combat.SpendHealingPoints(), 1000);
    EXPECT_EQ(combat.healPoints, 0);
    EXPECT_FLOAT_EQ(combat.TeamMaxHealthTotal(), 1000.0f);
}

// FillDrop reduces a record to the single drop that a hit shows, and ReceiveDrop books just that
// one. The 120 coins are therefore not gained while the soul is present.
TEST_F(CombatTest, DropsAreCountedByKindOnce) {
    _ST_BATTLE_ENEMY record;
    record.clearGameMoney = 120;
    record.soulDrop = 1;
    _ST_ATTACKORB hit;
    FillDrop(record, hit);
    EXPECT_EQ(hit.dropKind, kDropSoul);  // the soul wins over the coins
    combat.ReceiveDrop(hit);
    EXPECT_EQ(combat.gainSouls, 1);
    EXPECT_EQ(combat.gainCoins, 0);

    record.soulDrop = 0;
    // The same hit is filled again, so the earlier kind must be overwritten.
    FillDrop(record, hit);
    EXPECT_EQ(hit.dropKind, kDropCoins);
    EXPECT_EQ(hit.dropAmount, 120);
    combat.ReceiveDrop(hit);
    EXPECT_EQ(combat.gainCoins, 120);

    _ST_BATTLE_ENEMY all;
    all.soulDrop = all.hiddenCardDrop = all.materialDrop = 1;
    all.clearGameMoney = 5;
    // Without this reset the 120 coins from above would remain and the total would read 125.
    // UpdateGainCoin then books from the record directly and, unlike FillDrop, does not let one
    // kind hide the others.
    combat.ClearGainCoin();
    combat.UpdateGainCoin(all);
    EXPECT_EQ(combat.gainSouls, 2);
    EXPECT_EQ(combat.gainMaterials, 1);
    EXPECT_EQ(combat.gainCoins, 5);
}

}  // namespace
}  // namespace battle_combat_test
