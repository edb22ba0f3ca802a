/*
 * Lists goals held in the shared DailyMissionState::rankNClear() and lets the player claim them. A
 * tab press stores tab_, asks for that tab's status and redraws list 2, which carries the tab
 * marks. When the status notification comes in, statusArrived sizes and redraws list 1 from the
 * shared goals, and drawListItemCallback fills the cells of both lists. A claim button carries its
 * row index as its tag, so menuCallback can look the goal up again and pass its parameter to the
 * base class, which handles the reply and the reward popups.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionRankNClearMiddleDialog.h"

#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kCellGroup = 45000;
constexpr int kFirstTab = 105;
constexpr int kSecondTab = 106;
constexpr int kFirstTabChosen = 107;
constexpr int kSecondTabChosen = 108;
constexpr int kTitle = 300;
constexpr int kRewardText = 301;
// Shares the value 105 with kFirstTab. The two never meet, because drawListItemCallback tells a
// tab cell from a goal cell before it looks up either tag.
constexpr int kClaim = 105;
constexpr int kReceived = 201;
constexpr int kCardReward = 3;
constexpr int kLastGiftType = 14;

}  // namespace

ZQBattleDailyMissionRankNClearMiddleDialog::ZQBattleDailyMissionRankNClearMiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_goal_status_get_rank_n_clear",
                                 "strNotiBattle_DailyMissionRankNClear") {}

DefaultDialog* ZQBattleDailyMissionRankNClearMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMissionRankNClearMiddleDialog(std::move(args)));
}

void ZQBattleDailyMissionRankNClearMiddleDialog::sendStatusRequest() {
    // During a tab change tab_ already names the new tab while the shared goals are still the
    // former tab's. A claim pressed then would pair the new goal type with an old goal's
    // parameter, so list 1 stops taking clicks before the request goes out.
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) list->setClickEnable(false);
    // tab_ counts from 0 and goal types from 1: the second tab (tab_ 1) asks for type 2.
    // menuCallback makes the same shift when it claims.
    NetworkManager::getNetworkManager()->req_GoalStatusGet(
        CGlobalPacketReceiver::sharedReceiver(),
        httpreply_selector(CGlobalPacketReceiver::res_GoalStatusGet_RankNClear),
        UiGameEnv::current().playerUniqueNumber(), static_cast<short>(tab_ + 1));
}

void ZQBattleDailyMissionRankNClearMiddleDialog::statusArrived(bool stored) {
    // Emptying the shared goals makes the row count below 0, so a failed request does not leave
    // the former tab's goals on show.
    if (!stored) DailyMissionState::rankNClear().clear();
    redrawList(1, static_cast<int>(DailyMissionState::rankNClear().size()));
}

void ZQBattleDailyMissionRankNClearMiddleDialog::redrawList(int which, int rows) {
    LayoutManager* layout = LayoutManager::getLayoutManager();
    // The row count must be set before the list is reset and visited again. It applies to list 1
    // only; for list 2 rows is ignored.
    if (which == 1) layout->setListItemRowNumofListview1(rows);
    BaseListView* list = which == 1 ? layout->getListView1() : layout->getListView2();
    if (!list) return;
    list->resetBaseListView();
    list->dovisit(list->tag(), 0);
}

std::string ZQBattleDailyMissionRankNClearMiddleDialog::_getCardName(int row) {
    const std::vector<_GOAL_STATUS>& goals = DailyMissionState::rankNClear();
    ZQUserGameData* data = screenkit::gameData();
    // The negative test has to come before the cast, since -1 as a size_t would become a huge
    // index.
    if (row < 0 || static_cast<std::size_t>(row) >= goals.size() || !data) return std::string();
    const int card = goals[static_cast<std::size_t>(row)].rewardParam;
    const ZQcardInfoData* cards = data->getZQcardInfoData();
    switch (ZQcardInfoData::getCardTypebyID(card)) {
        case ZQcardInfoData::kCardKindMaterial:
        case ZQcardInfoData::kCardKindTreasure:
        case ZQcardInfoData::kCardKindStrategy:
            return cards->getwstrCardNamebyID(card);
        case ZQcardInfoData::kCardKindCharacter:
            // A character's rank text is joined straight onto its name, while the item kinds above
            // show the name alone.
            return cards->getwstrCardNamebyID(card) + ZQcardInfoData::getCardRank(cards->getZQcardInfobyID(card).rank);
        default:
            return std::string();
    }
}

std::string ZQBattleDailyMissionRankNClearMiddleDialog::rewardText(const _GOAL_STATUS& goal) {
    // Cards are left out because their param is a card id, not an amount; drawListItemCallback
    // uses _getCardName for them.
    if (goal.rewardType < 0 || goal.rewardType > kLastGiftType || goal.rewardType == kCardReward) return std::string();
    // The product is widened to 64 bits before multiplying. A param of 500 with a count of 3 gives
    // "1500 " followed by the name of the gift type.
    return SafeFormat::format("%d ", static_cast<long long>(goal.rewardParam) * goal.rewardCount) +
           screenkit::text("strGiftType" + std::to_string(goal.rewardType));
}

void ZQBattleDailyMissionRankNClearMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    const std::vector<_GOAL_STATUS>& goals = DailyMissionState::rankNClear();
    if (!cell || goals.empty()) return;
    // Only the tab cell has a child tagged 108, so its presence decides which kind of cell is
    // being filled.
    if (cell->childByTag(kSecondTabChosen)) {
        // The tab cell: the chosen tab shows its mark in place of its button.
        for (const auto& [tag, shown] : {std::pair<int, bool>{kFirstTab, tab_ != 0}, {kFirstTabChosen, tab_ == 0},
                                         {kSecondTab, tab_ != 1}, {kSecondTabChosen, tab_ == 1}})
            if (engine::Node* node = cell->childByTag(tag)) node->setVisible(shown);
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= goals.size()) return;
    const _GOAL_STATUS& goal = goals[static_cast<std::size_t>(row)];
    if (auto* title = screenkit::child<UnitTTF>(cell, kTitle)) title->setString(goal.title);
    const bool received = goal.received == 1;
    if (engine::Node* mark = cell->childByTag(kReceived)) mark->setVisible(received);
    if (auto* button = screenkit::child<BaseButton>(cell, kClaim)) {
        button->setVisible(!received);
        // A completed goal gets an enabled white button and an open one a disabled grey button. A
        // received goal skips this, as its button is hidden.
        if (!received) setClaimable(button->getMenuItem(), goal.completed != 0);
        // The row's claim arrives as the row's index (group 0).
        button->setTagCCMenuItem(row);
    }
    if (auto* reward = screenkit::child<UnitTTF>(cell, kRewardText))
        reward->setString(goal.rewardType == kCardReward ? _getCardName(row) : rewardText(goal));
}

void ZQBattleDailyMissionRankNClearMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Tab presses arrive as the cell group plus the button tag, 45105 or 45106, well away from the
    // row indexes that claims use.
    if (tag == kCellGroup + kFirstTab || tag == kCellGroup + kSecondTab) {
        // tab_ must change before askStatus, because sendStatusRequest reads it for the goal type.
        tab_ = tag == kCellGroup + kFirstTab ? 0 : 1;
        askStatus();
        redrawList(2, 1);
        return;
    }
    if (tag < 0 || tag >= 1000) return;
    const std::vector<_GOAL_STATUS>& goals = DailyMissionState::rankNClear();
    if (static_cast<std::size_t>(tag) >= goals.size()) return;
    const _GOAL_STATUS& goal = goals[static_cast<std::size_t>(tag)];
    // The goal is checked again here against the current shared state, so only a completed goal
    // that was not yet received is sent.
    if (goal.completed == 0 || goal.received != 0) return;
    claimGoal(tab_ + 1, goal.goalParam);
}
