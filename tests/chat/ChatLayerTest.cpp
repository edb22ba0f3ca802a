/*
 * Drives a chat client over loopback connections in virtual time: the fixture advances the
 * engine's main loop frame by frame, and the client does its socket work on polls run by that
 * loop. A test joins a peer, polls, lets the peer send raw frames or read what arrived, then
 * checks the client's state, the handler calls recorded and the completion results. Peer frames
 * take effect only at a later poll. The Director and the autorelease pool outlive a test, so the
 * fixture ends and drains them. The last tests check the chat history without a connection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "chat/ChatLayer.h"
#include "chat/ChatWire.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Trace.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A chat that records what reaches its handlers.
class RecordingChat : public ChatLayer {
 public:
    // The pool owns the new object's first reference after autorelease(), so the caller has to
    // hold it in a RefPtr before the pool is drained; SetUp does so by assigning to the fixture's
    // member.
    static RecordingChat* make() {
        auto* chat = new RecordingChat();
        chat->reset();
        chat->autorelease();
        return chat;
    }
    // Stamped with the engine's clock, the one step() advances, so a test can subtract a start
    // time read from the same clock.
    void onTimeOut() override { timeOuts.push_back(engine::Clock::instance().monotonicSeconds()); }
    void on_RES_REGISTER(const ST_Packet& m) override { seen.push_back(m.opcode); }
    void on_NOTIFY_RECVCHAT_FROM_ROOM(const ST_Packet& m) override { seen.push_back(m.opcode); }
    void on_RES_ENTER(const ST_Packet& m) override { seen.push_back(m.opcode); }
    void on_NOTIFY_EXIT(const ST_Packet& m) override { seen.push_back(m.opcode); }
    // Keeps the length as well as the opcode, so that tests can tell frames of one opcode apart: a
    // 1-byte payload gives 5, a 4096-byte payload gives 4100.
    void on_RES_CHATSESSIONLIST_IN_GROUP(const ST_Packet& m) override {
        seen.push_back(m.opcode);
        lengths.push_back(m.length);
    }
    void on_RES_ROOMINFO_LIST_END(const ST_Packet& m) override { seen.push_back(m.opcode); }

    std::vector<double> timeOuts;
    std::vector<int> seen;
    std::vector<int> lengths;
};

class ChatLayerTest : public ::testing::Test {
 protected:
    void SetUp() override {
        engine::Director::instance().end();
        chat = RecordingChat::make();
        // 10002 is this player's number. Later tests rely on it: an exit notice that names 10002
        // is about this client, and private room 10002 is its own room.
        chat->setPlayerInfo("Tester", "", 31, 10002, 0, nullptr);
    }
    void TearDown() override {
        // The chat is closed while its reference is still held, and the pool is drained last, so
        // that an autoreleased reference does not keep the object into the next test.
        chat->close();
        chat = nullptr;
        engine::Director::instance().end();
        engine::AutoreleasePool::current().drain();
    }

    // Frames of 1/60 s; the longest real time one of them took.
    double step(double seconds) {
        double longest = 0;
        // Adding 0.5 rounds to the nearest whole frame, so a product that falls just short of an
        // integer does not lose one: 2.9 s gives 174 frames and 0.2 s gives 12.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Real time is measured here, while the loop is handed a fixed 1/60 s. A call that
            // blocked would show in this figure and not in the virtual clock.
            const auto start = std::chrono::steady_clock::now();
            engine::Director::instance().mainLoop(1.0f / 60);
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return longest;
    }
    // Advances exactly one poll interval, so a test that moves only by whole intervals sees one
    // poll for each call.
    void poll() { step(ChatLayer::kPollSeconds); }

    // Joins the peer and completes the connection; the peer holds the register frame.
    void connect(LoopbackPeer& peer) {
        // The completion appends to `results`, and the check below compares the whole vector.
        // `results` therefore has to be empty on entry, which is why tests that connect in a loop
        // clear it after each round.
        chat->JoinAddress(peer.address(), [this](bool connected) { results.push_back(connected); });
        poll();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(peer.accept());
        ASSERT_EQ(results, std::vector<bool>{true});
        // Reading takes the register frame off the peer, so a later read() in the test returns
        // only what was sent after the connection.
        const auto frames = splitFrames(peer.read());
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_EQ(frames[0].opcode, ChatWire::kRegister);
    }
    // The payload is the single result byte. The poll is part of the helper because the client
    // handles the answer, and sends a room request that was waiting for it, during that poll.
    void answerRegister(LoopbackPeer& peer, std::uint8_t result = 1) {
        peer.send(frameBytes(ChatWire::kResRegister, {result}));
        poll();
    }
    // Only result, type and room are filled in; the member records keep their defaults. The room
    // bookkeeping under test needs no more than these three.
    static Bytes enterAnswer(std::uint8_t result, std::uint8_t type, std::int32_t room) {
        _ST_CHAT_SERVER_PACKET_RES_ENTER answer;
        answer.result = result;
        answer.type = type;
        answer.room = room;
        ST_Packet frame;
        answer.encode(frame);
        return frame.bytes();
    }
    static Bytes exitNotice(std::uint8_t type, std::int32_t room, std::int32_t who) {
        ChatMemberMessage notice;
        notice.type = type;
        notice.room = room;
        // The nickname is "x" because the record's Set refuses an empty one and then changes
        // nothing, which would leave `who` out of the notice. `who` has to be positive for the
        // same reason.
        notice.info.Set(who, "x", "", "", 0, 0);
        ST_Packet frame;
        notice.encode(ChatWire::kNotifyExit, frame);
        return frame.bytes();
    }
    // Returns the integer stored under `key` in each captured event called `name`, in the order
    // the capture holds them. No matching event gives an empty vector.
    std::vector<std::int64_t> framesTraced(const engine::trace::Capture& capture, const char* name, const char* key) const {
        std::vector<std::int64_t> out;
        for (const auto& e : capture.named(name)) out.push_back(e.integer(key));
        return out;
    }

    engine::RefPtr<RecordingChat> chat;
    // One entry for each completion that ran, true for connected. Comparing the whole vector
    // checks the value and also that the completion ran just once.
    std::vector<bool> results;
};

TEST_F(ChatLayerTest, TheConnectCompletesOnAPollRegistersAndThenReportsConnected) {
    LoopbackPeer peer;
    // The capture is made before the Join so that it sees the connection's first event.
    engine::trace::Capture capture;
    // Seventy characters overfill the 64-byte nickname field, so the frame should carry 63 of them
    // and a NUL.
    chat->setPlayerInfo(std::string(70, 'n').c_str(), "", 31, 10002, 0, nullptr);
    chat->JoinAddress(peer.address(), [this](bool connected) { results.push_back(connected); });
    EXPECT_TRUE(results.empty()) << "Join never reports from inside itself";
    EXPECT_FALSE(chat->isConnected());
    // Stops one frame short of the first poll; the single frame stepped below is the one that
    // brings the poll.
    step(ChatLayer::kPollSeconds - 1.0 / 60);
    EXPECT_TRUE(results.empty()) << "nothing happens before the first poll";
    step(1.0 / 60);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(chat->isConnected());
    EXPECT_TRUE(chat->isPollScheduled());

    // The register frame went out before the completion ran.
    std::vector<std::string> order;
    for (const auto& e : capture.events())
        if (e.name == "chat_frame_sent" || e.name == "chat_join_done" || e.name == "chat_connected") order.push_back(e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"chat_connected", "chat_frame_sent", "chat_join_done"}));
    // 463 is the 4-byte header plus the 459-byte register payload checked further down.
    EXPECT_EQ(framesTraced(capture, "chat_frame_sent", "length"), std::vector<std::int64_t>{463});

    ASSERT_TRUE(peer.accept());
    const auto frames = splitFrames(peer.read());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, ChatWire::kRegister);
    ASSERT_EQ(frames[0].payload.size(), 459u);
    // The nickname field starts after the 4-byte player number and is 64 bytes wide.
    EXPECT_EQ(ChatWire::getText(frames[0].payload.data() + 4, 64), std::string(63, 'n'));
    poll();
    EXPECT_EQ(results.size(), 1u) << "the completion runs once";
}

TEST_F(ChatLayerTest, AFailedJoinReportsNotConnectedAndLeavesNoPoll) {
    // After the refused port come addresses that cannot be used as written: nothing at all, no
    // colon, no host, no port, ports outside 1 to 65535, a letter within the port, and a host of
    // 32 characters.
    const std::vector<std::string> addresses = {
        "127.0.0.1:" + std::to_string(LoopbackPeer::closedPort()),  // refused
        "", "127.0.0.1", ":9500", "127.0.0.1:", "127.0.0.1:0", "127.0.0.1:65536", "127.0.0.1:95x0",
        std::string(32, 'h') + ":9500",
    };
    for (const std::string& address : addresses) {
        results.clear();
        chat->JoinAddress(address, [this](bool connected) { results.push_back(connected); });
        // Three intervals leave time for a stray second report or a leftover poll to show up; a
        // single one would only reach the first report.
        step(3 * ChatLayer::kPollSeconds);
        EXPECT_EQ(results, std::vector<bool>{false}) << address;
        EXPECT_FALSE(chat->isConnected()) << address;
        EXPECT_FALSE(chat->isPollScheduled()) << address << ": no poll runs after a failed Join";
        EXPECT_TRUE(chat->timeOuts.empty()) << address << ": only a time-out calls onTimeOut";
    }
}

TEST_F(ChatLayerTest, SplitAddressTakesHostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // The accepted rows include both ends of the port range, 1 and 65535. One past the top, a
    // minus sign and a second colon are refused.
    const Case cases[] = {{"127.0.0.1:9500", true, "127.0.0.1", 9500}, {"chat.example:1", true, "chat.example", 1},
                          {"a:65535", true, "a", 65535},                {"a:65536", false, "", 0},
                          {"a:-1", false, "", 0},                       {"a:1:2", false, "", 0}};
    for (const Case& c : cases) {
        std::string host;
        int port = 0;
        EXPECT_EQ(ChatLayer::splitAddress(c.text, host, port), c.ok) << c.text;
        // Host and port are compared only after a success; what a refused call leaves in them is
        // not part of the check.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST_F(ChatLayerTest, AFullBacklogTimesOutAfterThreeSecondsOfVirtualTimeWithoutBlocking) {
    // Built with `true`, the peer keeps its backlog full, so the connection is neither completed
    // nor refused and only the time limit can end the attempt.
    LoopbackPeer peer(true);
    const double start = engine::Clock::instance().monotonicSeconds();
    chat->JoinAddress(peer.address(), [this](bool connected) { results.push_back(connected); });
    // 174 frames end at 2.9 s, before the limit. The 12 frames stepped next reach 3.1 s, so the
    // time-out at 3.0 s falls inside them.
    const double longest = step(2.9);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(chat->timeOuts.empty());
    step(0.2);
    ASSERT_EQ(chat->timeOuts.size(), 1u);
    EXPECT_GE(chat->timeOuts[0] - start, 3.0);
    EXPECT_LT(chat->timeOuts[0] - start, 3.0 + 1.0 / 60) << "the twelfth poll finds the limit reached";
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(chat->isPollScheduled());
    EXPECT_LT(longest, 0.25) << "no frame waits for the connection";
}

TEST_F(ChatLayerTest, ANewJoinOrCloseDropsAPendingAttemptUnreported) {
    LoopbackPeer stuck(true);
    LoopbackPeer peer;
    std::vector<bool> first;
    // `first` is a separate vector so that a report from the dropped attempt cannot be mistaken
    // for one from the second Join.
    chat->JoinAddress(stuck.address(), [&](bool connected) { first.push_back(connected); });
    poll();
    chat->JoinAddress(peer.address(), [this](bool connected) { results.push_back(connected); });
    // Four seconds pass the three-second limit, so the first attempt would have timed out by now
    // if it were still alive.
    step(4);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(chat->timeOuts.empty());

    results.clear();
    chat->JoinAddress(stuck.address(), [this](bool connected) { results.push_back(connected); });
    poll();
    chat->close();
    step(4);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(chat->timeOuts.empty());
    EXPECT_FALSE(chat->isPollScheduled());
}

TEST_F(ChatLayerTest, RoomsAskedForWhileUnconnectedAreEnteredAfterTheRegisterAnswer) {
    struct Case {
        std::uint8_t result;
        bool guild;
    };
    // The open room is paired with result 1 and the guild room with 0 and 2, which shows that the
    // waiting room is entered whatever result the register answer carries.
    for (const Case& c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
        LoopbackPeer peer;
        // Asked for before there is a connection, the room is only remembered. connect() then
        // proves that nothing but the register frame goes out.
        if (c.guild) chat->EnterGuild(12);
        else chat->EnterOpenroom(7);
        connect(peer);
        EXPECT_EQ(chat->pendingRoom(), c.guild ? 12 : 7) << "kept until the answer";
        answerRegister(peer, c.result);
        const Bytes sent = peer.read();
        if (c.guild) {
            // Little-endian: length 9, opcode 13, then room type 3 and room 12 as four bytes. The
            // open room case differs in type 5 and room 7.
            EXPECT_EQ(sent, (Bytes{0x09, 0x00, 0x0d, 0x00, 0x03, 0x0c, 0x00, 0x00, 0x00})) << int(c.result);
        } else {
            EXPECT_EQ(sent, (Bytes{0x09, 0x00, 0x0d, 0x00, 0x05, 0x07, 0x00, 0x00, 0x00}));
        }
        // Type 0 means that no room is waiting any more, so a later register answer sends no
        // second enter.
        EXPECT_EQ(chat->pendingRoomType(), 0);
        EXPECT_EQ(chat->seen, std::vector<int>{ChatWire::kResRegister}) << "the handler ran first";
        chat->seen.clear();
        chat->close();
        results.clear();
    }
}

TEST_F(ChatLayerTest, RoomOperationsSendOnlyWhenTheirConditionHolds) {
    LoopbackPeer peer;
    // Nothing is queued for later: connect() below expects exactly one frame, the register, so
    // this line has to be gone.
    chat->SendToAll("unconnected");
    connect(peer);
    answerRegister(peer);
    // Reads the peer straight after the operation without a poll, so an opcode appears here only
    // if the call itself sent it. The read also empties the peer for the next check.
    const auto sentBy = [&](auto&& operation) {
        operation();
        std::vector<std::uint16_t> ops;
        for (const auto& f : splitFrames(peer.read())) ops.push_back(f.opcode);
        return ops;
    };
    using Ops = std::vector<std::uint16_t>;
    EXPECT_EQ(sentBy([&] { chat->EnterOpenroom(0); }), Ops{}) << "room 0 is the room held";
    EXPECT_EQ(sentBy([&] { chat->SendChatOpenroom("no room"); }), Ops{});
    EXPECT_EQ(sentBy([&] { chat->ExitOpenroom(); }), Ops{});
    EXPECT_EQ(sentBy([&] { chat->SendToGuild("no guild"); }), Ops{});
    EXPECT_EQ(sentBy([&] { chat->RequestOpenroomList(); }), Ops{22});
    EXPECT_EQ(sentBy([&] { chat->SendToAll("all"); }), Ops{8});
    EXPECT_EQ(sentBy([&] { chat->EnterOpenroom(2); }), Ops{13});
    // Asking for room 2 does not make it the room held. The server's answer does, and the
    // operations below depend on it.
    peer.send(enterAnswer(1, ChatWire::kOpenRoom, 2));
    poll();
    EXPECT_EQ(chat->openRoom(), 2);
    EXPECT_EQ(sentBy([&] { chat->EnterOpenroom(4); }), Ops{}) << "one open room at a time";
    EXPECT_EQ(sentBy([&] { chat->SendChatOpenroom("line"); }), Ops{11});
    EXPECT_EQ(sentBy([&] { chat->GetOpenroomSessionlist(); }), Ops{18});
    EXPECT_EQ(sentBy([&] { chat->ExitOpenroom(); }), Ops{16});
    // An enter request goes out for the player's own room, yet the chat line after it is held back
    // because no answer has confirmed that the room is open.
    EXPECT_EQ(sentBy([&] { chat->CreatePrivateMyroom(); }), Ops{13});
    EXPECT_EQ(sentBy([&] { chat->SendChatPrivateMyroom("not open yet"); }), Ops{});
}

TEST_F(ChatLayerTest, EnterAndExitMessagesMoveTheRoomsHeld) {
    LoopbackPeer peer;
    connect(peer);
    answerRegister(peer);
    // Drops the register answer's entry so that the count at the end covers the table's frames
    // alone.
    chat->seen.clear();
    struct Case {
        const char* what;
        Bytes frame;
        std::int32_t open, guild, priv;
        bool myOpen;
    };
    // The rows build on each other: each expects the state left by the rows before it plus its own
    // change, so their order must be kept. Types 3, 4 and 5 are guild, private and open rooms. A
    // private room numbered 10002 is the player's own and moves only the flag, while 555 is stored
    // as the private room held.
    const Case cases[] = {
        {"open room entered", enterAnswer(1, 5, 2), 2, 0, 0, false},
        {"refused enter changes nothing", enterAnswer(0, 3, 9), 2, 0, 0, false},
        {"guild room entered", enterAnswer(1, 3, 9), 2, 9, 0, false},
        {"own private room opened", enterAnswer(1, 4, 10002), 2, 9, 0, true},
        {"another's private room", enterAnswer(1, 4, 555), 2, 9, 555, true},
        {"someone else leaves the open room", exitNotice(5, 2, 77), 2, 9, 555, true},
        {"this player leaves the open room", exitNotice(5, 2, 10002), 0, 9, 555, true},
        {"this player leaves the private room", exitNotice(4, 555, 10002), 0, 9, 0, true},
        {"this player's own room closes", exitNotice(4, 10002, 10002), 0, 9, 0, false},
        {"this player leaves the guild room", exitNotice(3, 9, 10002), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        peer.send(c.frame);
        poll();
        EXPECT_EQ(chat->openRoom(), c.open) << c.what;
        EXPECT_EQ(chat->guildRoom(), c.guild) << c.what;
        EXPECT_EQ(chat->privateRoom(), c.priv) << c.what;
        EXPECT_EQ(chat->myPrivateRoomOpen(), c.myOpen) << c.what;
    }
    EXPECT_EQ(chat->seen.size(), std::size(cases)) << "every handler ran, a refused enter's too";
}

TEST_F(ChatLayerTest, RoomListsAreReplacedByEachRun) {
    LoopbackPeer peer;
    connect(peer);
    answerRegister(peer);
    _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST list;
    list.type = ChatWire::kOpenRoom;
    list.rooms = {{1, 2}, {2, 1}, {4, 1}};
    ST_Packet frame;
    list.encode(frame);
    // A run is an opening frame 23, the list frame and a closing frame 25, sent here in a single
    // write.
    Bytes run = frameBytes(23, {5});
    for (const Bytes& part : {frame.bytes(), frameBytes(25, {5})}) run.insert(run.end(), part.begin(), part.end());
    peer.send(run);
    poll();
    ASSERT_EQ(chat->openRoomList().size(), 3u);
    EXPECT_EQ(chat->openRoomList()[2].room, 4);
    // The second run starts with 23 and carries an empty list but no closing 25. The three rooms
    // of the first run must be gone all the same.
    peer.send(frameBytes(23, {5}));
    list.rooms.clear();
    list.encode(frame);
    peer.send(frame.bytes());
    poll();
    EXPECT_TRUE(chat->openRoomList().empty());
}

TEST_F(ChatLayerTest, FramesAreDeliveredWholeAndInOrderHoweverTheyArrive) {
    LoopbackPeer peer;
    connect(peer);
    // 4096 bytes is the largest payload a frame may have, 4100 bytes with its header. The first
    // cut, after 3 bytes, falls inside that header, and the second falls inside the payload.
    const Bytes big = frameBytes(20, Bytes(4096, 0x42));
    const Bytes small = frameBytes(20, {1});
    // One frame over three writes with polls between them.
    peer.send(Bytes(big.begin(), big.begin() + 3));
    poll();
    peer.send(Bytes(big.begin() + 3, big.begin() + 2000));
    poll();
    EXPECT_TRUE(chat->lengths.empty());
    peer.send(Bytes(big.begin() + 2000, big.end()));
    poll();
    EXPECT_EQ(chat->lengths, std::vector<int>{4100});
    // Three frames in one write.
    Bytes three;
    for (const Bytes* f : {&small, &big, &small}) three.insert(three.end(), f->begin(), f->end());
    peer.send(three);
    poll();
    EXPECT_EQ(chat->lengths, (std::vector<int>{4100, 5, 4100, 5}));
}

TEST_F(ChatLayerTest, ABadFrameClosesTheConnectionAndTheClientReconnects) {
    struct Case {
        const char* what;
        Bytes frame;
    };
    // The third argument of frameBytes overrides the length written in the header; the first three
    // rows use it to leave the valid range of 5 to 4100. The others have a correct length but too
    // little payload: three rooms need 2 + 3 * 8 = 26 bytes and get 10, and the line of opcode 12
    // needs 971 and gets 970.
    const Case cases[] = {
        {"length 4", frameBytes(3, {1}, 4)},
        {"length 4101", frameBytes(3, {1}, 4101)},
        {"length 20481", frameBytes(3, {1}, 20481)},
        {"room list count 3 in a 10-byte payload", frameBytes(24, {5, 3, 1, 0, 0, 0, 2, 0, 0, 0})},
        {"enter answer shorter than its record", frameBytes(14, Bytes(100, 1))},
        {"line shorter than its record", frameBytes(12, Bytes(970, 1))},
    };
    for (const Case& c : cases) {
        LoopbackPeer peer;
        connect(peer);
        answerRegister(peer);
        // Enters an open room first, so that the checks below can show the room number surviving
        // the loss of the socket.
        peer.send(enterAnswer(1, 5, 2));
        poll();
        // Started after the connection is set up, so it counts only the close caused by the bad
        // frame.
        engine::trace::Capture capture;
        peer.send(c.frame);
        poll();
        EXPECT_EQ(capture.named("chat_socket_closed").size(), 1u) << c.what;
        EXPECT_FALSE(chat->isSocketOpen()) << c.what;
        EXPECT_TRUE(chat->isConnected()) << c.what << ": the flag outlives the socket";
        EXPECT_EQ(chat->openRoom(), 2) << c.what;
        step(9 * ChatLayer::kPollSeconds);
        EXPECT_TRUE(peer.accept()) << c.what << ": reconnected within nine polls";
        const auto frames = splitFrames(peer.read());
        ASSERT_EQ(frames.size(), 1u) << c.what;
        EXPECT_EQ(frames[0].opcode, ChatWire::kRegister) << c.what << ": registered again, no room entered";
        chat->close();
        results.clear();
    }
}

TEST_F(ChatLayerTest, UnknownOpcodesAreIgnoredAndAnUnlistedRoomTypeEndsThePollStep) {
    LoopbackPeer peer;
    connect(peer);
    Bytes stream = frameBytes(99, {1, 2, 3});
    // The room type 7 stands between two good frames of opcode 20. The first is delivered in the
    // same poll; the second stays buffered, and the socket stays open, unlike after a bad frame.
    for (const Bytes& f : {frameBytes(20, {1}), enterAnswer(1, 7, 3), frameBytes(20, {2})}) stream.insert(stream.end(), f.begin(), f.end());
    peer.send(stream);
    poll();
    EXPECT_EQ(chat->lengths, std::vector<int>{5}) << "the step ended at the room type 7";
    EXPECT_TRUE(chat->isSocketOpen());
    poll();
    EXPECT_EQ(chat->lengths, (std::vector<int>{5, 5})) << "the rest comes in the next step";
}

TEST_F(ChatLayerTest, AFloodIsTakenABoundedNumberOfFramesAPoll) {
    LoopbackPeer peer;
    connect(peer);
    Bytes flood;
    // 3000 frames of 5 bytes make 15000 bytes, so it is the frame limit and not the size of the
    // data that ends the first poll.
    for (int i = 0; i < 3000; ++i) {
        const Bytes f = frameBytes(20, {1});
        flood.insert(flood.end(), f.begin(), f.end());
    }
    peer.send(flood);
    poll();
    EXPECT_EQ(chat->lengths.size(), static_cast<std::size_t>(ChatLayer::kMaxFramesPerPoll));
    // With the poll above this makes 21 polls, enough for 3000 frames only if the limit is at
    // least 143 frames a poll.
    step(20 * ChatLayer::kPollSeconds);
    EXPECT_EQ(chat->lengths.size(), 3000u);
}

TEST_F(ChatLayerTest, SendingToAResetPeerClosesTheSocketAndTheProcessLives) {
    LoopbackPeer peer;
    connect(peer);
    answerRegister(peer);
    peer.dropClient(true);
    // The reset may not be noticed by the first write, so sending is repeated until the socket
    // closes, at most 50 times. On POSIX systems such a write can raise SIGPIPE, which by default
    // ends the process.
    for (int i = 0; i < 50 && chat->isSocketOpen(); ++i) chat->SendToAll("are you there");
    poll();
    EXPECT_FALSE(chat->isSocketOpen());
    EXPECT_TRUE(chat->isConnected());
}

TEST_F(ChatLayerTest, APeerThatGoesAwayIsReconnectedSilentlyKeepingRoomsAndHistory) {
    LoopbackPeer peer;
    connect(peer);
    answerRegister(peer);
    peer.send(enterAnswer(1, 5, 2));
    poll();
    _ST_ChatData line;
    line.Set(1, "Echo", "", 0, "hi");
    chat->addChatData(line);

    peer.dropClient();
    // Listening stops before the next poll, so the reconnect attempts made while the peer is away
    // are refused.
    peer.stopListening();
    poll();
    EXPECT_FALSE(chat->isSocketOpen());
    step(9 * ChatLayer::kPollSeconds);
    EXPECT_TRUE(chat->timeOuts.empty()) << "a refused reconnect is silent";
    EXPECT_TRUE(chat->isConnected());
    EXPECT_EQ(chat->openRoom(), 2);

    // The chat is not told that the peer is back; one of its own repeated attempts has to find it
    // within nine polls.
    ASSERT_TRUE(peer.listen());
    step(9 * ChatLayer::kPollSeconds);
    ASSERT_TRUE(peer.accept());
    const auto frames = splitFrames(peer.read());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, ChatWire::kRegister);
    answerRegister(peer);
    // Room 2 is still held on the client's side, but it was never pending, so the register answer
    // triggers no enter request.
    EXPECT_TRUE(splitFrames(peer.read()).empty()) << "no pending room after a plain socket loss";
    EXPECT_EQ(chat->getChatDataCount(), 1u);
    EXPECT_TRUE(results == std::vector<bool>{true}) << "the reconnect does not run Join's completion";
}

TEST(ChatHistory, KeepsTheNewestHundredLinesAndDropsSpacersBelowAHundred) {
    engine::RefPtr<ChatLayer> chat(ChatLayer::create());
    engine::AutoreleasePool::current().drain();  // the test holds the only reference
    auto line = [](int n) {
        _ST_ChatData l;
        l.Set(n, ("p" + std::to_string(n)).c_str(), "", 0, "t");
        return l;
    };
    for (int i = 1; i <= 100; ++i) chat->addChatData(line(i));
    EXPECT_EQ(chat->getChatDataCount(), 100u);
    EXPECT_EQ(chat->getChatDataByIndex(0)->number, 1) << "the first hundred lines are all kept";
    // The line after the hundredth pushes out the oldest: number 1 goes, 2 moves to index 0 and
    // 101 takes index 99.
    chat->addChatData(line(101));
    ASSERT_EQ(chat->getChatDataCount(), 100u);
    EXPECT_EQ(chat->getChatDataByIndex(0)->number, 2);
    EXPECT_EQ(chat->getChatDataByIndex(99)->number, 101);
    EXPECT_EQ(chat->getChatDataByIndex(100), nullptr);

    // Leaves 99 lines. The second call finds no such name and returns false without removing
    // anything.
    EXPECT_TRUE(chat->removeChatDataByNickName("p50"));
    EXPECT_FALSE(chat->removeChatDataByNickName("p50"));
    chat->addChatData(_ST_ChatData::spacer());
    ASSERT_EQ(chat->getChatDataCount(), 100u);
    EXPECT_TRUE(chat->getChatDataByIndex(99)->isSpacer());
    chat->addChatData(line(102));
    EXPECT_EQ(chat->getChatDataCount(), 100u) << "below a hundred lines the spacer goes and does not come back";
    for (std::size_t i = 0; i < chat->getChatDataCount(); ++i) EXPECT_FALSE(chat->getChatDataByIndex(i)->isSpacer()) << i;
    EXPECT_TRUE(chat->removeChatDataByIndex(0));
    EXPECT_FALSE(chat->removeChatDataByIndex(500));
    chat->clearChatData();
    EXPECT_EQ(chat->getChatDataCount(), 0u);
}

TEST(ChatHistory, LineTextsAreCutToTheirLimits) {
    _ST_ChatData l;
    // Stored before Set() runs, to show that Set() leaves the time alone.
    l.time = 77;
    // The three texts are treated differently: the name is cut to 63 bytes and the text to 511,
    // while a URL of 350 bytes is dropped whole.
    l.Set(5, std::string(70, 'n').c_str(), std::string(350, 'u').c_str(), 3, std::string(600, 't').c_str());
    EXPECT_EQ(l.name.size(), 63u);
    EXPECT_EQ(l.url, "");
    EXPECT_EQ(l.text.size(), 511u);
    EXPECT_EQ(l.time, 77) << "the caller stores the time";
}

}  // namespace
