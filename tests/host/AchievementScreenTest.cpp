// The achievement screens on the game's road (the screen driver): a refused claim shows its code
// and changes nothing, an item screen without a selected achievement keeps its buttons inert, and
// the talk of a one-line scene or of no scene at all offers only its close, which brings the bars
// back.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's chain closed and the team tab pressed.
const std::string kTeamTab =
    "on start_ready press 50105\n"
    "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
    "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
    "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
    "on home_big_banner +5 press 105\n"
    "on home_chain step=banners +30 press 53106\n";

TEST(AchievementScreen, ARefusedClaimShowsItsCodeAndLeavesTheAchievementClaimable) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kTeamTab +
                                     "on middle_changed name=TEAM +20 middle ZQTeam_AchievementStory.xml\n"
                                     "on achievement_list_built +20 tap 540 747\n"
                                     "on achievement_effect_end +5 fault achievement_reward errcode:12102#1\n"
                                     "on achievement_effect_end +10 press 105\n"
                                     "on achievement_claim_answer outcome=refused +10 press 105\n"
                                     "on achievement_claim_answer outcome=refused +30 middle ZQTeam_AchievementStory.xml\n"
                                     "on achievement_claim_answer outcome=refused +50 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    ASSERT_EQ(run.requestsFor("achievement_reward").size(), 1u);
    EXPECT_NE(run.find("achievement_claim_answer", {{"id", "202"}, {"outcome", "refused"}, {"code", "12102"}}), nullptr);
    const std::vector<std::string> texts = run.popupTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t == "Something went wrong (error 12102)."; }));
    EXPECT_EQ(run.find("middle_changed", {{"name", "TEAM_ACHIEVEMENT_STORY_TALK"}}), nullptr);
    // Back in the list the story is still claimable.
    const long refused = run.indexOf("achievement_claim_answer", {{"outcome", "refused"}});
    ASSERT_GE(refused, 0);
    bool claimableAfter = false;
    for (std::size_t i = static_cast<std::size_t>(refused); i < run.trace.size(); ++i) {
        const Json::Value& e = run.trace[i];
        claimableAfter = claimableAfter || (e["ev"].asString() == "achievement_row" && e["id"].asInt() == 202 &&
                                            e["state"].asString() == "claimable");
    }
    EXPECT_TRUE(claimableAfter);
}

TEST(AchievementScreen, AnItemScreenWithoutASelectedAchievementKeepsItsButtonsInert) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(kTeamTab +
                                     "on middle_changed name=TEAM +20 middle ZQTeam_AchievementStoryItem.xml\n"
                                     "on achievement_item_shown +10 press 105\n"
                                     "on achievement_item_shown +12 press 107\n"
                                     "on achievement_item_shown +14 press 108\n"
                                     "on achievement_item_shown +30 stop\n");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_NE(run.find("achievement_item_shown", {{"id", "0"}, {"state", "none"}}), nullptr);
    EXPECT_TRUE(run.requestsFor("achievement_reward").empty());
    EXPECT_TRUE(run.requestsFor("achievement_init").empty());
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDefualtPopup3.xml"}}), nullptr);
    EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDummyPopup.xml"}}), nullptr) << "no completion effect";
    EXPECT_EQ(run.find("middle_changed", {{"name", "TEAM_ACHIEVEMENT_STORY_TALK"}}), nullptr);
}

TEST(AchievementScreen, ATalkOfOneLineOrOfNoSceneOffersOnlyItsClose) {
    const struct {
        const char* what;
        const char* steps;  // from the team menu to the talk
        const char* scene;
        const char* lines;
        const char* item;  // the screen close returns to
    } cases[] = {
        // The claimed story 201 (last in the list), its again-button (108): a scene of one line.
        {"one line", "on middle_changed name=TEAM +20 middle ZQTeam_AchievementStory.xml\n"
                     "on achievement_list_built +20 tap 540 1253\n"
                     "on achievement_item_shown id=201 +10 press 108\n",
         "true", "1", "TEAM_ACHIEVEMENT_STORY_ITEM"},
        // No idiom is selected and the idiom file holds no scenes.
        {"no scene", "on middle_changed name=TEAM +20 middle ZQTeam_AchievementIdiomTalk.xml\n", "false", "0",
         "TEAM_ACHIEVEMENT_IDIOM_ITEM"},
    };
    for (const auto& c : cases) {
        ScreenDriver driver;
        const ScreenRun run = driver.run(kTeamTab + c.steps +
                                         "on achievement_talk +10 press 106\n"
                                         "on achievement_talk +20 press 107\n"
                                         "on achievement_talk +40 stop\n");
        ASSERT_EQ(run.result.exitCode, 0) << c.what;
        EXPECT_NE(run.find("achievement_talk", {{"scene", c.scene}, {"lines", c.lines}}), nullptr) << c.what;
        EXPECT_NE(run.find("full_screen", {{"on", "true"}}), nullptr) << c.what;
        EXPECT_EQ(run.find("achievement_talk_line", {{"line", "1"}}), nullptr) << c.what << ": next does nothing";
        const long left = run.indexOf("full_screen", {{"on", "false"}});
        ASSERT_GE(left, 0) << c.what;
        bool back = false;
        for (std::size_t i = static_cast<std::size_t>(left); i < run.trace.size(); ++i)
            back = back || (run.trace[i]["ev"].asString() == "middle_changed" && run.trace[i]["name"].asString() == c.item);
        EXPECT_TRUE(back) << c.what << ": close returns to the item screen";
    }
}

}  // namespace
