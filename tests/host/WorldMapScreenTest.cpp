// The world map on the game's road (the screen driver): its entry chain's order and the social
// sign-in's friend step, every reply fault stopping the chain with its own answer, an error
// answer to the map lists leaving the stored lists and their stamp alone, the special maps'
// departure, the present box's countdown and the app-review offer.

#include "common/ScreenDriver.h"
#include "common/TempFolder.h"
#include "devserver/world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's chain closed, then the world map opened.
const std::string kHome =
    "on start_ready press 50105\n"
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQDefualtBannerPopup.xml +5 press 105\n";
// The +30 matters to the tests that add a fault at +29 of the same event: the fault is in place
// just before the map opens, so it meets the map's own requests and not those of the start road.
const std::string kOpenMap = "on home_chain step=banners +30 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n";

// Keeps the order of run.requests one to one, so a position in this list is also a position in
// run.requests.
std::vector<std::string> commands(const ScreenRun& run) {
    std::vector<std::string> out;
    for (const auto& request : run.requests) out.push_back(request.cmd);
    return out;
}

// The index of the first request for cmd after index from; -1 when none.
long requestIndex(const ScreenRun& run, const std::string& cmd, long from = 0) {
    // The search includes from itself, so finding the next request of the same kind means passing
    // the last index plus one. from must not be negative, since it is cast to an unsigned index;
    // callers therefore assert a found index before they pass it on. The result can be used
    // directly on run.requests.
    const std::vector<std::string> all = commands(run);
    for (long i = from; i < static_cast<long>(all.size()); ++i)
        if (all[static_cast<std::size_t>(i)] == cmd) return i;
    return -1;
}

// Returns the first field of that name. A missing field gives a marker text rather than an empty
// string, so a field sent empty can be told from one not sent at all.
std::string fieldOf(const devserver::LoggedRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.fields)
        if (key == name) return value;
    return "(absent)";
}

// Checks the order by position in the request log: both the friend request and the map request are
// looked up from the status request on, and the friends must have the smaller index.
TEST(WorldMapScreen, AKakaoPlayersChainPlacesFriendsBetweenTheStatusAndTheMaps) {
    ScreenDriver driver;
    driver.options().publisher = 1;
    // This road is spelled out instead of using kHome because this publisher's start screen first
    // goes through the agreement and a sign-in choice, and its ready screen is left with another
    // button.
    const ScreenRun run = driver.run(
        "on start_agreement press 1105\n"
        "on start_agreement press 2105\n"
        "on start_agreement press 1107\n"
        "on start_signin_choice press 3106\n"
        "on start_ready press 3105\n"
        "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
        "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
        "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
        "on popup_opened layout=ZQDefualtBannerPopup.xml +5 press 105\n" +
        kOpenMap + "on world_map_chain step=app_review +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    ASSERT_NE(run.find("world_map_chain", {{"step", "app_review"}}), nullptr);
    // This is a position in the trace, while the indexes below are positions in the request log.
    // The two count different things and can't be compared, so this one only proves that the map
    // opened.
    const long opened = run.indexOf("middle_changed", {{"name", "BATTLEMAP"}});
    ASSERT_GE(opened, 0);
    // The start road asks for the maps too: only the map's own requests count, from its status on.
    const long status = requestIndex(run, "Quest_Goal_StatusGet");
    ASSERT_GE(status, 0);
    const long friends = requestIndex(run, "snsfriend_maplist_get", status);
    const long maps = requestIndex(run, "loadmapinfo", status);
    ASSERT_GE(friends, 0);
    ASSERT_GE(maps, 0);
    EXPECT_LT(friends, maps);
    EXPECT_EQ(fieldOf(run.requests[static_cast<std::size_t>(friends)], "ssLoginType"), "3");
}

// Walks a table of faults on the chain's two requests, the status and the maps. Whatever the
// fault, the chain must not reach its later steps and no map list may be stored; the popup's text
// is compared only where the row gives one.
TEST(WorldMapScreen, AFailedReplyStopsTheChainWithItsOwnAnswer) {
    const struct {
        const char* name;
        const char* cmd;
        const char* fault;
        const char* text;  // the popup's text; empty for the debug report
    } cases[] = {
        {"status lost", "Quest_Goal_StatusGet", "drop", "The connection to the server was lost. Please try again."},
        {"status refused", "Quest_Goal_StatusGet", "errcode:9", "Something went wrong (error 9)."},
        {"status unreadable", "Quest_Goal_StatusGet", "nonjson", ""},
        {"maps lost", "loadmapinfo", "drop", "The connection to the server was lost. Please try again."},
        {"maps not found", "loadmapinfo", "404", ""},
        {"maps refused", "loadmapinfo", "errcode:9", "Something went wrong (error 9)."},
        {"maps unreadable", "loadmapinfo", "nonjson", ""},
        {"maps an array", "loadmapinfo", "array", ""},
    };
    for (const auto& c : cases) {
        // A new driver for each row keeps a fault, and whatever the player's earlier run stored,
        // from leaking into the next case.
        ScreenDriver driver;
        const ScreenRun run = driver.run(kHome + "on home_chain step=banners +29 fault " + c.cmd + " " + c.fault +
                                         "\n" + kOpenMap + "on middle_changed name=BATTLEMAP +200 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.name;
        // Without this the checks below would prove nothing: a run that never reached the map also
        // has no chain end and no stored lists.
        ASSERT_NE(run.find("middle_changed", {{"name", "BATTLEMAP"}}), nullptr) << c.name;
        // The script runs on to +200 after the map opens before it stops, which gives a chain that
        // wrongly continued time to show its later steps in the trace.
        EXPECT_EQ(run.find("world_map_chain", {{"step", "end"}}), nullptr) << c.name << ": the chain went on";
        EXPECT_EQ(run.find("world_map_chain", {{"step", "app_review"}}), nullptr) << c.name << ": the chain went on";
        EXPECT_EQ(run.find("world_map_maps_stored"), nullptr) << c.name;
        // Tests the first character, so a row with an empty text skips the popup comparison and is
        // judged by the stopped chain alone.
        if (*c.text) {
            const std::vector<std::string> texts = run.popupTexts();
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.name;
        }
    }
}

TEST(WorldMapScreen, AnErrorAnswerToTheMapsKeepsTheStoredListsAndTheirStamp) {
    ScreenDriver driver;
    // The map refused, its popup's OK back to the home screen, then the map once more.
    const ScreenRun run = driver.run(
        kHome + "on home_chain step=banners +29 fault loadmapinfo errcode:9\n" + kOpenMap +
        "on world_map_chain step=maps +30 press 105\n"
        "on world_map_chain step=maps +40 fault loadmapinfo none\n"
        "on world_map_chain step=maps +60 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n"
        "on world_map_maps_stored +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const std::vector<Json::Value> steps = run.events("world_map_chain");
    std::vector<Json::Value> maps;
    for (const Json::Value& step : steps)
        if (step["step"].asString() == "maps") maps.push_back(step);
    // One maps step for each visit, in trace order: maps[0] is the refused visit and maps[1] the
    // one after it. The indexing below needs exactly these two.
    ASSERT_EQ(maps.size(), 2u);
    // The start road's lists stood before the refusal and still stand after it.
    EXPECT_GT(maps[0]["events"].asInt(), 0);
    // The check for more than zero above gives this equality its meaning; with two empty lists it
    // would hold even if the refusal had wiped them.
    EXPECT_EQ(maps[1]["events"].asInt(), maps[0]["events"].asInt());
    // The refusal left the stamp unset: the second visit asks again.
    EXPECT_TRUE(maps[1]["refresh"].asBool());
    EXPECT_NE(run.find("middle_changed", {{"name", "MAIN"}}), nullptr) << "the refusal's OK leaves for the back target";
}

// Leaves the map through button 1117, after 105 has closed the review offer that would otherwise
// be in front, then returns to see that the lists just fetched are not asked for again.
TEST(WorldMapScreen, TheSpecialMapsRefreshTheStampAndOpenTheFieldList) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +5 press 105\n"
                                     "on world_map_chain step=app_review +15 press 1117\n"
                                     "on middle_changed name=BATTLE_FIELD +10 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n"
                                     "on world_map_chain step=maps refresh=false +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const long field = run.indexOf("middle_changed", {{"name", "BATTLE_FIELD"}});
    ASSERT_GE(field, 0);
    // Both start at -1 for "not seen". The loop stops at the field list's opening and overwrites
    // on each match, so each ends as the last such event before the departure. For example, lists
    // stored at 40 and a snapshot at 42 pass, while a snapshot at 38 or none at all fails.
    long stored = -1;
    long snapshot = -1;
    for (long i = 0; i < field; ++i) {
        const std::string ev = run.trace[static_cast<std::size_t>(i)]["ev"].asString();
        if (ev == "world_map_maps_stored") stored = i;
        if (ev == "world_map_snapshot") snapshot = i;
    }
    EXPECT_GE(stored, 0);
    EXPECT_GT(snapshot, stored) << "the map is saved before it is left";
    EXPECT_NE(run.find("file_written", {{"path", "ZQ/Image/viewingMap.jpg"}}), nullptr);
    // Back within 600 s of the special maps' answer: no map request.
    EXPECT_NE(run.find("world_map_chain", {{"step", "maps"}, {"refresh", "false"}}), nullptr);
}

// The press on 47111 must reach the box and be reported as not ready. Checking that event as well
// as the missing request shows that the box turned the press down, not that the press went astray.
TEST(WorldMapScreen, ThePresentBoxIgnoresPressesWhileItCountsDown) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +5 press 105\n"
                                     "on world_map_chain step=app_review +10 press 47111\n"
                                     "on world_map_chain step=app_review +20 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const Json::Value* box = run.find("present_box");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE((*box)["ready"].asBool());
    EXPECT_NE(run.find("present_box_pressed", {{"ready", "false"}}), nullptr);
    // Searches the whole run from its first request, so -1 means the present was not asked for at
    // any point.
    EXPECT_EQ(requestIndex(run, "buy_avatar_present"), -1);
}

// Visits the map twice in one run: the first visit answers the offer with its second button, 106,
// and the second is opened after the reward's reply to show that the offer does not come back.
TEST(WorldMapScreen, TheAppReviewIsOfferedOnceAndItsYesOpensTheStorePageAndClaimsTheReward) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +10 press 106\n"
                                     "on reply_ladder cmd=snsreward +20 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n"
                                     "on world_map_chain step=end +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // Each comparison adds 0 or 1, so the sum covers both visits. A second offer would make it 2,
    // which a plain find could not tell from 1.
    int offers = 0;
    for (const Json::Value& step : run.events("world_map_chain")) offers += step["step"].asString() == "app_review";
    EXPECT_EQ(offers, 1) << "offered once per install";
    EXPECT_NE(run.find("java_channel", {{"channel", "4"}}), nullptr) << "the store page";
    const long claim = requestIndex(run, "snsreward");
    ASSERT_GE(claim, 0);
    EXPECT_EQ(fieldOf(run.requests[static_cast<std::size_t>(claim)], "ssSNSRewardType"), "10");
    const std::vector<std::string> texts = run.popupTexts();
    // Looks for a part of the text, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("Thank you for rating") != std::string::npos; }),
              texts.end());
    EXPECT_NE(run.find("world_map_chain", {{"step", "end"}}), nullptr) << "the second visit ends without the offer";
}

TEST(WorldMapScreen, ThePresentBecomesReadyOneSecondAfterItsTime) {
    ScreenDriver driver;
    // The sample player's present opens two minutes after the seeded start.
    driver.options().frames = 60 * 200;
    // The frame limit set above is 60 * 200 = 12000. At 60 frames a second that is 200 seconds,
    // enough to pass the two-minute wait; with a shorter limit the ready event would not arrive
    // and the stop line would not be reached.
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +5 press 105\n"
                                     "on present_box ready=true +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const Json::Value* ready = run.find("present_box", {{"ready", "true"}});
    ASSERT_NE(ready, nullptr);
    // The countdown showed 00:00 at its time; the next second it is ready.
    EXPECT_EQ((*ready)["remaining"].asInt64(), -1);
}

// Replaces the server's answer to the present with one that holds only a counter, then presses the
// ready box. The client must report the missing gift, play no reward effect and not start a new
// countdown.
TEST(WorldMapScreen, APresentAnswerWithoutItsGiftShowsNothingAndLeavesTheBox) {
    ScreenDriver driver;
    const std::filesystem::path world = driver.folder().path() / "world";
    // The sample world is copied into the driver's own folder first, so the edit below changes
    // this test's copy and leaves the shared data as it is for the other tests.
    std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
    Json::Value data = testing_support::parseJson(testing_support::TempFolder::readAll(world / "world.json"));
    // Assigning the whole object drops whatever the reply held before, so no gift field can
    // survive from the sample data.
    data["replies"]["buy_avatar_present"] = testing_support::parseJson(R"({"slGiftNotReceiveCounter": 7})");
    testing_support::TempFolder::writeAll(world / "world.json", Json::writeString(Json::StreamWriterBuilder(), data));
    // The options must point at the edited copy before run is called, otherwise the run would use
    // the default world.
    driver.options().world = world.string();
    driver.options().frames = 60 * 200;
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +5 press 105\n"
                                     "on present_box ready=true +5 press 47111\n"
                                     "on reply_ladder cmd=buy_avatar_present +20 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // Makes sure the press really led to a request; without one, the two absence checks below
    // would pass for the wrong reason.
    ASSERT_GE(requestIndex(run, "buy_avatar_present"), 0);
    EXPECT_NE(run.find("present_without_gift"), nullptr);
    EXPECT_EQ(run.find("daily_mission_reward_effect"), nullptr);
    // A box that had begun its next wait would appear here as not ready with 7200 seconds, or two
    // hours, remaining.
    EXPECT_EQ(run.find("present_box", {{"ready", "false"}, {"remaining", "7200"}}), nullptr)
        << "the box stays as it was";
}

// Taps a closed zone and then the open one in the same run, and reads one dump of the widget tree
// for the labels and buttons. The closed spot must refuse the tap and only the open one may lead
// to the zone screen.
TEST(WorldMapScreen, AClosedZonesSpotTakesNoTouchAndShowsNoNameAndALowLevelHasNoSpecialButton) {
    ScreenDriver driver;
    // Sample player 9004 with no experience yet: level 1.
    const std::filesystem::path world = driver.folder().path() / "world";
    std::filesystem::copy(devserver::GameWorld::defaultDataDir(), world);
    Json::Value player =
        testing_support::parseJson(testing_support::TempFolder::readAll(world / "player-9004.json"));
    // Only the experience is overwritten; the rest of the player's reply stays as the sample has
    // it, so the level is the one thing that differs.
    player["replies"]["loadplayerinfo"]["userinfo"]["slExp"] = 0;
    testing_support::TempFolder::writeAll(world / "player-9004.json",
                                          Json::writeString(Json::StreamWriterBuilder(), player));
    driver.options().world = world.string();
    driver.options().player = 9004;
    // The taps are the design frame's points.
    driver.options().width = 640;
    // The size has to match the 640 by 960 design for the tap points in the script to land on the
    // spots, and for the positions compared at the end to hold.
    driver.options().height = 960;
    // After the first visit's five lines: a tap on zone 1's spot (no open map yet), then on the
    // tutorial zone's.
    const ScreenRun run = driver.run(
        "on start_ready press 50105\n"
        "on tutorial_popup name=Tutorial1_MAP1 +10 press 105\n"
        "on tutorial_popup name=Tutorial1_MAP2 +10 press 105\n"
        "on tutorial_popup name=Tutorial1_MAP3 +10 press 105\n"
        "on tutorial_popup name=Tutorial1_MAP4 +10 press 105\n"
        "on tutorial_popup name=Tutorial1_MAP5 +10 press 105\n"
        "on world_map_arrow shown=true +10 widgets 52000\n"
        "on world_map_arrow shown=true +15 tap 420 280\n"
        "on world_map_arrow shown=true +30 tap 180 440\n"
        "on middle_changed name=BATTLE_ZONE +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("world_map_spot", {{"zone", "1"}, {"state", "0"}}), nullptr);
    EXPECT_NE(run.find("world_map_spot_touched", {{"zone", "1"}, {"taken", "false"}}), nullptr);
    const long closed = run.indexOf("world_map_spot_touched", {{"zone", "1"}});
    const long open = run.indexOf("world_map_spot_touched", {{"zone", "0"}, {"taken", "true"}});
    ASSERT_GE(open, 0);
    // An event not found would give -1 and pass this comparison, so it relies on the check above
    // that zone 1's refused touch is in the trace.
    EXPECT_LT(closed, open);
    const long zone = run.indexOf("middle_changed", {{"name", "BATTLE_ZONE"}});
    EXPECT_GT(zone, open) << "only the open zone's spot led on";
    const Json::Value* tree = run.find("widget_tree", {{"tag", "52000"}});
    ASSERT_NE(tree, nullptr);
    // The name labels' lines of the widget tree: the open zone's shows its name, the closed one's none.
    const std::string widgets = (*tree)["tree"].asString();
    // Returns the text from the label to the end of its line, not the whole line. On the last line
    // find gives npos, and substr cuts the oversized length at the end of the string. An unknown
    // label gives an empty string, which fails the searches below instead of passing them.
    auto lineOf = [&widgets](const std::string& label) {
        const std::size_t at = widgets.find(label);
        if (at == std::string::npos) return std::string();
        return widgets.substr(at, widgets.find('\n', at) - at);
    };
    EXPECT_NE(lineOf("FONT_TEXT_1 name=\"0\"").find("text=\"Outskirts\""), std::string::npos);
    // The label's tag counts from 1 and its name from 0, so zone 1's label is FONT_TEXT_2 with the
    // name 1.
    const std::string closedName = lineOf("FONT_TEXT_2 name=\"1\"");
    // Separates a label missing from the tree from one that is there with an empty text; only the
    // second is what the test is about.
    ASSERT_FALSE(closedName.empty());
    EXPECT_NE(closedName.find("text=\"\""), std::string::npos) << "a closed zone shows no name: " << closedName;
    // A player of level 9 or below has no special-dungeon button: the daily missions take the middle.
    EXPECT_NE(lineOf("BUTTON_ACTION13").find("visible=0"), std::string::npos) << lineOf("BUTTON_ACTION13");
    // 320 is half of the 640 design width, which is the middle the button moves to. The counter
    // checked next sits 54 to the right and 30 up in the same coordinates, so it has to move along
    // with its button.
    EXPECT_NE(lineOf("BUTTON_ACTION8").find("pos=(320,60)"), std::string::npos) << lineOf("BUTTON_ACTION8");
    EXPECT_NE(lineOf("COUNTER_1").find("pos=(374,90)"), std::string::npos) << lineOf("COUNTER_1");
}

// The fault is set at +5, before the press at +10 sends the claim. The press on 105 then answers
// the network error, and the run stops only when a later claim is judged ok.
TEST(WorldMapScreen, ALostReviewRewardIsAskedAgainWithTheStorePage) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kHome + kOpenMap +
                                     "on world_map_chain step=app_review +5 fault snsreward drop#1\n"
                                     "on world_map_chain step=app_review +10 press 106\n"
                                     "on reply_ladder cmd=snsreward outcome=network_error +10 press 105\n"
                                     "on reply_ladder cmd=snsreward verdict=ok +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const long first = requestIndex(run, "snsreward");
    ASSERT_GE(first, 0);
    // Starts one past the first claim because the search includes its starting index; from first
    // itself it would find the same request again.
    EXPECT_GE(requestIndex(run, "snsreward", first + 1), 0) << "the lost claim is sent again";
    int storePages = 0;
    for (const Json::Value& e : run.events("java_channel")) storePages += e["channel"].asInt() == 4;
    // Two pages for two claims: the retry repeats the whole step, not just the request.
    EXPECT_EQ(storePages, 2) << "with the store page opened again";
}

}  // namespace
