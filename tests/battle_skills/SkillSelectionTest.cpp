// Target selection and the meaning of the condition types on a small battle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillBattleFixture.h"

using battle_skills_test::chosen;
using battle_skills_test::SkillBattle;

// Pins down how condition texts choose members, blocks and amounts. A text is split at ";" into
// conditions that must all hold; the sign of a value picks the side, positive for the party and
// negative for the enemies, and the index of the value that matched can later choose the amount.
// Most tests set up members or counters in the fixture and compare select's printed slots, while
// others call the target list or CheckTrigger directly. In the fixture enemy slot 1 is dead, which
// is why the usual enemy result is 0,2.
TEST(SkillConditionValue, ComparesByOperatorAgainstNegatedValuesForEnemiesAndKeepsTheHit) {
    struct Case {
        const char* text;
        float x;
        bool negate;
        bool holds;
        int hit;
    };
    // Without an operator the values are a list to be equal to, and hit is the place of the match:
    // 3 in 1:2:3 gives 2. With negate the values change sign first, so -2 meets the second value
    // and gives 1.
    const Case cases[] = {
        {"HP:<=:50", 50, false, true, 0},
        {"HP:<=:50", 51, false, false, -1},
        {"HP:<:50", 50, false, false, -1},
        {"HP:>:50", 51, false, true, 0},
        {"HP:>=:50", 50, false, true, 0},
        {"HP:==:50", 50, false, true, 0},
        {"Index:1:2:3", 3, false, true, 2},
        {"Index:1:2:3", -3, false, false, -1},
        {"Index:1:2:3", -2, true, true, 1},
        // Written without values: the value count is 0 and nothing ever matches.
        {"HP", 0, false, false, -1},
        {"Self", 0, false, false, -1},
    };
    for (const Case& c : cases) {
        _ST_TARGET condition;
        condition.SetTarget(c.text);
        // 7 is neither a valid hit nor the failure mark, so CheckValue has to write the index
        // itself in both outcomes.
        condition.matchedIndex = 7;
        EXPECT_EQ(condition.CheckValue(c.x, c.negate), c.holds) << c.text << " " << c.x;
        EXPECT_EQ(condition.matchedIndex, c.hit) << c.text << " " << c.x;
    }
    // The form with two numbers compares them with each other by the condition's operator. 3 is
    // above the written value 1 and still fails, because it is measured against the 4 passed in.
    _ST_TARGET pair;
    pair.SetTarget("MaxBlockCount:>=:1:4");
    pair.matchedIndex = 0;
    EXPECT_TRUE(pair.CheckValue(5.0f, 4.0f));
    EXPECT_FALSE(pair.CheckValue(3.0f, 4.0f));
    EXPECT_EQ(pair.matchedIndex, -1);
}

TEST_F(SkillBattle, SidesSlotsAndOwnersPickTheNamedMembers) {
    struct Case {
        const char* targets;
        int ownerSlot;
        const char* expected;
    };
    // Index counts from 1, so 1:2:3 means slots 0 to 2, while Self and Other go by the owner's
    // slot, which counts from 0. All:0 and a bare All take both sides.
    const Case cases[] = {
        {"All:0", 0, "team 0,1,2,3,4 | enemies 0,2"},
        {"All", 0, "team 0,1,2,3,4 | enemies 0,2"},
        {"All:-1", 0, "team | enemies 0,2"},
        {"All:1", 0, "team 0,1,2,3,4 | enemies"},
        {"Index:1:2:3", 0, "team 0,1,2 | enemies"},
        {"Index:-1:-2:-3", 0, "team | enemies 0,2"},
        {"Self", 2, "team 2 | enemies"},
        {"Other", 2, "team 0,1,3,4 | enemies"},
        {"ID:103:-203", 0, "team 2 | enemies 2"},
        {"ID:-203", 0, "team | enemies 2"},
        {"Element:1;All:1", 0, "team 0,4 | enemies"},
        {"All:1;SkillID:12345", 0, "team 0,1,2,3,4 | enemies"},
        // A condition of type 0 (empty or unknown) fails every member.
        {"Nonsense", 0, "team | enemies"},
        {"All:1;Nonsense:3", 0, "team | enemies"},
    };
    for (const Case& c : cases) EXPECT_EQ(select(c.targets, c.ownerSlot), c.expected) << c.targets;
}

TEST_F(SkillBattle, SelectionWithoutAmountsAlsoLooksAtDeadEnemiesAndKind83CountsThem) {
    _ST_SKILL_FUNC f = function("All:-1");
    // The same list serves several selections, so each call has to drop the members chosen before;
    // the empty result after "0,1,2" depends on it.
    _ST_TARGET_LIST list;
    EXPECT_TRUE(list.GetTarget2(f, engine));
    EXPECT_EQ(chosen(list), "team | enemies 0,1,2");

    _ST_SKILL_FUNC dead = function("Dead");
    list.GetTarget(dead, engine);
    EXPECT_EQ(chosen(list), "team | enemies") << "the acting selection skips dead enemies";
    // With function type 83 the acting selection lets dead enemies through, so the Dead condition
    // at last has something to match.
    dead.functionType = 83;
    list.GetTarget(dead, engine);
    EXPECT_EQ(chosen(list), "team | enemies 1");
}

TEST_F(SkillBattle, RandomWithCountSumPicksTheNeededNumberOfMembers) {
    struct Case {
        std::vector<int> rolls;
        const char* expected;
    };
    // Rolls are handed out in slot order, and 30 or less succeeds. In the third case three rolls
    // would pass, but CountSum stops at two; in the last no roll succeeds, and nobody is forced
    // in.
    const Case cases[] = {
        // The first roll succeeds: it passes and the last member is forced in to make two.
        {{10, 90, 90, 90, 90}, "team 0,4 | enemies"},
        {{10, 20, 90, 90, 90}, "team 0,1 | enemies"},
        {{10, 20, 30, 10, 10}, "team 0,1 | enemies"},
        // Only the fifth succeeds: the count is known too late to force anyone else.
        {{90, 90, 90, 90, 10}, "team 4 | enemies"},
        {{90, 90, 90, 90, 90}, "team | enemies"},
    };
    for (const Case& c : cases) {
        rolls(c.rolls);
        EXPECT_EQ(select("Random:<=:30;CountSum:2"), c.expected) << c.rolls[0] << "," << c.rolls[4];
        EXPECT_EQ(random.drawn(), 5u) << "one roll per party member, none for the enemies";
    }
    rolls({10, 90});
    EXPECT_EQ(select("Random:<=:-30"), "team | enemies 0") << "negative values roll for the enemies";
}

TEST_F(SkillBattle, TurnConditionsHoldOnTheirTurns) {
    struct Case {
        const char* targets;
        const char* turns;  // the turns of 1 to 12 on which the condition holds
    };
    // Turn_M:3:2:0 starts at turn 3 and steps by 2; in 1:4:1 the last value moves turns 1, 5 and 9
    // on by one. Turn_T:2:3:1 cuts the battle into runs of 2 turns in cycles of 3 and takes the
    // run of index 1: (3-1)/2 = 1, and (9-1)/2 = 4 leaves 1 again. A missing value, a step of 0 or
    // a run length of 0 matches no turn.
    const Case cases[] = {
        {"Turn_M:3:2:0;All:1", "3 5 7 9 11"},
        {"Turn_M:1:4:1;All:1", "2 6 10"},
        {"Turn_M:3:2;All:1", ""},
        {"Turn_M:3:0:0;All:1", ""},
        {"Turn_T:2:3:1;All:1", "3 4 9 10"},
        {"Turn_T:0:3:1;All:1", ""},
        {"Turn:>=:11;All:1", "11 12"},
    };
    for (const Case& c : cases) {
        std::string held;
        for (int t = 1; t <= 12; ++t) {
            query.battleTurn = t;
            if (select(c.targets) != "team | enemies") held += (held.empty() ? "" : " ") + std::to_string(t);
        }
        EXPECT_EQ(held, c.turns) << c.targets;
    }
    // The two counters disagree on purpose: stage turn 5 is one step of 2 past 3, whereas battle
    // turn 1 would fail.
    query.battleStageTurn = 5;
    query.battleTurn = 1;
    EXPECT_EQ(select("StageTurn_M:3:2:0;All:1"), "team 0,1,2,3,4 | enemies");
}

TEST_F(SkillBattle, MemberValuesFlagsAndBattleCountersDecideTheMembers) {
    team(1).locked = true;
    team(3).HP = 40;
    enemy(2).evasion = true;
    // Party slot 1 aims at enemy slot 2, so Targetting finds that enemy when the owner is slot 1
    // and nobody when it is slot 0.
    query.attackTargets[1] = 2;
    query.advantagedHits = 2;
    query.combo = 3;
    // The index is the colour and the value its number of blocks: BlockElement:5 holds,
    // BlockElement:4 does not, although 4 is the count.
    query.blocks[5] = 4;
    query.attackPoints[2] = 30;
    struct Case {
        const char* targets;
        int ownerSlot;
        const char* expected;
    };
    // Flag conditions use 2 for set and 1 for not set. MustAlive wants HP above its value: member
    // 3 with 40 HP passes at 30 but drops out at 40.
    const Case cases[] = {
        {"Locked:2", 0, "team 1 | enemies"},
        {"Locked:1", 0, "team 0,2,3,4 | enemies"},
        {"Evasion:-2", 0, "team | enemies 2"},
        {"HP_P:<=:50", 0, "team 3 | enemies"},
        {"HP:<:100;MustAlive:30", 0, "team 3 | enemies"},
        {"MustAlive:40", 0, "team 0,1,2,4 | enemies 0,2"},
        {"Targetting", 1, "team | enemies 2"},
        {"Targetting", 0, "team | enemies"},
        {"Critical:2;All:1", 0, "team 0,1,2,3,4 | enemies"},
        {"Critical:3", 0, "team | enemies"},
        {"Combo:>=:3;All:-1", 0, "team | enemies 0,2"},
        {"BlockElement:5;Index:1", 0, "team 0 | enemies"},
        {"BlockElement:4;Index:1", 0, "team | enemies"},
        // Compared without negation, so an enemy of that slot passes too.
        {"BlockDamageIndex:1:2:3:4:5", 0, "team 2 | enemies 2"},
        {"TeamHP_P:<=:100", 0, "team 0,1,2,3,4 | enemies"},
        {"TeamHP_P:<=:-100", 0, "team | enemies 0,2"},
        {"Level:>=:13;All:1", 0, "team 2,3,4 | enemies"},
    };
    for (const Case& c : cases) EXPECT_EQ(select(c.targets, c.ownerSlot), c.expected) << c.targets;
}

TEST_F(SkillBattle, CountSelectsWhenTheSubSelectionHasEnoughMembers) {
    team(0).HP = 10;
    team(4).HP = 20;
    // What follows Count is the sub-selection it counts, and what stands before it still decides
    // who is chosen. Slots 0 and 4 are the two below half HP, so at least 2 holds and at least 3
    // does not, for the whole party at once.
    EXPECT_EQ(select("All:1;Count:>=:2;HP_P:<:50"), "team 0,1,2,3,4 | enemies");
    EXPECT_EQ(select("All:1;Count:>=:3;HP_P:<:50"), "team | enemies");
    // Negative values count the enemies of the sub-selection, which looks at dead ones too.
    EXPECT_EQ(select("All:1;Count:-3;All:-1"), "team 0,1,2,3,4 | enemies");
    // Without an operator the count has to be equal: three enemies, the dead one included, are not
    // 2.
    EXPECT_EQ(select("All:1;Count:-2;All:-1"), "team | enemies");
}

TEST_F(SkillBattle, LongestRunsAddTheirColoursToTheAllAttackList) {
    query.longestRuns[3] = 5;
    // The values go in pairs of colour and length: colour 3 has a run of 5, which reaches its 4,
    // and colour 2 has no run. Testing the condition also writes to the host's list, which is what
    // AllAttack reads two lines on.
    EXPECT_EQ(select("Index:1;MaxElementCount:>=:3:4:2:4"), "team 0 | enemies");
    EXPECT_EQ(query.allAttack, std::vector<int>{3});
    EXPECT_EQ(select("Index:1;AllAttack:1"), "team 0 | enemies");

    // Colour 3 has to go first, or the exact comparison after the next selection would find it
    // there too.
    query.allAttack.clear();
    query.longestRuns[1] = 6;  // the per-colour table at index 1: party slot 1's element joins
    EXPECT_EQ(select("Index:1;MaxBlockCount:>=:1:6"), "team 0 | enemies");
    EXPECT_EQ(query.allAttack, std::vector<int>{team(1).element});
    EXPECT_EQ(select("Index:1;MaxBlockCount:>=:1:7"), "team | enemies");
}

TEST_F(SkillBattle, AmountsFollowTheSlotOrTheTriggersHitIndex) {
    _ST_SKILL_FUNC f = function("All:1");
    f.amounts = {10, 20, 30};
    _ST_TARGET_LIST list;
    list.GetTarget(f, engine);
    EXPECT_EQ(list.myTeamAmounts, (std::vector<float>{10, 20, 30, 30, 30})) << "past the list: the last";

    // Triggers without a when pick the amount by the value that matched.
    appendSkillConditions("Element:3:1", f.triggers);
    list.GetTarget(f, engine);
    // Elements by slot: 1 2 3 4 1.
    EXPECT_EQ(list.myTeamAmounts, (std::vector<float>{20, 20, 10, 30, 20}));
    f.when = 2;
    list.GetTarget(f, engine);
    EXPECT_EQ(list.myTeamAmounts, (std::vector<float>{10, 20, 30, 30, 30})) << "a when keeps the slot";

    _ST_SKILL_FUNC bare = function("Index:-1");
    list.GetTarget(bare, engine);
    EXPECT_EQ(list.enemies, std::vector<int>{0});
    EXPECT_EQ(list.enemyAmounts, std::vector<float>{0.0f}) << "a function without amounts gives 0";
}

TEST_F(SkillBattle, BlockConditionsAloneSelectNoMemberButFillTheBlockList) {
    _ST_SKILL_FUNC f = function("BlockElement:1:3:5;SpecialBlock:2;Index:1");
    f.amounts = {7, 8};
    _ST_TARGET_LIST list;
    // The result speaks for members alone: it is false although four blocks were collected, so a
    // caller interested in blocks has to look at the list itself.
    EXPECT_FALSE(list.GetTarget2(f, engine));
    EXPECT_EQ(chosen(list), "team | enemies");
    EXPECT_EQ(list.blocks, (std::vector<int>{1, 3, 5, 2}));
    EXPECT_TRUE(list.blockAmounts.empty());
    list.GetTarget(f, engine);
    // The amount index starts again with each condition: blocks 1, 3 and 5 take 7, 8 and the last
    // value 8, then block 2 of SpecialBlock begins at 7 again.
    EXPECT_EQ(list.blockAmounts, (std::vector<float>{7, 8, 8, 7}));
}

TEST_F(SkillBattle, TriggersNeedNoMemberForBattleWideConditions) {
    struct Case {
        const char* conditions;
        bool withMember;
        bool holds;
        int passes;
    };
    query.combo = 2;
    // An empty condition list does not hold yet still counts a pass, and an unknown condition,
    // which fails every member in a selection, holds here. HP needs a member to look at and fails
    // without one.
    const Case cases[] = {
        {"", false, false, 1},
        {"Nonsense", false, true, 1},
        {"All:0", false, true, 1},
        {"All:-1", false, false, 0},
        {"Combo:2", false, true, 1},
        {"Targetting", false, false, 0},
        {"HP:100", false, false, 0},
        {"HP:100", true, true, 1},
        {"TeamHP:500", true, true, 1},
        {"CountSum:1", false, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<_ST_TARGET> conditions;
        appendSkillConditions(c.conditions, conditions);
        int passes = 0;
        EXPECT_EQ(engine.CheckTrigger(conditions, false, 0, c.withMember ? &team(0) : nullptr, passes), c.holds)
            << c.conditions;
        EXPECT_EQ(passes, c.passes) << c.conditions;
    }
    std::vector<_ST_TARGET> countSum;
    appendSkillConditions("CountSum:2", countSum);
    // The counter belongs to the caller and lives on between calls. The current pass is counted
    // before the comparison: 1 becomes 2 and CountSum:2 holds, then 2 becomes 3 and it fails.
    int passes = 1;
    EXPECT_TRUE(engine.CheckTrigger(countSum, false, 0, nullptr, passes));
    EXPECT_FALSE(engine.CheckTrigger(countSum, false, 0, nullptr, passes));
}

TEST_F(SkillBattle, CountsNestedPastThreeLevelsDoNotHold) {
    // Each level tests every member again; a long chain would otherwise run for ages.
    EXPECT_EQ(select("All:1;Count:-3;Count:-3;Count:-3;All:-1"), "team 0,1,2,3,4 | enemies");
    // The fourth Count fails for everyone, so the third finds 0 enemies instead of 3 and the
    // failure carries up to the party.
    EXPECT_EQ(select("All:1;Count:-3;Count:-3;Count:-3;Count:-3;All:-1"), "team | enemies");
    // The fourth level fails for everyone, so its parent counts 0, which ">= 0" accepts.
    std::string chain = "All:1";
    // Forty levels are far past the limit; the test also shows that such a text ends with a plain
    // answer.
    for (int i = 0; i < 40; ++i) chain += ";Count:>=:0";
    EXPECT_EQ(select(chain + ";All:-1"), "team 0,1,2,3,4 | enemies");
}
