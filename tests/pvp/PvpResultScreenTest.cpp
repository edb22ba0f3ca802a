// The PVP result screen as a player reaches it after a replay, run on the development world: a
// fight whose PVP exp crosses a battle level plays the level-up popup, refills PVP stamina to the
// new level's maximum and starts a guide when the popup closes.

#include <gtest/gtest.h>

#include <json/json.h>

#include <algorithm>
#include <string>

#include "common/ScreenDriver.h"
#include "common/WorldCopy.h"
#include "devserver/Fault.h"

namespace {


// From the start road through the hub to a single combat, its replay and the result popup's
// button, then the given lines.
std::string toResult(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVPMainMiddleDialog.xml\n"
           "on middle_changed name=PVP_MAIN +20 press 2106\n"
           "on middle_changed name=PVP_SINGLECOMBAT_LISTMENU +20 tap 422 844\n"
           "on pvp_enemy_list page=0 +30 press 2\n"
           "on popup_opened layout=ZQPVPBattleStartPopup.xml +30 press 107\n"
           "on popup_opened layout=ZQPVPResultPopup.xml +90 press 1105\n" +
           then;
}

class PvpResultScreenTest : public ::testing::Test {
 protected:
    // A copy of the sample world whose new player starts with pvpExp.
    void startPlayerAt(int pvpExp) {
        ASSERT_TRUE(testing_support::editTemplatePlayer(
            driver, [pvpExp](Json::Value& replies) { replies["loadplayerinfo"]["userinfo"]["slPVPExp"] = pvpExp; }));
    }

    testing_support::ScreenDriver driver;
};

TEST_F(PvpResultScreenTest, ALevelCrossedPlaysThePopupRefillsStaminaAndItsCloseStartsAGuide) {
    // Level 7 ends at 2799: the lost fight's 5 exp reach level 8.
    startPlayerAt(2797);
    const auto run = driver.run(toResult("on pvp_level_up +5 screenshot pvp_level_up.png\n"
                                         "on pvp_level_up +200 press 105\n"
                                         "on pvp_level_up_closed +20 stop\n"));
    ASSERT_NE(run.find("pvp_result_screen", {{"booked", "true"}, {"exp", "5"}}), nullptr);
    const Json::Value* levelUp = run.find("pvp_level_up", {{"level", "7"}, {"new_level", "8"}});
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ((*levelUp)["effect"].asBool(), true);
    EXPECT_EQ((*levelUp)["rivals"].asInt(), 7);
    EXPECT_EQ((*levelUp)["stamina_max"].asInt(), 5);
    EXPECT_EQ((*levelUp)["stamina"].asInt(), 5) << "a level-up refills PVP stamina";
    EXPECT_NE(run.find("popup_opened", {{"layout", "ZQDummyPopup.xml"}}), nullptr);
    EXPECT_NE(run.find("pvp_level_up_closed", {}), nullptr) << "the popup's button waits for the effect, then closes it";
}

TEST_F(PvpResultScreenTest, AGainThatKeepsTheLevelShowsNoPopup) {
    startPlayerAt(2600);
    const auto run = driver.run(toResult("on pvp_result_screen booked=true +120 stop\n"));
    ASSERT_NE(run.find("pvp_result_screen", {{"booked", "true"}}), nullptr);
    EXPECT_EQ(run.find("pvp_level_up", {}), nullptr);
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDummyPopup.xml"}}), nullptr);
}

// The tournament's shielded holder of material 6001 ends the entry on the result screen; its
// rematch checks the material first.
std::string toShieldResult(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVP_Tournament_EnemyListMiddleDialog.xml 6001\n"
           "on pvp_enemy_list page=0 +40 press 1\n"
           "on popup_opened layout=ZQPVPBattleStartPopup.xml +20 press 107\n"
           "on middle_changed name=PVP_RESULT +20 press 105\n" +
           then;
}

TEST_F(PvpResultScreenTest, ATournamentRematchChecksTheMaterialThenShowsTheOpponentAlone) {
    const auto run = driver.run(toShieldResult("on pvp_rematch +60 stop\n"));
    const Json::Value* shield = run.find("pvp_shield_trap", {});
    ASSERT_NE(shield, nullptr);
    const std::string enemy = (*shield)["opponent"].asString();
    const auto checks = run.requestsFor("pvp_material_check");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].field("slMaterialXmlUnique"), "6001");
    EXPECT_EQ(checks[0].field("slEnemyPlayerUniqueNumber"), enemy);
    EXPECT_NE(run.find("pvp_rematch", {{"type", "3"}, {"enemy", enemy}}), nullptr);
    // The list again, with the opponent alone and no second list asked.
    int lists = 0;
    for (const Json::Value& e : run.events("middle_changed")) lists += e["name"].asString() == "PVP_TOURNAMENT_ENEMYLIST";
    EXPECT_EQ(lists, 2);
    EXPECT_EQ(run.requestsFor("pvp_tournamentenemylist").size(), 1u);
    EXPECT_EQ(run.rows(40000).value_or(-1), 1);
}

TEST_F(PvpResultScreenTest, ARefusedMaterialCheckSaysSoAndStaysOnTheResult) {
    driver.options().faults.emplace_back("pvp_material_check", *devserver::parseFault("errcode:21011"));
    const auto run = driver.run(toShieldResult("on pvp_rematch +60 stop\n"));
    const auto texts = run.popupTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "This opponent no longer holds the material."), texts.end());
    int lists = 0;
    for (const Json::Value& e : run.events("middle_changed")) lists += e["name"].asString() == "PVP_TOURNAMENT_ENEMYLIST";
    EXPECT_EQ(lists, 1) << "the refusal leaves the result screen as it was";
}

}  // namespace
