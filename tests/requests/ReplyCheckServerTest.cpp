// The shared reply check on answers that really crossed the wire: each fault of the development
// game server is sent through the transport, and the reply method runs the check the way every
// screen does, so what the player is shown follows from the bytes libcurl handed over.

#include <gtest/gtest.h>

#include <memory>
#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "devserver/GameServer.h"
#include "engine/NotificationCenter.h"
#include "engine/Ref.h"
#include "manager/LayoutManager.h"
#include "common/RecordingUiGameEnv.h"
#include "network/CCAsyncHttp.h"
#include "network/CCHttpData.h"
#include "requests/RequestsFixture.h"

namespace {

// A screen's reply method reduced to its first step: the check, its result and what it posted.
class CheckingScreen : public engine::Ref {
 public:
    // Results are appended, not overwritten, so a reply that is delivered twice or not at all
    // shows up in the length of the list.
    void onReply(CCHttpData* data) {
        const Json::CharReaderBuilder reader;
        // The parsed value goes into a member because the test looks at it after this method has
        // returned.
        results.push_back(LayoutManager::getLayoutManager()->parse_and_checkError(&reader, &value, data));
    }
    // Both observers ignore the object they are passed and note only the notification's name, in
    // the order of arrival.
    void curl(engine::Ref*) { posted.push_back("nc_curl_error"); }
    void notFound(engine::Ref*) { posted.push_back("nc_404_not_found_error"); }

    std::vector<int> results;
    std::vector<std::string> posted;
    Json::Value value;
};

class ReplyCheckServerTest : public ::testing::Test {
 protected:
    // The command is registered and the server started before anything else, so baseUrl() belongs
    // to a running server by the time a test asks for it.
    void SetUp() override {
        server.on("check.php", "ping", [](const devserver::GameRequest&) { return Json::Value(Json::objectValue); });
        ASSERT_TRUE(server.start());
        screen = engine::RefPtr<CheckingScreen>::adopt(new CheckingScreen);
        engine::NotificationCenter& center = engine::NotificationCenter::instance();
        center.addObserver(screen.get(), &CheckingScreen::curl, "nc_curl_error");
        center.addObserver(screen.get(), &CheckingScreen::notFound, "nc_404_not_found_error");
        game = std::make_unique<testing_support::RecordingUiGameEnv>();
    }

    // The transport goes first, so that no late reply can reach a screen or a game environment
    // that is being taken down. The server is stopped last, when nothing is left to call it.
    void TearDown() override {
        CCAsyncHttp::purgeSharedAsyncHttp();
        engine::NotificationCenter& center = engine::NotificationCenter::instance();
        center.removeObserver(screen.get(), "nc_curl_error");
        center.removeObserver(screen.get(), "nc_404_not_found_error");
        game.reset();
        server.stop();
    }

    devserver::GameServer server;
    engine::RefPtr<CheckingScreen> screen;
    std::unique_ptr<testing_support::RecordingUiGameEnv> game;
};

// One server fault and everything the player-facing side should do about it: the check's return
// value, the notification posted, and whether the environment was asked for a debug report or for
// the first scene.
struct ServerCase {
    const char* name;
    devserver::FaultKind fault;
    int expected;
    const char* notification;  // "" none
    bool debugReport;
    bool initScene;
};

// One server and one screen serve all cases, so each round first clears the faults and everything
// recorded. Without that, the notification of "connection dropped" would still be in the list when
// "maintenance" expects none.
TEST_F(ReplyCheckServerTest, EachServerFaultEndsInItsOwnOutcome) {
    using devserver::FaultKind;
    const ServerCase cases[] = {
        {"answer {}", FaultKind::None, 1, "", false, false},
        {"connection dropped", FaultKind::Drop, 0, "nc_curl_error", false, false},
        {"empty body", FaultKind::Empty, 0, "nc_curl_error", false, false},
        {"404 page with status 200", FaultKind::NotFoundPage, 0, "nc_404_not_found_error", false, false},
        {"maintenance", FaultKind::Maintenance, 0, "", false, true},
        {"not json", FaultKind::NonJson, 0, "", true, false},
        {"json array", FaultKind::JsonArray, 0, "", true, false},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        server.faults().clearAll();
        // Faults are keyed by command, and "ping" is the one in the body sent below. The first
        // case sets none and gets the registered handler's empty object.
        if (c.fault != FaultKind::None) server.faults().set("ping", devserver::Fault::of(c.fault));
        screen->results.clear();
        screen->posted.clear();
        // Back to a null value, so the isObject() check at the end can only pass through what this
        // round parsed.
        screen->value = Json::Value();
        game->calls.clear();

        CCAsyncHttp::sharedAsyncHttp()->reqHttpAsync(server.baseUrl() + "check.php", "cmd=ping", screen.get(),
                                                     httpreply_selector(CheckingScreen::onReply), 5, 5);
        // Fatal, because a request still under way would deliver its reply into the next case.
        ASSERT_TRUE(runFramesUntilIdle());

        // Comparing whole lists also demands exactly one reply per request.
        EXPECT_EQ(screen->results, std::vector<int>{c.expected});
        // The first character of the name decides: for "" it is the terminating zero, so the
        // expected list is empty.
        EXPECT_EQ(screen->posted, *c.notification ? std::vector<std::string>{c.notification}
                                                  : std::vector<std::string>{});
        EXPECT_EQ(game->count("debugReport"), c.debugReport ? 1u : 0u);
        EXPECT_EQ(game->count("initScene"), c.initScene ? 1u : 0u);
        if (c.expected == 1) {
            EXPECT_TRUE(screen->value.isObject());
        }
    }
}

}  // namespace
