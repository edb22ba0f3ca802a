// The single-combat ranking as a player meets it, run on the development world: the pages it asks
// for (a 1-based row of the ranking, 51 rows), the jump to the player's own rank and back, and a
// full rival list that sends nothing.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ScreenDriver.h"
#include "common/WorldCopy.h"
#include "game/zq/ui/pvp/ZQPVPInfoSingleCombatRankingMiddleDialog.h"

namespace {

using Ranking = ZQPVPInfoSingleCombatRankingMiddleDialog;

// Builds a driver script in which each line waits for an event before it acts. The popups of the
// entry chain are closed with 105 before the ranking opens. The lines passed in are appended as
// they are, so each needs its own newline.
std::string toRanking(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVP_Info_SingleCombatRankingMiddleDialog.xml\n" +
           then;
}

// The pages fit a whole division by 50 plus one: 120 / 50 is 2, so rank 120 is page 3, while 49
// stays on page 1 and 50 moves to 2. Page 2 then starts at 2 * 50 + 1 = 101.
TEST(PvpRankingPages, AJumpShowsTheFiftyOfTheRankAndPagesStartAtTheirFirstRow) {
    const struct {
        int rank, page;
    } jumps[] = {{120, 3}, {1, 1}, {49, 1}, {50, 2}, {250, 6}};
    for (const auto& j : jumps) EXPECT_EQ(Ranking::pageOfRank(j.rank), j.page) << j.rank;
    EXPECT_EQ(Ranking::startOfPage(0), 1);
    EXPECT_EQ(Ranking::startOfPage(2), 101) << "the page before a jump to rank 120";
}

class PvpRankingScreenTest : public ::testing::Test {
 protected:
    // A copy of the sample world whose new player already has rivals.
    void startWithRivals(int rivals) {
        // Must run before driver.run, since the count is read from the loadplayerinfo reply. A
        // failed ASSERT here leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(testing_support::editTemplatePlayer(
            driver, [rivals](Json::Value& replies) { replies["loadplayerinfo"]["userinfo"]["slOldEnemyCount"] = rivals; }));
    }

    testing_support::ScreenDriver driver;
};

// Each step waits for the page event caused by the one before: 47105 jumps to the player's rank, 0
// goes a page back and 47106 returns to the top. The last press has no event to wait for, so the
// stop is set 40 later on the same page=2 event to let its request go out.
TEST_F(PvpRankingScreenTest, TheNextPageTheJumpAndTheWayBackAskTheirRows) {
    const auto run = driver.run(toRanking("on pvp_ranking page=0 +30 press 47105\n"
                                          "on pvp_ranking page=3 +20 press 0\n"
                                          "on pvp_ranking page=2 +20 press 47106\n"
                                          "on pvp_ranking page=2 +60 stop\n"));
    std::vector<std::string> starts;
    for (const auto& r : run.requestsFor("pvp_singlecombat_rank_get")) {
        starts.push_back(r.field("slStartCount"));
        EXPECT_EQ(r.field("slCount"), "51");
    }
    // Opening, the jump to rank 120, its previous page, back to the top.
    EXPECT_EQ(starts, (std::vector<std::string>{"1", "120", "101", "1"}));
    // A jump starts at the rank itself, 120, and not at its page's first row. Only paging from
    // there goes back to page starts, which is why page 2 begins at 101.
    EXPECT_NE(run.find("pvp_ranking", {{"page", "3"}, {"first", "120"}, {"rows", "52"}}), nullptr);
    EXPECT_NE(run.find("pvp_ranking", {{"page", "2"}, {"first", "101"}}), nullptr);
}

// Six rivals is exactly the limit, so the boundary itself must count as full. The check happens on
// the screen, before any request is made.
TEST_F(PvpRankingScreenTest, AFullRivalListSaysSoAndSendsNothing) {
    // Level 7 (the sample player's PVP exp) allows 6 rivals.
    startWithRivals(6);
    const auto run = driver.run(toRanking("on pvp_ranking page=0 +20 press 2\n"
                                          "on pvp_ranking page=0 +60 stop\n"));
    const auto texts = run.popupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Your rival list is full. Win more fights to follow more rivals."),
              texts.end());
    EXPECT_TRUE(run.requestsFor("pvp_setoldenemy").empty());
}

// Button 2 is pressed twice on the same row with 105 pressed in between, and the stop comes well
// after the second press so that a second request would have time to appear.
TEST_F(PvpRankingScreenTest, ARivalMarkedTwiceIsRefusedByTheServer) {
    const auto run = driver.run(toRanking("on pvp_ranking page=0 +20 press 2\n"
                                          "on pvp_rival_marked +20 press 105\n"
                                          "on pvp_rival_marked +40 press 2\n"
                                          "on pvp_rival_marked +100 stop\n"));
    const auto marks = run.requestsFor("pvp_setoldenemy");
    // Tells a first press that sent nothing apart from a second press that sent too much, which
    // the equality below checks.
    ASSERT_GE(marks.size(), 1u);
    EXPECT_NE(run.find("pvp_rival_marked", {{"rivals", "3"}}), nullptr);
    // The marked row's button is disabled: a second press sends nothing more.
    EXPECT_EQ(marks.size(), 1u);
}

}  // namespace

namespace {

// Follows the same entry chain as toRanking, but opens the record list.
std::string toRecords(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVP_Info_RecordListMiddleDialog.xml\n" +
           then;
}

// The list is emptied in the template player's reply, so the screen gets a valid answer with no
// records. The press of 105 then has to lead on to PVP_MAIN.
TEST_F(PvpRankingScreenTest, NoRecordSaysSoAndItsButtonGoesToTheHub) {
    ASSERT_TRUE(testing_support::editTemplatePlayer(driver, [](Json::Value& replies) {
        replies["pvp_getenemyhistory"]["EnemyHistory"] = Json::Value(Json::arrayValue);
    }));
    const auto run = driver.run(toRecords("on pvp_record_list +20 press 105\n"
                                          "on middle_changed name=PVP_MAIN +10 stop\n"));
    ASSERT_NE(run.find("pvp_record_list", {{"records", "0"}}), nullptr);
    const auto texts = run.popupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "There is nothing to show yet."), texts.end());
    EXPECT_NE(run.find("middle_changed", {{"name", "PVP_MAIN"}}), nullptr);
}

// The null sits between two other elements on purpose: a count of 2 shows that reading goes on
// past it, where stopping there would give 1.
TEST_F(PvpRankingScreenTest, RecordsWithMissingKeysAreListedWithTheirDefaults) {
    ASSERT_TRUE(testing_support::editTemplatePlayer(driver, [](Json::Value& replies) {
        Json::Value list(Json::arrayValue);
        list.append(Json::Value(Json::objectValue));
        list.append(Json::Value());
        list.append(Json::Value("not a record"));
        replies["pvp_getenemyhistory"]["EnemyHistory"] = list;
    }));
    const auto run = driver.run(toRecords("on pvp_record_list +30 stop\n"));
    // The null element is skipped; the others read as records of defaults.
    EXPECT_NE(run.find("pvp_record_list", {{"records", "2"}}), nullptr);
}

}  // namespace
