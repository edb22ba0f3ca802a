// The development chat server against test clients on real sockets: the session check, the
// rooms, the request log and the faults it injects; and what it does with a client that breaks
// the rules.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chat/ChatWire.h"
#include "devserver/DevServers.h"
#include "devserver/GameServer.h"
#include "devserver/RequestLog.h"
#include "devserver/chat/ChatFault.h"
#include "devserver/chat/ChatFrameLog.h"
#include "devserver/chat/ChatServer.h"
#include "devserver/world/GameWorld.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using devserver::ChatFault;
using devserver::ChatFaultKind;

// A blocking client with a time limit on every wait.
class TestClient {
 public:
    // A failed connect is kept in connected_ instead of failing the test, because some tests
    // expect the connection to be refused. The socket belongs to this object and is closed by its
    // destructor, which is why copying is disabled.
    explicit TestClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~TestClient() { ::close(fd_); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return connected_; }
    // MSG_NOSIGNAL makes a send to a connection the server has already closed return an error
    // instead of raising SIGPIPE, which would end the whole test process. The result is dropped
    // because the tests judge by what comes back.
    void sendBytes(const Bytes& bytes) { [[maybe_unused]] const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void send(const ST_Packet& frame) { sendBytes(frame.bytes()); }

    // Raw bytes that arrive within the wait (stops early once `atLeast` have come).
    Bytes receive(std::size_t atLeast, std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
        // The deadline is set once and the time left is worked out again in each round, so a peer
        // that sends in small pieces cannot stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (raw_.size() < atLeast && !closed_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            // recv() on this socket would block without limit, so it is called only after poll()
            // reports something to read within the time left.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t chunk[8192];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            // Zero means the peer closed and a negative value means an error; both count as
            // closed. Bytes gathered before that are still returned below.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            raw_.insert(raw_.end(), chunk, chunk + n);
        }
        // Swapping hands over everything gathered and leaves raw_ empty for the next call. The
        // result can be longer than atLeast, since a chunk is taken as it comes, or shorter when
        // the time runs out.
        Bytes out;
        out.swap(raw_);
        return out;
    }
    // The next whole frame within the wait.
    std::optional<ST_Packet> next(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // A frame starts with two little-endian 16-bit numbers: its total length, these four
            // bytes included, and its opcode. For example 5,0,3,0,1 is a frame of 5 bytes with
            // opcode 3 and the single payload byte 1.
            if (pending_.size() >= 4) {
                const std::size_t total = ChatWire::getU16(pending_.data());
                // A frame needs at least one payload byte here. A total below 5 is never taken out
                // of pending_, so next() then ends without a frame.
                if (pending_.size() >= total && total >= 5) {
                    ST_Packet frame;
                    frame.Set(ChatWire::getU16(pending_.data() + 2), total - 4, pending_.data() + 4);
                    // Only this frame's bytes are removed. Frames that arrived together stay in
                    // pending_ and are returned by later calls without touching the socket.
                    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(total));
                    return frame;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // This check comes after the attempt to cut out a frame, so whole frames that arrived
            // before the connection closed can still be read afterwards.
            if (left.count() <= 0 || closed_) return std::nullopt;
            const Bytes more = receive(pending_.size() + 1, left);
            pending_.insert(pending_.end(), more.begin(), more.end());
            if (more.empty() && closed_) return std::nullopt;
        }
    }
    // Opcodes of the frames that arrive within the wait.
    std::vector<int> opcodes(std::chrono::milliseconds wait = std::chrono::milliseconds(150)) {
        // The wait starts anew for each frame, so the list ends at the first stretch of that
        // length without a whole frame, or when the connection closes. Expecting an empty list
        // therefore costs one full wait on an open connection.
        std::vector<int> out;
        while (auto frame = next(wait)) out.push_back(frame->opcode);
        return out;
    }
    // Whether the server closed the connection within the wait.
    bool closedByPeer(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
        // Reads in slices of 50 ms, since only receive() notices a close; SIZE_MAX is never
        // reached, so a slice ends by time or by the close. Whatever arrives meanwhile is thrown
        // away, so frames a test still wants must be read before this call.
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (!closed_ && std::chrono::steady_clock::now() < deadline) receive(SIZE_MAX, std::chrono::milliseconds(50));
        return closed_;
    }

 private:
    int fd_ = -1;
    bool connected_ = false;
    // Set only by receive(), so a close goes unnoticed until something is read.
    bool closed_ = false;
    Bytes raw_;
    // Bytes next() has received but not yet returned as frames, kept between calls. receive() does
    // not look here, so a test that wants raw bytes should not have called next() on the same
    // client with bytes left over.
    Bytes pending_;
};

ST_Packet registerFrame(int number, const char* nickname) {
    ChatRegisterMessage message;
    message.info.Set(number, nickname, "", "", 0, 0);
    ST_Packet frame;
    message.encode(frame);
    return frame;
}

// Entering and leaving a room send the same record of type and room; only the opcode tells them
// apart.
ST_Packet roomFrame(std::uint16_t opcode, std::uint8_t type, std::int32_t room) {
    ST_Packet frame;
    ChatRoomMessage{type, room}.encode(opcode, frame);
    return frame;
}

// The line carries no sender. The receivers are expected to get the number the sending connection
// registered with, so that has to come from the server.
ST_Packet lineFrame(std::uint8_t type, std::int32_t room, const char* text) {
    _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM line;
    line.Set(type, room, text);
    ST_Packet frame;
    line.encode(frame);
    return frame;
}

// Each test runs its own chat server on the same world object and request log that the test holds.
// A test can therefore sign players in, found guilds and read log entries directly, without a game
// server in between.
class ChatServerTest : public ::testing::Test {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The world is loaded before the server is given it and started, so sessions and sample
        // rooms are there from the first connection on.
        ASSERT_TRUE(world->load(config));
        server = std::make_unique<devserver::ChatServer>(devserver::ChatServerConfig{}, log, world);
        ASSERT_TRUE(server->start());
    }

    // Signs a new guest in to the world; its player number.
    int signIn() {
        // Logs in as a guest without a player id, straight through the world. The session this
        // opens is the one the chat server looks for when the returned number registers.
        devserver::GameRequest request;
        request.fields = {{"ssLoginType", "0"}, {"wstrPlayerPW", "pw"}};
        return world->login(request)["slPlayerUniqueNumber"].asInt();
    }
    // A client registered as a new signed-in player.
    std::unique_ptr<TestClient> registered(int* number = nullptr) {
        // Reads the registration's answer before handing the client over, so the first frame a
        // test reads is one it caused itself. A failed check is only recorded, and the client is
        // returned all the same.
        auto client = std::make_unique<TestClient>(server->port());
        const int player = signIn();
        if (number) *number = player;
        client->send(registerFrame(player, ("p" + std::to_string(player)).c_str()));
        auto answer = client->next();
        EXPECT_TRUE(answer && answer->opcode == ChatWire::kResRegister && answer->payload[0] == 1);
        return client;
    }
    // The logged outcomes of frames of that opcode and method.
    std::vector<devserver::LoggedRequest> logged(const std::string& method, int opcode) const {
        // The chat server logs an opcode as decimal text in cmd, and the direction, "in" or "out",
        // as the method.
        std::vector<devserver::LoggedRequest> out;
        for (const auto& e : log->entries())
            if (e.server == "chat" && e.method == method && e.cmd == std::to_string(opcode)) out.push_back(e);
        return out;
    }

    std::shared_ptr<devserver::RequestLog> log = std::make_shared<devserver::RequestLog>();
    std::shared_ptr<devserver::GameWorld> world = std::make_shared<devserver::GameWorld>();
    std::unique_ptr<devserver::ChatServer> server;
};

TEST_F(ChatServerTest, ARegistrationNeedsAnOpenSessionAndARefusedOneIsServedNothingMore) {
    struct Case {
        const char* what;
        bool session;
    };
    for (const Case& c : {Case{"signed in", true}, Case{"no session", false}}) {
        TestClient client(server->port());
        // 777777 stands for a player with no open session; signIn() is not called in that case.
        const int player = c.session ? signIn() : 777777;
        client.send(registerFrame(player, "Ann"));
        const auto answer = client.next();
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->opcode, ChatWire::kResRegister);
        EXPECT_EQ(answer->payload[0], c.session ? 1 : 0) << c.what;
        // The same enter request follows both registrations. The accepted client gets exactly one
        // answer, the refused one gets no frame at all.
        client.send(roomFrame(ChatWire::kEnter, ChatWire::kOpenRoom, 2));
        EXPECT_EQ(client.opcodes(), c.session ? std::vector<int>{ChatWire::kResEnter} : std::vector<int>{}) << c.what;
    }
}

TEST_F(ChatServerTest, GuildRoomsTakeOnlyTheGuildsMembers) {
    int member = 0, stranger = 0;
    auto a = registered(&member);
    auto b = registered(&stranger);
    // The guild is founded for the first player only, so the two clients differ in nothing but
    // membership.
    const int guild = world->foundGuild(member);
    ASSERT_GT(guild, 0);
    struct Case {
        TestClient* client;
        std::uint8_t result;
    };
    for (const Case& c : {Case{a.get(), 1}, Case{b.get(), 0}}) {
        c.client->send(roomFrame(ChatWire::kEnter, ChatWire::kGuildRoom, guild));
        const auto answer = c.client->next();
        ASSERT_TRUE(answer);
        const auto enter = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(*answer);
        ASSERT_TRUE(enter);
        // A refusal is still a full answer: result 0 together with the room that was asked for.
        EXPECT_EQ(enter->result, c.result);
        EXPECT_EQ(enter->room, guild);
    }
}

TEST_F(ChatServerTest, EnteringARoomShowsTheMembersInItAndTellsThemSendingReachesTheOthersExitReachesAll) {
    int n1 = 0, n2 = 0, n3 = 0;
    auto first = registered(&n1);
    auto second = registered(&n2);
    auto third = registered(&n3);
    const std::int32_t room = 900;  // a private room, without the echo member
    first->send(roomFrame(ChatWire::kEnter, ChatWire::kPrivateRoom, room));
    second->send(roomFrame(ChatWire::kEnter, ChatWire::kPrivateRoom, room));
    // The first client reads its own answer and then the notice about the second, and the second
    // reads its answer. Without clearing these, the later next() calls would return old frames
    // instead of the notice about the third player.
    ASSERT_TRUE(first->next());
    ASSERT_EQ(first->next()->opcode, ChatWire::kNotifyEnter);
    ASSERT_TRUE(second->next());

    third->send(roomFrame(ChatWire::kEnter, ChatWire::kPrivateRoom, room));
    const auto answer = third->next();
    ASSERT_TRUE(answer);
    const auto enter = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(*answer);
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->result, 1);
    // The two members already present are listed in the order they entered. The newcomer is not
    // among them, so the third place stays empty.
    EXPECT_EQ(enter->shownCount, 2);
    EXPECT_EQ(enter->members[0].number, n1);
    EXPECT_EQ(enter->members[1].number, n2);
    EXPECT_EQ(enter->members[2].nickname, "");
    for (TestClient* other : {first.get(), second.get()}) {
        const auto notice = other->next();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->opcode, ChatWire::kNotifyEnter);
        EXPECT_EQ(ChatMemberMessage::decode(*notice)->info.number, n3);
    }

    third->send(lineFrame(ChatWire::kPrivateRoom, room, "hi"));
    for (TestClient* other : {first.get(), second.get()}) {
        const auto line = other->next();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->opcode, ChatWire::kNotifyRecvChatFromRoom);
        EXPECT_EQ(ChatLineMessage::decode(*line)->sender, n3);
        EXPECT_EQ(ChatLineMessage::decode(*line)->text, "hi");
    }
    // Nothing may arrive during the whole wait. This also shows that the two members' lines were
    // not accompanied by a copy to the sender.
    EXPECT_EQ(third->opcodes(), std::vector<int>{}) << "no echo to the sender";

    // Unlike a chat line, the exit notice goes to the one who caused it as well, so the leaver's
    // own client is part of the loop.
    third->send(roomFrame(ChatWire::kExit, ChatWire::kPrivateRoom, room));
    for (TestClient* any : {first.get(), second.get(), third.get()}) {
        const auto notice = any->next();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->opcode, ChatWire::kNotifyExit) << "the leaver included";
        EXPECT_EQ(ChatMemberMessage::decode(*notice)->info.number, n3);
    }
}

TEST_F(ChatServerTest, TheEchoMemberSitsInTheSampleOpenRoomsAndAnswersEachLine) {
    int player = 0;
    auto client = registered(&player);
    client->send(roomFrame(ChatWire::kEnter, ChatWire::kOpenRoom, 2));
    const auto enter = _ST_CHAT_SERVER_PACKET_RES_ENTER::decode(*client->next());
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->result, 1);
    // The echo member holds the first place although no client of the test put it there.
    EXPECT_EQ(enter->members[0].number, server->echoPlayer());
    EXPECT_TRUE(world->sessionKey(server->echoPlayer()).has_value()) << "the echo member is signed in";
    client->send(lineFrame(ChatWire::kOpenRoom, 2, "hello"));
    const auto line = client->next();
    ASSERT_TRUE(line);
    EXPECT_EQ(ChatLineMessage::decode(*line)->sender, server->echoPlayer());
    // A further wait without frames rules out a second reply, as well as the player's own line
    // coming back.
    EXPECT_EQ(client->opcodes(), std::vector<int>{}) << "one line back, no more";

    client->send(roomFrame(ChatWire::kEnter, ChatWire::kOpenRoom, 7));
    EXPECT_EQ(_ST_CHAT_SERVER_PACKET_RES_ENTER::decode(*client->next())->result, 0) << "only the sample open rooms exist";
}

TEST_F(ChatServerTest, TheOpenRoomListComesInABeginEntriesAndEnd) {
    auto client = registered();
    ST_Packet request;
    ChatByteMessage{ChatWire::kOpenRoom}.encode(ChatWire::kRoomListRequest, request);
    client->send(request);
    std::vector<ST_Packet> frames;
    while (auto f = client->next(std::chrono::milliseconds(300))) frames.push_back(*f);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].opcode, ChatWire::kRoomListBegin);
    const auto list = _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST::decode(frames[1]);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.size(), 3u);
    EXPECT_EQ(list->rooms[0].room, 1);
    EXPECT_EQ(list->rooms[2].room, 4);
    // The client has registered but entered no room, so the one member counted is not the player.
    EXPECT_EQ(list->rooms[1].members, 1) << "the echo member";
    EXPECT_EQ(frames[2].opcode, ChatWire::kRoomListEnd);
}

TEST_F(ChatServerTest, EveryFrameInAndOutIsLoggedDecoded) {
    int player = 0;
    auto client = registered(&player);
    const auto in = logged("in", ChatWire::kRegister);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].field("number"), std::to_string(player));
    EXPECT_EQ(in[0].field("nickname"), "p" + std::to_string(player));
    const auto out = logged("out", ChatWire::kResRegister);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].field("result"), "1");
    // Four header bytes and the one-byte result make 5.
    EXPECT_EQ(out[0].replyBytes, 5u);
}

TEST_F(ChatServerTest, EachFaultReachesTheClientAsConfigured) {
    struct Case {
        const char* fault;
        // What the client sees after its registration: bytes checked by the function.
        std::function<void(const Bytes&, TestClient&)> check;
    };
    const Case cases[] = {
        {"split",
         [](const Bytes& b, TestClient&) {
             // However the bytes were cut up on the way, together they must be the ordinary
             // registration answer.
             EXPECT_EQ(b, (Bytes{5, 0, 3, 0, 1}));
         }},
        {"big",
         [](const Bytes& b, TestClient&) {
             // One frame of 4100 bytes and the ordinary 5-byte answer after it make 4105.
             ASSERT_EQ(b.size(), 4105u);
             EXPECT_EQ(ChatWire::getU16(b.data()), 4100);
             EXPECT_EQ(Bytes(b.begin() + 4100, b.end()), (Bytes{5, 0, 3, 0, 1}));
         }},
        {"badlength",
         [](const Bytes& b, TestClient& c) {
             // 0x05, 0x10 read low byte first is 0x1005, or 4101. It stands where the true length
             // 5 would be, while opcode and payload are unchanged, and the connection then closes.
             EXPECT_EQ(b, (Bytes{0x05, 0x10, 3, 0, 1}));
             EXPECT_TRUE(c.closedByPeer());
         }},
        {"badlength:4", [](const Bytes& b, TestClient&) { EXPECT_EQ(b, (Bytes{4, 0, 3, 0, 1})); }},
        {"badcount",
         [](const Bytes& b, TestClient&) {
             // An additional 14-byte frame with opcode 24 comes first, four header bytes and ten
             // of payload, and the ordinary answer follows it.
             EXPECT_EQ(b, (Bytes{14, 0, 24, 0, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 1}));
         }},
        {"close",
         [](const Bytes& b, TestClient& c) {
             EXPECT_TRUE(b.empty());
             EXPECT_TRUE(c.closedByPeer());
         }},
    };
    for (const Case& c : cases) {
        // "#1" lets the fault strike once. The first thing this case's client is sent is the
        // registration answer, so the fault is used up there and does not reach the next case.
        server->setFault(*devserver::parseChatFault(std::string(c.fault) + "#1"));
        TestClient client(server->port());
        client.send(registerFrame(signIn(), "Ann"));
        // SIZE_MAX keeps receive() collecting for the full 300 ms or until the close, so pieces
        // sent apart are gathered and surplus bytes show up.
        const Bytes bytes = client.receive(SIZE_MAX, std::chrono::milliseconds(300));
        c.check(bytes, client);
        // Cuts off an argument, so "badlength:4" is looked up as "badlength". Without a colon
        // find() returns npos and the whole name stays.
        const std::string kind = std::string(c.fault).substr(0, std::string(c.fault).find(':'));
        bool logged = false;
        for (const auto& e : log->entries()) logged = logged || e.outcome.rfind("fault:" + kind, 0) == 0;
        EXPECT_TRUE(logged) << c.fault;
        // Empties the log so that a case cannot pass on an earlier entry; the two badlength cases
        // look for the same text.
        log->clear();
    }
}

TEST_F(ChatServerTest, RecordFaultsBreakTheRecordTheyHit) {
    int player = 0;
    auto client = registered(&player);
    // Set after the registration, as its answer would otherwise use up the single strike meant for
    // the enter answer.
    server->setFault(*devserver::parseChatFault("short#1"));
    client->send(roomFrame(ChatWire::kEnter, ChatWire::kOpenRoom, 2));
    const auto cut = client->next();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->opcode, ChatWire::kResEnter);
    // The whole record is 1385 bytes and integer division leaves 692. The frame itself is well
    // formed, so next() returns it, and it is the record's decode that must turn it down.
    EXPECT_EQ(cut->payloadLength(), 1385u / 2);
    EXPECT_FALSE(_ST_CHAT_SERVER_PACKET_RES_ENTER::decode(*cut));

    server->setFault(*devserver::parseChatFault("nonul#1"));
    client->send(lineFrame(ChatWire::kOpenRoom, 2, "hello"));
    const auto full = client->next();
    ASSERT_TRUE(full);
    // Bytes 9 to 72 of the payload are the 64-byte nickname field. With no NUL in it, decoding has
    // to stop by itself and yields 63 characters.
    EXPECT_EQ(std::count(full->payload.begin() + 9, full->payload.begin() + 73, 0), 0) << "no NUL in the nickname field";
    EXPECT_EQ(ChatLineMessage::decode(*full)->nickname, std::string(63, 'N'));
}

TEST_F(ChatServerTest, AFullBacklogLeavesNewConnectsIncompleteUntilCleared) {
    server->setFault(*devserver::parseChatFault("backlog"));
    // The fault takes effect in the server's own time, so the test waits for it to settle before
    // connecting. A connect made too early could still succeed.
    ASSERT_TRUE(server->waitIdle(std::chrono::milliseconds(2000)));
    // A non-blocking socket lets connect() return at once, so the unfinished connect can be
    // watched with poll() for a limited time. TestClient would block inside its constructor.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    pollfd p{fd, POLLOUT, 0};
    // Zero means the 300 ms passed with no event: the connect neither succeeded nor was refused,
    // since either would have made poll() return 1.
    EXPECT_EQ(::poll(&p, 1, 300), 0) << "the connect does not complete";
    ::close(fd);
    server->clearFault();
    ASSERT_TRUE(server->waitIdle(std::chrono::milliseconds(2000)));
    auto client = registered();
    EXPECT_TRUE(client->connected());
}

TEST_F(ChatServerTest, AClientThatBreaksARuleIsClosedAndTheOthersAreStillServed) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The lengths of these two frames, 9 and 6, match the bytes sent, so the framing is correct
    // and only the payload is too short for its record. The first three cases below break the
    // length rule itself, on both sides of the range from 5 to 4100.
    Bytes shortRegister{9, 0, 2, 0, 1, 2, 3, 4, 5};
    Bytes shortEnter{6, 0, 13, 0, 5, 2};
    const Case cases[] = {
        {"length 4", Bytes{4, 0, 13, 0, 5}},
        {"length 4101", Bytes{0x05, 0x10, 13, 0, 5}},
        {"length 0", Bytes{0, 0, 0, 0}},
        {"a register shorter than its record", shortRegister},
        {"an enter shorter than its record", shortEnter},
    };
    // One client stays connected through all the cases, so harm done by any of them would show in
    // its answers.
    auto bystander = registered();
    for (const Case& c : cases) {
        // Registered first, so that the close can only be due to the bytes that follow and not to
        // a missing registration.
        auto bad = registered();
        bad->sendBytes(c.bytes);
        EXPECT_TRUE(bad->closedByPeer()) << c.what;
        bystander->send(roomFrame(ChatWire::kEnter, ChatWire::kPrivateRoom, 5));
        EXPECT_EQ(bystander->opcodes(), std::vector<int>{ChatWire::kResEnter}) << c.what;
        // Leaving again restores the state for the next round, in which the enter must once more
        // give a single answer.
        bystander->send(roomFrame(ChatWire::kExit, ChatWire::kPrivateRoom, 5));
        EXPECT_EQ(bystander->opcodes(), std::vector<int>{ChatWire::kNotifyExit}) << c.what;
    }
    // A silent client that never reads does not stall the others either.
    TestClient silent(server->port());
    // The length says 100 but only three bytes are ever sent, so the server is left waiting for
    // the rest while it serves the bystander.
    silent.sendBytes(Bytes{100, 0, 11});  // a frame that never completes
    bystander->send(roomFrame(ChatWire::kEnter, ChatWire::kPrivateRoom, 6));
    EXPECT_EQ(bystander->opcodes(), std::vector<int>{ChatWire::kResEnter});
}

TEST_F(ChatServerTest, StoppingListeningClosesConnectionsAndListeningAgainAcceptsThem) {
    auto client = registered();
    ASSERT_TRUE(server->setListening(false));
    EXPECT_TRUE(client->closedByPeer(std::chrono::milliseconds(500)));
    // The temporary client tries the port while nothing listens there, so its connect has to fail.
    EXPECT_FALSE(TestClient(server->port()).connected());
    ASSERT_TRUE(server->setListening(true));
    EXPECT_TRUE(registered()->connected());
}

TEST(DevServers, TheLoginNamesTheChatServerWhichTakesThatSession) {
    devserver::DevServers servers;
    devserver::DevServersConfig config;
    // The servers are expected to start even though this data folder does not exist.
    config.dataDir = "/nonexistent-folder";
    ASSERT_TRUE(servers.start(config)) << servers.lastError();
    EXPECT_EQ(servers.chatAddress(), "127.0.0.1:" + std::to_string(servers.chatPort()));
    httplib::Client game("127.0.0.1", servers.gamePort());
    auto r = game.Post("/zq/qap_login.php", "cmd=login&ssLoginType=0&wstrPlayerPW=pw", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    Json::Value login;
    std::istringstream body(r->body);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), body, &login, nullptr)) << r->body;
    // The game takes the chat server's address from the login reply, so it must be the address the
    // chat server really listens on.
    EXPECT_EQ(login["wstrChatIP"].asString(), servers.chatAddress());

    TestClient client(servers.chatPort());
    // The player number comes from the game server's login over HTTP. That the chat server accepts
    // it shows that both look at the same sessions.
    client.send(registerFrame(login["slPlayerUniqueNumber"].asInt(), "Guest"));
    const auto answer = client.next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->payload[0], 1);
    bool logged = false;
    // 2 is the opcode of the registration, so this entry was written by the chat server for the
    // frame sent above.
    for (const auto& e : servers.log().entries()) logged = logged || (e.server == "chat" && e.cmd == "2");
    EXPECT_TRUE(logged) << "the chat server writes into the shared log";
}

TEST(ChatFault, ParsesTheCommandLineNames) {
    struct Case {
        const char* text;
        bool ok;
        ChatFaultKind kind;
        int length;
        int times;
    };
    // A number after ":" replaces the length 4101 that a fault has otherwise, and a number after
    // "#" limits how often it strikes, with -1 for no limit. An empty length, 70000, which two
    // length bytes cannot hold, and a count of 0 are refused.
    const Case cases[] = {
        {"split", true, ChatFaultKind::Split, 4101, -1},   {"burst#2", true, ChatFaultKind::Burst, 4101, 2},
        {"badlength", true, ChatFaultKind::BadLength, 4101, -1}, {"badlength:4#1", true, ChatFaultKind::BadLength, 4, 1},
        {"backlog", true, ChatFaultKind::Backlog, 4101, -1}, {"nonul", true, ChatFaultKind::NoNul, 4101, -1},
        {"badlength:", false, ChatFaultKind::None, 0, 0},    {"badlength:70000", false, ChatFaultKind::None, 0, 0},
        {"split#0", false, ChatFaultKind::None, 0, 0},       {"explode", false, ChatFaultKind::None, 0, 0},
    };
    for (const Case& c : cases) {
        const auto fault = devserver::parseChatFault(c.text);
        ASSERT_EQ(fault.has_value(), c.ok) << c.text;
        // For a refused text only the missing value matters; the kind and numbers in its row are
        // fillers that are not compared.
        if (!fault) continue;
        EXPECT_EQ(fault->kind, c.kind) << c.text;
        EXPECT_EQ(fault->length, c.length) << c.text;
        EXPECT_EQ(fault->times, c.times) << c.text;
    }
}

}  // namespace
