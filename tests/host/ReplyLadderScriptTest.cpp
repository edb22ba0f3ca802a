// The sample script host/samples/reply_ladder.script, run in-process as zq-host runs it, once for
// each fault the development game server injects into a start-road command: what its header
// promises shows in the trace (the ladder's outcome, the popup with its floor, sound and text, the
// debug report, the way back to the init scene).

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "common/TraceFile.h"
#include "devserver/Fault.h"
#include "host/GameRun.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class ReplyLadderScriptTest : public ::testing::Test {
 protected:
    void SetUp() override { testing_support::resetProcess(); }
    void TearDown() override { testing_support::resetProcess(); }

    std::vector<Json::Value> runWith(const std::string& command, const std::string& fault) {
        testing_support::resetProcess();
        RunOptions o;
        o.frames = 60 * 300;
        o.fresh = true;
        o.writable = (dir_ / "writable").string();
        o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
        o.trace = (dir_ / "trace.jsonl").string();
        o.seed = 1;
        o.publisher = 2;
        o.lockstepNetwork = true;
        o.script = std::string(ZQ_SOURCE_DIR) + "/host/samples/reply_ladder.script";
        std::optional<devserver::Fault> parsed = devserver::parseFault(fault);
        EXPECT_TRUE(parsed) << fault;
        if (parsed) o.faults.emplace_back(command, *parsed);
        EXPECT_EQ(GameRun(o).run().exitCode, 0);
        return testing_support::readTraceFile((dir_ / "trace.jsonl").string());
    }

    static std::vector<Json::Value> named(const std::vector<Json::Value>& lines, const std::string& name) {
        return testing_support::traceEventsNamed(lines, name);
    }

    testing_support::TempFolder folder_{"zq-reply-ladder"};
    const fs::path dir_ = folder_.path();
};

// The first popup of the run and what came with it: "sound 20" when the error sound played in the
// frame it opened, then "<layout> floor <n>", then label 300's text.
std::vector<std::string> firstPopup(const std::vector<Json::Value>& lines) {
    std::vector<std::string> seen;
    bool errorSound = false;
    for (const Json::Value& e : lines) {
        const std::string name = e["ev"].asString();
        if (name == "sound" && e["path"].asString().find("ZQ/Sound/20.mp3") != std::string::npos) errorSound = true;
        if (name == "popup_opened") {
            if (errorSound) seen.push_back("sound 20");
            seen.push_back(e["layout"].asString() + " floor " + e["floor"].asString());
        } else if (name == "popup_text" && !seen.empty() && e["tag"].asInt() == 300) {
            seen.push_back(e["text"].asString());
            break;
        }
    }
    return seen;
}

TEST_F(ReplyLadderScriptTest, EachFaultOnTheSignInShowsWhatTheScriptsHeaderPromises) {
    struct Case {
        const char* command;
        const char* fault;
        const char* outcome;  // the ladder's first outcome for the command
        const char* verdict;
        std::vector<std::string> popup;
        bool reachesStart;    // the road recovers and reaches the start button
        int initScenes;       // times ZQInitScene was put on screen
        int debugReports;
    };
    const char* lost = "The connection to the server was lost. Please try again.";
    const char* web = "The server could not be reached. Please try again later.";
    const char* unreadable = "The server sent an answer the game cannot read. Send a report?";
    const char* refused = "Signing in failed. Please start the game again.";
    const Case cases[] = {
        {"login", "drop#1", "network_error", "handled", {"sound 20", "ZQDefualtPopup.xml floor 1", lost}, true, 1, 0},
        {"login", "404#1", "not_found", "handled", {"sound 20", "ZQDefualtPopup.xml floor 1", web}, true, 1, 0},
        {"login", "nonjson#1", "unreadable", "unreadable", {"sound 20", "ZQDefualtPopup.xml floor 1", unreadable},
         false, 1, 1},
        {"login", "maintenance#1", "maintenance", "handled", {}, true, 2, 0},
        {"login", "errcode:0#1", "usable", "ok", {"ZQDefualtPopup.xml floor 1", refused}, false, 1, 0},
        {"login", "errcode:7#1", "usable", "ok", {"ZQDefualtPopup.xml floor 1", refused}, false, 1, 0},
        {"loadplayerinfo", "maintenance#1", "maintenance", "ok", {}, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + "=" + c.fault);
        const std::vector<Json::Value> lines = runWith(c.command, c.fault);
        // A road that halts never reaches the start button, so the script's last trigger (its
        // stop there) never fires, and the run says so; a road that recovers fires every trigger.
        const std::vector<Json::Value> errors = named(lines, "script_error");
        if (c.reachesStart) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].toStyledString().find("start_ready"), std::string::npos) << errors[0].toStyledString();
        }
        std::string outcome;
        std::string verdict;
        for (const Json::Value& e : named(lines, "reply_ladder")) {
            if (e["cmd"].asString() != c.command) continue;
            outcome = e["outcome"].asString();
            verdict = e["verdict"].asString();
            break;
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(verdict, c.verdict);
        EXPECT_EQ(firstPopup(lines), c.popup);
        EXPECT_EQ(!named(lines, "start_ready").empty(), c.reachesStart);
        int initScenes = 0;
        for (const Json::Value& e : named(lines, "scene_replaced"))
            initScenes += e["class"].asString() == "ZQInitScene";
        EXPECT_EQ(initScenes, c.initScenes);
        EXPECT_EQ(static_cast<int>(named(lines, "start_debug_report").size()), c.debugReports);
    }
}

}  // namespace
}  // namespace host
