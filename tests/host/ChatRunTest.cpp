// The sample chat script (host/samples/chat_wire.script) run as zq-host runs it: the chat client
// of the game library against the development chat server, with the server's faults.

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/JsonParse.h"
#include "common/ProcessReset.h"
#include "common/TempFolder.h"
#include "devserver/chat/ChatFault.h"
#include "host/GameRun.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Fixture for whole runs of the chat script. Each call of run() starts from reset process state
// and leaves a trace on disk, and the tests check nothing but the events parsed from that trace.
// The static helpers filter the parsed lines and keep their order, which the sequence checks
// depend on.
class ChatRunTest : public ::testing::Test {
 protected:
    void SetUp() override { testing_support::resetProcess(); }
    void TearDown() override { testing_support::resetProcess(); }

    // Runs the sample script; the trace's lines.
    std::vector<Json::Value> run(std::optional<devserver::ChatFault> fault = std::nullopt) {
        RunOptions o;
        // 7200 frames, two minutes at 60 frames per second, are the upper limit. The script is
        // expected to stop the run earlier, which the reason "stop" below confirms.
        o.frames = 60 * 120;
        o.fresh = true;
        o.writable = (dir_.path() / "writable").string();
        o.assets = std::string(ZQ_BINARY_DIR) + "/resources/assets";
        o.trace = (dir_.path() / "trace.jsonl").string();
        o.seed = 1;
        o.publisher = 2;
        // The timing checks below allow a hundredth of a second, so the network has to advance
        // with the frames and not with the speed of the machine.
        o.lockstepNetwork = true;
        o.script = std::string(ZQ_SOURCE_DIR) + "/host/samples/chat_wire.script";
        o.chatFault = fault;
        const RunResult result = GameRun(o).run();
        EXPECT_EQ(result.exitCode, 0) << result.reason;
        EXPECT_EQ(result.reason, "stop") << "the script reaches its end";
        // The reset comes after the run as well, so one test can call run() several times. The
        // trace is a file by now and outlives the reset.
        testing_support::resetProcess();

        std::vector<Json::Value> lines;
        std::ifstream in(dir_.path() / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            bool parsed = false;
            // A line that does not parse fails the test but is still kept, so reading goes on and
            // later bad lines are reported too.
            lines.push_back(testing_support::parseJson(line, &parsed));
            EXPECT_TRUE(parsed) << line;
        }
        return lines;
    }

    static std::vector<Json::Value> named(const std::vector<Json::Value>& lines, const std::string& name) {
        std::vector<Json::Value> out;
        for (const Json::Value& v : lines)
            if (v["ev"].asString() == name) out.push_back(v);
        return out;
    }
    // "opcode/length" of every frame of that event.
    static std::vector<std::string> frames(const std::vector<Json::Value>& lines, const std::string& name) {
        std::vector<std::string> out;
        for (const Json::Value& v : named(lines, name))
            out.push_back(std::to_string(v["opcode"].asInt()) + "/" + std::to_string(v["length"].asInt()));
        return out;
    }
    // The chat server's log entries as "method cmd outcome".
    static std::vector<Json::Value> chatLog(const std::vector<Json::Value>& lines) {
        // The entries stay whole JSON values; the callers pick method, cmd, outcome or fields from
        // them.
        std::vector<Json::Value> out;
        for (const Json::Value& v : named(lines, "devserver_request"))
            if (v["server"].asString() == "chat") out.push_back(v);
        return out;
    }
    // The pointer leads into the caller's vector, so that vector must be a named one that outlives
    // the use. Null means no such event, and the tests assert on it before they read a field.
    static const Json::Value* first(const std::vector<Json::Value>& lines, const std::string& name) {
        for (const Json::Value& v : lines)
            if (v["ev"].asString() == name) return &v;
        return nullptr;
    }

    testing_support::TempFolder dir_;
};

TEST_F(ChatRunTest, SampleScriptRegistersEntersHearsTheEchoAndReconnectsAfterThePeerReturns) {
    const std::vector<Json::Value> lines = run();
    EXPECT_TRUE(named(lines, "script_error").empty());

    // The connect completes on the first poll; the register frame goes out before the report.
    const Json::Value* started = first(lines, "chat_connect_started");
    const Json::Value* connected = first(lines, "chat_connected");
    ASSERT_TRUE(started && connected);
    // One poll takes 0.25 s of virtual time, so a connect that completes on the first poll is
    // reported that long after its start.
    EXPECT_NEAR((*connected)["t"].asDouble() - (*started)["t"].asDouble(), 0.25, 0.01);
    std::vector<std::string> order;
    // Reduces the trace to one comparable list of connection steps and frames. The prefix
    // "chat_frame_" has 11 characters, so substr(11) leaves "sent" or "received": a
    // chat_frame_sent event with opcode 2 and length 463 becomes "sent 2/463".
    for (const Json::Value& v : lines) {
        const std::string name = v["ev"].asString();
        if (name == "chat_connected" || name == "chat_join_done" || name == "chat_frame_sent" || name == "chat_frame_received" ||
            name == "chat_socket_closed" || name == "chat_reconnected")
            order.push_back(name == "chat_frame_sent" || name == "chat_frame_received"
                                ? name.substr(11) + " " + std::to_string(v["opcode"].asInt()) + "/" + std::to_string(v["length"].asInt())
                                : name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"chat_connected", "sent 2/463", "chat_join_done", "sent 13/9", "received 3/5",
                                               "received 14/1389", "sent 11/15", "received 12/975", "chat_socket_closed",
                                               "chat_reconnected", "sent 2/463", "received 3/5"}))
        << "no room is entered after a plain socket loss";
    EXPECT_TRUE((*first(lines, "chat_join_done"))["connected"].asBool());

    const Json::Value* entered = first(lines, "chat_enter_answer");
    ASSERT_TRUE(entered);
    EXPECT_EQ((*entered)["result"].asInt(), 1);
    EXPECT_EQ((*entered)["room"].asInt(), 2);
    EXPECT_EQ((*entered)["members"].asString(), "9900") << "the echo member sits in the open room";
    const Json::Value* line = first(lines, "chat_line");
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["sender"].asInt(), 9900);

    // The peer's return: reconnected within nine polls of virtual time, no time-out.
    double up = -1;
    for (const Json::Value& v : named(lines, "chat_peer")) {
        // The entries for the peer going away are skipped; the time and the three state checks
        // belong to its return. If no entry is listening, up stays -1 and the assertion after the
        // loop fails.
        if (!v["listening"].asBool()) continue;
        up = v["t"].asDouble();
        EXPECT_FALSE(v["socket_open"].asBool()) << "the socket closed when the peer went";
        EXPECT_TRUE(v["connected"].asBool()) << "the connected flag outlives the socket";
        EXPECT_EQ(v["open_room"].asInt(), 2) << "so does the room";
    }
    const Json::Value* reconnected = first(lines, "chat_reconnected");
    ASSERT_TRUE(reconnected && up >= 0);
    // Nine polls of 0.25 s make 2.25 s; the extra 0.01 absorbs rounding of the traced times.
    EXPECT_LE((*reconnected)["t"].asDouble() - up, 2.25 + 0.01);
    EXPECT_TRUE(named(lines, "chat_timeout").empty());

    // Texts never reach the client's trace; the server's log holds them, decoded.
    for (const Json::Value& v : lines) {
        const std::string name = v["ev"].asString();
        // The server's entries are named devserver_request and so pass by this check. They do hold
        // the text, as the check on log[5] below shows.
        if (name.rfind("chat_", 0) != 0) continue;
        EXPECT_EQ(Json::FastWriter().write(v).find("hello"), std::string::npos) << name;
    }
    std::vector<std::string> logged;
    for (const Json::Value& v : chatLog(lines)) logged.push_back(v["method"].asString() + " " + v["cmd"].asString());
    // Connect and close carry no cmd, hence the trailing space in "connect " and "close ". The
    // second connection stops after the register answer, which matches the client's view above.
    EXPECT_EQ(logged, (std::vector<std::string>{"connect ", "in 2", "out 3", "in 13", "out 14", "in 11", "out 12", "close ",
                                                "connect ", "in 2", "out 3", "close "}))
        << "the run's end closes the chat";
    const std::vector<Json::Value> log = chatLog(lines);
    ASSERT_EQ(log.size(), logged.size());
    // The indexes follow the list just compared: 2 is the register answer, 4 the answer to
    // entering, 5 the line sent and 6 its echo. The fields value is itself JSON text, so the pairs
    // are searched with their quotes.
    EXPECT_NE(log[2]["fields"].asString().find("\"result\":\"1\""), std::string::npos) << log[2]["fields"].asString();
    EXPECT_NE(log[4]["fields"].asString().find("\"member1.number\":\"9900\""), std::string::npos) << log[4]["fields"].asString();
    EXPECT_NE(log[5]["fields"].asString().find("\"text\":\"hello\""), std::string::npos) << log[5]["fields"].asString();
    EXPECT_NE(log[6]["fields"].asString().find("\"sender\":\"9900\""), std::string::npos) << log[6]["fields"].asString();
}

// The run without a fault sets the expected frames, and each faulty run must give the same opcodes
// and lengths in the same order. The check for the injected outcome matters as much: without it, a
// fault that never struck would pass too.
TEST_F(ChatRunTest, SplitAndBurstFramesReachTheClientAsTheSameFrames) {
    const std::vector<std::string> plain = frames(run(), "chat_frame_received");
    for (const char* name : {"split", "burst"}) {
        const std::vector<Json::Value> lines = run(devserver::parseChatFault(name));
        EXPECT_EQ(frames(lines, "chat_frame_received"), plain) << name;
        bool injected = false;
        for (const Json::Value& v : chatLog(lines)) injected = injected || v["outcome"].asString() == std::string("fault:") + name;
        EXPECT_TRUE(injected) << name;
    }
}

TEST_F(ChatRunTest, ABadLengthClosesTheConnectionAndTheRunGoesOnToAReconnection) {
    const std::vector<Json::Value> lines = run(devserver::parseChatFault("badlength#1"));
    const std::vector<Json::Value> log = chatLog(lines);
    // The log's size stands for "not found". The loop ends at the first match, because bad then
    // differs from the size.
    std::size_t bad = log.size();
    for (std::size_t i = 0; i < log.size() && bad == log.size(); ++i)
        if (log[i]["method"].asString() == "out" && log[i]["outcome"].asString() == "fault:badlength") bad = i;
    // Covers both reads that follow. With 12 entries and no match bad is 12, and 13 < 12 fails
    // here instead of reading past the end.
    ASSERT_LT(bad + 1, log.size());
    EXPECT_NE(log[bad]["fields"].asString().find("\"length_written\":\"4101\""), std::string::npos);
    EXPECT_EQ(log[bad + 1]["method"].asString(), "close") << "the peer closed that connection";
    const std::vector<Json::Value> closed = named(lines, "chat_socket_closed");
    ASSERT_FALSE(closed.empty());
    EXPECT_FALSE(named(lines, "chat_reconnected").empty());
    // Fatal on purpose, since the next line reads element 0. A result of 1 shows that the register
    // frame was accepted again on a later connection.
    ASSERT_FALSE(named(lines, "chat_reregistered").empty());
    EXPECT_EQ(named(lines, "chat_reregistered")[0]["result"].asInt(), 1);
}

}  // namespace
}  // namespace host
