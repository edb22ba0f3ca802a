// The world map's friends and ranking popup and the battle field list on the game's road (the
// screen driver): a lost answer of either command asked for again as it was, a refused ranking
// answer closing above the popup that stays usable, a row's button opening that player's
// profile, a long touch on a row's card opening its card popup, and an empty special field saying
// so and going back.

#include "common/ScreenDriver.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/JsonParse.h"

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The Kakao road into the world map, its app review declined.
const std::string kKakaoMap =
    "on start_agreement press 1105\n"
    "on start_agreement press 2105\n"
    "on start_agreement press 1107\n"
    "on start_signin_choice press 3106\n"
    "on start_ready press 3105\n"
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQDefualtBannerPopup.xml +5 press 105\n"
    "on home_chain step=banners +30 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n"
    "on world_map_chain step=app_review +10 press 105\n";
// Zone 2's two friends: the first tap unfolds them, the second opens the ranking.
const std::string kOpenRanking =
    "on world_map_chain step=app_review +35 tap 392 383\n"
    "on world_map_chain step=app_review +45 tap 392 383\n";
// The checks that this popup stays open look for no closing event, which a misspelt path would
// pass too. The profile test below expects a popup_closed event with this same string, so it also
// proves the spelling.
const char* kRanking = "ZQ/en/xml/ZQBattleMap_LankingsList.xml";

// Each call makes its own driver, so no state passes from one run to the next. The options have to
// be set before run, which plays the whole script and returns the finished trace and requests.
ScreenRun runKakao(const std::string& script) {
    ScreenDriver driver;
    driver.options().publisher = 1;
    // The taps are placed on the design frame.
    driver.options().width = 640;
    driver.options().height = 960;
    return driver.run(script);
}

// Collects the ucRankType of each get_ranks_type request in the order sent. A repeat is kept, so a
// request asked twice for 0 and then once for 100 gives 0, 0, 100, and one comparison checks both
// the count and the order.
std::vector<std::string> rankTypes(const ScreenRun& run) {
    std::vector<std::string> out;
    for (const auto& request : run.requests) {
        if (request.cmd != "get_ranks_type") continue;
        for (const auto& [key, value] : request.fields)
            if (key == "ucRankType") out.push_back(value);
    }
    return out;
}

// Whether the middle screen later shows after the first showing of first.
bool shownAfter(const ScreenRun& run, const std::string& first, const std::string& later) {
    const long from = run.indexOf("middle_changed", {{"name", first}});
    // A missing first screen gives a negative index, which must be caught before the cast below
    // turns it into a huge unsigned position.
    if (from < 0) return false;
    // The search begins one event behind the first showing, so an earlier showing of the later
    // screen, on the way in, does not count.
    for (std::size_t i = static_cast<std::size_t>(from) + 1; i < run.trace.size(); ++i)
        if (run.trace[i]["ev"].asString() == "middle_changed" && run.trace[i]["name"].asString() == later) return true;
    return false;
}

// Each comparison adds 0 or 1, so a command that was not sent gives 0.
long count(const ScreenRun& run, const std::string& cmd) {
    long n = 0;
    for (const auto& request : run.requests) n += request.cmd == cmd;
    return n;
}

// The first request for type 0 gets no answer. The fault is lifted 5 after the error popup opens
// and its button pressed at 10, so the repeated request gets through. The tab 21106 then asks for
// type 100, which shows that the popup still works after the retry.
TEST(MapFriendsScreen, ALostRankingAnswerIsAskedForAgainAboveTheOpenPopup) {
    // Set at +30, ahead of the tap at +45 that opens the ranking, so the first ranking request
    // already meets the fault.
    const ScreenRun run = runKakao(kKakaoMap + "on world_map_chain step=app_review +30 fault get_ranks_type drop\n" +
                                   kOpenRanking +
                                   "on popup_opened layout=ZQDefualtPopup.xml floor=2 +5 fault get_ranks_type none\n"
                                   "on popup_opened layout=ZQDefualtPopup.xml floor=2 +10 press 105\n"
                                   "on world_ranking_list code=0 +5 press 21106\n"
                                   "on world_ranking_list code=100 +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // The lost 0, the same 0 again, then the tab's 100. A retry that changed the type or was sent
    // twice would alter this list.
    EXPECT_EQ(rankTypes(run), (std::vector<std::string>{"0", "0", "100"}));
    EXPECT_NE(run.find("popup_text", {{"text", "The connection to the server was lost. Please try again."}}), nullptr);
    EXPECT_EQ(run.find("popup_closed", {{"layout", kRanking}}), nullptr) << "the ranking popup stays open";
    const Json::Value* rows = run.find("world_ranking_list", {{"code", "0"}});
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ((*rows)["rows"].asInt(), 4);
}

// The script does not lift the fault, yet the later request for type 200 must be answered, so the
// refusal applies to the first request alone. The tab 21107 is pressed only after the error popup
// has closed, because that popup lies above the ranking.
TEST(MapFriendsScreen, ARefusedRankingAnswerOnlyClosesItsPopupAndTheTabsStillWork) {
    const ScreenRun run = runKakao(kKakaoMap + "on world_map_chain step=app_review +30 fault get_ranks_type errcode:9#1\n" +
                                   kOpenRanking +
                                   "on popup_opened layout=ZQDefualtPopup.xml floor=2 +10 press 105\n"
                                   "on popup_closed layout=ZQDefualtPopup.xml floor=2 +10 press 21107\n"
                                   "on world_ranking_list code=200 +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // A single 0 means that the refusal's button sent no retry, unlike the button of a lost
    // answer.
    EXPECT_EQ(rankTypes(run), (std::vector<std::string>{"0", "200"}));
    EXPECT_NE(run.find("popup_text", {{"text", "Something went wrong (error 9)."}}), nullptr);
    EXPECT_EQ(run.find("popup_closed", {{"layout", kRanking}}), nullptr);
}

// The player is checked at both ends: the row's press must name 10101, and the profile request
// that follows must carry the same number. The run stops on the profile screen.
TEST(MapFriendsScreen, ARowsButtonOpensThatPlayersProfileComingBackToTheMap) {
    const ScreenRun run = runKakao(kKakaoMap + kOpenRanking +
                                   "on world_ranking_list code=0 +10 press 105\n"
                                   "on middle_changed name=COMMON_FRIENDINFO +10 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const Json::Value* pressed = run.find("world_ranking_row_pressed");
    ASSERT_NE(pressed, nullptr);
    // Mira leads the cleared maps.
    EXPECT_EQ((*pressed)["player"].asInt(), 10101);
    ASSERT_NE(run.find("middle_changed", {{"name", "COMMON_FRIENDINFO"}}), nullptr);
    std::vector<std::string> asked;
    for (const auto& request : run.requests)
        if (request.cmd == "get_user_detail_playerinfo")
            asked.push_back(testing_support::fieldOf(request, "slFriendUniqueNumber"));
    // Comparing the whole list also fails on a second profile request or on one for another
    // player.
    EXPECT_EQ(asked, (std::vector<std::string>{"10101"}));
    // Here the ranking must close, since the profile replaces the screen below it.
    EXPECT_NE(run.find("popup_closed", {{"layout", kRanking}}), nullptr);
}

// The drag begins and ends at 114 339, so the touch is held in place without moving. The press has
// to be reported with its row and card before the card's popup is accepted as the result.
TEST(MapFriendsScreen, ALongTouchOnARowsCardOpensThatCardsPopup) {
    // Held on the first row's card frame (Mira's card 3).
    const ScreenRun run = runKakao(kKakaoMap + kOpenRanking +
                                   "on world_ranking_list code=0 +10 drag 114 339 114 339 40\n"
                                   "on card_popup_ready +5 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    const Json::Value* touched = run.find("world_ranking_card_touched");
    ASSERT_NE(touched, nullptr);
    // Rows are counted from 0, so this is the first one.
    EXPECT_EQ((*touched)["id"].asInt(), 0);
    EXPECT_EQ((*touched)["card"].asInt(), 3);
    EXPECT_NE(run.find("card_popup_opened"), nullptr);
}

// Two separate runs from the same starting point: the lost answer must send the request twice and
// stay on the map, while the refusal must send it once and leave for the main screen.
TEST(MapFriendsScreen, ALostFriendsAnswerIsAskedForAgainAndARefusalLeavesForTheBackTarget) {
    // The map opens at +30 of the same home chain step, so +29 puts the fault in place just before
    // the map asks for its friends.
    const std::string fault = "on home_chain step=banners +29 fault snsfriend_maplist_get ";
    {
        // The fault is lifted at +5, before the press at +10, or the second request would be lost
        // as well.
        const ScreenRun run = runKakao(kKakaoMap + fault + "drop\n" +
                                       "on popup_opened layout=ZQDefualtPopup.xml +5 fault snsfriend_maplist_get none\n"
                                       "on popup_opened layout=ZQDefualtPopup.xml +10 press 105\n"
                                       "on world_map_friend_icons zone=3 +5 stop\n");
        ASSERT_EQ(run.result.exitCode, 0);
        EXPECT_EQ(count(run, "snsfriend_maplist_get"), 2);
        // Zone 2 with its two friends can only be drawn from the second answer, so the retry has
        // restored the map's data and not just closed the popup.
        EXPECT_NE(run.find("world_map_friend_icons", {{"zone", "2"}, {"friends", "2"}}), nullptr);
        EXPECT_FALSE(shownAfter(run, "BATTLEMAP", "MAIN")) << "a retried answer stays on the map";
    }
    {
        // The refusal is left in force for the whole run.
        const ScreenRun run = runKakao(kKakaoMap + fault + "errcode:9\n" +
                                       "on popup_opened layout=ZQDefualtPopup.xml +10 press 105\n"
                                       "on world_map_chain step=friends +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0);
        EXPECT_EQ(count(run, "snsfriend_maplist_get"), 1);
        // With no accepted answer there is nothing to place, so no zone may report icons.
        EXPECT_EQ(run.find("world_map_friend_icons"), nullptr);
        EXPECT_TRUE(shownAfter(run, "BATTLEMAP", "MAIN")) << "the refusal's OK leaves for the back target";
    }
}

// The world is edited in a temporary copy, so the sample data that the other tests read stays as
// it is.
TEST(MapFriendsScreen, AnEmptySpecialFieldSaysSoAndGoesBack) {
    // The sample world with its special maps (the special map and the material dungeon) closed.
    testing_support::TempFolder world("zq-world");
    const std::filesystem::path source = std::filesystem::path(ZQ_SOURCE_DIR) / "devserver/world/data";
    for (const auto& entry : std::filesystem::directory_iterator(source))
        std::filesystem::copy_file(entry.path(), world.path() / entry.path().filename());
    std::ifstream in(world / "world.json");
    // The text is read in full here because opening the same file for writing further down empties
    // it.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value data = testing_support::parseJson(text);
    // Both replies carry a list of open maps, so the two maps are closed in each. A wrong key
    // would only give an empty loop here; the check for 0 rows below is what would notice it.
    for (const char* cmd : {"loadmapinfo", "getmapopeninfo"})
        for (Json::Value& open : data["replies"][cmd]["mapopeninfo"])
            if (open["slMapXmlUnique"].asInt() == 2001 || open["slMapXmlUnique"].asInt() == 2014) open["ucEnable"] = 0;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the driver reads it.
    std::ofstream(world / "world.json") << data.toStyledString();

    ScreenDriver driver;
    driver.options().world = world.path().string();
    // Button 1117 leads from the map to the special field, and the press on 105 there answers the
    // popup about the empty list.
    const ScreenRun run = driver.run(std::string("on start_ready press 50105\n"
                                                 "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
                                                 "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
                                                 "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
                                                 "on popup_opened layout=ZQDefualtBannerPopup.xml +5 press 105\n") +
                                     "on home_chain step=banners +30 middle ZQ/en/xml/ZQBattleMap_MiddleDialog.xml\n"
                                     "on world_map_chain step=app_review +5 press 105\n"
                                     "on world_map_chain step=app_review +15 press 1117\n"
                                     "on middle_changed name=BATTLE_FIELD +10 press 105\n"
                                     "on middle_changed name=BATTLEMAP +40 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    // The list must have been built with 0 rows; otherwise the popup's text could have come from
    // something else.
    ASSERT_NE(run.find("battle_field_list", {{"field", "201"}, {"rows", "0"}}), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "There is nothing to show yet."}}), nullptr);
    // The map was already shown on the way in, so only a showing after the special field proves
    // the return.
    EXPECT_TRUE(shownAfter(run, "BATTLE_FIELD", "BATTLEMAP"));
}

}  // namespace
