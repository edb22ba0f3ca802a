/*
 * Shows the one-on-one quest from the shared DailyMissionState::oneOnOne() record and lets the
 * player claim it. The reply to sendStatusRequest goes to the global packet receiver, and
 * statusArrived then redraws from the stored record rather than from the reply itself. The panel's
 * labels are looked up at each refresh, and one the layout lacks is skipped.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMission1On1MiddleDialog.h"

#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kPanel = 2000;
constexpr int kClaim = 105;
// A tapped button is matched by the panel's tag plus its own, 2105, while itemOf finds the same
// button by 105 inside the panel.
constexpr int kClaimItem = kPanel + kClaim;
constexpr int kProgress = 330;
constexpr int kEndTime = 301;
constexpr int kDescription = 300;

}  // namespace

// No notice key is passed here: the notice needs the mission's maximum filled in, so statusArrived
// sets it once the record is there.
ZQBattleDailyMission1On1MiddleDialog::ZQBattleDailyMission1On1MiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_quest_status_get_1on1", nullptr) {}

DefaultDialog* ZQBattleDailyMission1On1MiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMission1On1MiddleDialog(std::move(args)));
}

void ZQBattleDailyMission1On1MiddleDialog::sendStatusRequest() {
    NetworkManager::getNetworkManager()->req_QuestStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_QuestStatusGet_1ON1),
        UiGameEnv::current().playerUniqueNumber(), kQuestKind);
}

std::int64_t ZQBattleDailyMission1On1MiddleDialog::countdownEnd() const {
    return DailyMissionState::oneOnOne().endTime;
}

void ZQBattleDailyMission1On1MiddleDialog::statusArrived(bool stored) {
    if (!stored) {
        // Without a stored status the claim goes off and the labels, countdown and notice stay as
        // they were.
        setClaimable(itemOf(childByTag(kPanel), kClaim), false);
        return;
    }
    restartCountdown();
    _refreshUI();
    const int maximum = DailyMissionState::oneOnOne().mission.maximum;
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(
        SafeFormat::format(screenkit::text("strNotiBattle_DailyMission1On1"), maximum).c_str(), true);
}

void ZQBattleDailyMission1On1MiddleDialog::_refreshUI() {
    const DailyMissionState::OneOnOne& quest = DailyMissionState::oneOnOne();
    engine::Node* panel = childByTag(kPanel);
    if (auto* progress = screenkit::child<UnitBMFont>(panel, kProgress))
        progress->setString(SafeFormat::format("%d/%d", quest.mission.count, quest.mission.maximum));
    // Both conditions are needed: a finished quest whose reward was already taken still counts as
    // complete, so rewarded keeps it from being claimed twice.
    setClaimable(itemOf(panel, kClaim), quest.mission.complete() && quest.rewarded == 0);
    if (auto* end = screenkit::child<UnitTTF>(panel, kEndTime))
        end->setString(SafeFormat::format(screenkit::text("strDailyMission1On1EndTime"), quest.endHour));
    if (auto* description = screenkit::child<UnitTTF>(panel, kDescription))
        description->setString(SafeFormat::format(screenkit::text("strDailyMission1On1Desc"), quest.mission.maximum));
}

void ZQBattleDailyMission1On1MiddleDialog::menuCallback(engine::Ref* sender) {
    if (screenkit::tagOf(sender) != kClaimItem) return;
    claimQuest(kQuestKind);
}
