// The screen test driver over the host's runs: the sample scripts of a screen and of a fault set
// while the game runs do what their headers promise, a scripted press reaches a screen as a
// touch does, and the driver reads back what the run showed.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/world/GameWorld.h"
#include "manager/MiddleDialogRegistry.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// Reads the whole file through stream-buffer iterators, so spaces and line breaks come through
// unchanged. A file that can't be opened gives an empty string instead of an error, so a caller
// has to notice by looking for text it expects.
std::string sample(const std::string& name) {
    std::ifstream in(std::string(ZQ_SOURCE_DIR) + "/host/samples/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The script with every screenshot written into the folder instead.
std::string picturesInto(std::string script, const std::string& folder) {
    // The searched text is 12 characters long, spaces included, so adding 12 puts the position on
    // the first character of the file name. With folder "/t", "@5 screenshot a.png" matches at 2,
    // moves to 14 and becomes "@5 screenshot /t/a.png". The next search starts at the inserted
    // path, past the match just handled, which is what lets the loop end.
    for (std::size_t at = 0; (at = script.find(" screenshot ", at)) != std::string::npos;) {
        at += 12;
        script.insert(at, folder + "/");
    }
    return script;
}

// The stand-in's row is the placeholder's however the process installed screens before.
void takeOutStandIn() {
    // The registry is one instance for the process, so a screen installed by an earlier test would
    // still be there. Tests that expect the placeholder's tree or tags call this before their
    // first run.
    static_cast<void>(MiddleDialogRegistry::instance().install("ZQBoastMiddleDialog", nullptr));
}

TEST(ScreenDriver, SampleScreenScriptOpensAScreenPressesItsButtonPrintsItsTreeAndTakesAPicture) {
    takeOutStandIn();
    ScreenDriver driver;
    const std::string script = sample("screen_driver.script");
    // Catches a sample that is missing, and so read as empty, or whose tree step has moved, before
    // a run is spent on it.
    ASSERT_NE(script.find("@12 widgets 52000"), std::string::npos);
    const ScreenRun run = driver.layout("ZQMainMenu.xml", picturesInto(script, driver.folder().path().string()));
    ASSERT_EQ(run.result.exitCode, 0) << run.output;

    const long changed = run.indexOf("middle_changed", {{"name", "COMMON_BOAST"}, {"number", "146"}});
    // The event's tag is the screen's 52000 plus the button's own 105.
    const long pressed = run.indexOf("middle_button", {{"number", "146"}, {"tag", "52105"}});
    const long tree = run.indexOf("widget_tree", {{"tag", "52000"}, {"found", "true"}});
    ASSERT_GE(changed, 0);
    // Positions in the trace stand for order in time. As changed is already known to be 0 or more,
    // a press that was not found fails here too, and the same holds for the tree below.
    ASSERT_GT(pressed, changed) << "the press reaches the screen standing in the frame";
    ASSERT_GT(tree, pressed);
    const std::string shown = run.trace[tree]["tree"].asString();
    // Searching backwards from position 0 can match at the start alone, so this is a "starts with"
    // test: the screen itself must be the root of the printed tree.
    EXPECT_EQ(shown.rfind("MiddleDialogPlaceholder tag=52000 DEFAULTDLG_MIDDLE name=\"COMMON_BOAST\"", 0), 0u) << shown;
    EXPECT_NE(shown.find("\n  UnitTTF tag=300"), std::string::npos) << "the screen's label, one level down";
    EXPECT_NE(shown.find("text=\"Stand-in screen\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("BaseButton tag=105"), std::string::npos) << shown;
    ASSERT_EQ(run.screenshots.size(), 1u);
    EXPECT_TRUE(std::filesystem::file_size(run.screenshots[0]) > 0);
}

TEST(ScreenDriver, AScriptedPressReachesTheScreenExactlyAsATouchOnTheButtonDoes) {
    takeOutStandIn();
    ScreenDriver driver;
    const std::string open = "@2 middle ZQScreenDriverStandIn.xml\n";
    const ScreenRun pressed = driver.layout("ZQMainMenu.xml", open + "@10 press 105\n@12 stop\n");
    const Json::Value* tap = pressed.find("widget_tap", {{"tag", "105"}});
    ASSERT_NE(tap, nullptr);
    // The first run reports the point its press landed on. The second run taps that point by
    // coordinates at the same frame, so the two differ just in how the touch was asked for.
    const std::string at = tap->get("x", 0).asString() + " " + tap->get("y", 0).asString();
    const ScreenRun touched = driver.layout("ZQMainMenu.xml", open + "@10 tap " + at + "\n@12 stop\n");
    for (const ScreenRun* run : {&pressed, &touched}) {
        // Exactly one event per run also rules out a press that fires twice. It must be an ASSERT
        // because the next line reads element 0.
        ASSERT_EQ(run->events("middle_button").size(), 1u) << at;
        EXPECT_EQ(run->events("middle_button")[0]["tag"].asInt(), 52105);
        EXPECT_EQ(run->events("button_pressed").size(), 1u);
    }
}

// The demo card list on a 540 x 960 screen: rows 84 pixels high from y 269 down.
TEST(ScreenDriver, ALongTouchFiresAtItsDurationOnTheVirtualClockAndATapBelowTheRowsPressesNothing) {
    ScreenDriver driver;
    const std::string list = "ZQ/xml/ZQ_LayoutDemoList.xml";
    // A drag that ends where it began is a finger held still, here for 45 frames or 0.75 seconds.
    // Height 500 lies (500 - 269) / 84 = 2.75 rows down, inside row 2, hence tag 45002 below.
    const ScreenRun held = driver.layout(list, "@2 drag 150 500 150 500 45\n@60 stop\n", 540, 960);
    ASSERT_EQ(held.result.exitCode, 0) << held.output;
    // The finger goes down at frame 2; the viewer's clock is the frame count at 60 a second.
    const Json::Value* fired = held.find("list_long_touch");
    ASSERT_NE(fired, nullptr);
    const double after = (*fired)["t"].asDouble() - 2.0 / 60;
    EXPECT_GE(after, 0.5) << "not before the list's 500 ms";
    EXPECT_LT(after, 0.5 + 0.2) << "at a poll soon past it";
    EXPECT_NE(held.find("list_item_pressed", {{"tag", "45002"}, {"long", "true"}}), nullptr);

    // The hold ends at frame 22. Stopping at 40 leaves time for a long touch that wrongly outlived
    // the release, since 500 ms after the touch is frame 32.
    const ScreenRun brief = driver.layout(list, "@2 drag 150 500 150 500 20\n@40 stop\n", 540, 960);
    EXPECT_EQ(brief.find("list_long_touch"), nullptr) << "a third of a second is no long touch";

    // Height 400 is (400 - 269) / 84 = 1.56 rows down, so row 1 is pressed. Height 900 would be
    // row 7, which the demo list does not reach, so the two taps must give one event.
    const ScreenRun below = driver.layout(list, "@2 tap 150 400\n@4 tap 150 900\n@6 stop\n", 540, 960);
    ASSERT_EQ(below.events("list_item_pressed").size(), 1u) << below.output;
    EXPECT_EQ(below.events("list_item_pressed")[0]["tag"].asInt(), 45001) << "row k is 45000 + k";
}

TEST(ScreenDriver, BadStepsEndInAnErrorOrAnEmptyAreaNeverACrash) {
    ScreenDriver driver;
    const ScreenRun unknown = driver.layout("ZQMainMenu.xml", "@2 middle NoSuchScreen.xml\n@3 widgets 52000\n@4 stop\n");
    // A screen that can't be opened does not fail the run: the later steps still execute, and the
    // problem shows in the output text.
    EXPECT_EQ(unknown.result.exitCode, 0) << unknown.output;
    EXPECT_NE(unknown.output.find("NoSuchScreen.xml"), std::string::npos) << unknown.output;
    EXPECT_EQ(unknown.find("middle_changed"), nullptr);
    EXPECT_NE(unknown.find("widget_tree", {{"found", "false"}}), nullptr) << "no screen stands in the middle slot";

    // A fault word the parser doesn't know stops the script before it starts, with exit code 2 and
    // the script's line number in the message.
    const ScreenRun badFault = driver.run("@1 fault login sometimes\n");
    EXPECT_EQ(badFault.result.exitCode, 2);
    EXPECT_NE(badFault.parseError.find("screen.script:1: unknown fault \"sometimes\""), std::string::npos)
        << badFault.parseError;
    EXPECT_TRUE(badFault.trace.empty()) << "nothing ran";
}

// The plain edition's start road with the sample fault script: one sign-in fails with the web
// server's page, the retry signs in, the start press opens the main menu.
TEST(ScreenDriver, SampleFaultScriptFailsOneSignInAndItsRetryGoesOnToTheMainMenu) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(sample("world_faults.script"));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_EQ(run.result.reason, "stop");

    const Json::Value* fault = run.find("script_fault", {{"cmd", "login"}, {"fault", "404#1"}});
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ((*fault)["frame"].asInt(), 1);
    const auto logins = run.requestsFor("login");
    // Two requests are the failed sign-in and its retry. A third would mean an unasked repeat, and
    // fewer would make the indexing below invalid.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].outcome, "fault:404");
    EXPECT_EQ(logins[1].outcome, "ok") << "the fault was for one request only";

    const long opened = run.indexOf("popup_opened", {{"layout", "ZQDefualtPopup.xml"}, {"floor", "1"}});
    const long retried = run.indexOf("start_retry", {{"id", "105"}});
    const long menu = run.indexOf("scene_replaced", {{"class", "ZQMainMenuScene"}});
    ASSERT_GE(opened, 0);
    EXPECT_GT(retried, opened);
    EXPECT_GT(menu, retried);
    ASSERT_FALSE(run.popupTexts().empty());
    EXPECT_EQ(run.popupTexts()[0], "The server could not be reached. Please try again later.") << "WebError";

    // Each request shows its decoded fields; secret ones as "***" only.
    int shown = 0;
    for (const Json::Value& e : run.events("devserver_request")) {
        if (e["cmd"].asString() != "login") continue;
        ++shown;
        EXPECT_NE(e["fields"].asString().find("\"ssLoginType\":\"0\""), std::string::npos) << e["fields"];
        EXPECT_NE(e["fields"].asString().find("\"wstrPlayerPW\":\"***\""), std::string::npos) << e["fields"];
    }
    // Without this count the loop above would pass even if no login request had been traced.
    EXPECT_EQ(shown, 2);
    const std::string guestPassword = "ZQ.guest.signin";
    // Searches whole events of the entire trace, as the password could also leak through an event
    // other than the request itself.
    for (const Json::Value& e : run.trace) EXPECT_EQ(e.toStyledString().find(guestPassword), std::string::npos);
}

TEST(ScreenDriver, AFaultClearedByTheScriptLetsTheNextRequestThrough) {
    ScreenDriver driver;
    // Both popup steps wait for the same event, and the clearing step is listed ahead of the
    // press. The press starts the retry, so the fault has to be gone by then or the second login
    // would fail as well.
    const ScreenRun run = driver.run(
        "@1 fault login 404\n"
        "on popup_opened fault login none\n"
        "on popup_opened press 105\n"
        "on start_ready stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    const auto logins = run.requestsFor("login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].outcome, "fault:404");
    EXPECT_EQ(logins[1].outcome, "ok") << "none cleared the fault set without a count";
    EXPECT_NE(run.find("script_fault", {{"cmd", "login"}, {"fault", "none"}}), nullptr);
}

TEST(ScreenDriver, ARunAnswersFromTheWorldFolderItIsGiven) {
    ScreenDriver driver;
    const std::filesystem::path world = driver.folder().path() / "world";
    // The copy goes into the driver's own folder so that the edit below leaves the shared data
    // alone. Called without options, it takes the files directly in the folder but not its
    // subfolders.
    std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
    std::string player = testing_support::TempFolder::readAll(world / "player-10001.json");
    const std::string nick = "\"wstrNickName\": \"Tester\"";
    // Guards the replace below, which throws when given a position of npos.
    ASSERT_NE(player.find(nick), std::string::npos);
    player.replace(player.find(nick), nick.size(), "\"wstrNickName\": \"Elsewhere\"");
    testing_support::TempFolder::writeAll(world / "player-10001.json", player);
    driver.options().world = world.string();
    const ScreenRun run = driver.run("on start_ready stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    const Json::Value* info = run.find("player_info_loaded");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ((*info)["nickname"].asString(), "Elsewhere") << "a new guest starts from that world's template";
    EXPECT_NE(run.find("devservers_started", {{"world", world.string()}}), nullptr);
}

TEST(ScreenDriver, APlayerChosenFromTheWorldSignsInWithItsStoredSignIn) {
    ScreenDriver driver;
    driver.options().player = 9001;
    const ScreenRun run = driver.run("on start_ready press 50105\non middle_changed stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.reason;
    EXPECT_NE(run.find("host_player_signin", {{"player", "9001"}, {"id", "guest-9001"}}), nullptr);
    const auto logins = run.requestsFor("login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].field("wstrPlayerID"), "guest-9001");
    const Json::Value* info = run.find("player_info_loaded");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ((*info)["nickname"].asString(), "Aster") << "the guild master's own data, not a new guest's";

    ScreenDriver noSuch;
    noSuch.options().player = 10001;
    // The default data does hold a player-10001.json, the template for new guests, yet it can't be
    // chosen as a player. The run ends with exit code 1, unlike the 2 of a script that doesn't
    // parse.
    const ScreenRun refused = noSuch.run("@1 stop\n");
    EXPECT_EQ(refused.result.exitCode, 1);
    EXPECT_NE(refused.result.reason.find("--player 10001"), std::string::npos) << refused.result.reason;
}

}  // namespace
