/*
 * Shows today's quests on top of ZQBattleDailyMissionScreen, working from the shared
 * DailyMissionState::today() and keeping no copy of its own. sendStatusRequest sends the reply to
 * the global packet receiver, and statusArrived then restarts the countdown, redraws the list and
 * refreshes the panel. Rows are drawn from the same state, so it has to be filled before the list
 * is visited. A tap on the claim button goes through menuCallback to claimQuest.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionTodayMiddleDialog.h"

#include <algorithm>

#include "engine/MenuItem.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseListView.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kPanel = 2000;
constexpr int kClaim = 105;
// The claim item is looked up as child 105 of the panel, but its tap is matched by the sum 2000 +
// 105 = 2105.
constexpr int kClaimItem = kPanel + kClaim;
constexpr int kDescription = 300;
constexpr int kRowPicture = 202;
constexpr int kRowText = 300;
constexpr int kRowDone = 204;

}  // namespace

ZQBattleDailyMissionTodayMiddleDialog::ZQBattleDailyMissionTodayMiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_quest_status_get_today", "strNotiBattle_DailyMissionList") {
    // The state outlives the screen, so an end time from an earlier visit is cleared;
    // countdownEnd() gives 0 until a new one is stored.
    DailyMissionState::today().endTime = 0;
}

DefaultDialog* ZQBattleDailyMissionTodayMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMissionTodayMiddleDialog(std::move(args)));
}

void ZQBattleDailyMissionTodayMiddleDialog::sendStatusRequest() {
    if (BaseListView* list = LayoutManager::getLayoutManager()->getListView1()) list->setClickEnable(false);
    NetworkManager::getNetworkManager()->req_QuestStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_QuestStatusGet_Today),
        UiGameEnv::current().playerUniqueNumber(), kQuestKind);
}

void ZQBattleDailyMissionTodayMiddleDialog::statusArrived(bool stored) {
    engine::Node* panel = childByTag(kPanel);
    if (!stored) {
        // Without stored data the claim is blocked, while rows, description and countdown stay as
        // they were.
        setClaimable(itemOf(panel, kClaim), false);
        return;
    }
    restartCountdown();
    LayoutManager* layout = LayoutManager::getLayoutManager();
    layout->setListItemRowNumofListview1(static_cast<int>(DailyMissionState::today().list.size()));
    if (BaseListView* list = layout->getListView1()) {
        list->resetBaseListView();
        list->dovisit(list->tag(), 0);
    }
    _refreshUI();
}

void ZQBattleDailyMissionTodayMiddleDialog::_refreshUI() {
    const DailyMissionState::Today& today = DailyMissionState::today();
    // all_of is true for an empty list, so with no quests the button depends on rewarded alone.
    const bool allDone = std::all_of(today.list.begin(), today.list.end(), [](const _MISSION& m) { return m.complete(); });
    engine::Node* panel = childByTag(kPanel);
    setClaimable(itemOf(panel, kClaim), allDone && today.rewarded == 0);
    if (auto* description = screenkit::child<UnitTTF>(panel, kDescription))
        description->setString(SafeFormat::format(screenkit::text("strDailyMissionDesc1"), today.maxRewardRazideRade) +
                               "\n" + screenkit::text("strDailyMissionDesc2"));
}

std::int64_t ZQBattleDailyMissionTodayMiddleDialog::countdownEnd() const {
    return DailyMissionState::today().endTime;
}

void ZQBattleDailyMissionTodayMiddleDialog::drawListItemCallback(DefaultDialog* cell, int row, int) {
    const std::vector<_MISSION>& list = DailyMissionState::today().list;
    // The sign is tested before the cast, since a negative row would turn into a huge index.
    if (!cell || row < 0 || static_cast<std::size_t>(row) >= list.size()) return;
    const _MISSION& mission = list[static_cast<std::size_t>(row)];
    if (auto* picture = screenkit::child<UnitSprite>(cell, kRowPicture))
        picture->initWithFile(
            SafeFormat::format("ZQ/%s/Image/ZQ_UI_TextMission%d.png", screenkit::text("Locale"), row + 1));
    if (auto* text = screenkit::child<UnitTTF>(cell, kRowText))
        text->setString(SafeFormat::format("%s\n(%d/%d)", mission.title, std::min(mission.count, mission.maximum),
                                           mission.maximum));
    if (engine::Node* done = cell->childByTag(kRowDone)) done->setVisible(mission.complete());
}

void ZQBattleDailyMissionTodayMiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) != kClaimItem) return;
    claimQuest(kQuestKind);
}
