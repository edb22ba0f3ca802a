// Map information and the reinforcement choice on the game's road (the screen driver): map 5's
// information from the main menu, its start with and without the direct-start parameter and with
// full card slots, and the reinforcement list's help request: sent once, refused locally within
// the message cool time, and each failed reply answered with its popup.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devserver/world/GameWorld.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;
using testing_support::TempFolder;

// The sample's road up to the list scrolled to its end (the friend in use at 540 1365), without
// its stop.
std::string sampleUntilHelp() {
    const std::string sample = TempFolder::readAll(std::filesystem::path(ZQ_SOURCE_DIR) / "host/samples/map_info.script");
    return sample.substr(0, sample.find("on popup_opened layout=ZQDefualtPopup3.xml"));
}

// The sample's road up to the list scrolled to its end, before the friend in use is touched.
std::string sampleUntilScrolled() {
    const std::string road = sampleUntilHelp();
    return road.substr(0, road.find("# The friend in use"));
}

// The road to the map's information, opened with parameter (empty: none), and one press of start.
std::string openMapInfo(const std::string& parameter) {
    const std::string sample = sampleUntilHelp();
    std::string road = sample.substr(0, sample.find("on home_chain step=banners +31 middle"));
    road += "on home_chain step=banners +31 middle ZQBattle_MapInfoMiddleDialog.xml " + parameter + "\n";
    return road + "on middle_changed name=BATTLE_MAPINFO +30 press 105\n";
}

TEST(MapInfoScreen, StartOpenedWithZeroGoesStraightToTheBattleStart) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(openMapInfo("0") + "on middle_changed name=BATTLE_START +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("map_info_shown", {{"map", "5"}, {"direct", "true"}, {"enemies", "2"}}), nullptr);
    EXPECT_NE(run.find("map_info_start", {{"outcome", "direct"}}), nullptr);
    EXPECT_NE(run.find("middle_changed", {{"name", "BATTLE_START"}}), nullptr);
    EXPECT_TRUE(run.requestsFor("getfriendlist").empty());
    EXPECT_EQ(run.find("middle_changed", {{"name", "BATTLE_SELECTREINFORCEMENT"}}), nullptr);
}

TEST(MapInfoScreen, FullSlotsStopTheStartWithTheirPopup) {
    const struct {
        const char* name;
        const char* field;
        const char* text;
        const char* after;  // the screen the popup's yes opens
    } cases[] = {
        {"card slots", "\"ssAvatarSlotMax\": 80", "Your card slots are full. Go to the team menu to make room?", "TEAM"},
        {"strategy-card slots", "\"ssHiddenCardSlotMax\": 20",
         "Your strategy-card slots are full. Sell some strategy cards?", ""},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        const std::filesystem::path world = driver.folder().path() / "world";
        std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
        std::string player = TempFolder::readAll(world / "player-10001.json");
        const std::string field = c.field;
        ASSERT_NE(player.find(field), std::string::npos) << c.name;
        player.replace(player.find(field), field.size(), field.substr(0, field.find(':')) + ": 0");
        TempFolder::writeAll(world / "player-10001.json", player);
        driver.options().world = world.string();
        const ScreenRun run = driver.run(openMapInfo("") +
                                         "on popup_opened layout=ZQDefualtPopup2.xml +10 press 106\n"
                                         "on popup_opened layout=ZQDefualtPopup2.xml +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name;
        const std::vector<std::string> texts = run.popupTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.name;
        EXPECT_TRUE(run.requestsFor("getfriendlist").empty()) << c.name;
        if (*c.after) {
            EXPECT_NE(run.find("middle_changed", {{"name", c.after}}), nullptr) << c.name;
        }
    }
}

TEST(MapInfoScreen, AskingTheSameFriendAgainWithinTheCoolTimeSendsNothing) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(sampleUntilHelp() +
                                     "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                     "on devserver_request cmd=request_connect +10 press 105\n"
                                     "on devserver_request cmd=request_connect +30 tap 540 1365\n"
                                     "on devserver_request cmd=request_connect +50 press 106\n"
                                     "on reinforcement_help outcome=cool_time +20 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const auto sent = run.requestsFor("request_connect");
    ASSERT_EQ(sent.size(), 1u);
    const Json::Value* refused = run.find("reinforcement_help", {{"outcome", "cool_time"}});
    ASSERT_NE(refused, nullptr);
    const int seconds = (*refused)["seconds"].asInt();
    EXPECT_GT(seconds, 50);
    EXPECT_LE(seconds, 60);
    const std::vector<std::string> texts = run.popupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "You can ask once every 60 seconds. Wait " + std::to_string(seconds) + " more seconds."),
              texts.end());
}

TEST(MapInfoScreen, ALostListReplyShowsItsPopupAndNoList) {
    ScreenDriver driver;
    const ScreenRun run = driver.run("@1 fault getfriendlist drop\n" + openMapInfo("") +
                                     "on reply_ladder cmd=getfriendlist +20 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("reply_ladder", {{"cmd", "getfriendlist"}, {"text", "NetworkDisconnect"}}), nullptr);
    EXPECT_EQ(run.find("reinforcement_list"), nullptr);
}

// A next page whose reply is lost leaves the list and the page its rows are read by as they were:
// the next-page row asks for the same page again.
TEST(MapInfoScreen, ALostNextPageKeepsTheListAsItWas) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(sampleUntilScrolled() +
                                     "on reinforcement_list page=0 +600 fault getfriendlist drop#1\n"
                                     "on reinforcement_list page=0 +601 tap 540 1567\n"
                                     "on reply_ladder outcome=network_error +10 press 105\n"
                                     "on reply_ladder outcome=network_error +30 tap 540 1567\n"
                                     "on reinforcement_list page=1 +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0) << run.parseError;
    std::vector<std::string> starts;
    for (const auto& request : run.requestsFor("getfriendlist"))
        for (const auto& [key, value] : request.fields)
            if (key == "slStartCount") starts.push_back(value);
    EXPECT_EQ(starts, (std::vector<std::string>{"0", "50", "50"}));
    EXPECT_NE(run.find("reinforcement_list", {{"page", "1"}, {"rows", "10"}}), nullptr);
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDefualtPopup3.xml"}}), nullptr);
}

TEST(MapInfoScreen, ARefusedHelpRequestAnswersWithItsText) {
    const struct {
        const char* fault;
        const char* text;
    } cases[] = {
        {"errcode:14510", "This friend cannot be asked right now."},
        {"errcode:14520", "This player is no longer your friend."},
        {"errcode:777", "Something went wrong (error 777)."},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(std::string("@1 fault request_connect ") + c.fault + "\n" + sampleUntilHelp() +
                                         "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                         "on reply_ladder cmd=request_connect +20 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.fault;
        const std::vector<std::string> texts = run.popupTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.fault;
        EXPECT_EQ(run.find("popup_text", {{"text", "Your friend has been asked to come online."}}), nullptr) << c.fault;
    }
}

// In the publisher's edition a friend in use who is a Kakao friend playing the game is asked by a
// platform message: its success tells the server without a push of its own; a receiver who takes
// no messages (-16) offers the push request instead, which then goes out with its push.
TEST(MapInfoScreen, APlatformFriendIsAskedByMessageAndABlockedOneByPush) {
    const struct {
        const char* name;
        const char* answer;  // the platform's answer to the message (empty: the host's success)
        const char* needPushSend;
    } cases[] = {
        {"the message sent", "", "0"},
        {"the receiver takes no messages", "on java_channel channel=33 answer 33 \"\" \"\" -16\n"
                                           "on reinforcement_platform_message ok=false +10 press 105\n",
         "1"},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        driver.options().publisher = 1;
        const std::filesystem::path world = driver.folder().path() / "world";
        std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
        std::string data = TempFolder::readAll(world / "world.json");
        // Hal, the friend in use, is the Kakao friend Mira of the host's friend lists.
        const std::string hal = "\"wstrNickName\": \"Hal\"";
        const std::size_t at = data.find(hal);
        ASSERT_NE(at, std::string::npos);
        const std::string uid = "\"sl64UID\": \"\", \"ssLoginType\": 0";
        const std::size_t field = data.find(uid, at);
        ASSERT_NE(field, std::string::npos);
        data.replace(field, uid.size(), "\"sl64UID\": \"88000101\", \"ssLoginType\": 3");
        TempFolder::writeAll(world / "world.json", data);
        driver.options().world = world.string();

        std::string road = sampleUntilHelp();
        const std::string press = "on start_ready press 50105\n";
        road.replace(road.find(press), press.size(),
                     "on start_agreement press 1105\non start_agreement press 2105\non start_agreement press 1107\n"
                     "on start_signin_choice press 3106\non start_ready press 3105\n");
        const ScreenRun run = driver.run(road + c.answer +
                                         "on popup_opened layout=ZQDefualtPopup3.xml +10 press 106\n"
                                         "on devserver_request cmd=request_connect +10 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name << run.parseError;
        EXPECT_NE(run.find("reinforcement_help", {{"outcome", "platform_message"}}), nullptr) << c.name;
        EXPECT_NE(run.find("java_channel", {{"channel", "33"}}), nullptr) << c.name;
        const auto sent = run.requestsFor("request_connect");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        std::string need;
        for (const auto& [key, value] : sent[0].fields)
            if (key == "needPushSend") need = value;
        EXPECT_EQ(need, c.needPushSend) << c.name;
        const std::vector<std::string> texts = run.popupTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "This friend does not take messages. Send a notice instead?") !=
                      texts.end(),
                  std::string(c.needPushSend) == "1")
            << c.name;
    }
}

}  // namespace
