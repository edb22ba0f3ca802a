// Enemies of a stage: first attack turns, set-up of fresh and resumed stages with their skills,
// the first-turn adjustment, where they stand, the element hints, resurrection and the sound
// tables.

#include <gtest/gtest.h>

#include <vector>

#include "game/zq/SkillUniqueCounters.h"
#include "game/zq/ui/battle/core/BattleEnemies.h"
#include "game/zq/ui/battle/core/BattleSounds.h"
#include "game/zq/ui/battle/core/PlainBattleSkillQuery.h"
#include "game/zq/ui/battle/core/ZQBattleSkill.h"

namespace {

// Each row gives the smallest and largest interval, the cap, the number drawn and the turn
// expected. The mean is a whole number: 2 and 3 give 2, 3 and 4 give 3, 4 and 5 give 4. For mean 2
// the turn changes from 2 to 1 between draws 65 and 66; for means 3 and 4 it changes between 59
// and 60, in opposite directions. The last row uses the largest int twice, so a plain int sum of
// both would overflow.
TEST(EnemyAct, FirstAttackTurnFollowsTheMeanIntervalAndTheDraws) {
    struct Case {
        int smallest, largest, cap;
        long draw;
        int expected;
    } cases[] = {
        {1, 2, 5, -1, 1},  // mean 1: no draw
        {2, 3, 5, 65, 2},  {2, 3, 5, 66, 1},  {3, 4, 5, 59, 2}, {3, 4, 5, 60, 3},
        {4, 5, 5, 59, 3},  {4, 5, 5, 60, 2},  {9, 9, 5, 0, 3},
        {4, 5, 2, 59, 2},  // never above the cap
        {2147483647, 2147483647, 9, 0, 3},
    };
    for (const Case& c : cases) {
        // A negative draw stands for an empty script. The other draws are handed over 300 higher,
        // so 65 arrives as 365 and the edges lie at raw 365/366 and 359/360.
        ScriptedBattleRandom random(c.draw < 0 ? std::vector<long>{} : std::vector<long>{c.draw + 300});
        EXPECT_EQ(GetEnemyAct(c.smallest, c.largest, c.cap, random), c.expected)
            << c.smallest << "-" << c.largest << " draw " << c.draw;
        EXPECT_EQ(random.drawn(), c.draw < 0 ? 0u : 1u);
    }
}

class EnemyStageTest : public ::testing::Test {
 protected:
    EnemyStageTest() : query(random) {
        // The counter behind Instance() outlives a single test. Starting it at 0 keeps the numbers
        // taken from it independent of the tests that ran before.
        CSkillUnique::Instance() = 0;
        battle.SetBattleLayer(&query);
    }

    // An enemy record and its state's source record in the battle query.
    void addEnemy(int slot, int element, int HP, int AP, int maxAttackTurn, int skillId = 0, int leaderSkillId = 0) {
        _ST_BATTLE_ENEMY record;
        record.enemyId = 300 + slot;
        record.HP = HP;
        record.maxHP = HP;
        record.attack = AP;
        record.element = static_cast<std::int16_t>(element);
        record.skillId = skillId;
        record.leaderSkillId = leaderSkillId;
        // The record is appended, while the source record goes in under its slot number. The two
        // agree only when enemies are added in the order 0, 1, 2 without gaps.
        stage.enemies.push_back(record);
        SkillMemberRecord source;
        source.id = 300 + slot;
        source.element = element;
        source.maxHP = HP;
        source.AP = AP;
        source.maxAttackTurn = maxAttackTurn;
        source.activeSkillId = skillId;
        source.leaderSkillId = leaderSkillId;
        query.enemies[slot] = source;
    }
    void party(int maxHP) {
        SkillMemberRecord member;
        member.id = 1;
        member.element = 1;
        member.maxHP = maxHP;
        query.team[0] = member;
        battle.SetupMyTeamMember(0);
    }

    // Declared before query because members are built in this order and query's constructor takes
    // random. Tests load a new script by assigning to this same object.
    ScriptedBattleRandom random;
    PlainBattleSkillQuery query;
    ZQBattleSkill battle;
    _ST_BATTLE_STAGE stage;
};

// Skill 7 is spelled with the ID and sl... attributes, the others with the short names. 110005
// comes twice and only the second record has an icon, which shows which of the two was kept.
const char* kSkills = R"(<SkillList>
  <Skill id="110005" trigger="SkillTurn:3"><Function type="Attack" amount="Mul:Target:AP:1.5" target="All:1"/></Skill>
  <Skill id="110009"><Function type="Attack" amount="Mul:Target:AP:1.5" target="All:1" when="Attack"/></Skill>
  <Skill ID="7" slTriggerType="2" rlTriggerAmounts="4" slTriggerCount="1">
    <Function slFunctionID="100" slTargetType="-1" slTargets="-1" slAmountType="2" rlAmounts="1.5"/>
  </Skill>
  <Skill id="110005" icon="77"/>
</SkillList>)";

// The ids are collected from the stage first and then serve as the filter for the table;
// LoadEnemySkills returns the ids it found. The flag of StageEnemySkillIds decides about leader
// skills: false leaves out 7, true adds it.
TEST_F(EnemyStageTest, OnlyTheWantedSkillsAreLoadedAndTheFirstOfAnIdWins) {
    addEnemy(0, 1, 100, 10, 2, 110005, 7);
    addEnemy(1, 2, 0, 10, 2, 110009);  // an empty slot needs no skill
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kSkills));
    EXPECT_EQ(StageEnemySkillIds(stage, false), (std::set<int>{110005}));
    std::set<int> wanted = StageEnemySkillIds(stage, true);
    EXPECT_EQ(wanted, (std::set<int>{7, 110005}));
    EXPECT_EQ(LoadEnemySkills(doc.child("SkillList"), wanted, battle), wanted);
    ASSERT_NE(battle.GetEnemySkillByID(110005), nullptr);
    EXPECT_EQ(battle.GetEnemySkillByID(110005)->icon, 0);
    EXPECT_EQ(battle.GetEnemySkillByID(110009), nullptr);
    EXPECT_TRUE(LoadEnemySkills(pugi::xml_node(), {1}, battle).empty());  // no table: nothing
}

TEST_F(EnemyStageTest, FreshStageActivatesSkillsDrawsTurnsAndClearsTheRest) {
    party(10000);
    addEnemy(0, 1, 500, 100, 3, 110005);
    addEnemy(1, 2, 0, 100, 3);
    addEnemy(2, 3, 400, 100, 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kSkills));
    LoadEnemySkills(doc.child("SkillList"), StageEnemySkillIds(stage, true), battle);
    // Slot 4 lies beyond the three enemies of this stage, so the set-up must also clear slots it
    // does not fill.
    battle.GetEnemyAttribute(4)->HP = 77;  // left over from an earlier stage

    random = ScriptedBattleRandom({10});  // slot 0: intervals 2 and 3 give 2
    StageSetupOptions options;
    options.attackIntervals[0] = {2, 3};
    // The mean is 1, so slot 2 strikes on turn 1 without using a number and the script's single 10
    // is left for slot 0.
    options.attackIntervals[2] = {1, 1};
    StageSetupResult result = InitStageEnemy(battle, stage, options, 5000);

    EXPECT_FALSE(result.allDead);
    EXPECT_TRUE(result.stageChanged);
    // The test never sets this on the record: InitStageEnemy takes the 3 from the skill's trigger
    // SkillTurn:3 and writes it back into the stage, so the skills must be loaded before it is
    // called.
    EXPECT_EQ(stage.enemies[0].maxSkillTurns, 3);
    const _ST_SKILL_ATTRIBUTE& first = *battle.GetEnemyAttribute(0);
    EXPECT_EQ(first.attackTurns, 2);
    EXPECT_EQ(first.maxSkillTurns, 3);
    EXPECT_EQ(first.skillTurns, 2);  // 3 + 2 - 3
    EXPECT_GT(first.skill3Number, 0);
    EXPECT_NE(battle.GetSkillData(first.skill3Number), nullptr);
    EXPECT_TRUE(result.enemies[0].skillIcon);
    EXPECT_TRUE(result.enemies[0].skillTurnNumber);
    // Skill and attack fall on the same turn and the skill is a plain attack: it takes the
    // attack's place, so the attack mark is off.
    EXPECT_FALSE(result.enemies[0].attackTurnMark);
    EXPECT_FALSE(result.enemies[1].alive);
    EXPECT_TRUE(result.enemies[2].alive);
    EXPECT_EQ(battle.GetEnemyAttribute(2)->attackTurns, 1);
    EXPECT_EQ(battle.GetEnemyAttribute(4)->HP, 0);
    EXPECT_EQ(result.adjusted, -1);  // 100 on the first turn is far below 5000

    // On the first tutorial map every enemy strikes first on turn 3, without a draw.
    options.mapId = kFirstTutorialMap;
    random = ScriptedBattleRandom();
    InitStageEnemy(battle, stage, options, 5000);
    EXPECT_EQ(battle.GetEnemyAttribute(0)->attackTurns, 3);
    EXPECT_EQ(random.drawn(), 0u);
}

// Saved states take precedence over the stage's records: slot 0 keeps HP 123 instead of 500, and
// slot 1 is dead through its saved 0 although its record says 500.
TEST_F(EnemyStageTest, ResumedStageKeepsTheSavedStatesAndAllDeadReportsIt) {
    addEnemy(0, 1, 500, 100, 3);
    addEnemy(1, 2, 500, 100, 3);
    StageSetupOptions options;
    options.resumed = true;
    options.drawAttackTurns = false;
    options.resumedStates[0].memberId = 300;
    options.resumedStates[0].HP = 123;
    options.resumedStates[0].attackTurns = 2;
    options.resumedStates[0].maxSkillTurns = 4;
    options.resumedStates[1].HP = 0;
    StageSetupResult result = InitStageEnemy(battle, stage, options, 100);
    EXPECT_EQ(battle.GetEnemyAttribute(0)->HP, 123);
    EXPECT_EQ(battle.GetEnemyAttribute(0)->attackTurns, 2);
    // Without a skill there is no icon, but the saved maxSkillTurns of 4 is enough to show the
    // turn number.
    EXPECT_FALSE(result.enemies[0].skillIcon);
    EXPECT_TRUE(result.enemies[0].skillTurnNumber);
    EXPECT_FALSE(result.enemies[1].alive);
    EXPECT_EQ(result.adjusted, -1);

    options.resumedStates[0].HP = 0;
    EXPECT_TRUE(InitStageEnemy(battle, stage, options, 100).allDead);
    _ST_BATTLE_STAGE empty;
    EXPECT_TRUE(InitStageEnemy(battle, empty, options, 100).allDead);
    EXPECT_EQ(battle.GetEnemyCount(), 0);
}

// True means that the attack keeps its mark. Here it is lost when both countdowns are equal and
// the skill is an attack whose function has no "when"; a different turn, a "when" or an unknown
// skill keeps it.
TEST_F(EnemyStageTest, AttackOfTheSkillTurnGivesWayToAnUntriggeredAttackSkill) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kSkills));
    LoadEnemySkills(doc.child("SkillList"), {7, 110005, 110009}, battle);
    _ST_SKILL_ATTRIBUTE enemy;
    enemy.attackTurns = 2;
    enemy.skillTurns = 2;
    enemy.skill3Id = 7;  // kind 100, no when, no triggers
    EXPECT_FALSE(CheckAttackAndSkillTurn(enemy, battle));
    enemy.skillTurns = 1;
    EXPECT_TRUE(CheckAttackAndSkillTurn(enemy, battle));
    enemy.skillTurns = 2;
    enemy.skill3Id = 110009;  // fires only on a "when"
    EXPECT_TRUE(CheckAttackAndSkillTurn(enemy, battle));
    // The trigger SkillTurn:3 stands on the skill and not on its function, and it does not save
    // the attack's mark.
    enemy.skill3Id = 110005;  // kind 101 without when or triggers
    EXPECT_FALSE(CheckAttackAndSkillTurn(enemy, battle));
    enemy.skill3Id = 99;  // unknown skill
    EXPECT_TRUE(CheckAttackAndSkillTurn(enemy, battle));
}

// Enemies striking on the first turn: {AP, attack turn, attack interval}.
struct Striker {
    int AP, turn, interval;
};

// All five strike on turn 1 and their AP adds up to 2200. That is above the 1000 party HP and the
// boss case's 2000 max HP, where one enemy is put off, and below 3000 and 5000, where none is. The
// 900 in slot 4 is not chosen, as its interval is 1. The boss result matches a scan in slot order:
// 300 leads, 500 replaces it, and the replaced 300 in slot 0 is picked, not the higher 400 in slot
// 3.
TEST_F(EnemyStageTest, FirstTurnAdjustmentSparesOneEnemyByStage) {
    const std::vector<Striker> strikers = {{300, 1, 3}, {500, 1, 3}, {100, 1, 3}, {400, 1, 3}, {900, 1, 1}};
    struct Case {
        const char* name;
        int stageIndex, kind, partyHP, partyMaxHP;
        int expected;
    } cases[] = {
        {"stage 0: the weakest", 0, 0, 1000, 5000, 2},
        {"later ordinary stage: the strongest", 2, 0, 1000, 5000, 1},
        {"later boss stage: the strongest before the strongest", 2, 1, 0, 2000, 0},
        {"below the threshold nobody waits", 2, 0, 3000, 5000, -1},
        {"a boss stage measures against the party's max HP", 2, 1, 100, 5000, -1},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh battle, because the adjustment writes into the enemies' turns.
        ZQBattleSkill local;
        PlainBattleSkillQuery q(random);
        SkillMemberRecord member;
        member.id = 1;
        member.element = 1;
        member.maxHP = c.partyMaxHP;
        q.team[0] = member;
        local.SetBattleLayer(&q);
        local.SetupMyTeamMember(0);
        local.SetEnemyCount(static_cast<int>(strikers.size()));
        for (std::size_t i = 0; i < strikers.size(); ++i) {
            _ST_SKILL_ATTRIBUTE& e = *local.GetEnemyAttribute(static_cast<int>(i));
            e.memberId = 1;
            e.HP = 10;
            e.AP = strikers[i].AP;
            e.attackTurns = strikers[i].turn;
            e.maxAttackTurns = strikers[i].interval;
            // Only slot 0 has a skill countdown, so the boss case, which puts off slot 0, can also
            // check that the countdown is worked out anew.
            e.maxSkillTurns = i == 0 ? 2 : 0;
        }
        EXPECT_EQ(AdjustEnemyAttackTurn(local, c.stageIndex, c.kind, c.partyHP), c.expected) << c.name;
        if (c.expected >= 0) {
            EXPECT_EQ(local.GetEnemyAttribute(c.expected)->attackTurns, 2) << c.name;
        }
        if (c.expected == 0) {
            EXPECT_EQ(local.GetEnemyAttribute(0)->skillTurns, 1) << c.name;  // 2 + 2 - 3
        }
    }
}

// The positions lie evenly around 320, half of 640: two enemies give 222.5 + 417.5 = 640, five
// give 62.28 + 577.72 = 640. Up to three keep full size and stand 195 apart; four and five shrink
// and move closer.
TEST_F(EnemyStageTest, LivingEnemiesAreCentredOn640) {
    struct Case {
        int living;
        float scale;
        std::vector<float> x;
    } cases[] = {
        {1, 1.0f, {320.0f}},
        {2, 1.0f, {222.5f, 417.5f}},
        {3, 1.0f, {125.0f, 320.0f, 515.0f}},
        {4, 0.8f, {84.8f, 241.6f, 398.4f, 555.2f}},
        {5, 0.66f, {62.28f, 191.14f, 320.0f, 448.86f, 577.72f}},
    };
    for (const Case& c : cases) {
        battle.SetEnemyCount(5);
        for (int slot = 0; slot < 5; ++slot) battle.GetEnemyAttribute(slot)->HP = slot < c.living ? 10 : 0;
        EnemyLayout layout = EnemyReposition(battle);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        for (int k = 0; k < c.living; ++k) {
            EXPECT_NEAR(layout.x[static_cast<std::size_t>(k)], c.x[static_cast<std::size_t>(k)], 1e-3)
                << c.living << " enemies, #" << k;
        }
    }
    // A dead enemy in the middle: the others close up.
    for (int slot = 0; slot < 5; ++slot) battle.GetEnemyAttribute(slot)->HP = slot == 1 ? 0 : 10;
    // Slots 3 and 4 still have HP 10 but fall outside the count of 3. That leaves slots 0 and 2,
    // which get the two positions of a pair, stored under their own slot numbers.
    battle.SetEnemyCount(3);
    EnemyLayout layout = EnemyReposition(battle);
    EXPECT_FALSE(layout.living[1]);
    EXPECT_NEAR(layout.x[0], 222.5f, 1e-3);
    EXPECT_NEAR(layout.x[2], 417.5f, 1e-3);
    EXPECT_FLOAT_EQ(GetEnemyBasePosition(600.0f, 200.0f), 72.0f);
    EXPECT_FLOAT_EQ(GetEnemyBasePosition(300.0f, 200.0f), 64.0f);
}

TEST(EnemyHints, MembersSeeAdvantageAndDisadvantage) {
    struct Case {
        int member, enemy, entry;
        bool visible;
    } cases[] = {
        {1, 2, 0, true}, {1, 4, 4, true}, {1, 1, 0, false}, {1, 3, 0, false},
        {4, 1, 3, true}, {2, 1, 4, true}, {0, 2, 0, false}, {-3, 2, 0, false},
    };
    for (const Case& c : cases) {
        WeakHint hint = ShowWeakText(c.member, c.enemy);
        // Entry 0 is both a real hint, for 1 against 2, and the value when nothing is shown, for 1
        // against 1, so visible has to be checked along with it.
        EXPECT_EQ(hint.entry, c.entry) << c.member << " vs " << c.enemy;
        EXPECT_EQ(hint.visible, c.visible) << c.member << " vs " << c.enemy;
    }
}

TEST_F(EnemyStageTest, ResurrectionBringsOnlyTheDeadBackAndSelfDestructEndsTheEnemy) {
    addEnemy(0, 2, 800, 50, 2);
    battle.SetEnemyCount(1);
    battle.SetupEnemyMember(0);
    _ST_SKILL_ATTRIBUTE& enemy = *battle.GetEnemyAttribute(0);
    enemy.HP = 300;
    EXPECT_FALSE(ResurrectionSkill(battle, 0, true));  // alive
    EXPECT_TRUE(SelfDestructSkill(battle, 0, true));
    EXPECT_EQ(enemy.HP, 0);
    EXPECT_FALSE(ResurrectionSkill(battle, 0, false));
    // These are leftovers of the former life. The return must rebuild the same state in place from
    // the source record, 800 HP and 50 AP, and drop the effects.
    enemy.lastingEffects.resize(2);
    enemy.AP = 1;
    EXPECT_TRUE(ResurrectionSkill(battle, 0, true));
    EXPECT_EQ(enemy.HP, 800);
    EXPECT_EQ(enemy.AP, 50);
    EXPECT_TRUE(enemy.lastingEffects.empty());
    EXPECT_FALSE(SelfDestructSkill(battle, 0, false));
    EXPECT_FALSE(SelfDestructSkill(battle, 7, true));
}

// Odd input is answered differently by each table: HitSoundId still gives a sound for a second
// argument of 9 or -1, but 0 for element 5.
TEST(BattleSounds, TablesByElementRankGroupAndIndex) {
    EXPECT_EQ(HitSoundId(1, 0), 5054);
    EXPECT_EQ(HitSoundId(2, 3), 5052);
    EXPECT_EQ(HitSoundId(3, 9), 5068);
    EXPECT_EQ(HitSoundId(4, -1), 5059);
    EXPECT_EQ(HitSoundId(5, 0), 0);
    EXPECT_EQ(ElementAttackSoundId(6), 22);
    EXPECT_EQ(ElementAttackSoundId(7), 18);
    EXPECT_EQ(ElementAttackSoundId(0), 0);
    EXPECT_EQ(AttackAddOnLevel(0), 2);
    EXPECT_EQ(AttackAddOnLevel(3), 4);
    EXPECT_EQ(AttackAddOnLevel(9), 5);
    // Neighbouring indexes can share a sound: 1 and 3 give 1001, and 4 starts 1002. Several pairs
    // sit on such edges, for example 27 and 28, or 87 and 88, where the table ends and 0 is
    // returned.
    struct { int index, id; } skill[] = {{0, 0},     {1, 1001},  {3, 1001},  {4, 1002},  {27, 1009}, {28, 1010},
                                         {29, 1011}, {30, 1012}, {33, 1012}, {73, 1022}, {74, 1023}, {76, 1025},
                                         {77, 1026}, {78, 1026}, {79, 1027}, {83, 1028}, {84, 1029}, {87, 1029},
                                         {88, 0},    {-1, 0}};
    for (const auto& c : skill) EXPECT_EQ(SkillSoundId(c.index), c.id) << c.index;
    EXPECT_EQ(SkillIconSoundId(1), 5020);
    EXPECT_EQ(SkillIconSoundId(7), 0);
    EXPECT_EQ(SkillIconSoundId(17), 5031);
    EXPECT_EQ(SkillIconSoundId(18), 0);
}

}  // namespace
