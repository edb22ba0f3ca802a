// The init scene's server checks against the development servers over the real transport: what
// each answer of the connect, maintenance and version steps leads to (the next request, or a
// popup with its text and the id its button answers with), and what a press on that button asks.

#include <string>
#include <vector>

#include "host/PopupSteps.h"
#include "init/RoadFixture.h"

namespace {

using namespace init_test;
using devserver::Fault;
using devserver::FaultKind;
using devserver::StartRoad;

using InitChecksTest = InitRoadTest;

// Each row sets a server mode and perhaps a fault, and lists every request expected, so a step
// that is skipped, repeated or out of order fails the comparison. "version dropped" uses the mode
// with a newer version: connect, maintenance and version are asked, the road stops there, and the
// button's id is 107. The patch list appears last in the rows where the checks let the game go on.
TEST_F(InitChecksTest, EachAnswerOfTheChecksLeadsToItsNextStepOrPopup) {
    const std::string connect = "get_connectserverinfo 18010820";
    const std::string maintenance = "get_maintainence";
    const std::string version = "get_version_updateinfo 18010820";
    const std::string patchList = "patchlist.php 18010820";
    struct Case {
        const char* name;
        StartRoad::Mode mode;
        const char* faultCommand;  // null: no fault
        FaultKind fault;
        std::vector<std::string> requests;
        const char* text;  // text 300 of the popup; null: no popup
        int retry;         // the id of its button 105
    };
    const Case cases[] = {
        {"all well", StartRoad::Mode::Normal, nullptr, FaultKind::None, {connect, maintenance, patchList}, nullptr, 0},
        {"redirect", StartRoad::Mode::Redirect, nullptr, FaultKind::None, {connect, maintenance, patchList}, nullptr,
         0},
        {"maintenance", StartRoad::Mode::Maintenance, nullptr, FaultKind::None, {connect, maintenance},
         "Scheduled maintenance", 0},
        {"newer version", StartRoad::Mode::Newer, nullptr, FaultKind::None, {connect, maintenance, version},
         "A new version is out\n\nPlease update the game to keep playing.", 108},
        {"connect dropped", StartRoad::Mode::Normal, "get_connectserverinfo", FaultKind::Drop, {connect},
         "disconnected", 113},
        {"connect 404", StartRoad::Mode::Normal, "get_connectserverinfo", FaultKind::NotFoundPage, {connect},
         "web error", 113},
        {"connect not JSON", StartRoad::Mode::Normal, "get_connectserverinfo", FaultKind::NonJson, {connect},
         "unreadable answer", 106},
        {"maintenance dropped", StartRoad::Mode::Normal, "get_maintainence", FaultKind::Drop, {connect, maintenance},
         "disconnected", 106},
        {"maintenance 404", StartRoad::Mode::Normal, "get_maintainence", FaultKind::NotFoundPage,
         {connect, maintenance}, "web error", 106},
        {"maintenance array", StartRoad::Mode::Normal, "get_maintainence", FaultKind::JsonArray,
         {connect, maintenance}, "unreadable answer", 106},
        {"version dropped", StartRoad::Mode::Newer, "get_version_updateinfo", FaultKind::Drop,
         {connect, maintenance, version}, "disconnected", 107},
        {"version 404", StartRoad::Mode::Newer, "get_version_updateinfo", FaultKind::NotFoundPage,
         {connect, maintenance, version}, "web error", 107},
        {"version not JSON", StartRoad::Mode::Newer, "get_version_updateinfo", FaultKind::NonJson,
         {connect, maintenance, version}, "unreadable answer", 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Mode and fault are set before the scene starts, because the checks already run while it
        // settles.
        servers_.startRoad().setMode(c.mode);
        if (c.faultCommand) servers_.game().faults().set(c.faultCommand, Fault::of(c.fault));
        const std::string base = servers_.gameBaseUrl();

        ZQInitLayer* layer = startAndSettle();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(layer->gameDataReady());
        EXPECT_EQ(requests(), c.requests);
        // The layer's own flag has to agree with the request log: true for "all well", whose last
        // request is the patch list, and false for "maintenance", which ends one step earlier.
        EXPECT_EQ(layer->patchListRequested(), c.requests.back() == patchList);
        if (c.text) {
            ASSERT_NE(popup(), nullptr);
            EXPECT_EQ(popupText(300), c.text);
            // A retry of 0 in a row with a popup means that the id is not checked there, as in
            // "maintenance".
            if (c.retry) {
                EXPECT_EQ(retryId(), c.retry);
            }
        } else {
            EXPECT_EQ(popup(), nullptr);
        }
        const std::string redirected = GameContext::getCtx()->getReDirectGameServerURL();
        if (c.mode == StartRoad::Mode::Redirect) {
            EXPECT_EQ(NetworkManager::getNetworkManager()->getBaseURL().rfind("http://localhost:", 0), 0u);
            EXPECT_EQ(redirected, NetworkManager::getNetworkManager()->getBaseURL());
        } else if (!c.faultCommand || std::string(c.faultCommand) != "get_connectserverinfo") {
            // The three rows with a fault on the connect step take neither branch, so nothing is
            // expected of the redirect address there.
            EXPECT_EQ(redirected, base) << "without an address the configured one stays";
        }
        // Applies to "all well" and "redirect", the two rows that get as far as the patch list.
        // The version is the same number that this request carries.
        if (c.requests.back() == patchList) {
            EXPECT_EQ(layer->targetVersion(), "18010820");
        }
    }
}

// Drops one step's answer, presses the popup's button and looks at the first request after the
// press. It must be the step that failed, not the start of the road.
TEST_F(InitChecksTest, RetryButtonsAskTheFailedStepAgain) {
    struct Case {
        const char* name;
        StartRoad::Mode mode;
        const char* faultCommand;
        std::string repeated;  // the request a press on button 105 sends
    };
    const Case cases[] = {
        {"connect", StartRoad::Mode::Normal, "get_connectserverinfo", "get_connectserverinfo 18010820"},
        {"maintenance", StartRoad::Mode::Normal, "get_maintainence", "get_maintainence"},
        // The same question about this app's version, not the server's.
        {"version", StartRoad::Mode::Newer, "get_version_updateinfo", "get_version_updateinfo 18010820"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        servers_.startRoad().setMode(c.mode);
        servers_.game().faults().set(c.faultCommand, Fault::of(FaultKind::Drop, 1));

        ZQInitLayer* layer = startAndSettle();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(popup(), nullptr);
        // The count before the press is also the index of the first request after it. When the
        // connect step fails the log holds one request, so the repeated one is expected at index
        // 1; for the version step it is index 3.
        const std::size_t before = requests().size();
        ASSERT_TRUE(host::tapPopupButton(105));
        settle();
        const std::vector<std::string> after = requests();
        // Must stop the test when nothing was sent, since the next line would otherwise read past
        // the end of the list.
        ASSERT_GT(after.size(), before);
        // Later entries are left unchecked, because a repeated step that succeeds lets the road go
        // on and send more requests.
        EXPECT_EQ(after[before], c.repeated);
    }
}

// Here the server does answer, but with an error code. The popup fills the code into the string
// table's "refused %d", so 77 reads "refused 77". The button ids are those of a dropped connection
// at the same step: 113, 106 and 107.
TEST_F(InitChecksTest, RefusedCheckIsAFailedStepWhoseButtonsAskItAgain) {
    struct Case {
        const char* name;
        StartRoad::Mode mode;
        const char* faultCommand;
        // A code of 0 still counts as a refusal and is shown as "refused 0"; it must not be taken
        // for success.
        int errcode;
        const char* text;
        int retry;
        std::string repeated;  // the request a press on either button sends
    };
    const Case cases[] = {
        {"connect refused", StartRoad::Mode::Normal, "get_connectserverinfo", 77, "refused 77", 113,
         "get_connectserverinfo 18010820"},
        {"connect refused without a code", StartRoad::Mode::Normal, "get_connectserverinfo", 0, "refused 0", 113,
         "get_connectserverinfo 18010820"},
        {"maintenance refused", StartRoad::Mode::Normal, "get_maintainence", 5, "refused 5", 106,
         "get_maintainence"},
        {"version refused", StartRoad::Mode::Newer, "get_version_updateinfo", 9, "refused 9", 107,
         "get_version_updateinfo 18010820"},
    };
    for (const Case& c : cases) {
        // Every row runs once per button, eight runs in all. Each run starts over, since a press
        // sends requests and so changes the state that the other button would be tried in.
        for (const int button : {105, 106}) {
            SCOPED_TRACE(std::string(c.name) + " button " + std::to_string(button));
            restart();
            servers_.startRoad().setMode(c.mode);
            servers_.game().faults().set(c.faultCommand, Fault::errorCode(c.errcode, 1));

            ZQInitLayer* layer = startAndSettle();
            ASSERT_NE(layer, nullptr);
            EXPECT_FALSE(layer->patchListRequested()) << "a refusal is no answer to go on with";
            ASSERT_NE(popup(), nullptr);
            EXPECT_EQ(popupText(300), c.text);
            EXPECT_EQ(retryId(), c.retry);
            const std::size_t before = requests().size();
            ASSERT_TRUE(host::tapPopupButton(button));
            settle();
            const std::vector<std::string> after = requests();
            ASSERT_GT(after.size(), before);
            EXPECT_EQ(after[before], c.repeated);
        }
    }
}

TEST_F(InitChecksTest, MaintenancePopupShowsItsTextsAndWaitsForItsButton) {
    std::string seed = store(1);
    // The element goes in just before the closing tag, so it becomes a child of the root like the
    // store's other values. store() ends with that tag, so the search finds it; without a match,
    // insert would throw.
    seed.insert(seed.find("</ROOT>"), "<PlayerID value=\"player-7\" />\n");
    // Has to be written before the scene starts, as the local store is taken from this packaged
    // one.
    writeFile(assets_ / "ZQUserGameData.xml", seed);
    servers_.startRoad().setMode(StartRoad::Mode::Maintenance);
    ZQInitLayer* layer = startAndSettle();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(popup(), nullptr);
    // Texts from the reply and the string table; the player id as the local store holds it.
    EXPECT_EQ(popupText(300), "Scheduled maintenance");
    EXPECT_EQ(popupText(301), "maintenance");
    EXPECT_EQ(popupText(302), "Time: 2026-12-27 02:00 ~ 2026-12-27 04:00");
    EXPECT_EQ(popupText(303), "Details: New cards are on their way.");
    EXPECT_EQ(popupText(304), "player-7");

    const std::size_t asked = requests().size();
    // 600 frames of 1/60 s are ten seconds of game time, enough for a timer that asked again by
    // itself within that time to show up.
    frames(600);
    EXPECT_EQ(requests().size(), asked) << "nothing is asked until a button is pressed";

    // The server leaves maintenance before the press, so the repeated question gets an answer that
    // lets the road go on.
    servers_.startRoad().setMode(StartRoad::Mode::Normal);
    ASSERT_TRUE(host::tapPopupButton(106));
    settle();
    const std::vector<std::string> after = requests();
    // Exactly two more requests: the maintenance step again and then the patch list. The connect
    // step is not repeated. With two requests asked before the press, the new ones stand at index
    // 2 and 3.
    ASSERT_EQ(after.size(), asked + 2);
    EXPECT_EQ(after[asked], "get_maintainence");
    EXPECT_EQ(after[asked + 1], "patchlist.php 18010820");
    EXPECT_EQ(popup(), nullptr);
}

// Offers redirect addresses that must be turned down whole. Three of them begin with a usable
// loopback address, so the bytes after it are the one reason left to refuse them.
TEST_F(InitChecksTest, RedirectToAnAddressTheGameMayNotUseIsRefused) {
    const std::string base = servers_.gameBaseUrl();
    const std::string byNumber = "http://127.0.0.1:";
    ASSERT_EQ(base.rfind(byNumber, 0), 0u);
    // The same server by its loopback name: usable, were it not for what follows it.
    const std::string numbered = "http://localhost:" + base.substr(byNumber.size());
    // The NUL row gives its length, 15, because the literal begins with the NUL: built from the
    // pointer alone, the string would be empty and the row would hold a plain usable address. In
    // the next row the escape ends before the z, which is not a hex digit.
    const std::pair<const char*, std::string> cases[] = {
        {"plain http elsewhere", "http://evil.example/zq/"},
        {"a NUL inside", numbered + std::string("\0.evil.example/", 15)},
        {"a control byte inside", numbered + "\x01zq/"},
        {"a line break inside", numbered + "\nzq/"},
    };
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        restart();
        // The address is captured under a new name because C++17 does not let a lambda capture a
        // structured binding directly. The handler keeps its own copy.
        servers_.game().on("qap_login.php", "get_connectserverinfo", [url = address](const devserver::GameRequest&) {
            Json::Value answer = devserver::GameServer::success();
            Json::Value row(Json::objectValue);
            row["strConnectURL"] = url;
            answer["rows"].append(row);
            return answer;
        });
        ZQInitLayer* layer = startAndSettle();
        ASSERT_NE(layer, nullptr);
        // The base names the host by number and the offered address by name. An address cut off at
        // the NUL and then accepted would therefore differ from the base and fail here.
        EXPECT_EQ(NetworkManager::getNetworkManager()->getBaseURL(), base) << "refused, not cut";
        EXPECT_EQ(GameContext::getCtx()->getReDirectGameServerURL(), base);
        EXPECT_TRUE(layer->patchListRequested()) << "the road goes on with the server it has";
    }
}

}  // namespace
