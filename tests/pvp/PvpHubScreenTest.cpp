// The PVP hub and its list menus as a player meets them, run on the development world: the level
// gate of the single-combat menu at and below the unlimited level, the history badge, and the home
// screen's shortcut once PVP is open.

#include <gtest/gtest.h>

#include <json/json.h>

#include <functional>
#include <string>

#include "common/ScreenDriver.h"
#include "common/WorldCopy.h"

namespace {


// From the home screen (its entry chain's popups closed) to the given middle screen, then the
// given lines.
std::string fromHome(const std::string& open, const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_chain step=banners +30 " +
           open + "\n" + then;
}

// The single-combat menu's rows on the 1080x1920 screen.
const char* const kRowTaps[] = {"tap 422 653", "tap 422 844"};

class PvpHubScreenTest : public ::testing::Test {
 protected:
    // A copy of the sample world whose template player's loadplayerinfo reply is changed by edit.
    void editPlayer(const std::function<void(Json::Value& replies)>& edit) {
        ASSERT_TRUE(testing_support::editTemplatePlayer(driver, edit));
    }

    testing_support::ScreenDriver driver;
};

TEST_F(PvpHubScreenTest, TheSingleCombatMenuOpensRowZeroOnlyBelowTheUnlimitedLevel) {
    // The sample player's PVP exp (2600) makes PVP battle level 7.
    const struct {
        int unlimited;
        int row;
        bool opens;
    } cases[] = {{7, 0, false}, {7, 1, true}, {8, 0, true}, {8, 1, false}};
    for (const auto& c : cases) {
        editPlayer([&](Json::Value& replies) { replies["loadplayerinfo"]["unlimit_pvplv"] = c.unlimited; });
        const auto run = driver.run(fromHome("middle ZQPVP_SingleCombat_ListMenuMiddleDialog.xml",
                                             std::string("on middle_changed name=PVP_SINGLECOMBAT_LISTMENU +20 ") +
                                                 kRowTaps[c.row] + "\non pvp_list_menu_press +20 stop\n"));
        const std::string where = "unlimited " + std::to_string(c.unlimited) + " row " + std::to_string(c.row);
        EXPECT_NE(run.find("pvp_list_menu_row", {{"row", std::to_string(c.row)}, {"open", c.opens ? "true" : "false"}}),
                  nullptr)
            << where;
        EXPECT_NE(run.find("pvp_list_menu_press", {{"row", std::to_string(c.row)}, {"open", c.opens ? "true" : "false"}}),
                  nullptr)
            << where;
        EXPECT_EQ(run.find("middle_changed", {{"name", "PVP_SINGLECOMBAT_ENEMYLIST"}}) != nullptr, c.opens) << where;
    }
}

TEST_F(PvpHubScreenTest, TheHistoryBadgeShowsOnlyANonZeroCount) {
    // The hub opened before the home screen's history popup read (and cleared) the count.
    const struct {
        int count;
        const char* shown;
    } cases[] = {{4, "visible=1"}, {0, "visible=0"}};
    for (const auto& c : cases) {
        editPlayer([&](Json::Value& replies) { replies["loadplayerinfo"]["pvphistory_count"] = c.count; });
        const auto run = driver.run("on start_ready press 50105\n"
                                    "on middle_changed name=MAIN +2 middle ZQPVPMainMiddleDialog.xml\n"
                                    "on middle_changed name=PVP_MAIN +5 widgets 3000\n"
                                    "on middle_changed name=PVP_MAIN +6 stop\n");
        EXPECT_NE(run.find("pvp_hub", {{"history", std::to_string(c.count)}, {"pvpTeams", "1"}}), nullptr) << c.count;
        const Json::Value* tree = run.find("widget_tree", {{"tag", "3000"}});
        ASSERT_NE(tree, nullptr) << c.count;
        const std::string text = (*tree)["tree"].asString();
        const auto badge = text.find("tag=400");
        ASSERT_NE(badge, std::string::npos) << text;
        EXPECT_EQ(text.substr(badge, text.find('\n', badge) - badge).find(c.shown) != std::string::npos, true)
            << c.count << ": " << text;
    }
}

TEST_F(PvpHubScreenTest, TheHomeScreenLeadsToTheHubOncePvpIsOpen) {
    // The sample player's newest map is 8, short of the 13 that opens PVP; with the sample table's
    // last map (11) cleared the campaign has no newest map left, and PVP is open. Then the home
    // screen's chain reminds of PVP (its 106 opens the hub, its 105 goes on) and the PVP shortcut
    // 1105 opens the hub; while PVP is closed there is no reminder and the shortcut does nothing.
    const struct {
        int clearedMap;
        int reminderButton;
        bool reminded;
        bool opens;
    } cases[] = {{11, 106, true, true}, {11, 105, true, true}, {7, 106, false, false}};
    for (const auto& c : cases) {
        editPlayer([&](Json::Value& replies) {
            Json::Value cleared(Json::objectValue);
            cleared["slMapXmlUnique"] = c.clearedMap;
            cleared["ssMapClearCount"] = 1;
            cleared["ucMapPerfectReward"] = 0;
            replies["loadmapclear"]["mapclear"].append(cleared);
        });
        const std::string reminder =
            "on popup_opened layout=ZQDefualtPopup3.xml +5 press " + std::to_string(c.reminderButton) + "\n";
        const auto run = driver.run(fromHome("press 1105", reminder + "on home_chain step=banners +60 stop\n"
                                                                      "on middle_changed name=PVP_MAIN +5 stop\n"));
        const std::string where = std::to_string(c.clearedMap) + "/" + std::to_string(c.reminderButton);
        EXPECT_EQ(run.find("home_chain", {{"step", "pvp_reminder"}}) != nullptr, c.reminded) << where;
        EXPECT_EQ(run.find("middle_changed", {{"name", "PVP_MAIN"}}) != nullptr, c.opens) << where;
        if (c.reminderButton == 105 && c.opens) {
            EXPECT_NE(run.find("press", {{"tag", "1105"}, {"found", "true"}}), nullptr) << "the shortcut opened it";
        }
    }
}

}  // namespace
