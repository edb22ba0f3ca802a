// zq-host run --battle MAP: the sample battle as scene 4, with its music, start voice, start
// effect and state changes in the trace, reaching the same battle as the headless simulator for
// the same seed and move; played to its win, its report reaches the development game server and
// the main menu is asked for.

#include "host/BattleRun.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <pugixml.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "engine/AtomicFile.h"
#include "common/TempFolder.h"
#include "devserver/DevServers.h"
#include "devserver/Fault.h"

namespace host {
namespace {

class BattleRun : public ::testing::Test {
 protected:
    void SetUp() override { testing_support::resetProcess(); }
    void TearDown() override { testing_support::resetProcess(); }

    RunOptions options(int map, std::int64_t frames) const {
        RunOptions o;
        o.frames = frames;
        o.writable = folder_.file("writable");
        o.trace = folder_.file("trace.jsonl");
        o.shotsFolder = folder_.root();
        o.seed = 3;
        o.battleMap = map;
        return o;
    }

    std::vector<Json::Value> trace() const { return trace(folder_.file("trace.jsonl")); }
    std::vector<Json::Value> trace(const std::string& file) const {
        std::vector<Json::Value> lines;
        std::ifstream in(file);
        std::string line;
        Json::CharReaderBuilder builder;
        while (std::getline(in, line)) {
            Json::Value value;
            std::string errors;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            if (reader->parse(line.data(), line.data() + line.size(), &value, &errors)) lines.push_back(value);
        }
        return lines;
    }

    testing_support::TempFolder folder_;
};

TEST_F(BattleRun, SampleBattleStartsWithItsMusicVoiceAndStartEffect) {
    const RunResult result = runBattle(options(5, 120));
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    bool music = false, voice = false, voicePlayed = false, effect = false;
    double stateTwoAt = -1;
    std::vector<int> states;
    for (const Json::Value& e : trace()) {
        const std::string ev = e["ev"].asString();
        if (ev == "scene_created") {
            EXPECT_EQ(e["class"].asString(), "ZQBattleScene");
        }
        if (ev == "battle_music" && e["path"].asString() == "ZQ/Sound/ZQ_BATTLE_01.mp3") {
            music = e["volume"].asDouble() == 0.5 && e["loop"].asBool();
            EXPECT_FALSE(voice) << "the music plays from the set-up, before the voice";
        }
        if (ev == "battle_sound" && e["number"].asInt() == 39) voice = e["path"].asString() == "ZQ/en/Sound/39.mp3";
        if (ev == "sound" && e["path"].asString().find("ZQ/en/Sound/39.mp3") != std::string::npos) voicePlayed = true;
        if (ev == "battle_effect" && e["motion"].asString() == "ZQ_EFF_BattleStart")
            effect = e["made"].asBool() && e["length"].asDouble() > 0;
        if (ev == "battle_state") {
            states.push_back(e["id"].asInt());
            if (e["id"].asInt() == 2) stateTwoAt = e["t"].asDouble();
        }
    }
    EXPECT_TRUE(music);
    EXPECT_TRUE(voice);
    EXPECT_TRUE(voicePlayed) << "the sample voice file is played";
    EXPECT_TRUE(effect);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), 1);
    EXPECT_NEAR(stateTwoAt, 1.0, 0.02) << "state 1 waits for the start effect";
}

// The trace events of a name.
std::vector<Json::Value> named(const std::vector<Json::Value>& lines, const std::string& name) {
    std::vector<Json::Value> out;
    for (const Json::Value& e : lines)
        if (e["ev"].asString() == name) out.push_back(e);
    return out;
}

TEST_F(BattleRun, WonBattleIsReportedToTheGameServerAndTheMainMenuIsAsked) {
    RunOptions o = options(5, 60000);
    o.battleAutoplay = true;
    o.until = "battle_leave";
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    EXPECT_EQ(result.reason, "until") << "the battle was won and left";
    const std::vector<Json::Value> lines = trace();
    std::vector<std::string> reports;
    for (const Json::Value& e : named(lines, "devserver_request"))
        if (e["cmd"].asString() == "dungeon_clear") reports.push_back(e["form"].asString());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("cmd=dungeon_clear&slPlayerUniqueNumber=", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("&slMapInfoID=5&ssSecurityKey=***&wstrSoulKey=***"), std::string::npos)
        << reports[0] << ": the key and the proof never show in the trace";
    const std::vector<Json::Value> applied = named(lines, "battle_report_applied");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["cards"].asInt(), 1) << "of the two cards won, the one with card id 0 counts for nothing";
    const std::vector<Json::Value> leaves = named(lines, "battle_leave");
    ASSERT_FALSE(leaves.empty());
    EXPECT_EQ(leaves.back()["scene"].asInt(), 3);
    bool menuAsked = false;
    for (const Json::Value& e : named(lines, "scene_created")) menuAsked = menuAsked || e["requested"].asInt() == 3;
    EXPECT_TRUE(menuAsked);
}

// --server names the game server the battle plays against: the sample player signs in there and
// the won battle is reported there; no development servers of the run's own start.
TEST_F(BattleRun, BattleTakesTheGameServerOfServer) {
    devserver::DevServers outside;
    devserver::DevServersConfig config;
    config.dataDir = std::string(ZQ_BINARY_DIR) + "/resources/download";
    ASSERT_TRUE(outside.start(config)) << outside.lastError();
    RunOptions o = options(5, 60000);
    o.battleAutoplay = true;
    o.until = "battle_leave";
    o.server = outside.gameBaseUrl();
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    const std::vector<Json::Value> lines = trace();
    EXPECT_TRUE(named(lines, "devservers_started").empty()) << "the run starts no servers of its own";
    std::vector<std::string> commands;
    for (const devserver::LoggedRequest& entry : outside.log().entries()) commands.push_back(entry.cmd);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "login"), commands.end());
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "dungeon_clear"), 1);
    outside.stop();

    // The faults and the world belong to the development servers.
    o.faults.emplace_back("dungeon_clear", *devserver::parseFault("drop#1"));
    const RunResult refused = runBattle(o);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.reason.find("--server"), std::string::npos) << refused.reason;
}

// Map 5 of the sample data has a talk told after its battle, which the player has not seen: the
// main menu opens it first, fed the result screen it goes on to.
TEST_F(BattleRun, AWonBattleEndsOnItsStoryOnTheWayToTheResultScreen) {
    RunOptions o = options(5, 60000);
    o.battleAutoplay = true;
    o.until = "middle_changed";
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    EXPECT_EQ(result.reason, "until");
    const std::vector<Json::Value> lines = trace();
    bool menuShown = false;
    for (const Json::Value& e : named(lines, "scene_replaced"))
        menuShown = menuShown || e["class"].asString() == "ZQMainMenuScene";
    EXPECT_TRUE(menuShown);
    const std::vector<Json::Value> changed = named(lines, "middle_changed");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]["name"].asString(), "BATTLE_TALK") << "the story first, not the home screen";
    const std::vector<Json::Value> fed = named(lines, "middle_update_data");
    ASSERT_FALSE(fed.empty());
    EXPECT_EQ(fed.back()["parameter"].asString(), "ZQBattle_ResultMiddleDialog.xml:2");
}

// Either answer of the popup (each button pressed by its own tag) sends the lost report again;
// neither ever sends a paid continue for the won battle.
TEST_F(BattleRun, FirstReportLostIsSentAgainFromThePopup) {
    for (const char* press : {"105", "106"}) {
        SCOPED_TRACE(press);
        RunOptions o = options(5, 60000);
        o.battleAutoplay = true;
        o.until = "battle_leave";
        o.trace = folder_.file(std::string("trace-") + press + ".jsonl");
        o.writable = folder_.file(std::string("writable-") + press);
        o.faults.emplace_back("dungeon_clear", *devserver::parseFault("drop#1"));
        // The popup's button, pressed every few seconds until the report went through.
        std::string script;
        for (int frame = 600; frame < 60000; frame += 300) script += "@" + std::to_string(frame) + " press " + press + "\n";
        testing_support::TempFolder::writeAll(folder_.file("resend.script"), script);
        o.script = folder_.file("resend.script");
        const RunResult result = runBattle(o);
        ASSERT_EQ(result.exitCode, 0) << result.reason;
        EXPECT_EQ(result.reason, "until");
        const std::vector<Json::Value> lines = trace(o.trace);
        std::vector<std::string> outcomes;
        for (const Json::Value& e : named(lines, "devserver_request")) {
            EXPECT_NE(e["cmd"].asString(), "dungeon_retry") << "a won battle is never continued";
            if (e["cmd"].asString() == "dungeon_clear") outcomes.push_back(e["outcome"].asString());
        }
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_NE(outcomes[0], "ok");
        EXPECT_EQ(outcomes[1], "ok");
        EXPECT_EQ(named(lines, "battle_report_applied").size(), 1u) << "credited once";
    }
}

TEST_F(BattleRun, ConnectLogIsSentEveryFiveMinutesOfVirtualTime) {
    // The battle waits for the player's move; the connect log goes out all the same.
    const RunResult result = runBattle(options(7, 60 * 601));
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    std::vector<double> times;
    for (const Json::Value& e : trace())
        if (e["ev"].asString() == "devserver_request" && e["cmd"].asString() == "log_player_connect_info")
            times.push_back(e["t"].asDouble());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 300.0, 1.0);
    EXPECT_NEAR(times[1] - times[0], 300.0, 0.5);
}

TEST_F(BattleRun, MapWithoutSampleSetUpIsRefusedWithItsReason) {
    const RunResult result = runBattle(options(999, 10));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.reason.find("battle-map-999.json"), std::string::npos) << result.reason;
}

// The JSON lines a run of zq-battle-sim prints, in order.
std::vector<Json::Value> simulatorLines(const std::string& arguments, int& status) {
    const std::string command = std::string("'") + ZQ_BINARY_DIR + "/tools/zq-battle-sim' " + arguments + " 2>&1";
    std::string out;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::vector<char> chunk(4096);
    std::size_t n = 0;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<Json::Value> values;
    std::istringstream lines(out);
    std::string line;
    Json::CharReaderBuilder builder;
    while (std::getline(lines, line)) {
        Json::Value value;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (reader->parse(line.data(), line.data() + line.size(), &value, &errors) && value.isObject())
            values.push_back(value);
    }
    return values;
}

// The save points of a run of zq-battle-sim (state, turn, digest), in order.
std::vector<std::string> simulatorSavePoints(const std::string& arguments, int& status) {
    std::vector<std::string> points;
    for (const Json::Value& value : simulatorLines(arguments, status)) {
        if (!value.isMember("save")) continue;
        points.push_back(std::to_string(value["state"].asInt()) + "/" + std::to_string(value["turn"].asInt()) + "/" +
                         value["digest"].asString());
    }
    return points;
}

// A snapshot file carries the digest of the battle it saved: one that restores into another
// battle is refused like any other bad snapshot.
TEST_F(BattleRun, SimulatorResumesASavedFileOnlyIntoTheBattleItsDigestNames) {
    const std::string saved = folder_.file("saved.json");
    int status = -1;
    simulatorLines("--map 5 --seed 3 --autoplay --save-after 2 '" + saved + "'", status);
    ASSERT_EQ(status, 0);
    std::ifstream in(saved);
    Json::Value file;
    Json::CharReaderBuilder builder;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &file, &errors)) << errors;
    ASSERT_TRUE(file["digest"].isString());

    bool resumed = false;
    for (const Json::Value& line : simulatorLines("--resume '" + saved + "'", status))
        resumed = resumed || (line.isMember("resumed") && line["digest"] == file["digest"]);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(resumed) << "the file as saved resumes into its own battle";

    file["digest"] = "0123456789abcdef";
    testing_support::TempFolder::writeAll(saved, Json::writeString(Json::StreamWriterBuilder(), file));
    EXPECT_TRUE(simulatorLines("--resume '" + saved + "'", status).empty()) << "nothing is played";
    EXPECT_EQ(status, 1) << "a digest mismatch is refused";
}

TEST_F(BattleRun, RankingBattleReportsTheScoreTheSimulatorCountsForTheSameSeed) {
    RunOptions o = options(7, 60000);
    o.battleAutoplay = true;
    o.until = "battle_leave";
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    std::vector<std::string> scores;
    std::string stages;
    for (const Json::Value& e : named(trace(), "devserver_request")) {
        if (e["cmd"].asString() != "update_score") continue;
        const std::string form = e["form"].asString();
        const std::size_t at = form.find("&slScore=");
        ASSERT_NE(at, std::string::npos) << form;
        scores.push_back(form.substr(at + 9, form.find('&', at + 9) - at - 9));
        const std::size_t from = form.find("&slCurBattleStage=");
        ASSERT_NE(from, std::string::npos) << form;
        stages = form.substr(from + 1, at - from - 1);
    }
    ASSERT_EQ(scores.size(), 1u);
    // The sample's two stages, the last one the current stage when it was cleared.
    EXPECT_EQ(stages, "slCurBattleStage=1&slMaxBattleStage=2");

    int status = 0;
    std::string simulated;
    for (const Json::Value& line : simulatorLines("--map 7 --seed 3 --autoplay", status)) {
        if (line.isMember("result")) simulated = line["score"].asString();
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(scores[0], simulated) << "the report carries what the battle counted";
    EXPECT_GT(std::stoi(scores[0]), 0);
}

TEST(BattleSimulator, SkillSamplePlaysItsStrategyCardsWhenThePointsPayThem) {
    int status = 0;
    std::vector<int> cards;
    std::vector<int> cutIns;
    std::vector<int> cardSkillFunctions;
    for (const Json::Value& line : simulatorLines("--map 9 --seed 3", status)) {
        if (line.isMember("strategy_card")) {
            cards.push_back(line["strategy_card"].asInt());
            EXPECT_GE(line["points_left"].asInt(), 0) << "a card is played only when the points pay it";
        }
        if (line["skill_fired"].asString() == "strategy card") cutIns.push_back(line["id"].asInt());
        if (line.isMember("function") && (line["skill"].asInt() == 90010 || line["skill"].asInt() == 90050))
            cardSkillFunctions.push_back(line["skill"].asInt());
    }
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(cards.empty()) << "the sample's cards are played";
    EXPECT_EQ(cutIns, cards) << "each card played shows its cut-in";
    EXPECT_FALSE(cardSkillFunctions.empty()) << "the cards' skills act";
}

TEST_F(BattleRun, EveryTutorialMapsSpeechPopupsHaveTheirLines) {
    pugi::xml_document script;
    ASSERT_TRUE(script.load_file((std::string(ZQ_SOURCE_DIR) + "/resources/archive/en/ZQ/en/data/ZQ_TutorialScript.xml").c_str()));
    std::set<std::string> lines;
    for (pugi::xml_node row : script.document_element().children("Script")) {
        if (!std::string(row.attribute("value").as_string()).empty()) lines.insert(row.attribute("name").as_string());
    }
    for (int map : {50001, 50002, 50003, 50004}) {
        SCOPED_TRACE(map);
        int status = 0;
        int popups = 0;
        bool won = false;
        for (const Json::Value& line : simulatorLines("--map " + std::to_string(map) + " --seed 3", status)) {
            if (line.isMember("result")) won = line["result"].asString() == "win";
            if (line["tutorial"].asString() != "popup") continue;
            ++popups;
            const std::string page = line["value"].asString().substr(0, line["value"].asString().find(' '));
            EXPECT_EQ(lines.count(page), 1u) << page << " has a spoken line";
        }
        ASSERT_EQ(status, 0);
        EXPECT_GT(popups, 1);
        EXPECT_TRUE(won) << "the tutorial battle is played to its end";
    }
}

TEST_F(BattleRun, ShownBattleReachesTheSimulatorsBattleForTheSameSeedAndMove) {
    // Row 3's block of column 3 dragged one cell right (100 design units at 1080 pixels wide),
    // then the turn plays out with the sample motions' lengths until the battle waits again.
    const std::string script = folder_.file("drag.script");
    ASSERT_TRUE(engine::AtomicFile::write(script, "@100 drag 540 1382 709 1382 60\n").ok());
    RunOptions o = options(5, 3000);
    o.script = script;
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    std::vector<std::string> shown;
    for (const Json::Value& e : trace()) {
        if (e["ev"].asString() != "battle_save_point") continue;
        shown.push_back(std::to_string(e["state"].asInt()) + "/" + std::to_string(e["turn"].asInt()) + "/" +
                        e["digest"].asString());
    }
    ASSERT_GE(shown.size(), 3u) << "the set-up's, turn 1's and turn 2's save points";

    int status = 0;
    const std::vector<std::string> simulated =
        simulatorSavePoints("--map 5 --seed 3 --moves 'r3:3>4' --max-turns 3", status);
    ASSERT_EQ(status, 0);
    ASSERT_GE(simulated.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], simulated[i]) << "save point " << i;
    }
}

// A battle saved after turn N and resumed restores the digest it saved (the generator's position
// included), and plays the same whatever seed the resume is given: a kill cannot re-roll it.
// Scripted play (hint moves) and auto-play, on a plain and a skill map.
TEST_F(BattleRun, SimulatorResumeDrawsFromTheSavedPositionWhateverItsSeed) {
    const char* const runs[] = {"--map 5 --seed 3", "--map 7 --seed 3 --autoplay", "--map 9 --seed 11"};
    for (const std::string run : runs) {
        SCOPED_TRACE(run);
        int status = 0;
        int turns = 0;
        for (const Json::Value& line : simulatorLines(run, status))
            if (line.isMember("result")) turns = line["turn"].asInt();
        ASSERT_EQ(status, 0);
        for (int after : {0, 1, turns / 2, turns - 1}) {
            if (after < 0) continue;
            SCOPED_TRACE("saved after turn " + std::to_string(after));
            const std::string file = folder_.file("save-" + std::to_string(after) + ".json");
            simulatorLines(run + " --save-after " + std::to_string(after) + " '" + file + "'", status);
            ASSERT_EQ(status, 0);
            const std::string autoplay = run.find("--autoplay") != std::string::npos ? " --autoplay" : "";
            std::vector<std::string> ends;
            for (const char* seed : {"977", "5"}) {
                std::string end;
                for (const Json::Value& line :
                     simulatorLines(std::string("--seed ") + seed + " --resume '" + file + "'" + autoplay, status)) {
                    if (line.isMember("resumed")) {
                        EXPECT_EQ(line["digest"], line["saved_digest"]) << "the restored battle is the saved one";
                    }
                    if (line.isMember("save")) end = line["digest"].asString();
                    if (line.isMember("result")) end += " " + line["result"].asString() + " " + line["hp"].asString();
                }
                ASSERT_EQ(status, 0);
                ends.push_back(end);
            }
            EXPECT_EQ(ends[0], ends[1]);
        }
    }
}

// A battle saved at a turn and resumed plays on exactly as the uninterrupted battle did: every
// save point after the resume has the uninterrupted battle's digest, and the result is its result.
// What a resume prepares again (the stage, its enemies' skill turn counts, the multi-clear rate,
// the buff icon slots, a ranking zone's clock, a tutorial's strategy points and play mode) must
// stand as the battle stood. Plain, ranking-zone, skill and both tutorial maps, scripted and
// auto-played.
TEST_F(BattleRun, SimulatorResumePlaysOnAsTheUninterruptedBattle) {
    const char* const runs[] = {"--map 5 --seed 3 --autoplay", "--map 7 --seed 7 --autoplay",
                                "--map 9 --seed 1 --autoplay", "--map 9 --seed 11",
                                "--map 50001 --seed 7",         "--map 50004 --seed 7 --autoplay"};
    auto play = [this](const std::string& options, int& status) {
        std::vector<std::string> saves;
        std::string result;
        for (const Json::Value& line : simulatorLines(options, status)) {
            if (line.isMember("save")) saves.push_back(line["digest"].asString());
            if (line.isMember("result"))
                result = line["result"].asString() + " hp " + line["hp"].asString() + " turn " +
                         line["turn"].asString() + " score " + line["score"].asString();
        }
        return std::make_pair(saves, result);
    };
    for (const std::string run : runs) {
        SCOPED_TRACE(run);
        int status = 0;
        const auto whole = play(run, status);
        ASSERT_EQ(status, 0);
        ASSERT_FALSE(whole.second.empty());
        const int turns = std::stoi(whole.second.substr(whole.second.find("turn ") + 5));
        for (int after = 1; after <= turns; ++after) {
            SCOPED_TRACE("saved after turn " + std::to_string(after));
            const std::string file = folder_.file("plays-on-" + std::to_string(after) + ".json");
            simulatorLines(run + " --save-after " + std::to_string(after) + " '" + file + "'", status);
            ASSERT_EQ(status, 0);
            const auto resumed = play("--seed 977 --resume '" + file + "'", status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(resumed.second, whole.second) << "the result is the uninterrupted battle's";
            if (resumed.first.empty()) continue;  // resumed at its result: sent again, no save point
            const auto from = std::find(whole.first.begin(), whole.first.end(), resumed.first.front());
            ASSERT_NE(from, whole.first.end()) << "the battle stands as it was saved";
            EXPECT_EQ(resumed.first, std::vector<std::string>(from, whole.first.end()))
                << "every later save point as in the uninterrupted battle";
        }
    }
}

// One node of a traced widget tree ("widget_tree"): its tag, its box on the screen in design
// points (from where its anchor stands, its size, anchor and scale) and whether it is shown (it
// and every node above it visible, not fully transparent).
struct ShownNode {
    int tag = 0;
    int parent = -1;
    float left = 0, bottom = 0, right = 0, top = 0;
    bool shown = false;
};

std::vector<ShownNode> parseWidgetTree(const std::string& tree) {
    std::vector<ShownNode> nodes;
    std::vector<int> atDepth;
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        const std::size_t depth = indent / 2;
        ShownNode node;
        float x = 0, y = 0, w = 0, h = 0, ax = 0, ay = 0, sx = 1, sy = 1;
        int visible = 1, opacity = 255;
        auto read = [&line](const char* key, const char* format, auto*... out) {
            const std::size_t at = line.find(key);
            return at != std::string::npos && std::sscanf(line.c_str() + at, format, out...) == sizeof...(out);
        };
        read(" tag=", " tag=%d", &node.tag);
        read(" at=(", " at=(%f,%f)", &x, &y);
        read(" size=", " size=%fx%f", &w, &h);
        read(" anchor=(", " anchor=(%f,%f)", &ax, &ay);
        read(" scale=(", " scale=(%f,%f)", &sx, &sy);
        read(" visible=", " visible=%d", &visible);
        read(" opacity=", " opacity=%d", &opacity);
        node.left = x - ax * w * sx;
        node.bottom = y - ay * h * sy;
        node.right = node.left + w * sx;
        node.top = node.bottom + h * sy;
        atDepth.resize(depth);
        node.parent = depth > 0 ? atDepth[depth - 1] : -1;
        node.shown = visible != 0 && opacity > 0 && (node.parent < 0 || nodes[static_cast<std::size_t>(node.parent)].shown);
        atDepth.push_back(static_cast<int>(nodes.size()));
        nodes.push_back(node);
    }
    return nodes;
}

// The node reached from the tree's top down the tags of path (each a child of the one before,
// the first anywhere); -1 when there is none.
int nodeAt(const std::vector<ShownNode>& nodes, std::initializer_list<int> path) {
    int at = -1;
    for (int tag : path) {
        int found = -1;
        for (std::size_t i = 0; i < nodes.size() && found < 0; ++i) {
            const bool under = at < 0 ? true : nodes[i].parent == at;
            if (under && nodes[i].tag == tag) found = static_cast<int>(i);
        }
        if (found < 0) return -1;
        at = found;
    }
    return at;
}

bool inside(const ShownNode& inner, const ShownNode& outer) {
    constexpr float kSlack = 1.0f;
    return inner.left >= outer.left - kSlack && inner.right <= outer.right + kSlack &&
           inner.bottom >= outer.bottom - kSlack && inner.top <= outer.top + kSlack;
}

// On a phone taller than the design frame (the host's 1080 x 1920) the battle's parts still fit
// together: the blocks lie on the board picture, the board below the member panel, each member's
// portrait on its member view and every view on the screen; after the enemies have struck, each
// living enemy still stands shown above the panel.
TEST_F(BattleRun, BoardMembersAndEnemiesStandApartOnATallScreen) {
    const std::string script = folder_.file("layout.script");
    ASSERT_TRUE(engine::AtomicFile::write(script,
                                          "on battle_state id=6 turn=1 +5 drag 540 1382 709 1382 30\n"
                                          "on battle_state id=6 turn=2 +2 widgets\n"
                                          "on battle_state id=6 turn=2 +3 stop\n")
                    .ok());
    RunOptions o = options(9, 3000);
    o.script = script;
    const RunResult result = runBattle(o);
    ASSERT_EQ(result.exitCode, 0) << result.reason;
    std::string tree;
    int strikes = 0;
    for (const Json::Value& e : trace()) {
        if (e["ev"].asString() == "enemy_strike" && tree.empty()) ++strikes;
        if (e["ev"].asString() == "widget_tree") tree = e["tree"].asString();
    }
    ASSERT_FALSE(tree.empty());
    EXPECT_GT(strikes, 0) << "an enemy struck before the picture is looked at";
    const std::vector<ShownNode> nodes = parseWidgetTree(tree);
    ASSERT_GE(nodeAt(nodes, {53000}), 0);
    const ShownNode frame{0, -1, 0, 0, 640, 1138, true};

    const int picture = nodeAt(nodes, {53000, 200});
    const int board = nodeAt(nodes, {53000, 9000});
    ASSERT_GE(picture, 0);
    ASSERT_GE(board, 0);
    int blocks = 0;
    float boardTop = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent != board || nodes[i].tag != -1 || !nodes[i].shown) continue;
        ++blocks;
        boardTop = std::max(boardTop, nodes[i].top);
        EXPECT_TRUE(inside(nodes[i], nodes[static_cast<std::size_t>(picture)]))
            << "block at (" << nodes[i].left << ", " << nodes[i].bottom << ") off the board picture";
    }
    EXPECT_EQ(blocks, 35);
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE("member " + std::to_string(slot));
        const int member = nodeAt(nodes, {53000, 1000, (slot + 1) * 1000});
        const int portrait = nodeAt(nodes, {53000, 1000, (slot + 1) * 1000, 200});
        ASSERT_GE(member, 0);
        ASSERT_GE(portrait, 0);
        const ShownNode& view = nodes[static_cast<std::size_t>(member)];
        EXPECT_TRUE(view.shown);
        EXPECT_TRUE(inside(view, frame)) << view.left << ".." << view.right;
        EXPECT_TRUE(inside(nodes[static_cast<std::size_t>(portrait)], view));
        EXPECT_GE(view.bottom, boardTop) << "the board reaches over the member";
        EXPECT_GE(view.bottom, nodes[static_cast<std::size_t>(picture)].top);
    }
    const ShownNode& panel = nodes[static_cast<std::size_t>(nodeAt(nodes, {53000, 1000}))];
    int enemies = 0;
    for (int slot = 0; slot < 5; ++slot) {
        const int view = nodeAt(nodes, {52000, (slot + 1) * 1000});
        const int sprite = nodeAt(nodes, {52000, (slot + 1) * 1000, 1000, 200});
        if (view < 0 || !nodes[static_cast<std::size_t>(view)].shown) continue;
        SCOPED_TRACE("enemy " + std::to_string(slot));
        ++enemies;
        ASSERT_GE(sprite, 0);
        const ShownNode& body = nodes[static_cast<std::size_t>(sprite)];
        EXPECT_TRUE(body.shown) << "a living enemy's picture is hidden";
        EXPECT_GT(body.right - body.left, 0.0f);
        EXPECT_TRUE(inside(body, frame)) << body.left << ".." << body.right;
        EXPECT_GE(body.bottom, panel.top) << "the enemy stands behind the member panel";
    }
    EXPECT_GT(enemies, 0) << "the first stage's enemies stand";
}

}  // namespace
}  // namespace host
