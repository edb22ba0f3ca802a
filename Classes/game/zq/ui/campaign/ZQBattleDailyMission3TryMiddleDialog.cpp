/*
 * Runs the three-day goal screen on the shared DailyMissionState::threeTry() record. A stored
 * status leads to _refreshUI, which picks the picture and button for today; a tap there claims
 * today's record. The claim's outcome comes back through claimWithoutReward or rewardArrived, and
 * both play an effect in a popup first. Only when that effect is nearly over does its end callback
 * close the popup and go on, to a new status request or to the reward.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMission3TryMiddleDialog.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/ActionManager.h"
#include "manager/DailyMissionState.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitBMFont.h"
#include "uicontrol/UnitTTF.h"

namespace {

constexpr int kPanel = 2000;
constexpr int kFirstDays = 105;  // the claim on days 1 and 2
constexpr int kLastDay = 106;    // the claim on day 3
constexpr int kDescription = 300;
constexpr int kDay = 330;
constexpr int kFirstDaysPicture = 201;
constexpr int kLastDayPicture = 202;
// Same number as kLastDayPicture, but looked up in the effect popup and not in the panel.
constexpr int kEffectHolder = 202;
constexpr int kEffectShade = 1000;
constexpr float kMissingEffectSeconds = 0.2f;
constexpr float kEndBefore = 0.1f;

}  // namespace

ZQBattleDailyMission3TryMiddleDialog::ZQBattleDailyMission3TryMiddleDialog(MiddleDialogArgs&& args)
    : ZQBattleDailyMissionScreen(std::move(args), "nc_res_goal_status_get_3try", "strNotiBattle_DailyMission3Try") {}

DefaultDialog* ZQBattleDailyMission3TryMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQBattleDailyMission3TryMiddleDialog(std::move(args)));
}

void ZQBattleDailyMission3TryMiddleDialog::resetToday() {
    DailyMissionState::resetToday(DailyMissionState::threeTry(), UiGameEnv::current().serverTime());
}

void ZQBattleDailyMission3TryMiddleDialog::sendStatusRequest() {
    NetworkManager::getNetworkManager()->req_GoalStatusGet(
        CGlobalPacketReceiver::sharedReceiver(), httpreply_selector(CGlobalPacketReceiver::res_GoalStatusGet_3Try),
        UiGameEnv::current().playerUniqueNumber(), kGoalType);
}

void ZQBattleDailyMission3TryMiddleDialog::statusArrived(bool stored) {
    engine::Node* panel = childByTag(kPanel);
    // Either button may be the one showing from an earlier refresh, so both go off.
    if (!stored) {
        setClaimable(itemOf(panel, kFirstDays), false);
        setClaimable(itemOf(panel, kLastDay), false);
        return;
    }
    // The goal has one record for each of its three days. Another count is reported, and the
    // refresh copes with a missing record for today.
    if (DailyMissionState::threeTry().list.size() != 3)
        engine::Log::assertion("jni/../../Classes/game/zq/ui/campaign/ZQBattleDailyMission3TryMiddleDialog",
                               "res_GoalStatusGet", 0);
    _refreshUI();
}

void ZQBattleDailyMission3TryMiddleDialog::_refreshUI() {
    const DailyMissionState::DailyGoal& goal = DailyMissionState::threeTry();
    engine::Node* panel = childByTag(kPanel);
    if (auto* description = screenkit::child<UnitTTF>(panel, kDescription))
        description->setString(screenkit::text("strDailyMission3TryDesc"));
    // Both pairs are hidden first, so a change from day 2 to day 3 leaves no picture or button of
    // the earlier days behind.
    for (int tag : {kFirstDays, kLastDay, kFirstDaysPicture, kLastDayPicture})
        if (engine::Node* node = panel ? panel->childByTag(tag) : nullptr) node->setVisible(false);
    const _GOAL_STATUS* today = goal.todayRecord();
    // idxToday counts from 0: 0 and 1 are the first two days, 2 is the last.
    const bool lastDay = goal.idxToday > 1;
    if (engine::Node* picture = panel ? panel->childByTag(lastDay ? kLastDayPicture : kFirstDaysPicture) : nullptr)
        picture->setVisible(true);
    if (auto* day = screenkit::child<UnitBMFont>(panel, kDay)) {
        day->setVisible(!lastDay);
        // Counts the days done, today included once completed: on the second day (idxToday 1) it
        // shows 1 before the try is completed and 2 after it. The last day hides this number.
        day->setString(SafeFormat::format("%d", today ? goal.idxToday + (today->completed == 1 ? 1 : 0) : 0));
    }
    const int button = lastDay ? kLastDay : kFirstDays;
    if (engine::Node* shown = panel ? panel->childByTag(button) : nullptr) shown->setVisible(true);
    // Without today's record there is nothing to claim.
    setClaimable(itemOf(panel, button), today && today->received != 1);
}

void ZQBattleDailyMission3TryMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    if (tag != kPanel + kFirstDays && tag != kPanel + kLastDay) return;
    // The record is read again at the tap, because the shared state may have changed since the
    // button was drawn; a missing or already received record sends nothing.
    const _GOAL_STATUS* today = DailyMissionState::threeTry().todayRecord();
    if (!today || today->received == 1) return;
    claimGoal(kGoalType, today->goalParam);
}

void ZQBattleDailyMission3TryMiddleDialog::claimWithoutReward() {
    _displayEffect("EffDailyMission3Try", &ZQBattleDailyMission3TryMiddleDialog::callfunc_effectFin);
}

void ZQBattleDailyMission3TryMiddleDialog::rewardArrived() {
    _displayEffect("EffDailyMission3TrySuccess", &ZQBattleDailyMission3TryMiddleDialog::callfunc_effectSuccessFin);
}

void ZQBattleDailyMission3TryMiddleDialog::callfunc_effectFin() {
    // The popup is registered under this dialog and has to go before the status is asked again, or
    // it would stay over the refreshed screen.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    askStatus();
}

void ZQBattleDailyMission3TryMiddleDialog::callfunc_effectSuccessFin() {
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // The reward effect starts only after the try's popup is closed, so the two do not overlap.
    showReward();
}

void ZQBattleDailyMission3TryMiddleDialog::_displayEffect(const char* name,
                                                         void (ZQBattleDailyMission3TryMiddleDialog::*end)()) {
    PopupDialog* popup = LayoutManager::getLayoutManager()->createPriorityPopupDialog(
        this, engine::MenuCallback(this, &ZQBattleDailyMissionScreen::menuPopupCallback), "ZQDummyPopup.xml",
        PRIORITY_1STFLOOR);
    // startEffectStop writes the effect's playing time here, which sets the delay before end runs.
    float length = 0;
    engine::Node* effect = ZQ::ActionManager::getActionManager()->startEffectStop(ZQBattleDailyMissionReward::kMotionFile,
                                                                                  name, &length, false, false, 0, 1.0f);
    if (effect && popup) {
        // A layout without the holder node gets the effect directly on the popup.
        engine::Node* holder = popup->childByTag(kEffectHolder);
        (holder ? holder : popup)->addChild(effect, 100, 1);
        if (engine::Node* shade = popup->childByTag(kEffectShade)) shade->setVisible(true);
        if (engine::MenuItem* item = ZQBattleDailyMissionReward::coverWindow(popup)) item->setOpacity(200);
    } else {
        length = kMissingEffectSeconds;
    }
    // The wait is cut by 0.1 s and never negative: an effect of 1.5 s ends after 1.4 s, a missing
    // one after 0.1 s, and one of 0.1 s or less at once. The action runs on this dialog, not on
    // the popup that end removes.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(length > kEndBefore ? length - kEndBefore : 0), engine::CallFunc::create(this, end)}));
}
