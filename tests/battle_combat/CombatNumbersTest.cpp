// The exact numbers of combat: point tiers, strategy points, damage of team hits, skill hits,
// enemy attacks and enemy skill strikes, and the low-HP test, as one table of worked cases.

#include <functional>
#include <string>

#include "CombatFixture.h"
#include "game/zq/ui/battle/core/SkillTargetList.h"

namespace battle_combat_test {
namespace {

// A row of the table: run builds its own battle state in the world it is given, calls the combat
// and answers one number, which the test compares with expected. Rows that check several values
// pack them into that number by powers of ten, so each packed value must stay below its step or it
// would spill into the next one.
struct NumberCase {
    const char* name;
    std::function<long long(CombatWorld&)> run;
    long long expected;
};

// A team hit of party slot 0 on enemy slot 0; answers the enemy's HP loss.
long long teamHit(CombatWorld& w) {
    // AttackEnemy takes its timing values by reference, so they need variables even though this
    // helper ignores them. The points of the hit come from the member's currentSkillDamage, which
    // a case has to set first. HP is read before the call because the call writes the new value
    // into the same state.
    float delay = 0, tail = 0, end = 0;
    int before = w.battle.GetEnemyAttribute(0)->HP;
    w.combat.AttackEnemy(0, 0, 0, delay, tail, end);
    return before - w.battle.GetEnemyAttribute(0)->HP;
}

const NumberCase kCases[] = {
    {"a 3-cell run as the colour's first gives AP x m",
     [](CombatWorld& w) {
         // The first three blocks are worth AP / 3 each, so the run gives 1200 x 1.5 = 1800.
         w.member(0, 1, 1200);
         w.combat.multiClearMultiplier = 1.5f;
         return w.combat.UpdateAvatarAttackPoint(0, 3, 0, 1);
     },
     1800},
    {"a second 3-cell run of the move gives 3 x AP / 10 x m",
     [](CombatWorld& w) {
         // The first call uses up the three full-value blocks, so the second pays a tenth of AP
         // per block: 3 x 120 x 1.5 = 540. The call answers the gain of that run alone, not the
         // sum of 1800 and 540.
         w.member(0, 1, 1200);
         w.combat.multiClearMultiplier = 1.5f;
         w.combat.UpdateAvatarAttackPoint(0, 3, 0, 1);
         return w.combat.UpdateAvatarAttackPoint(0, 3, 0, 1);
     },
     540},
    {"a 5-cell first run: trunc(trunc(AP / 3 x 3 x m) + AP x 0.1 x 2 x m)",
     [](CombatWorld& w) {
         // Three blocks at a third give 1000 x 1.5 = 1500, and the two beyond them add 1000 x 0.1
         // x 2 x 1.5 = 300.
         w.member(0, 2, 1000);
         w.combat.multiClearMultiplier = 1.5f;
         return w.combat.UpdateAvatarAttackPoint(0, 5, 0, 2);
     },
     1800},
    {"a run crossing the third block after two blocks: one at AP / 3, two at AP / 10",
     [](CombatWorld& w) {
         w.member(0, 2, 900);
         // blockCount is indexed by party slot here, not by colour. With two blocks already
         // counted, one block still earns 900 / 3 = 300 and the other two earn 90 each, which
         // makes 480.
         w.combat.blockCount[0] = 2;
         return w.combat.UpdateAvatarAttackPoint(0, 3, 0, 2);
     },
     480},
    {"a single block outside a run (bonus 1) as the colour's first",
     [](CombatWorld& w) {
         // The bonus is paid as one more block at a tenth: 333.33 + 100, truncated to 433.
         w.member(0, 3, 1000);
         return w.combat.UpdateAvatarAttackPoint(0, 1, 1, 3);
     },
     433},
    {"heal points take the party's summed RP through the same tiers",
     [](CombatWorld& w) {
         // The RP sum is 200 + 100 = 300. The first run yields all of it and the second 3 x 30 =
         // 90, and healPoints accumulates both.
         w.member(0, 1).RP = 200;
         w.member(3, 4).RP = 100;
         w.combat.UpdateAvatarHealingPoint(3, 0);
         w.combat.UpdateAvatarHealingPoint(3, 0);
         return w.combat.healPoints;
     },
     300 + 90},
    {"a negative RP sum heals nothing",
     [](CombatWorld& w) {
         w.member(0, 1).RP = -500;
         w.combat.UpdateAvatarHealingPoint(4, 1);
         return w.combat.healPoints;
     },
     0},
    {"strategy: turn count 25 and a 4-cell run make the count 29",
     [](CombatWorld& w) {
         w.combat.turnStrategyPoints = 25;
         w.host.strategy = 100;
         w.combat.UpdateSecretPlanPoint(4, 0);
         return w.combat.turnStrategyPoints * 1000 + w.host.strategy;
     },
     29 * 1000 + 104},
    {"strategy: then a 3-cell run gains only 1 and leaves the count at 32; later runs gain nothing",
     [](CombatWorld& w) {
         // A turn can gain 30 points. The count stands at 29 after the first run, so the 3-cell
         // run pays 30 - 29 = 1 although the count still rises by 3. Once past 30, the 5-cell run
         // changes neither the count nor the total.
         w.combat.turnStrategyPoints = 25;
         w.host.strategy = 100;
         w.combat.UpdateSecretPlanPoint(4, 0);
         w.combat.UpdateSecretPlanPoint(3, 0);
         int after = w.host.strategy;
         w.combat.UpdateSecretPlanPoint(5, 0);
         return w.combat.turnStrategyPoints * 1000000LL + after * 1000LL + w.host.strategy;
     },
     32 * 1000000LL + 105 * 1000LL + 105},
    {"strategy: a total of 498 grows to at most 500",
     [](CombatWorld& w) {
         w.host.strategy = 498;
         return w.combat.UpdateSecretPlanPoint(4, 0);
     },
     500},
    {"strategy: a total of 500 or more is left unchanged",
     [](CombatWorld& w) {
         // A total already above 500 is not pulled down to the cap, and the turn count stays at 0
         // as well, hence 612 x 100 + 0.
         w.host.strategy = 612;
         w.combat.UpdateSecretPlanPoint(4, 0);
         return w.host.strategy * 100LL + w.combat.turnStrategyPoints;
     },
     61200},
    {"team hit: 1000 points, combo 1.5, DP 200, rate 1.5 takes 1950",
     [](CombatWorld& w) {
         // Defence comes off after the combo but before the element rate: (1000 x 1.5 - 200) x 1.5
         // = 1950. Element 1 on element 2 is step 1, which selects the second rate.
         w.member(0, 1).currentSkillDamage = 1000;
         w.enemy(0, 2, 5000).DP = 200;
         w.combat.comboMultiplier = 1.5f;
         w.combat.SetIncompatibleRates({{1.0f, 1.5f, 1.0f, 0.5f}});
         return teamHit(w);
     },
     1950},
    {"team hit below the defence still takes 1",
     [](CombatWorld& w) {
         w.member(0, 1).currentSkillDamage = 10;
         w.enemy(0, 1, 5000).DP = 200;
         return teamHit(w);
     },
     1},
    {"team hit on an element-attack enemy without advantage takes 0",
     [](CombatWorld& w) {
         // Element 1 on 4 is step 3, so the flag blocks the hit entirely. The minimum of 1 from
         // the case above does not apply to a blocked hit.
         w.member(0, 1).currentSkillDamage = 1000;
         w.enemy(0, 4, 5000).elementAttack = true;
         return teamHit(w);
     },
     0},
    {"team hit on an element-attack enemy with advantage takes full damage",
     [](CombatWorld& w) {
         w.member(0, 1).currentSkillDamage = 1000;
         w.enemy(0, 2, 5000).elementAttack = true;
         return teamHit(w);
     },
     1000},
    {"team hit on an invincible enemy takes 0",
     [](CombatWorld& w) {
         // Invincibility wins even over an elemental advantage, and the minimum of 1 is not
         // applied.
         w.member(0, 1).currentSkillDamage = 1000;
         w.enemy(0, 2, 5000).invincible = true;
         return teamHit(w);
     },
     0},
    {"enemy attack: AP 500, rate 1.2 against DP 100 + 150 + 50 takes 300",
     [](CombatWorld& w) {
         // EnemyAttackResult answers the party's remaining HP, so the loss is 2000 minus it. The
         // defences of the whole party are summed: 500 x 1.2 - 300 = 300.
         w.host.hp = 2000;
         w.member(0, 1).DP = 100;
         w.member(2, 2).DP = 150;
         w.member(4, 3).DP = 50;
         _ST_SKILL_ATTRIBUTE& e = w.enemy(0, 1, 1000);
         e.AP = 500;
         e.attackRate = 1.2f;
         return 2000 - w.combat.EnemyAttackResult(0);
     },
     300},
    {"enemy attack below the party's defence takes 1",
     [](CombatWorld& w) {
         w.host.hp = 2000;
         w.member(0, 1).DP = 900;
         w.enemy(0, 1, 1000).AP = 500;
         return 2000 - w.combat.EnemyAttackResult(0);
     },
     1},
    {"enemy attack on a party of invincible members takes 0",
     [](CombatWorld& w) {
         // With no member left to strike, the loss is 0 instead of the minimum of 1.
         w.host.hp = 2000;
         w.member(0, 1).invincible = true;
         w.member(1, 2).invincible = true;
         w.enemy(0, 1, 1000).AP = 500;
         return 2000 - w.combat.EnemyAttackResult(0);
     },
     0},
    {"enemy attack when every member is left out by its element-attack flag takes 0",
     [](CombatWorld& w) {
         w.host.hp = 2000;
         w.member(0, 1).elementAttack = true;  // a fire member against a fire enemy: no advantage
         w.enemy(0, 1, 1000).AP = 500;
         return 2000 - w.combat.EnemyAttackResult(0);
     },
     0},
    {"enemy attack never leaves the party below 0",
     [](CombatWorld& w) {
         w.host.hp = 100;
         w.member(0, 1);
         w.enemy(0, 1, 1000).AP = 5000;
         return w.combat.EnemyAttackResult(0);
     },
     0},
    {"enemy skill strike kind 2, AP 300, amounts 1.5 and 2.0 takes 1050",
     [](CombatWorld& w) {
         // Kind 2 multiplies AP by the amount at the same index as the target: 300 x 1.5 + 300 x
         // 2.0 = 1050. The two lists must therefore stay parallel.
         w.host.hp = 5000;
         w.member(0, 1);
         w.member(1, 2);
         w.enemy(0, 3, 1000).AP = 300;
         _ST_TARGET_LIST targets;
         targets.myTeam = {0, 1};
         targets.myTeamAmounts = {1.5f, 2.0f};
         w.combat.AttackAvatarBySkill(0, targets, 2);
         return 5000 - w.host.hp;
     },
     1050},
    {"enemy skill strike kind 1 adds the amount to AP and skips invincible members",
     [](CombatWorld& w) {
         // Slot 0 takes 300 + 50 = 350 and slot 1 adds nothing. Here the answer of the call is the
         // damage, unlike EnemyAttackResult, which answers the HP left.
         w.host.hp = 5000;
         w.member(0, 1);
         w.member(1, 2).invincible = true;
         w.enemy(0, 3, 1000).AP = 300;
         _ST_TARGET_LIST targets;
         targets.myTeam = {0, 1};
         targets.myTeamAmounts = {50.0f, 50.0f};
         return w.combat.AttackAvatarBySkill(0, targets, 1);
     },
     350},
    {"skill hit 500 at rate 1.5 on DP 100 takes 650 and leaves the member's counters alone",
     [](CombatWorld& w) {
         // A skill hit applies the rate before the defence, the reverse of a team hit: 500 x 1.5 -
         // 100 = 650, where the team order would give 600. The enemy survives, so the 7 already on
         // the member stays.
         w.member(0, 1).currentSkillDamage = 7;
         w.enemy(0, 2, 2000).DP = 100;
         w.combat.SetIncompatibleRates({{1.0f, 1.5f, 1.0f, 0.5f}});
         w.combat.AttackEnemyBySkill(2001, 0, 0, 500, 0.0f);
         const _ST_SKILL_ATTRIBUTE& m = *w.battle.GetMyTeamAttribute(0);
         return (2000 - w.battle.GetEnemyAttribute(0)->HP) * 1000000LL + m.currentSkillDamage * 1000LL +
                m.skillDamaged;
     },
     650 * 1000000LL + 7 * 1000LL + 0},
    {"the same skill hit on 300 HP kills: attack value 300, damage taken +300 on both sides",
     [](CombatWorld& w) {
         // The computed 650 is cut to the 300 HP the enemy had. On a kill that amount replaces the
         // member's attack value and is added to the 20 already in skillDamaged, giving 320.
         w.member(0, 1).skillDamaged = 20;
         w.enemy(0, 2, 300).DP = 100;
         w.combat.SetIncompatibleRates({{1.0f, 1.5f, 1.0f, 0.5f}});
         w.combat.AttackEnemyBySkill(2001, 0, 0, 500, 0.0f);
         const _ST_SKILL_ATTRIBUTE& m = *w.battle.GetMyTeamAttribute(0);
         const _ST_SKILL_ATTRIBUTE& e = *w.battle.GetEnemyAttribute(0);
         return e.HP * 1000000000LL + m.currentSkillDamage * 1000000LL + m.skillDamaged * 1000LL + e.skillDamaged;
     },
     0 + 300 * 1000000LL + 320 * 1000LL + 300},
    {"a skill hit made 0 by the flags still takes 1",
     [](CombatWorld& w) {
         // Without the flag this hit would take 400. A skill hit applies the minimum of 1 after
         // the flags, while a team hit zeroed by flags stays at 0.
         w.member(0, 1).passiveAttack = true;
         w.enemy(0, 2, 2000).DP = 100;
         w.combat.AttackEnemyBySkill(2001, 0, 0, 500, 0.0f);
         return 2000 - w.battle.GetEnemyAttribute(0)->HP;
     },
     1},
    {"low HP: 149 of 1000 warns",
     [](CombatWorld&) { return IsLowHealth(149, 1000.0f) ? 1 : 0; }, 1},
    {"low HP: 150 of 1000 (0.150000006 in single precision) does not warn",
     [](CombatWorld&) { return IsLowHealth(150, 1000.0f) ? 1 : 0; }, 0},
    {"low HP: a total max HP of 0 never warns",
     [](CombatWorld&) { return (IsLowHealth(0, 0.0f) || IsLowHealth(-5, 0.0f)) ? 1 : 0; }, 0},
};

TEST(CombatNumbers, WorkedCasesReproduceExactly) {
    for (const NumberCase& c : kCases) {
        // A fresh world for each row keeps multipliers, rates and counts from leaking into the
        // next one, so rows can be added or reordered freely.
        CombatWorld world;
        EXPECT_EQ(c.run(world), c.expected) << c.name;
    }
}

TEST(CombatNumbers, AffinityStepIsNonNegativeForAnyElements) {
    // The step is the difference b - a wrapped into 0 to 3, so it can index the four rates. The
    // remainder of a negative number is negative in C++: 0 - 7 leaves -3, which has to be shifted
    // by 4 to give 1.
    struct { int a, b, step; } cases[] = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {1, 4, 3},
                                         {2, 2, 0}, {1, 3, 2}, {0, 7, 3}, {7, 0, 1}, {-9, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(AffinityStep(c.a, c.b), c.step) << c.a << " on " << c.b;
}

TEST(CombatNumbers, PointConversionsSaturateInsteadOfOverflowing) {
    CombatWorld w;
    // The first three blocks alone would be worth 2000000000 x 100, far beyond an int. Converting
    // such a floating value, or a NaN, with a plain cast is undefined behaviour, so the result
    // must be clamped before the conversion.
    w.member(0, 1, 2000000000);
    w.combat.multiClearMultiplier = 100.0f;
    EXPECT_EQ(w.combat.UpdateAvatarAttackPoint(0, 6, 3, 1), 2147483647);
    EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
    // 0.0 / 0.0 produces a NaN, which has no nearest limit and is mapped to 0.
    EXPECT_EQ(TruncToInt(0.0 / 0.0 * 1.0), 0);
}

}  // namespace
}  // namespace battle_combat_test
