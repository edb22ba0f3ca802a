// The main menu's side of the chat: when the chat connects, the guild chat's retry countdown on the
// virtual clock, the popups' buttons, the chat bar, and the social menu's rows and chat row.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chat/LoopbackPeer.h"
#include "common/TempFolder.h"
#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/chat/ZqChat.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "game/zq/ui/social/ZQSocialMiddleDialog.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/BaseEditBox.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

// Drives the main menu's chat against a loopback peer and checks what the menu, the popups and the
// chat do at given moments. A typical test stores the peer's address in the game data, asks the
// menu to connect, runs frames so that the chat polls its socket, then reads the captured events,
// the guide label or the popup on screen. Time passes only as the test runs frames, 60 to the
// second, so a three-minute countdown is walked through exactly. The event capture is shared
// state: counts and lists cover what came since its last clear, so where a test clears it decides
// what its checks mean. The last tests need no menu and check the social menu's row table and
// badge sums.
constexpr int kGuild = 77;

// Opens a menu in guild 77 with its own string table and keeps the chat object beside it. The chat
// is held apart from the menu because one test destroys the menu and goes on asking the chat.
class MainMenuChatTest : public MainMenuTest {
 protected:
    // The order matters: layouts, strings, publisher and guild number are in place before
    // openMenu(), so the menu is built on them. A failed ASSERT ends SetUp and skips the test
    // body, but TearDown still runs, perhaps with chat still null.
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({ZqChat::kRoomListLayout, ZqChat::kChatRoomLayout, ZqChat::kTimeOutLayout});
        // The countdown line is put together from these pieces: 61 seconds left gives "no answer",
        // a line break, "1 min 1 sec" and then " to wait", whose leading space is part of the
        // entry. Changing a value here changes the texts the tests expect.
        testing_support::TempFolder::writeAll(
            writable / "chat-strings.xml",
            "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>"
            "<String name=\"TimeOut\" value=\"no answer\"/>"
            "<String name=\"strMinText\" value=\"%d min\"/>"
            "<String name=\"strSecText\" value=\"%d sec\"/>"
            "<String name=\"strTryConnectServerAfterTime\" value=\" to wait\"/>"
            "<String name=\"strTryConnectChatServer\" value=\"connecting\"/>"
            "<String name=\"strGuildInviteChattingText\" value=\"touch to chat\"/>"
            "<String name=\"ChatTouch\" value=\"chat here\"/>"
            "</GameString></String>\n");
        StringManager::getStringManager()->initData((writable / "chat-strings.xml").string(), false);
        // The publisher's edition, whose social menu has the chat row.
        GameContext::getCtx()->setPublisher(1);
        giveCard();
        game().SetRefreshTime();
        game().getZQGuildData()->setGuildUniqueNumber(kGuild);
        ASSERT_NE(openMenu(), nullptr);
        chat = ZqChat::current();
        ASSERT_NE(chat, nullptr);
        guide = engine::RefPtr<engine::LabelTTF>(engine::LabelTTF::create("", "Arial", 20));
        // Drops the events of opening the menu, so that count() and countdown() start from zero in
        // each test.
        capture_->clear();
    }
    // Stops the chat before the base fixture takes down the menu and the game data. The pointer is
    // null when SetUp ended early.
    void TearDown() override {
        if (chat) {
            chat->deinit();
            chat->close();
        }
        MainMenuTest::TearDown();
    }

    // The address is taken from the game data when a connection is made, so this has to come
    // before connectToChatSrv().
    void address(const std::string& text) { game().getZQUserCommonData()->SetChatIP(text); }
    // Rounds to the nearest whole frame: 0.45 s is 27 frames and 5.2 s is 312. Without the added
    // 0.5, a product a hair under a whole number would lose a frame.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void poll() { seconds(ChatLayer::kPollSeconds); }
    // Hands the guide label to the chat; the countdown and the "connecting" text are then read
    // back from it.
    void guildMode() { chat->enterGuildMode({}, guide.get(), false); }
    int count(const std::string& event) const { return static_cast<int>(capture_->named(event).size()); }
    // The seconds reported since the last clear, in order and with repeats kept, so a second
    // countdown running beside the first would show up as extra values.
    std::vector<int> countdown() const {
        std::vector<int> values;
        for (const auto& e : capture_->named("chat_retry_countdown")) values.push_back(static_cast<int>(e.integer("seconds")));
        return values;
    }
    // Result of the latest finished join as "true" or "false". "none" means that no join has
    // finished since the last clear, which keeps a pending connection apart from a failed one.
    std::string joined() const {
        const auto done = capture_->named("chat_join_done");
        return done.empty() ? "none" : done.back().text("connected");
    }
    // Connected to peer and registered there.
    void connect(LoopbackPeer& peer, bool guild) {
        address(peer.address());
        menu()->connectToChatSrv(guild, 0);
        poll();
        // An ASSERT that fails in this helper leaves only the helper; the calling test runs on
        // with the failure recorded.
        ASSERT_TRUE(peer.accept());
        peer.send(frameBytes(ChatWire::kResRegister, {1}));
        poll();
        poll();
        ASSERT_TRUE(chat->isConnected());
    }
    // Reading takes the bytes off the connection, so each call gives only what arrived since the
    // previous read.
    std::vector<PeerFrame> sentTo(LoopbackPeer& peer) { return splitFrames(peer.read()); }

    // Not owned; set from ZqChat::current() once the menu is open.
    ZqChat* chat = nullptr;
    // Owned here because the label is put in no scene that would keep it alive.
    engine::RefPtr<engine::LabelTTF> guide;
};

// Follows the whole retry cycle: refusal, 181 reported values from 180 down to 0, reconnection,
// second refusal and a fresh countdown.
TEST_F(MainMenuChatTest, ARefusedGuildConnectionCountsDownOnceAndTriesAgainAfterIt) {
    guildMode();
    address("127.0.0.1:" + std::to_string(LoopbackPeer::closedPort()));
    menu()->connectToChatSrv(true, 0);
    poll();
    ASSERT_EQ(joined(), "false");
    // The counter has already moved on to the next value: 180 has been reported and shown while
    // the member holds 179.
    EXPECT_EQ(menu()->chatRetrySeconds(), ZQMainMenuLayer::kChatRetrySeconds - 1);

    // Second by second, the guide line shows what is left; then one reconnection.
    std::map<int, std::string> shown;
    int frame = 0;
    int reconnectFrame = 0;
    std::size_t seen = 0;
    // The loop below records only changes, so the value reported before it, 180, has to be stored
    // here.
    shown[countdown().back()] = guide->string();
    seen = countdown().size();
    // The bound of 200 s ends the loop when no reconnection comes. Frames count from 1, which
    // leaves 0 free to mean "not found".
    for (frame = 1; frame < 200 * 60 && !reconnectFrame; ++frame) {
        frames(1);
        if (countdown().size() != seen) {
            seen = countdown().size();
            shown[countdown().back()] = guide->string();
        }
        // The first start event came from the test's own connectToChatSrv() call, so the second
        // one is the reconnection.
        if (count("chat_connect_started") == 2) reconnectFrame = frame;
    }
    std::vector<int> expected;
    for (int s = 180; s >= 0; --s) expected.push_back(s);
    EXPECT_EQ(countdown(), expected) << "one countdown, from 180 to the reconnection";
    const std::map<int, std::string> texts = {
        {180, "no answer\n3 min 0 sec to wait"}, {61, "no answer\n1 min 1 sec to wait"},
        {60, "no answer\n1 min 0 sec to wait"},  {59, "no answer\n59 sec to wait"},
        {1, "no answer\n1 sec to wait"},         {0, "connecting"}};
    // A value never reported makes shown[left] an empty string, which fails the comparison with
    // its number in the message.
    for (const auto& [left, text] : texts) EXPECT_EQ(shown[left], text) << left << " s left";
    // The countdown's 180 steps of a second, the 0.5 s before the reconnection, and a frame per step.
    ASSERT_NE(reconnectFrame, 0) << "no reconnection";
    EXPECT_GE(reconnectFrame, 180 * 60);
    // In frames: 180 steps of 60 are 10800, the half second adds 30 and one extra frame per step
    // adds 180, 11010 in total. The limit of 11070 leaves one second to spare.
    EXPECT_LE(reconnectFrame, static_cast<int>(184.5 * 60));

    // The reconnection fails too: a new countdown, again only one.
    poll();
    frames(2);
    EXPECT_EQ(countdown().back(), 180);
    // Half a second past the tenth step keeps the check between two ticks: ten steps take at most
    // about 610 frames, these are 630, and an eleventh cannot come before 660.
    seconds(10.5);
    EXPECT_EQ(countdown().back(), 170);
    EXPECT_TRUE(menu()->chatRetryRunning());
}

// Mode 1 leaves a running countdown alone, mode 2 replaces it, and both need the guild flag.
TEST_F(MainMenuChatTest, RetryRequestsDuringACountdownWaitOrRestartIt) {
    guildMode();
    address("no-port-here");
    menu()->connectToChatSrv(true, 0);
    poll();
    ASSERT_EQ(joined(), "false") << "a malformed address is a failed connection";
    // Five whole steps after the 180 reported at the failure, hence 175; the extra 0.2 s absorbs
    // the frame that each step may add.
    seconds(5.2);
    ASSERT_EQ(countdown().back(), 175);

    // Mode 1, asked directly or by the chat's notice, waits for the running countdown.
    capture_->clear();
    menu()->connectToChatSrv(true, 1);
    engine::NotificationCenter::instance().postNotification(ZqChat::kTryConnectNotice);
    seconds(2.1);
    // The two requests neither restart nor double the countdown: about 7.3 s after the failure it
    // has gone on from 175 to 173, each value reported once.
    EXPECT_EQ(countdown(), (std::vector<int>{174, 173}));
    EXPECT_EQ(count("chat_connect_started"), 0);

    // Mode 2 stops it and reconnects 0.5 s later.
    capture_->clear();
    menu()->connectToChatSrv(true, 2);
    // The text changes within the call, before the delayed reconnection starts.
    EXPECT_EQ(guide->string(), "connecting");
    // 27 frames stay short of the 30 that make half a second; the 6 more below bring it to 33,
    // just past it.
    seconds(0.45);
    EXPECT_EQ(count("chat_connect_started"), 0);
    seconds(0.1);
    EXPECT_EQ(count("chat_connect_started"), 1);
    EXPECT_TRUE(countdown().empty()) << "the old countdown ended";

    // Modes 1 and 2 without the guild flag only write the assertion line.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        engine::Log::clearHistory();
        // Clears away the connection and the delayed actions left by the previous mode, so that a
        // start event or a running countdown can only come from the call below.
        chat->close();
        menu()->stopAllActions();
        capture_->clear();
        menu()->connectToChatSrv(false, mode);
        EXPECT_FALSE(menu()->chatRetryRunning());
        bool asserted = false;
        for (const auto& line : engine::Log::history()) asserted |= line.text.find("connectToChatSrv") != std::string::npos;
        EXPECT_TRUE(asserted);
        // Twice the half-second delay, so a reconnection that had been scheduled would have
        // started by now.
        seconds(1);
        EXPECT_EQ(count("chat_connect_started"), 0);
    }
}

TEST_F(MainMenuChatTest, AGuildConnectionEntersTheGuildRoomOnceRegisteredAndIsKeptThere) {
    LoopbackPeer peer;
    address(peer.address());
    bool done = false;
    menu()->connectToChatSrv(true, 0, [&](bool connected) { done = connected; });
    poll();
    // The join is reported once the socket is connected, before the peer has accepted or answered
    // anything. Registration is a later step, which the peer's answer below completes.
    ASSERT_EQ(joined(), "true");
    EXPECT_TRUE(done);
    EXPECT_EQ(chat->getAutoConnectGuildUnique(), kGuild) << "set before the registration is answered";
    EXPECT_EQ(chat->guildUnique(), kGuild);
    ASSERT_TRUE(peer.accept());
    (void)peer.read();
    peer.send(frameBytes(ChatWire::kResRegister, {1}));
    poll();
    poll();
    // The bytes read before the register answer were thrown away, so an enter frame found here was
    // sent after it. The first payload byte is the room's type.
    bool entered = false;
    for (const PeerFrame& frame : sentTo(peer))
        entered |= frame.opcode == ChatWire::kEnter && !frame.payload.empty() && frame.payload[0] == ChatWire::kGuildRoom;
    EXPECT_TRUE(entered) << "the register answer enters the guild's room";

    // In the guild room, a guild request keeps the connection; a request without the flag does not.
    _ST_CHAT_SERVER_PACKET_RES_ENTER answer;
    answer.result = 1;
    answer.type = ChatWire::kGuildRoom;
    answer.room = kGuild;
    ST_Packet frame;
    ASSERT_TRUE(answer.encode(frame));
    peer.send(frame.bytes());
    poll();
    poll();
    // Keeping the connection depends on being in the guild room, so the peer's answer has to have
    // been taken in before the next request.
    ASSERT_EQ(chat->guildRoom(), kGuild);
    capture_->clear();
    done = false;
    menu()->connectToChatSrv(true, 0, [&](bool connected) { done = connected; });
    // No frame runs between the call and this check, and done was reset first, so the callback
    // must have run inside connectToChatSrv().
    EXPECT_TRUE(done) << "a kept connection answers at once";
    EXPECT_EQ(count("chat_connect_started"), 0);
    EXPECT_TRUE(chat->isSocketOpen());

    menu()->connectToChatSrv(false, 0);
    EXPECT_EQ(count("chat_connect_started"), 1) << "closed and joined again";
    EXPECT_EQ(chat->guildRoom(), 0);
}

// The chat outlives the menu, so a completion or countdown still pending when the menu goes must
// not act on its behalf.
TEST_F(MainMenuChatTest, AMenuThatLeftGetsNoCompletionAndRunsNoCountdown) {
    struct Case {
        const char* name;
        bool refused;  // the connection fails (a countdown would start)
    };
    for (const Case c : {Case{"connecting", false}, Case{"counting down", true}}) {
        SCOPED_TRACE(c.name);
        // Each case needs its own menu, since the previous one ends by destroying it.
        ASSERT_NE(openMenu(), nullptr);
        LoopbackPeer peer;
        guildMode();
        address(c.refused ? "127.0.0.1:" + std::to_string(LoopbackPeer::closedPort()) : peer.address());
        bool called = false;
        menu()->connectToChatSrv(true, 0, [&](bool) { called = true; });
        if (c.refused) {
            poll();
            ASSERT_TRUE(menu()->chatRetryRunning());
            // The failed connection rightly called back while the menu was still there; only a
            // call after it has left counts.
            called = false;
        }
        // A value that a late completion would overwrite with the guild's number, which the check
        // after the wait would show.
        chat->setAutoConnectGuildUnique(ZqChat::kNoAutoConnectGuild);
        // Another scene takes over and the menu is gone.
        engine::Scene* other = engine::Scene::create();
        (void)engine::Director::instance().replaceScene(other, 0);
        // Drops the fixture's own hold on the old scene and its pointer to the layer; menu() must
        // not be used again until another openMenu().
        scene_.reset();
        layer_ = nullptr;
        frames(2);
        capture_->clear();
        // Longer than the full cycle of about 183.5 s, so both the last tick and the reconnection
        // after it would have shown.
        seconds(190);
        EXPECT_FALSE(called);
        EXPECT_EQ(chat->getAutoConnectGuildUnique(), ZqChat::kNoAutoConnectGuild);
        EXPECT_EQ(count("chat_retry_countdown"), 0);
        if (c.refused) {
            EXPECT_EQ(count("chat_connect_started"), 0) << "no reconnection after the countdown";
        }
        chat->deinit();
        chat->close();
    }
}

TEST_F(MainMenuChatTest, TheChatRoomsButtonsSendMinimiseLeaveAndClose) {
    LoopbackPeer peer;
    connect(peer, false);
    DefaultDialog* root = menu()->rootDialog();
    // A room other than 0, so that leaving visibly changes the stored value; the default of -1 in
    // the later read tells a missing key from a stored 0.
    engine::UserDefault::instance().setInteger("ChatRoom", 2);

    // True opens the chat room, false the room list.
    menu()->showChatTableView(true);
    PopupDialog* room = popup();
    ASSERT_NE(room, nullptr);
    // Points into the open popup, so it is used only until the minimise press removes that popup.
    auto* box = screenkit::child<BaseEditBox>(room, FONT_INPUTTEXT_CHAT);
    ASSERT_NE(box, nullptr);
    // Calls the handler directly with a node that carries the button's tag, so no touch or layout
    // position is involved.
    auto press = [&](int tag) {
        auto* sender = engine::makeNode<engine::Node>();
        sender->setTag(tag);
        menu()->menuChatRoomCallback(sender);
    };
    // Send: the box's text goes and the box empties; an empty box sends nothing.
    const std::size_t lines = chat->getChatDataCount();
    box->setEditBoxText("hello");
    press(1123);
    EXPECT_EQ(box->getEditBoxText(), "");
    // The line is counted at once, with no frame run and no echo from the peer.
    EXPECT_EQ(chat->getChatDataCount(), lines + 1);
    press(FONT_INPUTTEXT_CHAT);
    EXPECT_EQ(chat->getChatDataCount(), lines + 1);

    // Minimise: the popup goes, the chat stays, the bar is reset and hidden.
    press(1126);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(chat->isSocketOpen());
    engine::Node* chatBar = root->childByTag(DEFAULTDLG_TOP)->childByTag(CHATDLG);
    ASSERT_NE(chatBar, nullptr);
    for (int tag : {111, 201, 112, 128, 300}) EXPECT_FALSE(chatBar->childByTag(tag)->isVisible()) << tag;

    // The room list button leaves the room and forgets it.
    menu()->showChatTableView(true);
    press(1127);
    EXPECT_EQ(engine::UserDefault::instance().getInteger("ChatRoom", -1), 0);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(capture_->named("popup_opened").back().text("layout"), ZqChat::kRoomListLayout);

    // Close outside guild mode closes the chat; the bar's line says how to open it.
    menu()->showChatTableView(true);
    press(1104);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(chat->isConnected());
    auto* line = screenkit::child<UnitTTF>(chatBar, 300);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->string(), "chat here");
    menu()->showChatTableView(false);
    EXPECT_EQ(popup(), nullptr) << "no popup without a connection";
}

TEST_F(MainMenuChatTest, TheRoomListEntersTheGuildRoomOrClosesAndTheTimeOutPopupStopsPolling) {
    LoopbackPeer peer;
    connect(peer, false);
    // Takes the handler as a member pointer, so one helper serves both the room list and the
    // time-out popup. In this test a button's tag is its number plus 1000, as 1105 for 105.
    auto press = [](auto method, ZQMainMenuLayer* layer, int tag) {
        auto* sender = engine::makeNode<engine::Node>();
        sender->setTag(tag);
        (layer->*method)(sender);
    };
    (void)peer.read();

    // 105: the guild's room is asked for and the room popup replaces the list.
    menu()->showChatTableView(false);
    ASSERT_NE(popup(), nullptr);
    press(&ZQMainMenuLayer::menuChatRoomListCallback, menu(), 1105);
    EXPECT_EQ(capture_->named("popup_opened").back().text("layout"), ZqChat::kChatRoomLayout);
    poll();
    bool askedGuild = false;
    for (const PeerFrame& frame : sentTo(peer))
        askedGuild |= frame.opcode == ChatWire::kEnter && !frame.payload.empty() && frame.payload[0] == ChatWire::kGuildRoom;
    EXPECT_TRUE(askedGuild);

    // 104: the list closes, the chat stays connected and the bar says how to open it.
    menu()->showChatTableView(false);
    press(&ZQMainMenuLayer::menuChatRoomListCallback, menu(), 1104);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(chat->isConnected());

    // The time-out popup: only 100 acts; it closes and the connected chat stops polling.
    menu()->showChatTableView(false);
    // The popup on screen is the room list, with the time-out handler called directly on it. Tag
    // 1105 must leave both the popup and the polling alone, which gives the 1100 press below
    // something to change.
    press(&ZQMainMenuLayer::menuChatTimeOutCallback, menu(), 1105);
    EXPECT_NE(popup(), nullptr);
    EXPECT_TRUE(chat->isPollScheduled());
    press(&ZQMainMenuLayer::menuChatTimeOutCallback, menu(), 1100);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(chat->isPollScheduled());
}

// The row's press only starts the connection; its result decides which popup opens.
TEST_F(MainMenuChatTest, TheSocialChatRowOpensTheRoomListOnlyOnceConnected) {
    struct Case {
        const char* name;
        bool answers;
        const char* popup;  // the layout on floor 1 at the end ("" for none)
    };
    for (const Case c : {Case{"the peer answers", true, ZqChat::kRoomListLayout},
                         Case{"the peer never answers", false, ZqChat::kTimeOutLayout}}) {
        SCOPED_TRACE(c.name);
        // The flag makes the peer silent, so the second case ends by running out of time rather
        // than by a refusal.
        LoopbackPeer peer(!c.answers);
        address(peer.address());
        showScreen("ZQSocial_MiddleDialog.xml");
        auto* social = dynamic_cast<ZQSocialMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialog());
        ASSERT_NE(social, nullptr);
        const int chatRow = social->getRowIndexByName("chatting");
        ASSERT_GE(chatRow, 0);
        capture_->clear();
        auto* row = engine::makeNode<engine::Node>();
        // A list row is known by its tag, LISTITEMDLG plus its index, so the index is looked up by
        // name and not fixed here.
        row->setTag(LISTITEMDLG + chatRow);
        social->menuCallback(row);
        EXPECT_EQ(popup(), nullptr) << "nothing opens before the connection is made";
        // Long enough for both ends: the answering peer is connected and the silent one given up
        // within these 210 frames.
        seconds(3.5);
        EXPECT_EQ(joined(), c.answers ? "true" : "false");
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(capture_->named("popup_opened").back().text("layout"), c.popup);
        // Clears the popup and, with the close below, the connection, so that the next case again
        // starts with nothing open.
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(menu()->rootDialog());
        chat->close();
    }
}

// The completion comes while another screen is up, so its result must not open a popup there.
TEST_F(MainMenuChatTest, AChatRowCompletionAfterTheScreenChangedOpensNothing) {
    LoopbackPeer peer;
    address(peer.address());
    showScreen("ZQSocial_MiddleDialog.xml");
    auto* social = dynamic_cast<ZQSocialMiddleDialog*>(LayoutManager::getLayoutManager()->getCurrentMiddleDialog());
    ASSERT_NE(social, nullptr);
    auto* row = engine::makeNode<engine::Node>();
    row->setTag(LISTITEMDLG + social->getRowIndexByName("chatting"));
    social->menuCallback(row);
    // A guild screen keeps the chat connecting; the social menu is gone when it completes.
    writeScreen("guild-screen.xml", "GUILD_INFO");
    showScreen("guild-screen.xml");
    frames(2);
    capture_->clear();
    seconds(1);
    // The capture was cleared after the screen changed, so "true" proves that the connection
    // completed with the social menu already gone, and the missing popup is not just a matter of
    // timing.
    EXPECT_EQ(joined(), "true");
    EXPECT_EQ(popup(), nullptr);
}

TEST(SocialMenuRows, EachPublisherHasItsRowsAndTheChatRowOnlyWhereItIs) {
    struct Case {
        int publisher;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, {"friend_list", "friend_search", "friend_invite", "mail", "chatting", "guild_invite"}},
        {1, {"friend_list", "friend_search", "friend_invite", "mail", "chatting", "sns", "guild_invite"}},
        {2, {"friend_list", "friend_search", "friend_invite", "mail", "sns", "guild_invite"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const auto& row : ZQSocialMiddleDialog::rowsFor(c.publisher)) names.push_back(row.name);
        EXPECT_EQ(names, c.names) << "publisher " << c.publisher;
    }
    // Rows keep the image and target of their kind whatever their place.
    const auto rows = ZQSocialMiddleDialog::rowsFor(1);
    // For publisher 1, index 4 is "chatting" and index 6 is "guild_invite". For publisher 2 the
    // missing chat row moves "sns" up to index 4 while its target stays 5, so a target cannot be
    // worked out from the position.
    EXPECT_EQ(rows[4].image, 7);
    EXPECT_EQ(rows[4].target, 4);
    EXPECT_EQ(rows[6].target, 6);
    EXPECT_EQ(ZQSocialMiddleDialog::rowsFor(2)[4].target, 5);
}

// The mail badge is a sum: 2 messages and 3 gifts give 5, and 1 piece of friend news makes it 6.
// The invitation rows show their own counts, and the chat row stays at 0 whatever waits elsewhere.
TEST(SocialMenuRows, BadgesCountWhatWaitsForEachRow) {
    ZQUserCommonData profile;
    profile.SetMessageCount(2);
    profile.SetGiftCount(3);
    profile.SetInviteCount(4);
    profile.SetGuildInviteCount(0);
    EXPECT_EQ(ZQSocialMiddleDialog::badgeOf("mail", profile), 5);
    profile.SetFriendNewsCount(1);
    EXPECT_EQ(ZQSocialMiddleDialog::badgeOf("mail", profile), 6);
    EXPECT_EQ(ZQSocialMiddleDialog::badgeOf("friend_invite", profile), 4);
    EXPECT_EQ(ZQSocialMiddleDialog::badgeOf("guild_invite", profile), 0);
    EXPECT_EQ(ZQSocialMiddleDialog::badgeOf("chatting", profile), 0);
}

}  // namespace
}  // namespace start_test
