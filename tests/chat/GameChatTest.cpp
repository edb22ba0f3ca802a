// The game's chat (ZqChat) and its table cells, against a loopback peer, with small popup and
// table layouts of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "chat/ChatWire.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "engine/Trace.h"
#include "game/zq/ui/chat/ChatRoomTVCell.h"
#include "game/zq/ui/chat/ChatTableViewCell.h"
#include "game/zq/ui/chat/SimpleChatCell.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "platform/CVkWordFilter.h"
#include "ui/UiFixture.h"
#include "uicontrol/PopupDialog.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The player's own number throughout the tests. Lines carrying it count as the player's own, and
// the cast to 32 bits is needed where a test assigns it to the cells' static number.
constexpr std::int64_t kMe = 10002;

// Records the presses the chat's popups hand on.
class PopupRecorder : public engine::Ref {
 public:
    void chatRoom(engine::Ref*) { ++chatRoomPresses; }
    void timeOut(engine::Ref*) { ++timeOutPresses; }
    int chatRoomPresses = 0;
    int timeOutPresses = 0;
};

// Fills only number, nickname and position; the remaining arguments stay empty or zero because no
// test here looks at them.
_ST_ChatSessionInfo member(std::int32_t number, const char* nickname, const char* position = "") {
    _ST_ChatSessionInfo info;
    info.Set(number, nickname, position, "", 0, 0);
    return info;
}

// Builds the peer's reply to an enter request. Members beyond the packet's fixed array are dropped
// and unused slots keep their defaults. With shown left at 0 the member notice carries no count.
ST_Packet enterAnswer(std::uint8_t result, std::uint8_t type, std::int32_t room,
                      const std::vector<_ST_ChatSessionInfo>& members = {}, std::int32_t shown = 0) {
    _ST_CHAT_SERVER_PACKET_RES_ENTER answer;
    answer.result = result;
    answer.type = type;
    answer.room = room;
    answer.shownCount = shown;
    for (std::size_t i = 0; i < members.size() && i < answer.members.size(); ++i) answer.members[i] = members[i];
    ST_Packet frame;
    answer.encode(frame);
    return frame;
}

// Every line is addressed to open room 2, whichever room the test has entered. The guild test
// sends these too and still expects them in the mini chat.
ST_Packet roomLine(std::int32_t sender, const char* nickname, const char* text, const char* position = "") {
    ChatLineMessage line;
    line.type = ChatWire::kOpenRoom;
    line.room = 2;
    line.sender = sender;
    line.nickname = nickname;
    line.text = text;
    line.position = position;
    ST_Packet frame;
    line.encode(ChatWire::kNotifyRecvChatFromRoom, frame);
    return frame;
}

// Puts the begin frame, one part holding all the rooms, and the end frame into a single run of
// bytes, so that one send delivers a complete list.
Bytes roomList(const std::vector<_ST_RoomInfo>& rooms) {
    ST_Packet begin, part, end;
    ChatByteMessage{ChatWire::kOpenRoom}.encode(ChatWire::kRoomListBegin, begin);
    _ST_CHAT_SERVER_PACKET_RES_ROOMINFO_LIST list;
    list.type = ChatWire::kOpenRoom;
    list.rooms = rooms;
    list.encode(part);
    ChatByteMessage{ChatWire::kOpenRoom}.encode(ChatWire::kRoomListEnd, end);
    Bytes bytes = begin.bytes();
    for (const ST_Packet* frame : {&part, &end}) {
        const Bytes more = frame->bytes();
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

// Each test gets a fresh chat on a running scene, with texts and popups defined here. Tests either
// call the chat's handlers directly, or connect it to a peer and step frames until it has polled
// the bytes.
class GameChatTest : public ui_test::UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/popup.png", 400, 300);
        // The expected strings below come from these formats: a member notice with a count reads
        // "here: Ann (5)", and a room row takes number, players and limit, as in "room 1 5/20".
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
              "<String name=\"ChatRoomMember\" value=\"here: %s\"/>"
              "<String name=\"ChatRoomMemberN\" value=\"here: %s (%d)\"/>"
              "<String name=\"ChatRoomEnter\" value=\"%s came in\"/>"
              "<String name=\"ChatRoomExit\" value=\"%s left\"/>"
              "<String name=\"OpenChatCell\" value=\"room %d %d/%d\"/>"
              "<String name=\"TimeOut\" value=\"no answer\"/>"
              "<String name=\"TimeOutRetry\" value=\"trying again\"/>"
              "</GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        const std::string popup =
            "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
            "<UnitTTF tag=\"FONT_TEXT_1\" x=\"0\" y=\"0\" fontSize=\"20\" src=\" \"/></PopupDialog></ROOT>";
        // All three popups share one body, so only the layout name in the trace tells them apart.
        // That name is what firstFloorLayout() returns.
        for (const char* layout : {ZqChat::kChatRoomLayout, ZqChat::kTimeOutLayout, ZqChat::kTimeOutRetryLayout})
            write(layout, popup);
        // The masking test depends on this entry: it expects "badword" to come out as "***".
        CVkWordFilter::instanceBadWordChat()->add("badword");
        engine::Director::instance().runWithScene(scene_.get());
        recorder = new PopupRecorder();
        recorder->autorelease();
        chat = ZqChat::create();
        chat->setPlayerInfo("Me", "", 31, kMe, 0, nullptr);
        chat->setRootDlg(scene_.get(), engine::MenuCallback(recorder.get(), &PopupRecorder::chatRoom),
                         engine::MenuCallback(recorder.get(), &PopupRecorder::timeOut));
    }
    void TearDown() override {
        // The chat goes before the recorder because its popup callbacks point at the recorder.
        // Popups still open on the scene are then removed while the scene exists.
        chat->close();
        chat.reset();
        recorder.reset();
        manager().removePriorityPopupDialog(scene_.get());
        UiTest::TearDown();
    }

    void step(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: half a second gives 30 frames.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
    }
    void poll() { step(ChatLayer::kPollSeconds); }

    // Connected and registered; the peer's bytes so far are read.
    void connect(LoopbackPeer& peer) {
        // The order matters: the chat has to run a poll before a connection waits for accept(),
        // and the register answer can only be sent once that connection is accepted.
        chat->JoinAddress(peer.address());
        poll();
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(peer.accept());
        peer.send(frameBytes(ChatWire::kResRegister, {1}));
        poll();
        poll();
        ASSERT_TRUE(chat->isConnected());
        (void)peer.read();
    }
    void deliver(LoopbackPeer& peer, const ST_Packet& frame) {
        peer.send(frame.bytes());
        poll();
        poll();
    }

    // Flattens each line to "name|text". A notice has no name and so starts with the bar, as in
    // "|Me came in", while a spacer reads "__|".
    std::vector<std::string> history() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < chat->getChatDataCount(); ++i) {
            const _ST_ChatData* line = chat->getChatDataByIndex(i);
            lines.push_back(line->name + "|" + line->text);
        }
        return lines;
    }
    // Takes the newest popup_opened event of the capture, or an empty string when there was none,
    // which lets a table write "" for "no popup".
    std::string firstFloorLayout(const engine::trace::Capture& capture) const {
        const auto opened = capture.named("popup_opened");
        return opened.empty() ? std::string() : opened.back().text("layout");
    }

    engine::RefPtr<PopupRecorder> recorder;
    engine::RefPtr<ZqChat> chat;
};

TEST_F(GameChatTest, AnEnterAnswerOpensTheRoomAndWritesItsNotices) {
    struct Case {
        const char* name;
        bool guildMode;
        std::vector<_ST_ChatSessionInfo> members;
        std::int32_t shown;
        std::vector<std::string> history;
    };
    // The cases differ in what the member notice shows: names joined by commas, a count when shown
    // is not 0, no member notice at all for an empty room, and positions in brackets only in guild
    // mode and only where there is one.
    const Case cases[] = {
        {"two players", false, {member(7, "Ann"), member(8, "Bo")}, 0, {"|here: Ann, Bo", "|Me came in"}},
        {"a member count", false, {member(7, "Ann")}, 5, {"|here: Ann (5)", "|Me came in"}},
        {"an empty room", false, {}, 0, {"|Me came in"}},
        {"guild positions", true, {member(7, "Ann", "Lead"), member(8, "Bo")}, 0, {"|here: [Lead]Ann, Bo", "|Me came in"}},
    };
    for (const Case& c : cases) {
        chat->setIsGuildMode(c.guildMode);
        // The cases share one chat, so the spacer and the previous case's notices are in the
        // history here. They must be gone after the answer, or the comparison fails.
        chat->addChatData(_ST_ChatData::spacer());
        engine::trace::Capture capture;
        chat->on_RES_ENTER(enterAnswer(1, ChatWire::kOpenRoom, 2, c.members, c.shown));
        EXPECT_EQ(history(), c.history) << c.name << ": the history starts over";
        EXPECT_EQ(firstFloorLayout(capture), ZqChat::kChatRoomLayout) << c.name;
        EXPECT_EQ(chat->currentRoomType(), ChatWire::kOpenRoom) << c.name;
        // The cells use this static number to recognise the player's own lines, so it has to be
        // set by the time the room's history is shown.
        EXPECT_EQ(ChatTableViewCell::m_slMyUnique, kMe) << c.name;
    }
}

TEST_F(GameChatTest, PlayersEnteringAndLeavingGetNoticesOfTheirOwn) {
    // Enter is handled before exit, and the history must hold the two notices in that order.
    for (std::uint16_t opcode : {ChatWire::kNotifyEnter, ChatWire::kNotifyExit}) {
        ChatMemberMessage notice;
        notice.type = ChatWire::kOpenRoom;
        notice.room = 2;
        // The position is sent on purpose: with guild mode off, the notice must read "Bo came in"
        // without "[Lead]".
        notice.info = member(8, "Bo", "Lead");
        ST_Packet frame;
        notice.encode(opcode, frame);
        if (opcode == ChatWire::kNotifyEnter) chat->on_NOTIFY_ENTER(frame);
        else chat->on_NOTIFY_EXIT(frame);
    }
    EXPECT_EQ(history(), (std::vector<std::string>{"|Bo came in", "|Bo left"})) << "no position outside guild mode";
    // A notice carries the number of the player it is about, here 8, not that of the player
    // reading it.
    EXPECT_EQ(chat->getChatDataByIndex(0)->number, 8);
}

TEST_F(GameChatTest, ARefusedEnterStillOpensTheRoomButWritesNothing) {
    chat->addChatData(_ST_ChatData::spacer());
    engine::trace::Capture capture;
    // Result 0 is the refusal. Room 9 still becomes the current room, but the spacer added above
    // survives, which shows that a refusal neither clears the history nor adds "here: Ann".
    chat->on_RES_ENTER(enterAnswer(0, ChatWire::kOpenRoom, 9, {member(7, "Ann")}));
    EXPECT_EQ(chat->currentRoom(), 9);
    EXPECT_EQ(firstFloorLayout(capture), ZqChat::kChatRoomLayout);
    EXPECT_EQ(history(), std::vector<std::string>{"__|"});
}

TEST_F(GameChatTest, TimeOutsShowOnePopupOrAskTheMenuToReconnect) {
    struct Case {
        const char* name;
        bool guildMode;
        bool connected;
        const char* popup;  // "" for none
        int notices;        // "nc_try_connect_to_chat_server" posted
    };
    // Outside guild mode the connected flag only picks between the two popups. In guild mode no
    // popup opens, and the notice is posted only if the chat was connected before the time-out.
    const Case cases[] = {
        {"first connection", false, false, ZqChat::kTimeOutLayout, 0},
        {"reconnection", false, true, ZqChat::kTimeOutRetryLayout, 0},
        {"guild mode, connected", true, true, "", 1},
        {"guild mode, not connected", true, false, "", 0},
    };
    for (const Case& c : cases) {
        chat->setIsGuildMode(c.guildMode);
        chat->setConnected(c.connected);
        engine::trace::Capture capture;
        chat->onTimeOut();
        EXPECT_EQ(firstFloorLayout(capture), c.popup) << c.name;
        int notices = 0;
        // The comparison adds 1 for a matching name and 0 for others, so unrelated notifications
        // in the capture do not count.
        for (const auto& event : capture.named("notification"))
            notices += event.text("name") == ZqChat::kTryConnectNotice;
        EXPECT_EQ(notices, c.notices) << c.name;
        if (c.guildMode) {
            EXPECT_FALSE(chat->isConnected()) << c.name;
            EXPECT_FALSE(chat->reconnectPending()) << c.name;
            // A second time-out finds the chat not connected: nothing more is asked.
            engine::trace::Capture again;
            chat->onTimeOut();
            EXPECT_TRUE(again.named("notification").empty()) << c.name;
        } else {
            EXPECT_TRUE(chat->reconnectPending()) << c.name;
            // The next attempt timing out while the popup is open leaves it as it is.
            engine::trace::Capture again;
            chat->onTimeOut();
            EXPECT_TRUE(again.named("popup_opened").empty()) << c.name;
            EXPECT_TRUE(again.named("popup_closed").empty()) << c.name;
        }
        // The popup has to go before the next case, since an open one would make that case's first
        // time-out open nothing.
        manager().removePriorityPopupDialog(scene_.get());
    }
}

TEST_F(GameChatTest, WithoutATimeOutHandlerOrARootATimeOutOpensNothing) {
    engine::trace::Capture capture;
    // Here both the root and the handlers are missing; the second call supplies the handlers and
    // leaves only the root null.
    chat->setRootDlg(nullptr, engine::MenuCallback(), engine::MenuCallback());
    chat->onTimeOut();
    chat->setRootDlg(nullptr, engine::MenuCallback(recorder.get(), &PopupRecorder::chatRoom),
                     engine::MenuCallback(recorder.get(), &PopupRecorder::timeOut));
    chat->onTimeOut();
    EXPECT_TRUE(capture.named("popup_opened").empty());
}

TEST_F(GameChatTest, AReconnectionAfterATimeOutReentersTheRoomAndKeepsTheHistory) {
    LoopbackPeer peer;
    connect(peer);
    deliver(peer, enterAnswer(1, ChatWire::kOpenRoom, 2, {member(9900, "Echo")}));
    deliver(peer, roomLine(9900, "Echo", "hello"));
    const std::vector<std::string> before = history();
    // The three lines are "here: Echo", "Me came in" and Echo's "hello".
    ASSERT_EQ(before.size(), 3u);

    // The connection is lost and the next attempt times out: the retry popup opens.
    chat->onTimeOut();
    // The time-out leaves no room open, yet the chat must remember room 2 in order to enter it
    // again after reconnecting.
    EXPECT_EQ(chat->openRoom(), 0);
    peer.dropClient();
    // Gives the chat ten poll intervals to notice the loss and connect again. The new connection
    // waits in the listener's queue until accept() takes it.
    step(10 * ChatLayer::kPollSeconds);
    ASSERT_TRUE(peer.accept());
    engine::trace::Capture capture;
    peer.send(frameBytes(ChatWire::kResRegister, {1}));
    poll();
    poll();
    EXPECT_EQ(firstFloorLayout(capture), ZqChat::kChatRoomLayout) << "the register answer reopens the room";
    std::vector<std::uint16_t> sent;
    for (const PeerFrame& frame : splitFrames(peer.read())) sent.push_back(frame.opcode);
    // read() returns only the bytes of the newly accepted connection, so these are what the chat
    // sent by itself after reconnecting: it registers, asks for the room list and enters the old
    // room, in this order.
    EXPECT_EQ(sent, (std::vector<std::uint16_t>{ChatWire::kRegister, ChatWire::kRoomListRequest, ChatWire::kEnter}));

    // The same answer as the first time. Handled as a fresh entry it would restart the history
    // with two notices and lose "hello"; with a reconnection pending, all three lines stay.
    deliver(peer, enterAnswer(1, ChatWire::kOpenRoom, 2, {member(9900, "Echo")}));
    EXPECT_EQ(history(), before) << "no notices again, the lines stay";
    EXPECT_FALSE(chat->reconnectPending());
    EXPECT_EQ(chat->openRoom(), 2);
}

TEST_F(GameChatTest, SentAndReceivedLinesAreMaskedAndTheOwnLineIsAlwaysAdded) {
    LoopbackPeer peer;
    connect(peer);
    // connect() has already read the registration bytes, so anything the peer reads now would come
    // from this call. The line is masked and added locally even though no room is open.
    chat->sendChat("no room badword");
    EXPECT_TRUE(splitFrames(peer.read()).empty()) << "without a room nothing goes";
    ASSERT_EQ(history(), std::vector<std::string>{"Me|no room ***"});

    // Entering without members restarts the history, which drops the line written before the room
    // was open.
    deliver(peer, enterAnswer(1, ChatWire::kOpenRoom, 2));
    (void)peer.read();
    chat->sendChat("hi badword");
    poll();
    const auto frames = splitFrames(peer.read());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, ChatWire::kSendToRoom);
    ST_Packet frame;
    // Rebuilds a packet from the raw opcode and payload so that the chat's own decoder can read
    // what was sent.
    ASSERT_TRUE(frame.Set(frames[0].opcode, frames[0].payload.size(), frames[0].payload.data()));
    const auto line = _ST_CHAT_SERVER_PACKET_REQ_SENDCHAT_TO_ROOM::decode(frame);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->type, ChatWire::kOpenRoom);
    EXPECT_EQ(line->room, 2);
    EXPECT_EQ(line->text, "hi ***");
    // The peer has sent nothing back, so this line was added by sendChat() itself, under the
    // player's own number.
    EXPECT_EQ(history().back(), "Me|hi ***");
    EXPECT_EQ(chat->getChatDataByIndex(chat->getChatDataCount() - 1)->number, kMe);

    // The peer sends the word unmasked, so the mask in the history must have been applied on
    // receipt.
    deliver(peer, roomLine(9900, "Echo", "you badword"));
    EXPECT_EQ(history().back(), "Echo|you ***");
}

TEST_F(GameChatTest, TheGuildMiniChatKeepsTheFourNewestLinesNewestFirst) {
    LoopbackPeer peer;
    connect(peer);
    // Entering guild room 7 uses this number up: afterwards it reads kNoAutoConnectGuild.
    chat->setAutoConnectGuildUnique(7);
    // The mini chat gets only null pointers to show its lines in; its texts can still be read
    // through miniChatTexts().
    chat->enterGuildMode({nullptr, nullptr, nullptr, nullptr}, nullptr, false);
    deliver(peer, enterAnswer(1, ChatWire::kGuildRoom, 7));
    EXPECT_EQ(chat->getAutoConnectGuildUnique(), ZqChat::kNoAutoConnectGuild);
    for (const char* text : {"one", "two", "three", "four", "five"}) deliver(peer, roomLine(7, "Ann", text, "Lead"));
    // The list runs from the oldest kept line to the newest. The fifth line pushes out "one", so
    // "two" comes first and "five" last.
    EXPECT_EQ(chat->miniChatTexts(),
              (std::vector<std::string>{"[Lead]Ann: two", "[Lead]Ann: three", "[Lead]Ann: four", "[Lead]Ann: five"}));
    // Leaving empties the mini chat and switches guild mode off as well.
    chat->deinit();
    EXPECT_TRUE(chat->miniChatTexts().empty());
    EXPECT_FALSE(chat->getIsGuildMode());
}

TEST_F(GameChatTest, TheNewRoomRowOffersTheFirstFreeNumber) {
    struct Case {
        std::vector<std::int32_t> rooms;
        std::int32_t offered;
    };
    // The offer is the smallest number from 1 up that is not taken, whatever the order of the
    // list: {4, 1, 2} gives 3, {2, 3} gives 1, and a list without gaps such as {3, 2, 1} gives 4.
    const Case cases[] = {{{1, 2, 4}, 3}, {{}, 1}, {{1, 2}, 3}, {{4, 1, 2}, 3}, {{3, 2, 1}, 4}, {{2, 3}, 1}};
    for (const Case& c : cases) {
        std::vector<_ST_RoomInfo> rooms;
        for (std::int32_t room : c.rooms) rooms.push_back({room, 1});
        EXPECT_EQ(ChatRoomTVCell::newRoomNumber(rooms), c.offered) << ::testing::PrintToString(c.rooms);
    }
}

TEST_F(GameChatTest, RoomRowsShowEachRoomsOwnCountAndEnterTheirRoom) {
    LoopbackPeer peer;
    connect(peer);
    peer.send(roomList({{1, 5}, {2, 25}}));
    poll();
    poll();
    // Two listed rooms plus the row that offers a new one.
    ASSERT_EQ(ChatRoomTVCell::getCellCount(chat.get()), 3u);
    auto element = parse("<BaseTableView cellw=\"400\" cellh=\"60\" cx=\"200\" cy=\"30\"/>");
    // This points into the parsed tree, so element has to stay in scope for as long as the cells
    // are given e.
    const TiXmlElement* e = element->FirstChildElement();
    engine::RefPtr<ChatRoomTVCell> cell(ChatRoomTVCell::create(chat.get(), 0, e));
    auto* label = dynamic_cast<engine::LabelTTF*>(cell->childByTag(ChatRoomTVCell::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "room 1 5/20");
    // The same label pointer is read after each update, so updateData() has to change the text of
    // the existing label and not replace the node.
    cell->updateData(chat.get(), 1, e);
    EXPECT_EQ(label->string(), "room 2 25/20") << "a full room shows its own count on a reused row";
    cell->updateData(chat.get(), 2, e);
    // Row 2 lies past the listed rooms: it offers the first free number, 3, with no players in it.
    EXPECT_EQ(label->string(), "room 3 0/20");

    (void)peer.read();
    // The cell was last updated for row 2, so the click must enter room 3 and not the room it was
    // created with.
    ChatRoomTVCell::clickCell(chat.get(), cell.get());
    poll();
    const auto frames = splitFrames(peer.read());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].opcode, ChatWire::kEnter);
    // The payload is the room type in one byte, then the room number 3 as four bytes, lowest
    // first.
    EXPECT_EQ(frames[0].payload, (Bytes{ChatWire::kOpenRoom, 3, 0, 0, 0}));
}

TEST_F(GameChatTest, HistoryCellsAreSizedByTheirTextAndMirrorOwnLines) {
    // No room is entered in this test, so the number that marks own lines is set by hand.
    ChatTableViewCell::m_slMyUnique = static_cast<std::int32_t>(kMe);
    const std::string text = "a line long enough to wrap within the five hundred points of the history's text box";
    _ST_ChatData notice, other, own;
    // An empty name makes this a notice even though it carries the player's own number; it must
    // not be laid out as an own line.
    notice.Set(kMe, "", "", 0, text.c_str());
    other.Set(7, "Ann", "", 0, text.c_str());
    own.Set(kMe, "Me", "", 0, text.c_str());
    for (const _ST_ChatData* line : {&notice, &other, &own}) chat->addChatData(*line);
    auto element = parse("<BaseTableView cellw=\"560\" cellh=\"40\" cx=\"10\" cy=\"8\" w=\"560\"/>");
    const TiXmlElement* e = element->FirstChildElement();

    const float noticeHeight = ChatTableViewCell::getCellSize(chat.get(), 0, e).height;
    const float lineHeight = ChatTableViewCell::getCellSize(chat.get(), 1, e).height;
    // All three lines have the same text, so wrapping cancels out and the 60 is what a player's
    // line needs beyond a notice.
    EXPECT_FLOAT_EQ(lineHeight - noticeHeight, 60);
    EXPECT_EQ(ChatTableViewCell::getCellSize(chat.get(), 9, e).height, 40) << "no line: the element's height";

    engine::RefPtr<ChatTableViewCell> cell(ChatTableViewCell::create(chat.get(), 1, e));
    engine::Node* name = cell->childByTag(ChatTableViewCell::kName);
    ASSERT_NE(name, nullptr);
    // Another player's name starts 150 right of the element's cx of 10 and is anchored at its left
    // edge.
    EXPECT_FLOAT_EQ(name->position().x, 10 + 150);
    EXPECT_EQ(name->anchorPoint().x, 0);
    cell->updateData(chat.get(), 2, e);
    // The same offsets are measured back from the width: 560 - 10 - 150 = 400, with the anchor on
    // the right, so the name grows towards the middle.
    EXPECT_FLOAT_EQ(name->position().x, 560 - 10 - 150) << "own lines from the right edge";
    EXPECT_EQ(name->anchorPoint().x, 1);
    cell->updateData(chat.get(), 0, e);
    // The cell showed a player's line before. Children left over from it would appear beside the
    // notice, so the reused cell has to drop them and keep just text and time.
    for (int tag : {101, 102, 103, 105, 106, 109}) EXPECT_EQ(cell->childByTag(tag), nullptr) << tag;
    EXPECT_NE(cell->childByTag(ChatTableViewCell::kText), nullptr);
    EXPECT_NE(cell->childByTag(ChatTableViewCell::kTime), nullptr);
}

TEST_F(GameChatTest, TheCompactChatCountsSpacersAndSkipsNotices) {
    _ST_ChatData notice, line;
    notice.Set(kMe, "", "", 0, "came in");
    line.Set(7, "Ann", "", 0, "hi");
    chat->addChatData(notice);
    chat->addChatData(line);
    chat->addChatData(_ST_ChatData::spacer());
    // Of three history lines the notice is skipped, so row 0 is the history's second line and row
    // 1 the spacer.
    EXPECT_EQ(SimpleChatCell::getCellCount(chat.get()), 2u);
    auto element = parse("<BaseTableView cellw=\"400\" cellh=\"30\" textw=\"400\" texth=\"30\"/>");
    const TiXmlElement* e = element->FirstChildElement();
    engine::RefPtr<SimpleChatCell> cell(SimpleChatCell::create(chat.get(), 0, e));
    auto* label = dynamic_cast<engine::LabelTTF*>(cell->childByTag(SimpleChatCell::kLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Ann : hi");
    cell->updateData(chat.get(), 1, e);
    // A spacer takes up a row of its own and shows only blanks.
    EXPECT_EQ(label->string(), "     ");
    // Row 2 is past the compact list although the history holds three lines; the lookup answers
    // null for that, and for a null chat too.
    EXPECT_EQ(SimpleChatCell::getSimpleChatDataByIndex(2, chat.get()), nullptr);
    EXPECT_EQ(SimpleChatCell::getSimpleChatDataByIndex(0, nullptr), nullptr);
}

}  // namespace
