// The settings corner driven as a player drives it: the ETC menu's rows, the option screen's
// switches and download, and the member centre's sign-out and withdrawal, each against the
// development server's answers and faults. What an account action clears must clear whole or not
// at all.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devserver/Fault.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's entry chain closed, then the bottom bar's settings button (before the big
// banner would open).
const std::string kToEtc =
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on home_chain step=banners +30 press 53111\n";
// Built from kToEtc, so it must stay below it: constants at this level in one file are initialised
// in the order they are written.
const std::string kGuestRoad = "on start_ready press 50105\n" + kToEtc;
// The three agreement presses wait for the same event, so they come due in the same frame and run
// in the order written here. The sign-in choice and the start button follow on their own events,
// and then the road joins the one a guest takes.
const std::string kKakaoRoad =
    "on start_agreement press 1105\n"
    "on start_agreement press 2105\n"
    "on start_agreement press 1107\n"
    "on start_signin_choice press 3106\n"
    "on start_ready press 3105\n" +
    kToEtc;

// The view pixel height of the ETC menu's row on a 1080 x 1920 screen.
int rowY(int row) {
    // Rows are 189 pixels apart, so rows 2 to 5 are at 1024, 1213, 1402 and 1591. The scripts
    // below that tap a plain number use these same values and must change together with this
    // formula.
    return 646 + 189 * row;
}

// Whether some event of the name has a field whose text holds part.
bool anyHolds(const ScreenRun& run, const std::string& name, const std::string& field, const std::string& part) {
    // Looks at the events of that name in turn and stops at the first match. With no such event
    // the answer is false, so a true result also proves that the event happened.
    for (const Json::Value& e : run.events(name))
        if (ScreenRun::textOf(e[field]).find(part) != std::string::npos) return true;
    return false;
}

// Whether the init scene runs again after the trace's entry at index (it ran once at the start).
bool initSceneAfter(const ScreenRun& run, long index) {
    // A negative index, as a failed lookup gives, starts the loop at the end of the trace, so the
    // answer is false. The check must come before the cast, which would turn a negative number
    // into a huge one.
    for (std::size_t i = index < 0 ? run.trace.size() : static_cast<std::size_t>(index); i < run.trace.size(); ++i)
        if (run.trace[i]["ev"].asString() == "scene_replaced" && run.trace[i]["class"].asString() == "ZQInitScene")
            return true;
    return false;
}

// Runs a script as a signed-in Kakao player of publisher 1, with 60 * 300 = 18000 frames to use.
// The driver ends with this call, so a test that needs its folder or other options has to make its
// own.
ScreenRun runKakao(const std::string& script) {
    ScreenDriver driver;
    driver.options().publisher = 1;
    driver.options().frames = 60 * 300;
    return driver.run(kKakaoRoad + script);
}

// The notice row walks the server's notices in the frame's notice popup, as the home screen's
// chain does; closing it leads nowhere else (the player asked for it).
TEST(SettingsEtcMenu, TheNoticeRowOpensTheServersNotices) {
    ScreenDriver driver;
    driver.options().publisher = 1;
    driver.options().frames = 60 * 300;
    // The tap waits 30 frames after the ETC menu appears. Closing the popup and stopping are tied
    // to events that the home chain may already have raised, so the counts below are taken from
    // the press onwards.
    const ScreenRun run = driver.run(kKakaoRoad + "on middle_changed name=ETC +30 tap 540 " + std::to_string(rowY(3)) +
                                     "\non popup_opened layout=ZQNoticePopupDialog.xml floor=1 +30 press 105\n"
                                     "on notice_shown +90 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    // A step that failed while running is reported here with its own message, which explains the
    // later failures better than a missing event would.
    for (const auto& e : run.events("script_error")) ADD_FAILURE() << e["error"].asString();
    const auto pressed = run.events("etc_row_pressed");
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back()["name"].asString(), "notice");
    // The home chain also goes through the notices on its way in. Counting from the frame of the
    // last row press leaves those earlier requests and popups out.
    const int pressedAt = pressed.back()["frame"].asInt();
    int asked = 0, shown = 0;
    for (const auto& e : run.events("devserver_request"))
        if (e["cmd"].asString() == "get_noticelist" && e["frame"].asInt() >= pressedAt) ++asked;
    // Index 0 is the first notice of the walk. Other indexes are not counted, so the expected
    // number is one however many notices the server has.
    for (const auto& e : run.events("notice_shown"))
        if (e["index"].asString() == "0" && e["frame"].asInt() >= pressedAt) ++shown;
    EXPECT_EQ(asked, 1) << "the newest notice asked after the press";
    EXPECT_EQ(shown, 1) << "and shown";
    EXPECT_TRUE(run.events("call_reached_nothing").empty());
}

TEST(SettingsEtcMenu, ARowOpensTheTargetOfItsOwnIndexNotOfItsPosition) {
    struct Case {
        int publisher;
        int row;
        const char* name;
        const char* target;
    };
    // For publisher 2 the Facebook row takes position 2 and moves the option row to 3 and the
    // member centre to 5. Without it they are at 2 and 4. Code that mapped positions straight to
    // targets would open the wrong screen for one of the publishers.
    const Case cases[] = {
        {2, 3, "option", "ZQETC_OptionMiddleDialog.xml"},
        {2, 5, "membercenter", "ZQETC_MembercenterMiddleDialog.xml"},
        {2, 2, "facebook", ""},
        {1, 2, "option", "ZQETC_OptionMiddleDialog.xml"},
        {1, 3, "notice", ""},
        {1, 4, "membercenter", "ZQETC_MembercenterMiddleDialog.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.publisher) + " row " + std::to_string(c.row));
        ScreenDriver driver;
        driver.options().publisher = c.publisher;
        driver.options().frames = 60 * 300;
        // The road has to fit the publisher, since publisher 1 is entered through the Kakao
        // sign-in and the other one as a guest.
        const std::string road = c.publisher == 1 ? kKakaoRoad : kGuestRoad;
        const ScreenRun run = driver.run(road + "on middle_changed name=ETC +30 tap 540 " + std::to_string(rowY(c.row)) +
                                         "\non etc_row_pressed +30 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_EQ(run.rows(40000), c.publisher == 1 ? 5 : 6) << "the Facebook row only for a publisher other than 1";
        for (const auto& e : run.events("script_error")) ADD_FAILURE() << e["error"].asString();
        // The event must give the tapped position together with the name and target that belong to
        // that row. An empty target is expected for the Facebook and notice rows, which open no
        // middle dialog.
        EXPECT_NE(run.find("etc_row_pressed", {{"row", std::to_string(c.row)}, {"name", c.name}, {"target", c.target}}),
                  nullptr);
    }
}

TEST(SettingsNoticePager, PagesThroughTheThreeNoticesWithTheEndsDisabled) {
    ScreenDriver driver;
    // The last three steps wait for the same event, and the first showing of index 2 arms them
    // all. From there, next is pressed after 10 frames, previous after 20, and the run stops after
    // 40.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +20 middle ZQETC_NoticeMiddleDialog.xml\n"
                                     "on middle_changed name=ETC_NOTICE +10 press 1106\n"
                                     "on etc_notice_shown index=1 +10 press 1106\n"
                                     "on etc_notice_shown index=2 +10 press 1106\n"
                                     "on etc_notice_shown index=2 +20 press 1105\n"
                                     "on etc_notice_shown index=2 +40 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    const auto shown = run.events("etc_notice_shown");
    // One event is raised for each page shown: 0, 1, 2 and then 1 again. A fifth would mean that
    // the press of next on the last page had an effect.
    ASSERT_EQ(shown.size(), 4u) << "the third press of next reaches a disabled button";
    // The columns are the index, whether previous is enabled and whether next is enabled. Previous
    // is off at index 0, next is off at index 2, and both are on at index 1.
    const char* expected[][3] = {{"0", "false", "true"}, {"1", "true", "true"}, {"2", "true", "false"}, {"1", "true", "true"}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]["index"].asString(), expected[i][0]) << i;
        EXPECT_EQ(shown[i]["count"].asString(), "3") << i;
        EXPECT_EQ(ScreenRun::textOf(shown[i]["previous"]), expected[i][1]) << i;
        EXPECT_EQ(ScreenRun::textOf(shown[i]["next"]), expected[i][2]) << i;
    }
}

TEST(SettingsNoticePager, AMissingFileShowsNothingWithBothButtonsOff) {
    ScreenDriver driver;
    // The assets are copied into the driver's own folder before a file is removed, so the shared
    // assets that other tests read stay whole.
    const std::filesystem::path assets = driver.folder().path() / "assets";
    std::filesystem::copy(driver.options().assets, assets, std::filesystem::copy_options::recursive);
    // remove returns true only if it deleted something. A wrong path would stop the test here
    // instead of letting it run with the file still present.
    ASSERT_TRUE(std::filesystem::remove(assets / "ZQ/en/data/Notice.xml"));
    driver.options().assets = assets.string();
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +20 middle ZQETC_NoticeMiddleDialog.xml\n"
                                     "on middle_changed name=ETC_NOTICE +10 press 1106\n"
                                     "on middle_changed name=ETC_NOTICE +30 stop\n");
    EXPECT_TRUE(anyHolds(run, "message_box", "title", "can not get file data"));
    EXPECT_TRUE(anyHolds(run, "message_box", "text", "Notice.xml"));
    const auto shown = run.events("etc_notice_shown");
    // The script presses next while nothing is loaded. A single event shows that the disabled
    // button did not turn a page.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["count"].asString(), "0");
    EXPECT_EQ(ScreenRun::textOf(shown[0]["next"]), "false");
}

TEST(SettingsOptions, MusicOffPausesAndStoresAndPushAOffCoversTheAlarm) {
    ScreenDriver driver;
    // The first press waits until the push switches have been read. After that, 1106 turns the
    // music off, 3120 turns push A off and 5123 tries the alarm, with each press waiting for the
    // effect of the one before it.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1213\n"
                                     "on option_push source=read +10 press 1106\n"
                                     "on option_switch setting=SOUNDBGM +10 press 3120\n"
                                     "on option_push source=set +10 press 5123\n"
                                     "on option_push source=set +30 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("java_channel", {{"channel", "21"}}), nullptr);
    // Switching the music off has two effects that are checked separately: the setting is stored
    // as 0 and the music is paused.
    EXPECT_NE(run.find("option_switch", {{"setting", "SOUNDBGM"}, {"value", "0"}}), nullptr);
    EXPECT_NE(run.find("sound", {{"kind", "music"}, {"action", "pause"}}), nullptr);
    // Both switches are sent together, so changing A to 0 must carry B along at its present value,
    // 1. The option_push event that follows reports the same pair.
    EXPECT_NE(run.find("java_channel", {{"channel", "20"}, {"a", "0"}, {"b", "1"}}), nullptr);
    EXPECT_NE(run.find("option_push", {{"source", "set"}, {"a", "0"}, {"b", "1"}}), nullptr);
    // With push A off the alarm takes no press: nothing stored, nothing asked.
    EXPECT_EQ(run.find("option_switch", {{"setting", "enablePushMakeTreasure"}}), nullptr);
    EXPECT_EQ(run.find("devserver_request", {{"cmd", "syncdata"}}), nullptr);
}

TEST(SettingsOptions, WithoutAPushAnswerTheWaitEndsAfterTenSecondsAndKeepsTheLastSwitches) {
    ScreenDriver driver;
    // Push A is switched off while the device still answers, which gives a known last state of 0
    // and 1. Only then is the device silenced, so the request to switch A back on is the one that
    // gets no reply.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1213\n"
                                     "on option_push source=read +10 press 3120\n"
                                     "on option_push source=set +10 push silent\n"
                                     "on option_push source=set +20 press 3119\n"
                                     "on option_push source=timeout +30 press 1106\n"
                                     "on option_switch setting=SOUNDBGM +10 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    // The value a=1 picks out the second request, since the first one sent a=0. The wait is
    // measured from this entry to the timeout.
    const long asked = run.indexOf("java_channel", {{"channel", "20"}, {"a", "1"}});
    const long timedOut = run.indexOf("option_push", {{"source", "timeout"}});
    // Both entries must exist before their positions are used as indexes into the trace below.
    ASSERT_GE(asked, 0);
    ASSERT_GT(timedOut, asked);
    // Push A stays off as the device last reported it, and the screen takes presses again.
    EXPECT_NE(run.find("option_push", {{"source", "timeout"}, {"a", "0"}, {"b", "1"}}), nullptr);
    const double waited = run.trace[static_cast<std::size_t>(timedOut)]["t"].asDouble() -
                          run.trace[static_cast<std::size_t>(asked)]["t"].asDouble();
    // The times come from the trace's own clock. The margin of 0.1 seconds leaves room for the
    // wait ending on a frame rather than at exactly ten seconds.
    EXPECT_NEAR(waited, 10.0, 0.1);
    // The press of 1106 came after the timeout, so a stored music setting proves that the screen
    // no longer blocks input.
    EXPECT_NE(run.find("option_switch", {{"setting", "SOUNDBGM"}, {"value", "0"}}), nullptr);
}

TEST(SettingsOptions, TheAlarmSchedulesBothRemindersOfACardFarEnoughAhead) {
    ScreenDriver driver;
    // Switching the alarm on leads to a syncdata request. The script gives the reply 120 more
    // frames, so that the reminders are set before the run stops.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1213\n"
                                     "on option_push source=read +10 press 5123\n"
                                     "on reply_ladder cmd=syncdata +120 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("option_switch", {{"setting", "enablePushMakeTreasure"}, {"value", "1"}}), nullptr);
    // The sample world's cards are 302 and 301 seconds from made.
    EXPECT_NE(run.find("option_alarm", {{"type", "7"}, {"sub", "301"}, {"seconds", "302"}}), nullptr);
    // The type 6 reminder comes 300 seconds before the card is made, and its sub is the card's
    // plus 2000. The card with 302 seconds left gets one after 302 - 300 = 2 seconds, under 301 +
    // 2000 = 2301.
    EXPECT_NE(run.find("option_alarm", {{"type", "6"}, {"sub", "2301"}, {"seconds", "2"}}), nullptr);
    EXPECT_NE(run.find("option_alarm", {{"type", "7"}, {"sub", "302"}, {"seconds", "301"}}), nullptr);
    // The other card has 301 seconds left, so its early reminder would be due in 1 second. That is
    // too close, and it gets the type 7 reminder alone.
    EXPECT_EQ(run.find("option_alarm", {{"type", "6"}, {"sub", "2302"}}), nullptr);
}

TEST(SettingsOptions, ASignedInPlayersOpennessIsSentAndToggledOnSuccess) {
    // Openness is shown for publisher 1 only, whose players sign in with Kakao.
    // The sample account shows its picture: closing it and opening it again.
    const ScreenRun run = runKakao(
        "on middle_changed name=ETC +30 tap 540 1024\n"
        "on option_push source=read +10 press 1116\n"
        "on option_switch setting=picture_open value=0 +10 press 1115\n"
        "on option_switch setting=picture_open value=1 +30 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    // The fields are kept in the trace as JSON text, so the search includes the quotes. That ties
    // the value to this key and keeps "0" from matching a longer number.
    EXPECT_TRUE(anyHolds(run, "devserver_request", "fields", "\"ucUserPictureOpen\":\"0\""));
    EXPECT_TRUE(anyHolds(run, "devserver_request", "fields", "\"ucUserPictureOpen\":\"1\""));
    EXPECT_LT(run.indexOf("option_switch", {{"setting", "picture_open"}, {"value", "0"}}),
              run.indexOf("option_switch", {{"setting", "picture_open"}, {"value", "1"}}));
}

TEST(SettingsOptions, ARefusedOpennessChangesNothing) {
    // The three faults fail in different ways: an answer with an error code, an error page and a
    // dropped connection. In each case the switch must stay as it was.
    for (const char* fault : {"errcode:77", "404", "drop"}) {
        SCOPED_TRACE(fault);
        // The fault is set at frame 1, long before the option screen opens, and names one command,
        // so the sign-in on the way there is unaffected. The run stops after reply_ladder, when
        // the failed reply has been handled.
        const ScreenRun run = runKakao(std::string("@1 fault publisher_picture_setting ") + fault +
                                       "\n"
                                       "on middle_changed name=ETC +30 tap 540 1024\n"
                                       "on option_push source=read +10 press 1116\n"
                                       "on reply_ladder cmd=publisher_picture_setting +30 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        // Shows that the request really went out. Without this, a press that missed its button
        // would also leave the switch unchanged and the test would pass for the wrong reason.
        EXPECT_NE(run.find("devserver_request", {{"cmd", "publisher_picture_setting"}}), nullptr);
        EXPECT_EQ(run.find("option_switch", {{"setting", "picture_open"}}), nullptr);
    }
}

TEST(SettingsOptions, ZipDownloadUnpacksBothArchivesThenACancelledCardDownloadLeavesTheTransportWorking) {
    ScreenDriver driver;
    // The three steps on state=complete are all armed when the archives finish, and count from
    // that moment: 105 closes the popup after 20 frames, 1114 asks again after 40 and 106 confirms
    // after 50. The second download is in card mode and is cancelled one frame after it starts
    // fetching.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1213\n"
                                     "on option_push source=read +10 press 1114\n"
                                     "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                     "on option_download state=complete +20 press 105\n"
                                     "on option_download state=complete +40 press 1114\n"
                                     "on option_download state=complete +50 press 106\n"
                                     "on option_download mode=card state=fetching +1 press 105\n"
                                     "on option_download state=cancelled +20 press 53107\n"
                                     "on middle_changed name=SHOP_GAMBLE +30 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("option_download", {{"state", "fetched"}, {"mode", "zip"}, {"name", "ZQ_Option_Voice_en.zip"}}),
              nullptr);
    EXPECT_NE(run.find("option_download", {{"state", "fetched"}, {"mode", "zip"}, {"name", "ZQ_Option_Art_en.zip"}}),
              nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "Every card picture is on this device."}}), nullptr);
    // The events alone do not prove that anything was written, so one file from each archive is
    // looked up on disk. This needs the driver's folder, so the driver has to outlive the run.
    const std::filesystem::path writable = driver.folder().path() / "writable";
    EXPECT_TRUE(std::filesystem::exists(writable / "ZQ/Sound/voice/ZQ_Voice_Readme.txt"));
    EXPECT_TRUE(std::filesystem::exists(writable / "ZQ/Image/option/ZQ_Art_Readme.txt"));
    const long cancelled = run.indexOf("option_download", {{"state", "cancelled"}, {"mode", "card"}});
    ASSERT_GE(cancelled, 0);
    // A cancelled download must not be reported as finished, or the cards it never fetched would
    // count as present.
    EXPECT_EQ(run.find("option_download", {{"state", "complete"}, {"mode", "card"}}), nullptr);
    // Moving on to another screen after the cancel shows that later requests still get through and
    // that the cancelled one holds nothing up.
    EXPECT_GT(run.indexOf("middle_changed", {{"name", "SHOP_GAMBLE"}}), cancelled);
}

TEST(SettingsOptions, AnArchiveThatDoesNotUnpackIsNotMarkedAndIsFetchedAgain) {
    ScreenDriver driver;
    // The second archive's body is no archive at all.
    driver.options().downloadFaults.push_back({"ZQ_Option_Art_en.zip", *devserver::parseFault("nonjson#1")});
    // After the failure the script closes the popup, asks for the download again and confirms it,
    // at 20, 40 and 50 frames after the same event. No option is changed in between, so the second
    // try depends on what the first one left behind.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1213\n"
                                     "on option_push source=read +10 press 1114\n"
                                     "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                     "on option_download state=failed +20 press 105\n"
                                     "on option_download state=failed +40 press 1114\n"
                                     "on option_download state=failed +50 press 106\n"
                                     "on option_download state=complete +10 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    // The index counts from 0, so 1 is the second archive. The name is "extract" rather than the
    // file's, which separates a failed unpacking from a failed fetch.
    EXPECT_NE(run.find("option_download", {{"state", "failed"}, {"mode", "zip"}, {"index", "1"}, {"name", "extract"}}),
              nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "The connection to the server was lost. Please try again."}}), nullptr);
    // The first archive stays unpacked and is not fetched again; the second is.
    const auto started = run.events("option_download");
    // Gathers the names in the order in which fetching began. The art archive twice and the voice
    // archive once is the proof that an archive is marked as done only after it has been unpacked.
    std::vector<std::string> fetched;
    for (const Json::Value& e : started)
        if (e["state"].asString() == "fetching") fetched.push_back(e["name"].asString());
    EXPECT_EQ(fetched, (std::vector<std::string>{"ZQ_Option_Voice_en.zip", "ZQ_Option_Art_en.zip", "ZQ_Option_Art_en.zip"}));
    // The second attempt has a total of 1, since one archive was left to fetch.
    EXPECT_NE(run.find("option_download", {{"state", "complete"}, {"mode", "zip"}, {"total", "1"}}), nullptr);
}

TEST(SettingsMemberCentre, AGuestSignsOutWithoutARequest) {
    ScreenDriver driver;
    // The guest's menu includes the Facebook row, which puts the member centre at row 5: 646 + 189
    // * 5 = 1591.
    const ScreenRun run = driver.run(kGuestRoad +
                                     "on middle_changed name=ETC +30 tap 540 1591\n"
                                     "on middle_changed name=ETC_MEMBERCENTER +30 press 52113\n"
                                     "on member_signed_out +90 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    const long signedOut = run.indexOf("member_signed_out", {{"login_type", "0"}, {"how", "logout"}, {"saved", "true"}});
    ASSERT_GE(signedOut, 0);
    // Signing out stores login type -1 in place of the guest's 0. The saved flag confirms that the
    // change was written and not just made in memory.
    EXPECT_NE(run.find("sign_in_identity_saved", {{"login_type", "-1"}, {"saved", "true"}}), nullptr);
    // From the sign-out to the init scene it runs, nothing is asked of the server.
    bool initScene = false;
    // The search ends at the first init scene, because what that scene asks for belongs to a new
    // start and not to the sign-out. Entries between the two must contain no request, seen from
    // either the client's or the server's side.
    for (std::size_t i = static_cast<std::size_t>(signedOut); i < run.trace.size() && !initScene; ++i) {
        const Json::Value& e = run.trace[i];
        initScene = e["ev"].asString() == "scene_replaced" && e["class"].asString() == "ZQInitScene";
        EXPECT_NE(e["ev"].asString(), "devserver_request") << "no request on a guest's sign-out";
        EXPECT_NE(e["ev"].asString(), "http_request") << "no request on a guest's sign-out";
    }
    // Without this the loop could run to the end of the trace, find no request and pass although
    // the game never restarted.
    EXPECT_TRUE(initScene);
}

TEST(SettingsMemberCentre, AKakaoSignOutClearsTheAccountOnlyWhenThePlatformAgrees) {
    for (const char* outcome : {"success", "fail"}) {
        SCOPED_TRACE(outcome);
        const bool ok = std::string(outcome) == "success";
        // The outcome is set 10 frames after the menu opens, which is after the road's own Kakao
        // sign-in and before the tap at 30. A "fail" therefore affects the sign-out alone.
        const ScreenRun run = runKakao(std::string("on middle_changed name=ETC +10 kakao ") + outcome +
                                       "\n"
                                       "on middle_changed name=ETC +30 tap 540 1402\n"
                                       "on middle_changed name=ETC_MEMBERCENTER +30 press 52109\n"
                                       "on java_channel channel=26 +60 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("java_channel", {{"channel", "26"}}), nullptr);
        // Comparing the presence of the event with ok checks both directions: it must be there on
        // success and must be absent on failure. The next two lines do the same for the restart
        // and the stored identity, so a partial clear is caught.
        EXPECT_EQ(run.find("member_signed_out", {{"login_type", "3"}}) != nullptr, ok);
        EXPECT_EQ(initSceneAfter(run, run.indexOf("java_channel", {{"channel", "26"}})), ok);
        EXPECT_EQ(run.find("sign_in_identity_saved", {{"login_type", "-1"}}) != nullptr, ok);
        if (!ok) {
            // A refused sign-out must not end in silence: the player gets a popup and stays signed
            // in.
            EXPECT_NE(run.find("popup_opened", {{"layout", "ZQDefualtPopup.xml"}}), nullptr);
        }
    }
}

TEST(SettingsMemberCentre, AKakaoWithdrawalLeavesTheAppLinkFirstAndClearsOnlyOnTrue) {
    struct Case {
        const char* fault;
        bool withdrawn;
    };
    // "none" clears the fault, so the first case runs the same script against a normal answer. The
    // other four are an error code, an error page, a dropped connection and a body that is not
    // JSON.
    const Case cases[] = {{"none", true}, {"errcode:77", false}, {"404", false}, {"drop", false}, {"nonjson", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Withdrawal has to be confirmed, so the script waits for the popup and presses 106 before
        // any request is expected. The run ends 60 frames after the reply has been handled, which
        // leaves time for the init scene to start.
        const ScreenRun run = runKakao(std::string("@1 fault withdrawal ") + c.fault +
                                       "\n"
                                       "on middle_changed name=ETC +30 tap 540 1402\n"
                                       "on middle_changed name=ETC_MEMBERCENTER +30 press 52110\n"
                                       "on popup_opened layout=ZQDefualtPopup2.xml +10 press 106\n"
                                       "on reply_ladder cmd=withdrawal +60 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        // Both entries are required in every case, including the refused ones, so the app link is
        // left even when the server then fails to withdraw the account.
        const long dropout = run.indexOf("java_channel", {{"channel", "27"}});
        const long request = run.indexOf("devserver_request", {{"cmd", "withdrawal"}});
        ASSERT_GE(dropout, 0);
        ASSERT_GE(request, 0);
        // The trace is in time order, so comparing positions compares moments: channel 27 must be
        // used before the server is asked.
        EXPECT_LT(dropout, request);
        // The sign-out event, the return to the init scene and the cleared identity must all agree
        // with the expected result. If one of them differed, the account would be only partly
        // cleared.
        EXPECT_EQ(run.find("member_signed_out", {{"how", "withdrawal"}}) != nullptr, c.withdrawn);
        EXPECT_EQ(initSceneAfter(run, request), c.withdrawn);
        EXPECT_EQ(run.find("sign_in_identity_saved", {{"login_type", "-1"}}) != nullptr, c.withdrawn);
    }
}

}  // namespace
