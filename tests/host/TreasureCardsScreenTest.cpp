// The tournament's treasure cards for the sample player 9072 (the five materials of card 4001):
// an idle card with all its materials keeps its make picture while the timer runs, and a long
// touch on a row or on a material slot opens that card's popup.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// treasure.script's road to the treasure cards, then `then` once the first sync is read.
std::string toTreasureCards(const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on home_chain step=banners +30 middle ZQPVPMainMiddleDialog.xml\n"
           "on middle_changed name=PVP_MAIN +30 press 1105\n"
           "on middle_changed name=PVP_TOURNAMENT_LISTMENU +30 tap 540 898\n" +
           then;
}

ScreenRun runAsTreasurePlayer(const std::string& then) {
    ScreenDriver driver;
    driver.options().player = 9072;
    return driver.run(toTreasureCards(then));
}

}  // namespace

TEST(TreasureCardsScreen, AnIdleCardWithItsMaterialsKeepsItsMakePictureWhileTheTimerRuns) {
    const ScreenRun run = runAsTreasurePlayer("on treasure_sync making=false +150 widgets 45000\n"
                                              "on treasure_sync making=false +155 stop\n");
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    const Json::Value* tree = run.find("widget_tree", {{"tag", "45000"}});
    ASSERT_NE(tree, nullptr) << run.output;
    const std::string widgets = (*tree)["tree"].asString();
    EXPECT_NE(widgets.find("ZQ_TreasureCard_Request.png"), std::string::npos) << widgets;
    EXPECT_EQ(widgets.find("ZQ_TreasureCard_Reward.png"), std::string::npos) << "nothing is made: nothing to collect";
    EXPECT_EQ(run.find("treasure_made"), nullptr);
}

TEST(TreasureCardsScreen, ALongTouchOnARowOrAMaterialOpensThatCardsPopup) {
    const struct {
        const char* touch;
        const char* card;
        const char* kind;
    } cases[] = {
        {"drag 211 738 211 738 45", "4001", "1"},    // the first row: the treasure card
        {"drag 152 1272 152 1272 45", "6001", "0"},  // the first material slot
    };
    for (const auto& c : cases) {
        const ScreenRun run = runAsTreasurePlayer(std::string("on treasure_sync making=false +20 ") + c.touch +
                                                  "\non treasure_sync making=false +90 stop\n");
        ASSERT_TRUE(run.parseError.empty()) << run.parseError;
        EXPECT_NE(run.find("item_card_info_shown", {{"card", c.card}, {"kind", c.kind}}), nullptr) << c.touch;
        EXPECT_EQ(run.find("popup_opened", {{"layout", "ZQDefualtPopup2.xml"}}), nullptr)
            << c.touch << ": a long touch neither makes nor collects";
        EXPECT_EQ(run.find("middle_changed", {{"name", "PVP_TOURNAMENT_ENEMYLIST"}}), nullptr)
            << c.touch << ": nor leaves for the holders";
    }
}
