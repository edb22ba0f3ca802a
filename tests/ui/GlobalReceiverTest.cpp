// The global reply receiver: its error handler's lifetime, its popups and the guild base-info
// answer.

#include <json/value.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/NotificationCenter.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "network/CCHttpData.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitTTF.h"

using ui_test::UiTest;

namespace {

// Hands written-out reply bodies to the shared receiver and checks where each one ends up: in the
// game data, in a notification or in a popup. GuildRecorder stands in for the game while it exists
// and writes what it is given into the fixture's GuildRecord, answer() delivers a body as a guild
// base-info reply, and popupText() reads back the text of the open popup. Popups need a registered
// handler, so tests that expect one from a reply call registerScreen() first. The frames run here
// give the receiver the ticks in which it notices a closed screen.
void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

class Screen : public engine::Node {
 public:
    void popupPressed(engine::Ref*) {}
};

class Observer : public engine::Ref {
 public:
    void updated(engine::Ref*) { ++count; }
    int count = 0;
};

// What the guild base-info answer handed to the game data.
struct GuildRecord {
    std::vector<std::string> calls;
    // -1 marks a value that was never handed over, which 0 could not do: 0 is a real answer for
    // both the number and the joined flag.
    int number = -1;
    int joined = -1;
    std::string url;
};

// The game as the receiver sees it, writing what it is handed into a record.
class GuildRecorder : public UiGameEnvWrapper {
 public:
    explicit GuildRecorder(GuildRecord& record) : record_(record), scope_(*this) {}
    void runInitScene() override { record_.calls.push_back("initScene"); }
    void sendDebugData() override { record_.calls.push_back("debugReport"); }
    bool setServerVersion(const Json::Value&) override { return add("serverVersion"); }
    // The joined flag, the number and the URL are kept as values and add no entry to calls, so the
    // expected call lists below leave them out.
    bool setIsJoinGuild(bool joined) override {
        record_.joined = joined;
        return true;
    }
    bool setGuildUniqueNumber(int number) override {
        record_.number = number;
        return true;
    }
    bool setGuildInfoBase(const Json::Value&) override { return add("infoBase"); }
    bool setGuildInfoDefine(const Json::Value&) override { return add("define"); }
    bool setGuildOccupyPointInfo(const Json::Value&) override { return add("occupy"); }
    bool setGuildBoardURL(const std::string& url) override {
        record_.url = url;
        return true;
    }

 private:
    bool add(const char* call) {
        record_.calls.push_back(call);
        return true;
    }
    GuildRecord& record_;
    // Declared after record_, so it is built once the record is bound and is taken down first.
    ScopedUiGameEnv scope_;
};

class ReceiverTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/zeropoint.png", 2, 2);
        picture("ZQ/Image/popup.png", 400, 300);
        // The label's tag FONT_TEXT_1 becomes child 300 of the popup, the number popupText() looks
        // for; changing one without the other makes every popup read as absent.
        write("ZQDefualtPopup.xml",
              "<ROOT><PopupDialog tag=\"DEFAULTDLG1\" src=\"ZQ/Image/popup.png\" x=\"540\" y=\"960\">"
              "<UnitTTF tag=\"FONT_TEXT_1\" x=\"200\" y=\"200\" fontSize=\"20\" src=\" \"/>"
              "</PopupDialog></ROOT>");
        write("strings.xml",
              "<String><GameString><String name=\"Locale\" value=\"ko\"/>"
              "<String name=\"NetworkDisconnect\" value=\"Disconnected\"/>"
              "<String name=\"WebError\" value=\"Web error\"/>"
              "<String name=\"ErrorCode\" value=\"Error %d\"/></GameString></String>");
        StringManager::getStringManager()->initData("strings.xml", true);
        engine::Director::instance().runWithScene(scene_.get());
        receiver_ = CGlobalPacketReceiver::sharedReceiver();
        receiver_->setErrorHandler(nullptr, engine::MenuCallback(), nullptr);

        game_ = std::make_unique<GuildRecorder>(record_);
    }
    void TearDown() override {
        // The receiver is shared and outlives the test, so it must let go of the screen and scene
        // before the base fixture takes them down.
        receiver_->setErrorHandler(nullptr, engine::MenuCallback(), nullptr);
        game_.reset();
        UiTest::TearDown();
    }

    // Registers a screen held by the scene as the handler.
    Screen* registerScreen() {
        auto* screen = engine::makeNode<Screen>();
        // The scene is the screen's owner, so removing this child is what closing a screen means
        // in these tests.
        scene_->addChild(screen, 0, 77);
        receiver_->setErrorHandler(screen, engine::MenuCallback(screen, &Screen::popupPressed), scene_.get());
        return screen;
    }

    void answer(const std::string& body, int result = 0) {
        CCHttpData* reply =
            CCHttpData::dataWithBytes(body.data(), static_cast<int>(body.size()), "http://127.0.0.1/", result);
        receiver_->res_guild_info_base(reply);
        reply->release();
    }

    // A popup whose label is missing or of another type also gives "(no popup)", so that text
    // alone does not prove that nothing opened.
    std::string popupText() {
        PopupDialog* popup = manager().getPriorityPopupDialog(PRIORITY_1STFLOOR);
        auto* label = popup ? dynamic_cast<UnitTTF*>(popup->childByTag(300)) : nullptr;
        return label ? label->string() : "(no popup)";
    }

    CGlobalPacketReceiver* receiver_ = nullptr;
    GuildRecord record_;
    std::unique_ptr<GuildRecorder> game_;
};

}  // namespace

TEST_F(ReceiverTest, ClosedScreenIsReleasedByTheNextTickAndGetsNoPopupAfterwards) {
    Screen* screen = registerScreen();
    runFrames(2);
    EXPECT_EQ(receiver_->getErrorHandlerTarget(), screen);  // the scene still holds it

    answer("", 7);  // a transport error while registered: the network popup
    EXPECT_EQ(popupText(), "Disconnected");
    // Closes the first popup, since the check at the end would otherwise find it still open.
    manager().removePriorityPopupDialog(scene_.get());

    scene_->removeChild(screen, true);
    runFrames(2);
    EXPECT_EQ(receiver_->getErrorHandlerTarget(), nullptr);
    // The same transport error as before; only the missing handler makes the outcome differ.
    answer("", 7);
    EXPECT_EQ(popupText(), "(no popup)");
}

TEST_F(ReceiverTest, GuildBaseInfoAnswers) {
    registerScreen();
    auto* observer = new Observer();
    engine::RefPtr<Observer> hold(observer);
    observer->release();
    engine::NotificationCenter::instance().addObserver(observer, &Observer::updated, "nc_update_guild_base_info");

    // Not in a guild: number 0, not joined, the other parts still applied, the screens told.
    answer("{\"success\":\"true\",\"info\":{\"ucJoinGuild\":0},\"GuildDefine\":{\"a\":1},"
           "\"GuildOccupyPointInfo\":[1],\"GuildBoardURL\":\"https://board.example/1\"}");
    // The body holds no guild number, so this 0 is set by the receiver itself for a player without
    // a guild.
    EXPECT_EQ(record_.number, 0);
    EXPECT_EQ(record_.joined, 0);
    // The info part is not passed on as infoBase here, while the two parts beside it still are, in
    // this order.
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"serverVersion", "define", "occupy"}));
    EXPECT_EQ(record_.url, "https://board.example/1");
    EXPECT_EQ(observer->count, 1);

    // In a guild.
    record_ = GuildRecord();
    // The flag comes as the string "1" here and as the number 0 above; both forms have to be
    // understood.
    answer("{\"success\":\"true\",\"info\":{\"ucJoinGuild\":\"1\",\"slGuildUniqueNumber\":9}}");
    EXPECT_EQ(record_.joined, 1);
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"serverVersion", "infoBase"}));
    EXPECT_EQ(observer->count, 2);

    // A refusal without a code: no popup, nothing stored.
    record_ = GuildRecord();
    answer("{\"success\":\"false\",\"errcode\":0}");
    EXPECT_EQ(popupText(), "(no popup)");
    EXPECT_EQ(record_.joined, -1);
    // Unlike the daily-mission replies, a refused guild answer posts nothing at all, so the count
    // stays at 2.
    EXPECT_EQ(observer->count, 2);

    // A refusal with a code: the code popup.
    answer("{\"success\":\"false\",\"errcode\":\"12\"}");
    // The code arrives as the string "12" and is put into the "Error %d" text as a number.
    EXPECT_EQ(popupText(), "Error 12");
    manager().removePriorityPopupDialog(scene_.get());

    // Maintenance: back to the init scene, nothing for the guild data.
    record_ = GuildRecord();
    answer("{\"ucMaintainenceMode\":true,\"success\":\"true\",\"info\":{\"ucJoinGuild\":1}}");
    // The maintenance flag wins over a reply that is otherwise good: not even the server version
    // is stored.
    EXPECT_EQ(record_.calls, std::vector<std::string>{"initScene"});
    EXPECT_EQ(record_.joined, -1);

    // A server error page, unreadable answers and a missing reply.
    answer("<html>404 Not Found</html>");
    EXPECT_EQ(popupText(), "Web error");
    record_ = GuildRecord();
    // This is valid JSON but an array instead of an object, and it ends in the same debug report
    // as text that does not parse.
    answer("[1]");
    answer("not json");
    EXPECT_EQ(record_.calls, (std::vector<std::string>{"debugReport", "debugReport"}));
    receiver_->res_guild_info_base(nullptr);
    // The test has not closed the "Web error" popup, so this also shows the newer message taking
    // its place.
    EXPECT_EQ(popupText(), "Disconnected");
    EXPECT_EQ(observer->count, 2);
    engine::NotificationCenter::instance().removeObserver(observer, "nc_update_guild_base_info");
}

TEST_F(ReceiverTest, CodePopupWithMissingPartsStillOpensAfterTheAssertionLine) {
    // Calls the code popup directly with no target and an empty callback; a dialog to attach to is
    // all it needs to open.
    receiver_->onErrorCode(nullptr, engine::MenuCallback(), scene_.get(), 3);
    EXPECT_EQ(popupText(), "Error 3");
    // With nothing to check on screen, the call passes by returning without a crash.
    receiver_->onErrorCode(nullptr, engine::MenuCallback(), nullptr, 4);  // no dialog: nowhere to attach
}
