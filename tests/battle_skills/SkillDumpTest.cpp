// zq-skill-dump on a small enemy skill table, and its answers to bad input.

#include <gtest/gtest.h>

#include <string>

#include "common/ProgramRun.h"

namespace {

using ToolRun = testing_support::ProgramRun;

// Runs the tool with arguments (already quoted for the shell); stderr joins stdout.
ToolRun dump(const std::string& arguments) {
    return testing_support::runProgram(std::string("'") + ZQ_BINARY_DIR + "/tools/zq-skill-dump' " + arguments +
                                       " 2>&1");
}

// The quotes belong to the constant because it is pasted into a shell command, where a space in
// the directory would otherwise split the path.
const std::string kTable = std::string("'") + ZQ_FIXTURES_DIR + "/EnemySkill.xml'";

}  // namespace

TEST(SkillDump, PrintsTheFirstSkillOfAnIdWithItsConditionsFunctionsAndRetention) {
    const ToolRun run = dump(kTable + " 110005");
    ASSERT_EQ(run.status, 0) << run.out;
    // Each text is searched for on its own, so their order isn't checked. Leading spaces and the
    // closing newline are part of the match, which makes a value with extra text behind it fail.
    for (const char* line : {
             "skill 110005 kind 11 enemy\n",
             "  numbers: sequence 0, effect 5, icon 4\n",
             "  triggers: SkillTurn(44) <(2) -1; HP_P(92) <=(5) 50\n",
             "  trigger count 2, cool-down 3\n",
             "    amount: Add(1) of Self(11) by (0), values 10\n",
             "    targets: Index(3) =(3) -1 -2\n",
             "    retention: 3 times, amount 2, Temporary; repeats left 3, turn counter 2\n",
             "    when: Attack(2)\n",
             "    amount: Mul(2) of Target(13) by AP(11), values 1.5 2\n",
             "    triggers: Combo(63) >=(4) 3\n",
             // An unknown function name and a function without amounts.
             "  function 2: (0)\n    amount: (0) of (0) by (0), values none\n",
         }) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in:\n" << run.out;
    }
}

TEST(SkillDump, ReadsLongListsWholeAndOlderSkillsWithTheEnemyTablesFlags) {
    ToolRun run = dump(kTable + " 110006");
    ASSERT_EQ(run.status, 0) << run.out;
    // This is the last condition of the list with its line end, so a list cut short anywhere would
    // fail here.
    EXPECT_NE(run.out.find("5; Element(15) =(3) 3\n"), std::string::npos) << "the end of a 329-byte list";

    run = dump(kTable + " 5");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("skill 5 kind 11 enemy\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  trigger count 1, cool-down 4\n"), std::string::npos) << run.out;
    // The same id read with --stage gives kind 19 and loses the word enemy, so both depend on how
    // the table is read.
    run = dump(kTable + " 5 --stage");
    EXPECT_NE(run.out.find("skill 5 kind 19\n"), std::string::npos) << run.out;
}

TEST(SkillDump, RefusesUnreadableFilesMissingSkillsAndBadArguments) {
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    // Status 1 means the arguments were understood but the file or the skill wasn't found; status
    // 2 means the arguments themselves were refused. Id 0 is a whole number and so ends with 1,
    // while 12x ends with 2.
    const Case cases[] = {
        {"/no/such/file.xml 5", 1, "cannot read /no/such/file.xml"},
        {kTable + " 0", 1, "no skill 0 in"},
        {kTable + " 424242", 1, "no skill 424242 in"},
        {kTable + " 12x", 2, "must be a whole number"},
        {kTable + " 5 --bogus", 2, "usage:"},
        {"select All:0 --rolls 0,5", 2, "rolls are numbers from 1 to 100"},
        {"", 2, "usage:"},
    };
    for (const Case& c : cases) {
        const ToolRun run = dump(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

TEST(SkillDump, ScenarioPrintsTheSelectionsOfAFixedBattle) {
    const ToolRun run = dump("scenario");
    ASSERT_EQ(run.status, 0) << run.out;
    // The whole output is compared, so the order of the lines counts too. Turn_M:3:2:0 starts at
    // turn 3 and holds on each second turn after it.
    EXPECT_EQ(run.out,
              "All:0 -> team 0,1,2,3,4 | enemies 0,1,2 | blocks\n"
              "All:-1 -> team | enemies 0,1,2 | blocks\n"
              "Index:1:2:3 -> team 0,1,2 | enemies | blocks\n"
              "Random:<=:30;CountSum:2 rolls 10,90,90,90,90 -> team 0,4 | enemies | blocks\n"
              "Random:<=:30;CountSum:2 rolls 90,90,90,90,10 -> team 4 | enemies | blocks\n"
              "Random:<=:30;CountSum:2 rolls 90,90,90,90,90 -> team | enemies | blocks\n"
              "Turn_M:3:2:0;All:1 holds on turns 3 5 7 9 11\n"
              "Turn_T:2:3:1;All:1 holds on turns 3 4 9 10\n");
    // Five rolls are read: 5, 5 and then three that count as 1. They all pass <= 30, so it is
    // CountSum:2 that keeps the choice to slots 0 and 1.
    const ToolRun one = dump("select 'Random:<=:30;CountSum:2' --rolls 5,5");
    EXPECT_EQ(one.out, "Random:<=:30;CountSum:2 -> team 0,1 | enemies | blocks\n(3 rolls past the script read as 1)\n");
}
