// The daily-mission menu and today's quests on the main menu's frame, against the scripted wire:
// the status each asks for and what it draws, the claim and its reward effect and popup, the
// refusals, and the reward popup's material card.

#include <json/value.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "common/TempFolder.h"
#include "common/UiProbe.h"
#include "engine/FileSystem.h"
#include "engine/MenuItem.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionRankNClearMiddleDialog.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionTodayMiddleDialog.h"
#include "game/zq/ui/mainmenu/ZQMainMenuLayer.h"
#include "manager/ActionManager.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/StringManager.h"
#include "start/MainMenuFixture.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/PopupDialog.h"

namespace start_test {
namespace {

namespace fs = std::filesystem;

// The base of the scripted replies below. Success is the string "true", and the builders add their
// own members to it.
Json::Value ok() {
    Json::Value value;
    value["success"] = "true";
    return value;
}

// Builds two quests that need 2 and 1 performances. quests(1, 1) therefore leaves the first one
// open, while quests(2, 1) completes both.
Json::Value quests(int count0, int count1) {
    Json::Value reply = ok();
    reply["ssMaxRewardRazideradeCount"] = 3;
    reply["ucRewarded"] = 0;
    Json::Value a;
    a["wstrTitle"] = "first";
    a["slQuestPerformCount"] = count0;
    a["slQuestPerformMaxCount"] = 2;
    a["dtEndDate"] = "2099-01-01 00:00:00";
    Json::Value b;
    b["wstrTitle"] = "second";
    b["slQuestPerformCount"] = count1;
    b["slQuestPerformMaxCount"] = 1;
    reply["QuestStatusGet"].append(a);
    reply["QuestStatusGet"].append(b);
    return reply;
}

// The outcome of a claim travels in slResult while success stays "true", so a refused claim is
// still a successful reply. The tests use 1 for an accepted claim and other codes for refusals.
Json::Value claimResult(int result) {
    Json::Value reply = ok();
    reply["slResult"] = result;
    return reply;
}

// Opens single mission screens on a main menu that is already running. A test scripts the status,
// shows the layout by file name, lets the traffic settle, and then reads widgets by tag, popups by
// text and requests by count.
class DailyMissionScreensTest : public MainMenuTest {
 protected:
    // Layouts, strings, the player number and a card are all in place before the menu opens in the
    // last step. A fatal failure there keeps the test body from running.
    void SetUp() override {
        MainMenuTest::SetUp();
        const fs::path writable = engine::FileSystem::instance().writableRoot();
        useSampleLayouts({"ZQBattle_DailyMissionMiddleDialog.xml", "ZQBattle_DailyMissionTodayMiddleDialog.xml",
                          "ZQBattle_DailyMission3TryMiddleDialog.xml", "ZQBattle_DailyMissionAttendMiddleDialog.xml",
                          "ZQBattle_DailyMissionRankNClearMiddleDialog.xml", "ZQBattle_DailyMission1On1MiddleDialog.xml",
                          "ZQGambleEffectPopup.xml", "ZQDummyPopup.xml"});
        // Each text gets its own key as value, so popupText() can be compared with the key. A key
        // absent from this list would not give that result, so a test on a new text has to add its
        // key here.
        std::string strings = "<?xml version=\"1.0\"?>\n<String><GameString><String name=\"Locale\" value=\"en\"/>";
        for (const char* key : {"NetworkDisconnect", "WebError", "ErrorCode", "ServerResponseDataError", "NetworkWait",
                                "PlayerLevelString", "strExchangeSuccess", "strGetItemInCardBox",
                                "strDailyMissionError01", "strDailyMissionError02", "strGiftType1", "strGiftType3"})
            strings += std::string("<String name=\"") + key + "\" value=\"" + key + "\"/>";
        strings += "</GameString></String>\n";
        testing_support::TempFolder::writeAll(writable / "mission-strings.xml", strings);
        StringManager::getStringManager()->initData((writable / "mission-strings.xml").string(), false);
        game().getZQUserCommonData()->SetPlayerUniqueNumber(10005);
        giveCard();
        ASSERT_NE(openMenu(), nullptr);
    }

    // The answer has to be scripted before the screen is shown, because showing it sends the
    // request. Calling this again opens the screen afresh with the new status.
    void openToday(const Json::Value& status) {
        net().answer("QuestStatusGet", Answer::json(status));
        showScreen("ZQBattle_DailyMissionTodayMiddleDialog.xml");
        settle();
    }
    // Does the same for a screen whose file and status command differ, and also takes failed
    // answers such as dropped().
    void open(const char* file, const char* cmd, const Answer& status) {
        net().answer(cmd, status);
        showScreen(file);
        settle();
    }
    // Tag 0 stands for the screen itself. The result is null when no screen is open or the tag is
    // not found.
    static engine::Node* screenNode(int tag) {
        DefaultDialog* screen = LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode();
        return screen && tag ? screen->childByTag(tag) : screen;
    }
    // The menu item of button in the screen's panel (or in the screen itself for panel 0).
    static engine::MenuItem* itemIn(int panel, int button) {
        engine::Node* holder = screenNode(panel);
        // The cast yields null for a missing child and for one that is not a button, and both
        // cases end in a null item.
        auto* widget = holder ? dynamic_cast<BaseButton*>(holder->childByTag(button)) : nullptr;
        return widget ? widget->getMenuItem() : nullptr;
    }
    engine::MenuItem* claimItem() { return itemIn(2000, 105); }
    // Presses by tag 2105 from the screen, whereas claimItem() looks up 105 inside panel 2000. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    void claim() {
        ASSERT_TRUE(testing_support::probe::press(LayoutManager::getLayoutManager()->getCurrentMiddleDialogNode(), 2105,
                                                  [this] { settle(); }));
    }
    // The layout of the last popup opened.
    std::string popupLayout() const {
        const std::vector<engine::TraceEvent> opened = capture_->named("popup_opened");
        return opened.empty() ? std::string("(none)") : opened.back().text("layout");
    }
};

}  // namespace

// The failed status comes first, so the five rows of the second half can only stem from the good
// reply.
TEST_F(DailyMissionScreensTest, MenuShowsFiveRowsOnlyAfterAGoodCombinedStatus) {
    net().answer("Quest_Goal_StatusGet", Answer::dropped(), 1);
    showScreen("ZQBattle_DailyMissionMiddleDialog.xml");
    settle();
    EXPECT_EQ(sent("Quest_Goal_StatusGet"), 1);
    // The list exists even after a failure. Only its row count tells the two outcomes apart.
    ASSERT_NE(LayoutManager::getLayoutManager()->getListView1(), nullptr);
    EXPECT_EQ(LayoutManager::getLayoutManager()->getListView1()->getRows(), 0) << "a failed status draws no rows";
    EXPECT_EQ(popupText(), "NetworkDisconnect") << "the failure is shown, not left behind a waiting popup";

    Json::Value status = ok();
    // Quests and goals come as lists within lists. The first group holds two quests, one at 2 of 2
    // and one at 0 of 3, which gives "1/2" in row 0.
    status["QuestStatusGet"][0][0]["ucQuestKind"] = 1;
    status["QuestStatusGet"][0][0]["slQuestPerformCount"] = 2;
    status["QuestStatusGet"][0][0]["slQuestPerformMaxCount"] = 2;
    status["QuestStatusGet"][0][1]["ucQuestKind"] = 1;
    status["QuestStatusGet"][0][1]["slQuestPerformCount"] = 0;
    status["QuestStatusGet"][0][1]["slQuestPerformMaxCount"] = 3;
    // One goal, and it is completed, which gives "1/1" in row 2.
    status["GoalStatusGet"][0][0]["ssGoalType"] = 1;
    status["GoalStatusGet"][0][0]["ucCompleted"] = 1;
    net().answer("Quest_Goal_StatusGet", Answer::json(status));
    showScreen("ZQBattle_DailyMissionMiddleDialog.xml");
    settle();
    // All five rows are drawn although the reply holds data for only two of them. The others fall
    // back to the figures checked below.
    EXPECT_EQ(LayoutManager::getLayoutManager()->getListView1()->getRows(), 5);
    EXPECT_EQ(ZQBattleDailyMissionMiddleDialog::rowFigure(0), "1/2");
    EXPECT_EQ(ZQBattleDailyMissionMiddleDialog::rowFigure(2), "1/1");
    EXPECT_EQ(ZQBattleDailyMissionMiddleDialog::rowFigure(3), "0") << "no attendance record: day 0";
    EXPECT_EQ(ZQBattleDailyMissionMiddleDialog::rowFigure(4), "-1/-1") << "no one-on-one quest read";
}

// The button follows the latest status: off at 1 of 2, on once both quests are done, and off again
// after a failed request.
TEST_F(DailyMissionScreensTest, TodaysClaimIsOffUntilEveryQuestIsDone) {
    openToday(quests(1, 1));
    EXPECT_EQ(sent("QuestStatusGet"), 1);
    ASSERT_NE(claimItem(), nullptr);
    EXPECT_FALSE(claimItem()->isEnabled());
    EXPECT_EQ(LayoutManager::getLayoutManager()->getListView1()->getRows(), 2);

    // A count above its maximum, 7 of 2, still means done, and the state keeps the 7 instead of
    // cutting it to 2.
    openToday(quests(7, 1));
    EXPECT_TRUE(claimItem()->isEnabled());
    EXPECT_EQ(DailyMissionState::today().list[0].count, 7);

    // Comes after a status that turned the claim on, so the check shows that a failure really
    // switches it off.
    net().answer("QuestStatusGet", Answer::notFound(), 1);
    showScreen("ZQBattle_DailyMissionTodayMiddleDialog.xml");
    settle();
    EXPECT_FALSE(claimItem()->isEnabled()) << "a failed status turns the claim off";
    EXPECT_EQ(popupText(), "WebError");
}

TEST_F(DailyMissionScreensTest, ClaimPlaysTheEffectThenTheRewardPopupWhoseOkAsksAgain) {
    openToday(quests(2, 1));
    Json::Value reply = claimResult(1);
    // The null entry comes before the real reward, so code that simply took element 0 would miss
    // the 250 and the count of 2.
    reply["Reward"][0] = Json::Value();
    reply["Reward"][1]["ucRewardType"] = 1;
    reply["Reward"][1]["ssCount"] = 2;
    reply["Reward"][1]["slParam"] = 250;
    net().answer("QuestComplete_Reward_Receive", Answer::json(reply));
    claim();
    EXPECT_EQ(sent("QuestComplete_Reward_Receive"), 1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupLayout(), "ZQGambleEffectPopup.xml");
    // The reward is read from the screen while the effect popup is still up, so it has been stored
    // before the effect ends.
    auto* screen = dynamic_cast<ZQBattleDailyMissionTodayMiddleDialog*>(
        LayoutManager::getLayoutManager()->getCurrentMiddleDialog());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->lastReward().param, 250) << "the first reward that is an object";
    EXPECT_EQ(screen->lastReward().count, 2);

    frames(90);  // the effect nearly played: its button reacts
    pressPopup(105);
    settle();
    EXPECT_EQ(popupText(), "strExchangeSuccess");
    // Counted only once the reward popup is up, so the one extra request below belongs to its OK
    // button.
    const int asked = sent("QuestStatusGet");
    pressPopup(105);  // re-tagged 107
    settle();
    EXPECT_EQ(sent("QuestStatusGet"), asked + 1);
}

// All three refusals show a popup. Only 19705 makes its button fetch the status again, and after
// 19701 and 42 the request count stays put.
TEST_F(DailyMissionScreensTest, RefusalsShowTheirTextAndOnlyAlreadyReceivedAsksAgain) {
    struct Case {
        int code;
        const char* text;
        int askedAgain;
    };
    const Case cases[] = {{19705, "strDailyMissionError01", 1}, {19701, "strDailyMissionError02", 0}, {42, "ErrorCode", 0}};
    for (const Case& c : cases) {
        // Every case reopens the screen with both quests done, because a claim needs the button
        // enabled.
        openToday(quests(2, 1));
        net().answer("QuestComplete_Reward_Receive", Answer::json(claimResult(c.code)));
        claim();
        EXPECT_EQ(popupText(), c.text) << c.code;
        // Taken after the refusal and before the button press, so the difference is what the
        // button itself caused.
        const int asked = sent("QuestStatusGet");
        pressPopup(105);
        settle();
        EXPECT_EQ(sent("QuestStatusGet"), asked + c.askedAgain) << c.code;
    }
}

// 5000000123 does not fit in 32 bits. Cut down to them it would read 705032827, so a narrowing
// anywhere on the way to the card list shows up here.
TEST_F(DailyMissionScreensTest, MaterialRewardIsStoredWithItsWhole64BitNumber) {
    DailyMissionReward reward;
    reward.type = 3;
    reward.param = 6001;
    reward.count = 1;
    reward.uniqueNumber = 5000000123LL;
    // The list may already hold cards from the set-up, so the test compares sizes and looks at the
    // last element.
    const std::size_t before = game().getZQUserCommonData()->GetListTreasureMaterialCard().size();
    // Showing the popup is also what stores the card. No claim and no server reply take part in
    // this test.
    ZQBattleDailyMissionReward::showRewardPopup(reward, menu(), engine::MenuCallback(), 107);
    const std::vector<_ST_AVATAR> cards = game().getZQUserCommonData()->GetListTreasureMaterialCard();
    ASSERT_EQ(cards.size(), before + 1);
    EXPECT_EQ(cards.back().uniqueNumber, 5000000123LL);
    EXPECT_EQ(cards.back().cardId, 6001);
    EXPECT_EQ(popupText(), "strGetItemInCardBox");

    std::string key;
    // Type 3 stays and only the param changes, from 6001 to 4500, which is enough to switch the
    // text key.
    reward.param = 4500;  // a treasure card: no text of its own, the plain card text
    EXPECT_FALSE(ZQBattleDailyMissionReward::rewardText(reward, &key).empty());
    EXPECT_EQ(key, "strExchangeSuccess");
}

// The claim needs a record for today that is completed and not yet received. The four openings
// take that away step by step: received, no record at all, then no status.
TEST_F(DailyMissionScreensTest, ThreeTryShowsTodaysDayAndButtonAndNeedsTodaysRecordToClaim) {
    const char* file = "ZQBattle_DailyMission3TryMiddleDialog.xml";
    auto goals = [](const std::vector<std::pair<int, int>>& records) {  // (completed, received), dated today
        Json::Value reply = ok();
        // Set explicitly so that an empty list of records still goes out as an array and not as a
        // missing member.
        reply["GoalStatusGet"] = Json::Value(Json::arrayValue);
        for (const auto& [completed, received] : records) {
            Json::Value goal;
            goal["ucCompleted"] = completed;
            goal["ucReceived"] = received;
            reply["GoalStatusGet"].append(goal);
        }
        return reply;
    };
    // No record dated: today is record 0.
    open(file, "GoalStatusGet", Answer::json(goals({{1, 0}, {0, 0}, {0, 0}})));
    EXPECT_TRUE(itemIn(2000, 105)->isEnabled());
    EXPECT_TRUE(screenNode(2000)->childByTag(201)->isVisible());
    EXPECT_FALSE(screenNode(2000)->childByTag(106)->isVisible());

    open(file, "GoalStatusGet", Answer::json(goals({{1, 1}, {0, 0}, {0, 0}})));
    EXPECT_FALSE(itemIn(2000, 105)->isEnabled()) << "today's reward received";

    open(file, "GoalStatusGet", Answer::json(goals({})));
    EXPECT_FALSE(itemIn(2000, 105)->isEnabled()) << "no today's record: nothing to claim";
    // The press may find nothing to press on a disabled button, so its result is dropped and only
    // the number of claims sent is compared.
    const int claims = sent("Goal_Reward_Receive");
    static_cast<void>(testing_support::probe::press(screenNode(0), 2105, [this] { settle(); }));
    EXPECT_EQ(sent("Goal_Reward_Receive"), claims);

    // A failed status disables button 106 as well as the claim.
    open(file, "GoalStatusGet", Answer::notFound());
    EXPECT_FALSE(itemIn(2000, 105)->isEnabled());
    EXPECT_FALSE(itemIn(2000, 106)->isEnabled());
}

// The state is filled with fourteen default days even though the request was dropped, so the
// screen has cells to draw.
TEST_F(DailyMissionScreensTest, AttendanceWithoutAStatusShowsFourteenEmptyDaysAndNoClaim) {
    open("ZQBattle_DailyMissionAttendMiddleDialog.xml", "GoalStatusGet", Answer::dropped());
    const DailyMissionState::DailyGoal& goal = DailyMissionState::attend();
    ASSERT_EQ(goal.list.size(), 14u);
    EXPECT_EQ(goal.idxToday, 0);
    EXPECT_FALSE(itemIn(0, 105)->isEnabled());
    // Days 0 to 6 sit in row 3000 and days 7 to 13 in row 4000. Within a row the tag is 2000 +
    // 1000 * (i % 7), so day 8 is cell 3000 and day 13 is cell 8000.
    for (int i : {0, 8, 13}) {
        engine::Node* row = screenNode(i < 7 ? 3000 : 4000);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->childByTag(2000 + 1000 * (i % 7)), nullptr) << "day cell " << i;
    }
}

TEST_F(DailyMissionScreensTest, RankAndClearRewardTextsAndTheRowsClaim) {
    struct Case {
        int type, param, count;
        const char* text;
    };
    // For type 1 the text shows param times count, here 10 * 2 = 20. The other two rewards give an
    // empty text.
    const Case cases[] = {{1, 10, 2, "20 strGiftType1"}, {15, 1, 1, ""}, {3, 6001, 1, ""}};
    for (const Case& c : cases) {
        _GOAL_STATUS goal;
        goal.rewardType = c.type;
        goal.rewardParam = c.param;
        goal.rewardCount = c.count;
        EXPECT_EQ(ZQBattleDailyMissionRankNClearMiddleDialog::rewardText(goal), c.text) << c.type;
    }
    EXPECT_EQ(ZQBattleDailyMissionRankNClearMiddleDialog::_getCardName(5), "") << "a row out of range";

    Json::Value status = ok();
    // The goal param is sent as a string, and its value is larger than 32 bits can hold. The
    // second goal leaves it out and still gets a row.
    status["GoalStatusGet"][0]["sl64GoalParam"] = "9000000001";
    status["GoalStatusGet"][0]["ucCompleted"] = 1;
    status["GoalStatusGet"][1]["ucCompleted"] = 0;
    open("ZQBattle_DailyMissionRankNClearMiddleDialog.xml", "GoalStatusGet", Answer::json(status));
    EXPECT_EQ(LayoutManager::getLayoutManager()->getListView1()->getRows(), 2);
    // The latest request has to be this screen's own status, asked with goal type 1.
    EXPECT_NE(ScriptedNetwork::instance().bodies().back().find("ssGoalType=1"), std::string::npos);
}

// The count must reach the maximum and ucRewarded must be 0. 2 of 3 fails the first condition, and
// 3 of 3 with ucRewarded 1 fails the second.
TEST_F(DailyMissionScreensTest, OneOnOneClaimNeedsTheQuestDoneAndNotRewarded) {
    struct Case {
        int count, maximum, rewarded;
        bool claimable;
    };
    const Case cases[] = {{3, 3, 0, true}, {2, 3, 0, false}, {3, 3, 1, false}};
    for (const Case& c : cases) {
        Json::Value status = ok();
        status["ucRewarded"] = c.rewarded;
        status["QuestStatusGet"][0]["slQuestPerformCount"] = c.count;
        status["QuestStatusGet"][0]["slQuestPerformMaxCount"] = c.maximum;
        status["QuestStatusGet"][0]["dtEndDate"] = "2099-01-01 23:59:59";
        open("ZQBattle_DailyMission1On1MiddleDialog.xml", "QuestStatusGet", Answer::json(status));
        EXPECT_EQ(itemIn(2000, 105)->isEnabled(), c.claimable) << c.count << "/" << c.maximum << " " << c.rewarded;
        // The hour is parsed from dtEndDate, where "23:59:59" gives 23.
        EXPECT_EQ(DailyMissionState::oneOnOne().endHour, 23);
    }
}

// Both passes begin with the same effect popup. What follows depends on whether the claim's reply
// carried a Reward.
TEST_F(DailyMissionScreensTest, ThreeTryClaimPlaysTheTryEffectThenAsksAgainOrShowsTheReward) {
    Json::Value status = ok();
    // This value has to come back unchanged in the claim, which the check on the last body below
    // confirms.
    status["GoalStatusGet"][0]["sl64GoalParam"] = "7000400";
    status["GoalStatusGet"][0]["ucCompleted"] = 1;
    for (bool rewarded : {false, true}) {
        open("ZQBattle_DailyMission3TryMiddleDialog.xml", "GoalStatusGet", Answer::json(status));
        Json::Value reply = claimResult(1);
        if (rewarded) {
            reply["Reward"][0]["ucRewardType"] = 2;
            reply["Reward"][0]["ssCount"] = 1;
            reply["Reward"][0]["slParam"] = 20;
        }
        net().answer("Goal_Reward_Receive", Answer::json(reply));
        // Counted after opening the screen, whose own status request must not be mistaken for the
        // one that follows the effect.
        const int asked = sent("GoalStatusGet");
        ASSERT_TRUE(testing_support::probe::press(screenNode(0), 2105, [this] { settle(); }));
        EXPECT_NE(ScriptedNetwork::instance().bodies().back().find("sl64GoalParam=7000400"), std::string::npos);
        EXPECT_EQ(popupLayout(), "ZQDummyPopup.xml") << rewarded;
        // Gives the first effect time to finish. The reward effect or the new status request comes
        // only after it.
        frames(60);
        settle();
        if (rewarded) {
            EXPECT_EQ(popupLayout(), "ZQGambleEffectPopup.xml") << "the try's effect, then the reward's";
            EXPECT_EQ(sent("GoalStatusGet"), asked);
        } else {
            EXPECT_EQ(sent("GoalStatusGet"), asked + 1) << "a try without a reward asks for the status again";
        }
    }
}

// Whole days are dropped: 86400 + 3661 seconds show as 01:01:01. 86399 is the largest remainder,
// 23:59:59.
TEST(DailyMissionCountdown, ShowsHoursMinutesAndSecondsWithoutWholeDays) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {86400 + 3600 + 60 + 1, "01:01:01"}, {59, "00:00:59"}, {0, "00:00:00"}, {23 * 3600 + 59 * 60 + 59, "23:59:59"}};
    for (const auto& [remaining, text] : cases)
        EXPECT_EQ(ZQBattleDailyMissionScreen::countdownText(remaining), text) << remaining;
}

// No motion file loaded (an earlier test's main menu may have loaded one).
class DailyMissionRewardWithoutMotionsTest : public KitTest {
 protected:
    void SetUp() override {
        KitTest::SetUp();
        // Runs after the base set-up so that nothing loaded there survives the reset.
        ZQ::ActionManager::getActionManager()->reset();
    }
};

// An effect that cannot play is reported by returning false, with no popup opened. The caller then
// has to show the reward popup itself.
TEST_F(DailyMissionRewardWithoutMotionsTest, MissingEffectOpensNothingSoTheScreenShowsThePopupItself) {
    DailyMissionReward reward;
    reward.type = 1;
    reward.param = 5;
    reward.count = 1;
    EXPECT_FALSE(ZQBattleDailyMissionReward::displayEffect(reward, stage_.get(), engine::MenuCallback(),
                                                            engine::CallFuncCallback()));
    EXPECT_TRUE(capture_->named("popup_opened").empty());
}

}  // namespace start_test
