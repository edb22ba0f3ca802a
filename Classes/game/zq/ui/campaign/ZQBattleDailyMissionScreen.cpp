/*
 * Runs the cycle that the daily-mission screens go through: updateData registers for the status
 * notification and asks for the status, and statusNotified hands the outcome to the derived
 * screen. A claim sent by claimQuest or claimGoal comes back through claimAnswered, which keeps
 * the reward in reward_ and starts the effect. Closing the effect popup opens the reward popup,
 * whose OK asks for the status again, so the list shows the claim. reward_ must stay unchanged
 * between the reply and that popup. waiting_ refers weakly to the loading popup of the status
 * request, so that only this popup is taken down when the status arrives.
 */
#include "game/zq/ui/campaign/ZQBattleDailyMissionScreen.h"

#include <json/value.h>

#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/UiGameEnv.h"
#include "manager/globalPacketReceiver.h"
#include "platform/SafeFormat.h"
#include "platform/JsonRead.h"
#include "uicontrol/BaseButton.h"
#include "uicontrol/PopupDialog.h"
#include "uicontrol/UnitBMFont.h"

namespace {

constexpr int kClose = 105;
constexpr int kPanel = 2000;
constexpr float kTimerSeconds = 1.0f;
const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kGrey{100, 100, 100};

// Gives 0 when there is no game data, as securityKey does; the claim is still sent then, with
// those zeros.
int playerNumber() {
    ZQUserGameData* data = screenkit::gameData();
    return data ? data->getZQUserCommonData()->GetPlayerUniqueNumber() : 0;
}

short securityKey() {
    ZQUserGameData* data = screenkit::gameData();
    return data ? data->getZQUserCommonData()->GetSecurityKey() : 0;
}

}  // namespace

// Both strings are kept as bare pointers and are not copied, so they must outlive the screen, as
// string literals do. Only the document is moved out of args, and the first base class has read
// its values by then.
ZQBattleDailyMissionScreen::ZQBattleDailyMissionScreen(MiddleDialogArgs&& args, const char* notification,
                                                       const char* noticeKey)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)),
      notification_(notification),
      noticeKey_(noticeKey) {}

ZQBattleDailyMissionScreen::~ZQBattleDailyMissionScreen() {
    // Both registrations hold this screen as their target. Left in place, a timer tick or a late
    // status would call into a destroyed object.
    unschedule(&ZQBattleDailyMissionScreen::schedule_TimeTimer);
    engine::NotificationCenter::instance().removeObserver(this, notification_);
}

void ZQBattleDailyMissionScreen::restartCountdown() {
    // Stopping first keeps a single timer running however often this is called, and with an end
    // time of 0 it leaves the countdown stopped.
    unschedule(&ZQBattleDailyMissionScreen::schedule_TimeTimer);
    if (countdownEnd() == 0) return;
    // Called directly so the label is right at once instead of after the first second.
    schedule_TimeTimer(0);
    schedule(&ZQBattleDailyMissionScreen::schedule_TimeTimer, kTimerSeconds);
}

std::string ZQBattleDailyMissionScreen::countdownText(std::int64_t remaining) {
    // 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds. The hours come to 26, and 26 % 24
    // leaves 2, so the text is "02:03:04".
    return SafeFormat::format("%02d:%02d:%02d", static_cast<int>((remaining / 3600) % 24),
                              static_cast<int>((remaining / 60) % 60), static_cast<int>(remaining % 60));
}

void ZQBattleDailyMissionScreen::schedule_TimeTimer(float) {
    // The time left is worked out afresh from the end time on each tick, so late or missed ticks
    // do not add up to an error.
    const std::int64_t remaining = countdownEnd() - UiGameEnv::current().serverTime();
    if (remaining < 1) {
        // The day is over: the next day's status (and its end) is asked for once.
        unschedule(&ZQBattleDailyMissionScreen::schedule_TimeTimer);
        askStatus();
    }
    if (auto* label = screenkit::child<UnitBMFont>(childByTag(kPanel), countdownLabel()))
        label->setString(countdownText(remaining));
}

void ZQBattleDailyMissionScreen::updateData(const std::string&) {
    // A null key leaves the notice text as it is.
    if (noticeKey_) LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey(noticeKey_, false);
    // The observer has to be in place before askStatus, or the answer to the first request could
    // go unheard.
    engine::NotificationCenter::instance().addObserver(this, &ZQBattleDailyMissionScreen::statusNotified,
                                                       notification_);
    askStatus();
}

void ZQBattleDailyMissionScreen::askStatus() {
    waiting_.reset(LayoutManager::getLayoutManager()->displayNetworkLoadingPopup(this, this));
    // Set before the request goes out, so a failure already finds this screen as its handler. The
    // error popup's presses then arrive in menuPopupCallback.
    CGlobalPacketReceiver::sharedReceiver()->setErrorHandler(
        this, engine::MenuCallback(this, &ZQBattleDailyMissionScreen::menuPopupCallback), this);
    sendStatusRequest();
}

void ZQBattleDailyMissionScreen::statusNotified(engine::Ref* object) {
    // A failed status whose error popup the receiver opened has replaced the waiting popup;
    // one that showed nothing (a debug report) still has it, and it goes now.
    LayoutManager* layout = LayoutManager::getLayoutManager();
    PopupDialog* waiting = waiting_.get();
    // The removal names the parent and not a popup, so it is made only while the waiting popup is
    // still the current one. Otherwise an error popup could vanish before the player has read it.
    if (waiting && layout->getCurrentPopupDialog() == waiting) layout->removePriorityPopupDialog(this);
    waiting_.reset();
    engine::trace::emit("daily_mission_screen", {{"screen", className()}, {"stored", object != nullptr}});
    statusArrived(object != nullptr);
}

// Unlike askStatus, a claim passes this screen as the reply target, so its answer comes to
// claimAnswered and not through the status notification.
void ZQBattleDailyMissionScreen::claimQuest(int questKind) {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_QuestComplete_Reward_Receive(
        this, httpreply_selector(ZQBattleDailyMissionScreen::res_QuestComplete_Reward_Receive), playerNumber(),
        static_cast<unsigned char>(questKind), securityKey());
}

void ZQBattleDailyMissionScreen::claimGoal(int goalType, std::int64_t goalParam) {
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_Goal_Reward_Receive(
        this, httpreply_selector(ZQBattleDailyMissionScreen::res_Goal_Reward_Receive), playerNumber(),
        static_cast<short>(goalType), goalParam, securityKey());
}

void ZQBattleDailyMissionScreen::res_QuestComplete_Reward_Receive(CCHttpData* reply) {
    claimAnswered("QuestComplete_Reward_Receive", reply);
}

void ZQBattleDailyMissionScreen::res_Goal_Reward_Receive(CCHttpData* reply) {
    claimAnswered("Goal_Reward_Receive", reply);
}

// The ladder deals with failures and their popups; only a result of "1" in "slResult" goes on to
// the reward. The two refusals have texts of their own that take no arguments, hence the empty
// argument lists.
void ZQBattleDailyMissionScreen::claimAnswered(const char* command, CCHttpData* reply) {
    const engine::MenuCallback popups(this, &ZQBattleDailyMissionScreen::menuPopupCallback);
    screenkit::CodeText notDone;
    notDone.code = kRefusedNotDone;
    notDone.key = "strDailyMissionError02";
    notDone.arguments = [](const Json::Value&) { return std::vector<screenkit::TextArgument>(); };
    screenkit::CodeText received;
    received.code = kRefusedAlreadyReceived;
    received.key = "strDailyMissionError01";
    received.arguments = notDone.arguments;
    // An already received reward means the rows shown are out of date, so confirming this refusal
    // fetches the status again.
    received.onConfirm = [this] { askStatus(); };
    const screenkit::ReplyResult result = screenkit::ReplyLadder(command)
                                              .withResultKey("slResult", "1")
                                              .withPopupForCodeZero()
                                              .withCodeText(notDone)
                                              .withCodeText(received)
                                              .withHandler(popups)
                                              .run(this, reply);
    if (!result.ok()) return;
    // Reads into reward_ itself, because the effect popup's press comes long after this reply is
    // gone and needs the reward then.
    if (!ZQBattleDailyMissionReward::readReward(result.value, &reward_)) {
        claimWithoutReward();
        return;
    }
    rewardArrived();
    if (JsonRead::has(result.value, "slGiftNotReceiveCounter")) {
        if (ZQUserGameData* data = screenkit::gameData())
            data->UpdateMainMenuNewGiftCount(JsonRead::integer(result.value, "slGiftNotReceiveCounter"));
    }
}

void ZQBattleDailyMissionScreen::showReward() {
    const bool played = ZQBattleDailyMissionReward::displayEffect(
        reward_, this, engine::MenuCallback(this, &ZQBattleDailyMissionScreen::menuEffPopupCallback),
        engine::CallFuncCallback(this, &ZQBattleDailyMissionScreen::callfunc_EffectEnd));
    // Without the effect the reward popup comes at once, so the reward is still shown (and a
    // material card stored) and its OK asks for the status again.
    if (!played)
        ZQBattleDailyMissionReward::showRewardPopup(
            reward_, this, engine::MenuCallback(this, &ZQBattleDailyMissionScreen::menuPopupCallback), kAskAgain);
}

void ZQBattleDailyMissionScreen::menuEffPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    // 105 is the button that displayEffect stretched over the window, so once it is enabled a
    // press anywhere on it goes on to the reward.
    if (screenkit::actionOf(sender) != kClose) return;
    // The effect popup has to go before the reward popup opens, as both are opened on this same
    // screen.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    ZQBattleDailyMissionReward::showRewardPopup(
        reward_, this, engine::MenuCallback(this, &ZQBattleDailyMissionScreen::menuPopupCallback), kAskAgain);
}

void ZQBattleDailyMissionScreen::callfunc_EffectEnd() {
    ZQBattleDailyMissionReward::enableEffectPopup();
}

void ZQBattleDailyMissionScreen::menuPopupCallback(engine::Ref* sender) {
    callBackPlaySound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kClose && id != kAskAgain) return;
    // Closing comes before askStatus, which opens the waiting popup. In the other order the
    // removal could hit that new popup.
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    if (id == kAskAgain) askStatus();
}

// Takes a null item, so callers can pass on what itemOf or getMenuItem returned without testing
// it.
void ZQBattleDailyMissionScreen::setClaimable(engine::MenuItem* item, bool on) {
    if (!item) return;
    item->setEnabled(on);
    item->setColor(on ? kWhite : kGrey);
}

engine::MenuItem* ZQBattleDailyMissionScreen::itemOf(engine::Node* node, int button) {
    auto* widget = screenkit::child<BaseButton>(node, button);
    return widget ? widget->getMenuItem() : nullptr;
}
