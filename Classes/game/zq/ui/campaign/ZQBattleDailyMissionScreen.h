#pragma once
// What the daily-mission screens share (the menu and the five kind screens; the menu claims
// nothing): asking for their kind's status (the screen is
// the global receiver's error handler meanwhile, so a failed status shows the standard popup and
// the player is never left before a waiting popup), the claim and its reply, the reward effect and
// the reward popup, and the status asked again once the reward was acknowledged.
//
// A kind screen names its status notification, sends its status request and redraws from the
// daily-mission state; the claim reply is one procedure for all. GL thread only.

#include <memory>
#include <string>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "manager/MiddleDialogArgs.h"
#include "manager/ZQAbsMiddleDialog.h"
#include "uicontrol/BaseDialog.h"
#include "uicontrol/PopupDialog.h"

class CCHttpData;
namespace engine {
class MenuItem;
}

class ZQBattleDailyMissionScreen : public DefaultDialog, public ZQAbsMiddleDialog {
 public:
    // The OK of the reward popup and of the 19705 refusal: asks for the status again.
    static constexpr int kAskAgain = 107;
    static constexpr int kRefusedNotDone = 19701;
    static constexpr int kRefusedAlreadyReceived = 19705;

    ~ZQBattleDailyMissionScreen() override;

    void updateData(const std::string& parameter) override;

    // Popup presses: 105 closes the popup; 107 closes it and asks for the status again.
    void menuPopupCallback(engine::Ref* sender);
    // The effect popup's press: the reward popup.
    void menuEffPopupCallback(engine::Ref* sender);
    // 0.1 s before the reward effect ends: its popup's button is enabled.
    void callfunc_EffectEnd();

    // The claim answers ("QuestComplete_Reward_Receive" of the quest kinds, "Goal_Reward_Receive"
    // of the goal kinds).
    void res_QuestComplete_Reward_Receive(CCHttpData* reply);
    void res_Goal_Reward_Receive(CCHttpData* reply);

    const DailyMissionReward& lastReward() const { return reward_; }

    // Every second while a countdown runs: the time left in the panel's countdown label; at the
    // end the status is asked again (which starts the next countdown).
    void schedule_TimeTimer(float dt);
    // "%02d:%02d:%02d" of the hours (whole days left out), minutes and seconds of remaining.
    static std::string countdownText(std::int64_t remaining);

 protected:
    ZQBattleDailyMissionScreen(MiddleDialogArgs&& args, const char* notification, const char* noticeKey);

    // Opens the waiting popup, makes the screen the receiver's error handler and sends the kind's
    // status request.
    void askStatus();
    virtual void sendStatusRequest() = 0;
    // The status notification arrived: stored (true) or failed (false).
    virtual void statusArrived(bool stored) = 0;
    // A successful claim carried no reward (the three-try screen plays its failure effect).
    virtual void claimWithoutReward() {}
    // A claim carried a reward: showReward (the three-try screen plays its try's effect first).
    virtual void rewardArrived() { showReward(); }
    // The reward effect, or the reward popup at once when the effect is missing.
    void showReward();

    // The end time a countdown runs to (0: none) and the tag of its label in panel 2000.
    virtual std::int64_t countdownEnd() const { return 0; }
    virtual int countdownLabel() const { return 0; }
    // Stops the countdown and, when there is an end time, starts it again at once.
    void restartCountdown();

    // Sends a claim with the waiting popup open.
    void claimQuest(int questKind);
    void claimGoal(int goalType, std::int64_t goalParam);

    // An item enabled and white, or disabled and grey; nothing for a missing one.
    static void setClaimable(engine::MenuItem* item, bool on);
    // The menu item of button (tag) in node.
    static engine::MenuItem* itemOf(engine::Node* node, int button);

 private:
    void statusNotified(engine::Ref* object);
    void claimAnswered(const char* command, CCHttpData* reply);

    const char* notification_;
    const char* noticeKey_;
    DailyMissionReward reward_;
    engine::WeakRef<PopupDialog> waiting_;
};
