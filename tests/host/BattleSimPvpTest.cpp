// zq-battle-sim --pvp: the sample fight replayed headless.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/JsonParse.h"
#include "common/ProgramRun.h"

namespace {

using testing_support::quoted;

struct Lines {
    std::vector<int> states;
    std::vector<double> waits;
    int lastMine = -1;
    int lastEnemy = -1;
    std::string result;
};

Lines parse(const std::string& out) {
    Lines lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        bool ok = false;
        const Json::Value line = testing_support::parseJson(text, &ok);
        if (!ok || !line.isObject()) continue;
        if (line.isMember("state")) {
            lines.states.push_back(line["state"].asInt());
            lines.waits.push_back(line["wait"].asDouble());
        } else if (line.isMember("gauge")) {
            (line["gauge"].asString() == "mine" ? lines.lastMine : lines.lastEnemy) = line["hp"].asInt();
        } else if (line.isMember("result")) {
            lines.result = line["result"].asString();
        }
    }
    return lines;
}

std::string command(const std::string& file) {
    return quoted(ZQ_TOOL_zq_battle_sim) + " --pvp " + quoted(file) + " 2>&1";
}

TEST(BattleSimPvp, TheSampleFightPrintsItsStatesWaitsAndGaugesTheSameEachTime) {
    const std::string file = std::string(ZQ_SOURCE_DIR) + "/tools/samples/pvp-fight.json";
    const testing_support::ProgramRun first = testing_support::runProgram(command(file));
    const testing_support::ProgramRun second = testing_support::runProgram(command(file));
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, second.out);

    const Lines lines = parse(first.out);
    const std::vector<int> states = {29, 30, 31, 36, 32, 31, 36, 32, 31, 35, 33, 33};
    EXPECT_EQ(lines.states, states) << first.out;
    ASSERT_EQ(lines.waits.size(), states.size());
    // The ready effect over one card creation; the bond effect and its pause; the start effect
    // (the longest of it and the moves); the speed attack; the first, two middles and the last
    // attack; the rotation (the reset after the next-card motion, a fifth of it, the move, a fifth
    // again); the special action; a first attack and the finishing critical; the result's rest.
    const std::vector<double> waits = {1.5, 2.5, 1.25, 3.0, 0.75 + 0.5 + 0.5 + 1.0, 1.0 + 0.5 + 0.2 + 0.5 + 0.2, 2.5, 0.75 + 1.0, 0.0, 5.0};
    for (std::size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(lines.waits[i], waits[i], 1e-4) << "state " << states[i];
    EXPECT_EQ(lines.lastEnemy, 0);   // the records' last "DHP" of the opponent
    EXPECT_EQ(lines.lastMine, 550);  // the special action left me at 550
    EXPECT_EQ(lines.result, "WIN");
}

TEST(BattleSimPvp, AFileThatIsNoFightIsRefused) {
    const testing_support::ProgramRun run = testing_support::runProgram(command("/nonexistent/fight.json"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("refused"), std::string::npos) << run.out;
}

}  // namespace
