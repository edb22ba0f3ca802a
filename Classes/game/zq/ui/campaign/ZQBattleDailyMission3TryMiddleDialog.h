#pragma once
// The three-try goal: one record a day for three days, today's day shown and its claim. A claim
// that brings nothing plays the failed try's effect and asks for the status again; one that
// brings a reward plays the successful try's effect before the reward effect. Without today's
// record (an empty list) the claim is off and the day shows 0. GL thread only.

#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"
#include "manager/MiddleDialogRegistry.h"

class ZQBattleDailyMission3TryMiddleDialog : public ZQBattleDailyMissionScreen {
 public:
    static DefaultDialog* create(const MiddleDialogEntry& entry, MiddleDialogArgs&& args);
    std::string className() const override { return "ZQBattleDailyMission3TryMiddleDialog"; }

    static constexpr int kGoalType = 4;

    // Today's record of the three-try goal at the current server time.
    static void resetToday();

    void menuCallback(engine::Ref* sender) override;
    void drawListItemCallback(DefaultDialog*, int, int) override {}

    // The ends of the try effects: the popup closed, then the status asked again (a failed try)
    // or the reward effect (a successful one).
    void callfunc_effectFin();
    void callfunc_effectSuccessFin();

 private:
    explicit ZQBattleDailyMission3TryMiddleDialog(MiddleDialogArgs&& args);
    void sendStatusRequest() override;
    void statusArrived(bool stored) override;
    void claimWithoutReward() override;
    void rewardArrived() override;
    void _refreshUI();
    // Plays effect name in "ZQDummyPopup.xml" on the first floor; end runs 0.1 s before it ends
    // (a missing effect counts 0.2 s long).
    void _displayEffect(const char* name, void (ZQBattleDailyMission3TryMiddleDialog::*end)());
};
