// The treasure result opened as the treasure-card screen opens it (the collect answer's text as
// its parameter): an answer that is not JSON offers the debug report and still plays the effect
// (with no card) without closing the offer; a PVP level change leaves the completed count and the
// guide to the level-up popup, which a touch closes; a long touch on a received card opens its
// popup and a tap does nothing.

#include "common/ScreenDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ScreenDriver;
using testing_support::ScreenRun;

// The home screen's entry chain closed as it opens, then the result screen with answer.
std::string toResult(const std::string& answer, const std::string& then) {
    return "on start_ready press 50105\n"
           "on popup_opened layout=ZQDailyLoginBonusPopup.xml +5 press 105\n"
           "on popup_opened layout=ZQNoticePopupDialog.xml +5 press 105\n"
           "on popup_opened layout=ZQPVPHistoryPopup.xml +5 press 105\n"
           "on home_big_banner +5 press 105\n"
           "on home_chain step=banners +30 middle ZQETC_TreasureResultMiddleDialog.xml " +
           answer + "\n" + then;
}

constexpr const char* kCard = R"({"cardset":[{"slCardUniqueID":"77","slCardXmlID":12,"slCardExp":0}],"slTreasureCardXmlID":4001)";

}  // namespace

TEST(TreasureResultScreen, AnAnswerThatIsNotJsonOffersTheReportAndStillPlaysTheEffectAboveIt) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toResult("not-json", "on treasure_result_effect_end +10 stop\n"));
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    EXPECT_NE(run.find("treasure_result_booked", {{"readable", "false"}}), nullptr);
    EXPECT_NE(run.find("debug_report_offered"), nullptr);
    EXPECT_NE(run.find("popup_opened", {{"layout", "ZQDummyPopup.xml"}, {"floor", "2"}}), nullptr)
        << "the effect stands above the report's offer";
    EXPECT_NE(run.find("treasure_result_effect", {{"found", "true"}, {"treasure", "0"}, {"materials", "0"}, {"card", "false"}}),
              nullptr);
    ASSERT_NE(run.find("treasure_result_effect_end"), nullptr);
    EXPECT_EQ(run.find("popup_closed", {{"layout", "ZQDefualtPopup.xml"}}), nullptr) << "the offer is still up";
}

TEST(TreasureResultScreen, ALevelChangeLeavesTheCountToTheLevelUpAndNoneCountsOne) {
    ScreenDriver driver;
    const ScreenRun plain = driver.run(toResult(std::string(kCard) + "}", "on treasure_result_effect_end +10 stop\n"));
    ASSERT_TRUE(plain.parseError.empty()) << plain.parseError;
    const Json::Value* before = plain.find("treasure_result_effect_end");
    ASSERT_NE(before, nullptr) << plain.output;
    EXPECT_EQ((*before)["level"], (*before)["new_level"]);
    EXPECT_NE(plain.find("treasure_result_booked", {{"readable", "true"}, {"treasure", "4001"}, {"cards", "1"}}), nullptr);
    const int counted = (*before)["completed"].asInt();

    ScreenDriver again;
    const ScreenRun raised = again.run(toResult(
        std::string(kCard) + R"(,"PvpInfo":{"RewardPVPExp":100000,"slPVPExp":100000}})",
        "on treasure_result_effect_end +120 press 105\non treasure_result_level_up_closed +10 stop\n"));
    const Json::Value* after = raised.find("treasure_result_effect_end");
    ASSERT_NE(after, nullptr) << raised.output;
    EXPECT_NE((*after)["level"], (*after)["new_level"]);
    EXPECT_EQ((*after)["completed"].asInt(), counted - 1) << "the level-up's turn: nothing counted";
    EXPECT_EQ((*after)["guide"].asBool(), false);
    // The PVP level-up popup shows the new level and closes on a touch once its effect has played.
    EXPECT_EQ((*after)["level_up"].asBool(), true);
    EXPECT_NE(raised.find("effect_started", {{"motion", "PVPLevelUpEffect"}}), nullptr) << raised.output;
    EXPECT_NE(raised.find("treasure_result_level_up_closed"), nullptr);
}

TEST(TreasureResultScreen, ALongTouchOnAReceivedCardOpensItsPopupAndATapDoesNothing) {
    ScreenDriver driver;
    const ScreenRun run = driver.run(toResult(std::string(kCard) + "}",
                                              "on treasure_result_effect_end +10 tap 185 1160\n"
                                              "on treasure_result_effect_end +20 drag 185 1160 185 1160 45\n"
                                              "on treasure_result_effect_end +90 stop\n"));
    ASSERT_TRUE(run.parseError.empty()) << run.parseError;
    const auto pressed = run.events("list_item_pressed");
    ASSERT_EQ(pressed.size(), 2u) << run.output;
    EXPECT_EQ(pressed[0]["long"].asBool(), false);
    EXPECT_EQ(pressed[1]["long"].asBool(), true);
    EXPECT_EQ(run.events("card_info_shown").size(), 1u) << "the long touch only";
    EXPECT_NE(run.find("card_info_shown", {{"card", "12"}}), nullptr);
}
