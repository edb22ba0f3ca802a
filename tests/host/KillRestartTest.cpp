// Killed and started again, as a device kills the game: zq-host runs as a child process and is
// killed (SIGKILL) at one point of its run; a second run on the same folder must carry on from
// what the first one kept. The first run is killed at each of its writes and must sign in next time
// with the identity stored before the kill (before any was, as a first run does). A battle is
// killed at each of its save points and must resume through
// scene 3's resume branch, stand as it was saved, play the same whatever the restarted run's clock
// seeds its generator with (a restart cannot re-roll it), and report its result. A soul star
// purchase made in a lost battle and killed between its kept proof and the server's answer is
// sent again by the next start and credited once.

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProgramRun.h"
#include "common/TempFolder.h"
#include "common/TraceFile.h"
#include "devserver/DevServers.h"

namespace {

using testing_support::quoted;
using testing_support::runProgram;
using testing_support::TempFolder;

struct HostRun {
    int status = -1;  // -1: killed
    std::vector<Json::Value> trace;

    std::vector<Json::Value> named(const std::string& name) const {
        return testing_support::traceEventsNamed(trace, name);
    }
    // The digests of the battle's save points, in order.
    std::vector<std::string> savePoints() const {
        std::vector<std::string> out;
        for (const Json::Value& e : named("battle_save_point")) out.push_back(e["digest"].asString());
        return out;
    }
    // The form of the report the game server received ("" when none).
    std::string report() const {
        for (const Json::Value& e : named("devserver_request"))
            if (e["cmd"].asString() == "dungeon_clear") return e["form"].asString();
        return "";
    }
};

// One run of the sample battle of map 5 (seed 3, auto-play) on folder's writable folder, until the
// battle is left; extra adds options (a kill).
HostRun runBattle(const TempFolder& folder, const std::string& name, const std::string& extra = "",
                  int seed = 3) {
    const std::string trace = folder.file(name + ".jsonl");
    const std::string command = "exec " + quoted(ZQ_TOOL_zq_host) + " run --battle 5 --seed " + std::to_string(seed) +
                                " --autoplay --frames 60000" +
                                " --until battle_leave --writable " + quoted(folder.file("writable")) +
                                " --trace " + quoted(trace) + " " + extra + " > /dev/null 2>&1";
    HostRun run;
    run.status = runProgram(command).status;
    run.trace = testing_support::readTraceFile(trace);
    return run;
}

// The publisher's start road on folder's writable folder until the start screen is ready: the
// terms are agreed to and the player starts as this device's guest, whenever they are asked.
HostRun runStart(const TempFolder& folder, const std::string& name, const std::string& extra = "") {
    const std::string script = folder.file("guest.script");
    {
        std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/agreement_guest.script");
        std::ofstream out(script);
        // The start press that follows the ready screen, and the main menu after it, are not part
        // of this road.
        for (std::string line; std::getline(in, line);)
            if (line.find("on start_ready") == std::string::npos && line.find("on middle_changed") == std::string::npos)
                out << line << "\n";
    }
    const std::string trace = folder.file(name + ".jsonl");
    const std::string command = "exec " + quoted(ZQ_TOOL_zq_host) +
                                " run --seed 1 --lockstep --frames 36000 --until start_ready --writable " +
                                quoted(folder.file("writable")) + " --shots " + quoted(folder.root()) + " --script " +
                                quoted(script) + " --trace " + quoted(trace) + " " + extra + " > /dev/null 2>&1";
    HostRun run;
    run.status = runProgram(command).status;
    run.trace = testing_support::readTraceFile(trace);
    return run;
}

// A value of the local store on disk ("" when absent).
std::string storedValue(const TempFolder& folder, const std::string& key) {
    std::ifstream in(folder.file("writable/ZQ/ZQUserGameData.xml"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string start = "<" + key + " value=\"";
    const std::size_t at = text.find(start);
    if (at == std::string::npos) return "";
    const std::size_t from = at + start.size();
    return text.substr(from, text.find('"', from) - from);
}

// The account id the run's first login request sent ("<none>" without a login).
std::string loginPlayer(const HostRun& run) {
    for (const Json::Value& e : run.named("devserver_request")) {
        if (e["cmd"].asString() != "login") continue;
        Json::Value fields;
        std::istringstream in(e["fields"].asString());
        Json::CharReaderBuilder builder;
        std::string errors;
        if (!Json::parseFromStream(builder, in, &fields, &errors)) return "<unreadable>";
        return fields["wstrPlayerID"].asString();
    }
    return "<none>";
}

TEST(KillRestart, FirstRunKilledAtAnyWriteSignsInWithTheStoredIdentityNextTime) {
    TempFolder whole("zq-kill");
    const HostRun uninterrupted = runStart(whole, "whole", "--fresh");
    ASSERT_EQ(uninterrupted.status, 0);
    ASSERT_EQ(loginPlayer(uninterrupted), "") << "a first run signs in as a new guest";
    const std::string issued = storedValue(whole, "PlayerID");
    ASSERT_FALSE(issued.empty());
    const std::size_t writes = uninterrupted.named("file_written").size();
    ASSERT_GT(writes, 2u);

    for (std::size_t kill = 1; kill <= writes; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill));
        TempFolder folder("zq-kill");
        ASSERT_EQ(runStart(folder, "killed", "--fresh --kill-at file_written#" + std::to_string(kill)).status, -1);
        const std::string stored = storedValue(folder, "PlayerID");
        if (!stored.empty()) {
            // Never an account without the rest of its identity.
            EXPECT_EQ(stored, issued);
            EXPECT_EQ(storedValue(folder, "ThisDeviceGuestID"), issued);
            EXPECT_EQ(storedValue(folder, "LoginType"), "0");
        }
        const HostRun next = runStart(folder, "next");
        ASSERT_EQ(next.status, 0) << "the start road converges";
        EXPECT_EQ(loginPlayer(next), stored) << "signed in as the player stored before the kill";
        EXPECT_EQ(storedValue(folder, "PlayerID"), issued);
    }
}

TEST(KillRestart, BattleKilledAtAnySavePointResumesAsSavedAndPlaysTheSameWhateverTheClock) {
    TempFolder whole("zq-kill");
    const HostRun uninterrupted = runBattle(whole, "whole");
    ASSERT_EQ(uninterrupted.status, 0);
    const std::vector<std::string> wholePoints = uninterrupted.savePoints();
    const std::size_t points = wholePoints.size();
    ASSERT_GE(points, 3u);
    ASSERT_FALSE(uninterrupted.report().empty());

    for (std::size_t kill = 1; kill <= points; ++kill) {
        SCOPED_TRACE("killed at save point " + std::to_string(kill));
        std::vector<std::vector<std::string>> resumedRuns;
        for (int seed : {3, 8}) {
            SCOPED_TRACE("restarted with seed " + std::to_string(seed));
            TempFolder folder("zq-kill");
            const HostRun killed = runBattle(folder, "killed", "--kill-at battle_save_point#" + std::to_string(kill));
            ASSERT_EQ(killed.status, -1) << "the run was killed";
            ASSERT_EQ(killed.savePoints().size(), kill);

            const HostRun resumed = runBattle(folder, "resumed", "", seed);
            ASSERT_EQ(resumed.status, 0);
            EXPECT_TRUE(resumed.named("battle_not_resumed").empty());
            const std::vector<Json::Value> runs = resumed.named("battle_run");
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_TRUE(runs[0]["resume"].asBool()) << "the start goes through the resume branch";
            // The resumed battle stands as saved: its first save point is one of the uninterrupted
            // battle's from the kill on (a battle killed at its set-up, state 1, starts again; one
            // killed when its result was due sends it again without another save point).
            if (kill > 1 && !resumed.savePoints().empty()) {
                const auto from = wholePoints.begin() + static_cast<std::ptrdiff_t>(kill - 1);
                const auto stands = std::find(from, wholePoints.end(), resumed.savePoints().front());
                ASSERT_NE(stands, wholePoints.end()) << "the battle stands as saved";
                // And plays on as the uninterrupted battle did, save point for save point.
                EXPECT_EQ(resumed.savePoints(), std::vector<std::string>(stands, wholePoints.end()));
            }
            resumedRuns.push_back(resumed.savePoints());
            EXPECT_EQ(resumed.report(), uninterrupted.report()) << "the result is reported";
        }
        ASSERT_EQ(resumedRuns.size(), 2u);
        EXPECT_EQ(resumedRuns[0], resumedRuns[1]) << "a restart cannot re-roll the battle";
    }
}

// A second kill, during the resumed battle, resumes again, as that battle stood.
TEST(KillRestart, SecondKillDuringTheResumeResumesAgain) {
    TempFolder whole("zq-kill");
    const HostRun uninterrupted = runBattle(whole, "whole");
    ASSERT_EQ(uninterrupted.status, 0);
    ASSERT_FALSE(uninterrupted.savePoints().empty());
    TempFolder folder("zq-kill");
    ASSERT_EQ(runBattle(folder, "first", "--kill-at battle_save_point#3").status, -1);
    const HostRun second = runBattle(folder, "second", "--kill-at battle_save_point#2");
    ASSERT_EQ(second.status, -1);
    ASSERT_EQ(second.savePoints().size(), 2u);
    const HostRun resumed = runBattle(folder, "third");
    ASSERT_EQ(resumed.status, 0);
    EXPECT_TRUE(resumed.named("battle_not_resumed").empty());
    const std::vector<Json::Value> runs = resumed.named("battle_run");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0]["resume"].asBool());
    ASSERT_FALSE(resumed.savePoints().empty());
    EXPECT_EQ(resumed.savePoints().front(), second.savePoints().back()) << "as the second run left it";
    EXPECT_EQ(resumed.report(), uninterrupted.report());
}

// The lost battle of map 10 whose continue popup buys soul stars (the sample script), played
// against the game server at server on folder's writable folder; extra adds options (a kill).
HostRun runLostBattle(const TempFolder& folder, const std::string& name, const std::string& server,
                      const std::string& extra) {
    const std::string trace = folder.file(name + ".jsonl");
    const std::string command =
        "exec " + quoted(ZQ_TOOL_zq_host) + " run --battle 10 --seed 3 --autoplay --publisher 1 --frames 6000" +
        " --server " + quoted(server) + " --writable " + quoted(folder.file("writable")) + " --shots " +
        quoted(folder.root()) + " --script " + quoted(std::string(ZQ_SOURCE_DIR) + "/host/samples/battle_lost_purchase.script") +
        " --trace " + quoted(trace) + " " + extra + " > /dev/null 2>&1";
    HostRun run;
    run.status = runProgram(command).status;
    run.trace = testing_support::readTraceFile(trace);
    return run;
}

// The start road of the edition that signs in with the stored id and password, against server,
// until the start screen is ready.
HostRun runStartAt(const TempFolder& folder, const std::string& name, const std::string& server) {
    const std::string trace = folder.file(name + ".jsonl");
    const std::string command = "exec " + quoted(ZQ_TOOL_zq_host) +
                                " run --seed 1 --lockstep --publisher 1 --start-layer halvo --frames 6000"
                                " --until start_ready --server " +
                                quoted(server) + " --writable " + quoted(folder.file("writable")) + " --trace " +
                                quoted(trace) + " > /dev/null 2>&1";
    HostRun run;
    run.status = runProgram(command).status;
    run.trace = testing_support::readTraceFile(trace);
    return run;
}

TEST(KillRestart, ABattlePurchaseKilledBeforeItsAnswerIsSentAgainAndCreditedOnce) {
    constexpr int kSamplePlayer = 10001;
    constexpr long long kBought = 10;  // the first row's soul stars
    // Killed once the proof is kept but before it is sent, and once it is on its way (the server
    // may have credited it already).
    for (const char* kill : {"purchase_keys_saved", "buy_soulstar_sent"}) {
        SCOPED_TRACE(kill);
        devserver::DevServers server;
        devserver::DevServersConfig config;
        config.dataDir = std::string(ZQ_BINARY_DIR) + "/resources/download";
        ASSERT_TRUE(server.start(config)) << server.lastError();
        const std::string url = server.gameBaseUrl();
        const long long before = server.world()->amountOf(kSamplePlayer, "slSoulCount");

        TempFolder folder("zq-kill");
        const HostRun killed = runLostBattle(folder, "killed", url, std::string("--kill-at ") + kill);
        ASSERT_EQ(killed.status, -1) << "the run was killed";
        ASSERT_EQ(killed.named("purchase_keys_saved").size(), 1u);
        ASSERT_TRUE(killed.named("purchase_credited").empty());

        const HostRun restarted = runStartAt(folder, "restarted", url);
        ASSERT_EQ(restarted.status, 0);
        const std::vector<Json::Value> logins = restarted.named("login_loaded");
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0]["player"].asInt(), kSamplePlayer) << "signed in as the player who bought";
        const std::vector<Json::Value> resent = restarted.named("start_purchase_resent");
        ASSERT_EQ(resent.size(), 1u);
        EXPECT_TRUE(resent[0]["sent"].asBool());
        const std::vector<Json::Value> answers = restarted.named("start_purchase_answer");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers[0]["success"].asBool());
        EXPECT_TRUE(answers[0]["cleared"].asBool());
        EXPECT_EQ(server.world()->amountOf(kSamplePlayer, "slSoulCount") - before, kBought) << "credited once";

        const HostRun again = runStartAt(folder, "again", url);
        ASSERT_EQ(again.status, 0);
        EXPECT_TRUE(again.named("start_purchase_resent").empty()) << "nothing is left to send";
        std::size_t sends = 0;
        for (const devserver::LoggedRequest& entry : server.log().entries()) sends += entry.cmd == "buy_soulstar";
        EXPECT_GE(sends, 1u);
        EXPECT_LE(sends, 2u);
        EXPECT_EQ(server.world()->amountOf(kSamplePlayer, "slSoulCount") - before, kBought);
        server.stop();
    }
}

}  // namespace
