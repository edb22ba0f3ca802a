// The player's strategy cards brought into the battle's strategy-card popup, and a strategy card
// played from that popup against the development server: the card
// consumed by "dungeon_usehiddencard" and played in state 8, its points taken, the row dropped
// with the last copy; a lost or refused answer consumes nothing; too few points refuse it.

#include <gtest/gtest.h>

#include <vector>

#include "battle_report/ReportFixture.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/battle/ZQBattleLayer.h"
#include "game/zq/ui/battle/core/BattleFlow.h"
#include "manager/LayoutManager.h"
#include "uicontrol/PopupDialog.h"

namespace report_test {
namespace {

constexpr int kCard = 2005;  // Cost 7 in the sample tables
// Two copies of the same card with different unique numbers, so a test can tell which copy was
// spent.
constexpr std::int64_t kFirst = 200000000051;
constexpr std::int64_t kSecond = 200000000052;

class StrategyCardTest : public ReportTest {
 protected:
    // Sets up two lists that have to agree: the player's owned cards, one entry per copy, and the
    // battle's rows of card id and count. Two copies of kCard therefore stand beside the row
    // {kCard, 2}. Returns null if no battle could be made.
    ZQBattleLayer* waitingBattle() {
        ZQBattleLayer* layer = battle();
        if (!layer) return nullptr;
        for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
        EXPECT_EQ(layer->flow()->CurrentStateId(), E_BATTLE_STATE_WAIT_INPUT);
        std::vector<_ST_AVATAR> owned(2);
        owned[0].cardId = kCard;
        owned[0].uniqueNumber = kFirst;
        owned[1].cardId = kCard;
        owned[1].uniqueNumber = kSecond;
        game().getZQUserCommonData()->SetListSecretPlan(owned);
        layer->flow()->skill().SetSecretPlanList({{kCard, 2}});
        // Enough for one play at cost 7 and not for two.
        layer->flow()->setStrategyPoints(10);
        return layer;
    }
    bool enteredState(int id) const {
        for (const engine::TraceEvent& e : events("battle_state"))
            if (e.integer("id") == id) return true;
        return false;
    }
};

TEST_F(StrategyCardTest, BattleBringsThePlayersStrategyCardsIntoThePopup) {
    // Copies of one card id listed apart come together in one row; rows run by card id.
    std::vector<_ST_AVATAR> owned(3);
    owned[0].cardId = kCard;
    owned[0].uniqueNumber = kFirst;
    owned[1].cardId = 2001;
    owned[1].uniqueNumber = 200000000060;
    owned[2].cardId = kCard;
    owned[2].uniqueNumber = kSecond;
    // The cards are given to the player before the battle is created, because this test checks
    // that the battle gathers its rows from them by itself.
    game().getZQUserCommonData()->SetListSecretPlan(owned);
    ZQBattleLayer* layer = battle(5, 1, true);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
    // kCard is 2005, so 2001 comes first although it was listed between the two copies.
    EXPECT_EQ(layer->flow()->skill().GetSecretPlanList(), (std::vector<std::pair<int, int>>{{2001, 1}, {kCard, 2}}));
    layer->ShowSecretPlanCardInfoPopup();
    ASSERT_NE(popup(), nullptr) << "the strategy-card popup opened";
    const auto shown = events("battle_strategy_popup");
    ASSERT_EQ(shown.size(), 1u);
    // Counts rows, not copies: three owned cards make two rows.
    EXPECT_EQ(shown[0].integer("cards"), 2);
    // The first row is already chosen when the popup opens.
    EXPECT_EQ(layer->chosenSecretPlan(), 2001);
}

TEST_F(StrategyCardTest, PlayerWithoutStrategyCardsGetsNoPopup) {
    game().getZQUserCommonData()->SetListSecretPlan({});
    ZQBattleLayer* layer = battle(5, 1, true);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
    layer->ShowSecretPlanCardInfoPopup();
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(events("battle_strategy_popup").empty());
}

// Follows one card from the popup's use button to the server and back, then plays the second copy
// directly to reach the empty list.
TEST_F(StrategyCardTest, CardAcceptedByTheServerIsConsumedAndPlayedInStateEight) {
    ZQBattleLayer* layer = waitingBattle();
    ASSERT_NE(layer, nullptr);
    layer->ShowSecretPlanCardInfoPopup();
    ASSERT_NE(popup(), nullptr) << "the strategy-card popup opened";
    EXPECT_EQ(layer->chosenSecretPlan(), kCard);
    pressPopup(106);

    const auto sent = logged("dungeon_usehiddencard");
    ASSERT_EQ(sent.size(), 1u);
    // The first listed copy is the one sent, so kSecond has to be what remains below.
    EXPECT_EQ(sent[0].field("sl64AvatarUniqueNumber"), std::to_string(kFirst));
    EXPECT_EQ(sent[0].field("ssSecurityKey"), std::to_string(key_));
    EXPECT_TRUE(enteredState(E_BATTLE_STATE_SECRETPLAN_SKILL));
    EXPECT_EQ(layer->flow()->skill().GetSecretPlanList(), (std::vector<std::pair<int, int>>{{kCard, 1}}));
    EXPECT_EQ(game().getZQUserCommonData()->getSecretPlanUniqueNumbersbyID(kCard), std::vector<std::int64_t>{kSecond});
    // 10 - 7 leaves 3, and whatever strategyApplyMore() reports is added on top, so the check
    // doesn't depend on how much that is.
    EXPECT_EQ(layer->flow()->strategyPoints(), 10 - 7 + layer->flow()->strategyApplyMore());
    EXPECT_FALSE(layer->flow()->inputLocked());

    // The last copy: its row goes, and the popup no longer opens.
    for (int i = 0; i < 2000 && layer->flow()->CurrentStateId() != E_BATTLE_STATE_WAIT_INPUT; ++i) frames(1);
    layer->flow()->setStrategyPoints(7);  // exactly the cost is enough
    layer->PlaySecretPlan(kCard);
    settle();
    EXPECT_EQ(logged("dungeon_usehiddencard").size(), 2u);
    EXPECT_TRUE(layer->flow()->skill().GetSecretPlanList().empty());
    EXPECT_TRUE(game().getZQUserCommonData()->getSecretPlanUniqueNumbersbyID(kCard).empty());
    // Closes any popup still standing, so the null check below can only be about the new request
    // to open one.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(layer->popupParent(), PRIORITY_1STFLOOR);
    layer->ShowSecretPlanCardInfoPopup();
    EXPECT_EQ(popup(), nullptr);
}

// Whatever goes wrong with the answer, the player must lose nothing and be able to go on: both
// copies, the row and all 10 points stay, state 8 is not entered and the input lock is released.
TEST_F(StrategyCardTest, LostOrRefusedAnswerConsumesNothing) {
    struct Case {
        const char* what;
        devserver::Fault fault;
        const char* text;
    };
    const Case cases[] = {
        {"lost", devserver::Fault::of(devserver::FaultKind::Drop), "NetworkDisconnect"},
        {"error page", devserver::Fault::of(devserver::FaultKind::NotFoundPage), "WebError"},
        {"refused", devserver::Fault::errorCode(4), "ErrorCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the card is played, so the request meets this case's fault.
        servers_.game().faults().set("dungeon_usehiddencard", c.fault);
        capture_.emplace();
        useTestStrings();
        // Builds a new battle and restores both copies and the 10 points for each case.
        ZQBattleLayer* layer = waitingBattle();
        ASSERT_NE(layer, nullptr);
        layer->PlaySecretPlan(kCard);
        EXPECT_TRUE(layer->flow()->inputLocked()) << "the board waits for the answer";
        layer->PlaySecretPlan(kCard);  // a second press while the first waits sends nothing
        settle();
        EXPECT_EQ(popupText(), c.text);
        EXPECT_FALSE(layer->flow()->inputLocked());
        EXPECT_FALSE(enteredState(E_BATTLE_STATE_SECRETPLAN_SKILL));
        EXPECT_EQ(layer->flow()->skill().GetSecretPlanList(), (std::vector<std::pair<int, int>>{{kCard, 2}}));
        EXPECT_EQ(game().getZQUserCommonData()->getSecretPlanUniqueNumbersbyID(kCard).size(), 2u);
        EXPECT_EQ(layer->flow()->strategyPoints(), 10);
    }
    // One request for each of the three cases. Had the second presses been sent, there would be
    // six. The server's log runs through the whole loop, unlike the capture, which is renewed for
    // each case.
    EXPECT_EQ(logged("dungeon_usehiddencard").size(), 3u);
}

TEST_F(StrategyCardTest, TooFewPointsRefuseTheCardWithoutAskingTheServer) {
    ZQBattleLayer* layer = waitingBattle();
    ASSERT_NE(layer, nullptr);
    // One below the cost of 7; the accepted case above shows that exactly 7 is enough.
    layer->flow()->setStrategyPoints(6);
    layer->PlaySecretPlan(kCard);
    // Lets any request that was wrongly sent reach the server before its log is checked.
    settle();
    EXPECT_EQ(popupText(), "SkillNoCost");
    EXPECT_TRUE(logged("dungeon_usehiddencard").empty());
    // A refusal made locally has no answer to wait for, so the board must not be left locked.
    EXPECT_FALSE(layer->flow()->inputLocked());
}

}  // namespace
}  // namespace report_test
