// The single-combat screen as a player meets it, run on the development world: how many rows a
// page of opponents makes, the first page without any, the rematch that shows one opponent and
// asks for none, and the stamina check before the fight.

#include <gtest/gtest.h>

#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/ScreenDriver.h"
#include "devserver/world/GameWorld.h"

namespace {

namespace fs = std::filesystem;

// From the home screen (its entry chain's popups closed) to the list, then the given lines.
std::string toList(const std::string& parameter, const std::string& then) {
    // Each script line waits for an event and then acts, and the popups are closed in the order
    // they open. The parameter follows the layout's name after a space. The lines in then are
    // appended as they are, so each must bring its own line break.
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVP_SingleCombat_EnemyListMiddleDialog.xml " +
           parameter + "\n" + then;
}

class SingleCombatScreenTest : public ::testing::Test {
 protected:
    // A copy of the sample world whose single-combat pool holds its first `opponents` entries.
    void usePool(unsigned opponents) {
        // Works on a copy so that the sample world stays unchanged for other tests. copy_file
        // throws when the target already exists, so a second call in one test needs the old copy
        // removed first.
        const fs::path from = devserver::GameWorld::defaultDataDir();
        const fs::path to = driver.folder().path() / "world";
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from)) fs::copy_file(entry.path(), to / entry.path().filename());
        Json::Value world;
        std::ifstream in(to / "world.json");
        // ASSERT_TRUE returns without a value when it fails, so this helper has to keep its void
        // return type.
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &world, nullptr));
        Json::Value& pool = world["replies"]["pvp_singlecombatenemylist"]["enemylist"];
        // Made as an array from the start: with 0 opponents the file then holds an empty list and
        // not a null.
        Json::Value kept(Json::arrayValue);
        // Also stops at the end of the sample's list, so asking for more opponents than it has
        // keeps them all.
        for (unsigned i = 0; i < opponents && i < pool.size(); ++i) kept.append(pool[i]);
        // pool is a reference into world, so this assignment changes the document written out
        // below.
        pool = kept;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the driver reads it.
        std::ofstream(to / "world.json", std::ios::trunc) << world.toStyledString();
        driver.options().world = to.string();
    }

    int listRequests(const testing_support::ScreenRun& run) const {
        int count = 0;
        for (const auto& r : run.requests) count += r.cmd == "pvp_singlecombatenemylist";
        return count;
    }

    testing_support::ScreenDriver driver;
};

// A page holds 50 opponents. With 50 the list has 50 rows; with 51 it has the first 50 and one row
// leading to the next page, which also makes 51.
TEST_F(SingleCombatScreenTest, FiftyOpponentsMakeNoNextRowAndFiftyOneMakeOne) {
    const struct {
        unsigned pool;
        const char* rows;
        const char* next;
    } cases[] = {{50, "50", "false"}, {51, "51", "true"}};
    for (const auto& c : cases) {
        usePool(c.pool);
        const auto run = driver.run(toList("", "on pvp_enemy_list +5 stop\n"));
        // The traced event and the list as drawn are checked separately, so a correct count with a
        // wrongly built list still fails.
        EXPECT_NE(run.find("pvp_enemy_list", {{"page", "0"}, {"rows", c.rows}, {"next", c.next}}), nullptr) << c.pool;
        EXPECT_EQ(run.rows(40000), std::stoi(c.rows)) << c.pool;
        // Clears the way for the next usePool, whose copy does not overwrite files.
        fs::remove_all(driver.folder().path() / "world");
    }
}

TEST_F(SingleCombatScreenTest, NoOpponentOnTheFirstPageSaysSoAndItsButtonLeaves) {
    // An empty pool must lead to the popup without a list being reported. The script goes on just
    // when the popup opens, and pressing 106 is what brings the menu up.
    usePool(0);
    const auto run = driver.run(toList("", "on popup_opened layout=ZQDefualtPopup.xml +5 press 106\n"
                                           "on middle_changed name=PVP_SINGLECOMBAT_LISTMENU +5 stop\n"));
    EXPECT_EQ(run.find("pvp_enemy_list"), nullptr);
    EXPECT_NE(run.find("popup_text", {{"text", "No opponent is available right now. Try again later."}}), nullptr);
    EXPECT_NE(run.find("middle_changed", {{"name", "PVP_SINGLECOMBAT_LISTMENU"}}), nullptr)
        << "the popup's button goes back to the single-combat menu";
}

TEST_F(SingleCombatScreenTest, ARematchShowsTheLastOpponentAloneAndAsksForNoList) {
    // The fed 9003 is the opponent of the rematch. The run goes on for a while after the screen
    // opens, so that a list request sent late would still be counted.
    const auto run = driver.run(toList("9003", "on middle_changed name=PVP_SINGLECOMBAT_ENEMYLIST +20 stop\n"));
    EXPECT_EQ(listRequests(run), 0);
    EXPECT_EQ(run.rows(40000), 1);
    EXPECT_NE(run.find("devserver_request", {{"cmd", "QuestStatusGet"}}), nullptr) << "the quest cell still comes";
}

TEST_F(SingleCombatScreenTest, StaminaBelowTheCostOffersTheRecoveryAndSendsNothing) {
    // Player 9003 holds 3 of the 5 points a fight costs.
    driver.options().player = 9003;
    // Presses an opponent, the start of the fight and the yes of the question. Two lines can stop
    // the run, so it ends with either the offer or the recovery popup, whichever comes first.
    const auto run = driver.run(toList("", "on pvp_enemy_list +20 press 1\n"
                                           "on popup_opened layout=ZQPVPBattleStartPopup.xml +10 press 107\n"
                                           "on popup_opened layout=ZQDefualtPopup2.xml +10 press 108\n"
                                           "on stamina_recovery_offer +10 stop\n"
                                           "on popup_opened layout=ZQRecoverEnergyPopup.xml +10 stop\n"));
    EXPECT_NE(run.find("popup_text", {{"text", "Not enough PVP stamina for a fight. Recover it now?"}}), nullptr);
    // Looks through each request of the run, because the stamina check has to stop the fight
    // before anything is sent.
    for (const auto& r : run.requests) EXPECT_NE(r.cmd, "pvp_entersinglecombat");
    EXPECT_EQ(run.find("call_reached_nothing", {{"call", "showRecoverPVPEnergyPopup"}}), nullptr)
        << "the main menu's recovery answers the question's yes";
}

}  // namespace
