// zq-skill-scenario on the shipped samples and on bad scenarios.

#include <gtest/gtest.h>

#include <string>

#include "common/ProgramRun.h"

namespace {

using ToolRun = testing_support::ProgramRun;

ToolRun scenario(const std::string& file) {
    return testing_support::runProgram(std::string("'") + ZQ_BINARY_DIR + "/tools/zq-skill-scenario' '" + file +
                                       "' 2>&1");
}

}  // namespace

TEST(SkillScenario, TheSamplePrintsEffectsTheirCountersAndTheirExpiryTurnByTurn) {
    const ToolRun run = scenario(std::string(ZQ_SOURCE_DIR) + "/tools/samples/skill-scenario.json");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* line : {
             "start stage 0 team HP 400/500 strategy 0\n",
             "turn 1 fire skill 10001 AP Mul:Target:0.5 by member 0\n",
             "  member 0 id 101 HP 120/120 AP 150 ",   // the lasting AP gain, once
             "    effect AP Mul 0.5 turns 2 icon 1\n",  // counted down once
             "  enemy 0 id 201 HP 270/300 ",            // -10 when cast, at the enemy step, at the update
             "  host: EnemyHP 1: 250 -> 200 at 0.00\n",  // max HP -50 at full HP
             "turn 2 turn update: enemy 1 effect of skill 10003 MaxHP expired\n",  // party-cast: goes at 1
             "  host: ChangeBlock from 1 to 5 kind 2 effect 0 at 0.00\n",
             "turn 3 turn update: member 0 effect of skill 10001 AP expired\n",
             "  host: RemoveIcon 1\n",
             "turn 4 stage 1 begins\n",
             "turn 4 turn update: member 0 effect of skill 110001 DP expired\n",  // "Stage" of stage 0
             "turn 4 turn update repeats skill 10002\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n--- output:\n" << run.out;
    }
}

// The damage of each hit is the one the combat number table works out for the same values.
TEST(SkillScenario, TheCombatSamplePrintsOneDamageLinePerHit) {
    const ToolRun run = scenario(std::string(ZQ_SOURCE_DIR) + "/tools/samples/combat-scenario.json");
    ASSERT_EQ(run.status, 0) << run.out;
    for (const char* line : {
             // 1000 points, combo 1.5, DP 200, advantaged rate 1.5; the member's own choice is
             // the advantaged enemy in the lower slot.
             "turn 1 hit member 0 -> enemy 0 damage 1950 HP 5000 -> 3050\n",
             // A skill hit of 500 at rate 1.5 on DP 100, then the same one killing at 300 HP.
             "turn 1 skill 2001 member 0 -> enemy 1 damage 650 HP 2000 -> 1350\n",
             "turn 1 skill 2001 member 0 -> enemy 2 damage 650 HP 300 -> 0 killed\n",
             // A 3-cell run as the colour's first is worth the AP, advantaged on DP 0.
             "turn 1 hit member 2 -> enemy 3 damage 1800 HP 5000 -> 3200\n",
             // AP 500 against the party's DP 100 + 150 + 50; AP 200 below it still takes 1.
             "turn 1 enemy 0 attacks party damage 200 HP 2000 -> 1800\n",
             "turn 1 enemy 1 attacks party damage 1 HP 1800 -> 1799\n",
             "turn 2 enemy 2 is dead and does not attack\n",
             // The party never drops below 0.
             "turn 2 enemy 3 attacks party damage 1799 HP 1799 -> 0\n",
             "turn 2 stage 0 team HP 0/3000",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n--- output:\n" << run.out;
    }
}

TEST(SkillScenario, BadScenariosAreRefusedWithTheirReason) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"owner-outside.json", "effect 0: owner index outside 0 to 4"},
        {"unknown-kind.json", "effect 0: unknown function kind \"Fly\""},
        {"six-enemies.json", "more than 5 enemies"},
        {"not-json.json", "is not a JSON object"},
        {"missing.json", "cannot read"},
        {"attack-no-enemy.json", "attack 0: no enemy in that slot"},
        {"act-no-enemy.json", "enemy act 0: no enemy in that slot"},
    };
    for (const Case& c : cases) {
        const ToolRun run = scenario(std::string(ZQ_FIXTURES_DIR) + "/scenarios/" + c.file);
        EXPECT_EQ(run.status, 1) << c.file << "\n" << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << c.file << "\n" << run.out;
    }
}

TEST(SkillScenario, ATeamOfMaxHPZeroAndADispelOfNothingRunToTheEnd) {
    const ToolRun run = scenario(std::string(ZQ_FIXTURES_DIR) + "/scenarios/team-max-zero.json");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("turn 2 stage 0 team HP 0/0"), std::string::npos) << run.out;
}
