// The world map's present box: a free gift the player may take once a server-given time has
// passed. The box stands in the top bar's remote panel: a countdown while the time lies ahead, a
// blinking ready picture afterwards; a press on the ready box asks for the gift, which its effect
// reveals before the shared reward popup says what came.

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/campaign/WorldMapRules.h"
#include "game/zq/ui/campaign/ZQBattleDailyMissionReward.h"
#include "game/zq/ui/campaign/ZQMovingMapMiddleDialog.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "platform/JsonRead.h"
#include "platform/Timer.h"

namespace {

// These tags are looked up inside the remote panel: 111 is the box, 202 and 203 show only while
// the gift is ready, and 330 carries the countdown text while it is not.
constexpr int kBox = 111;
constexpr int kBlink = 202;
constexpr int kReady = 203;
constexpr int kCountdown = 330;
constexpr int kEffectClose = 105;
constexpr int kEffectCancel = 106;
constexpr float kTimerSeconds = 1.0f;
constexpr const char* kPresentEffect = "GetPresentEffect";

ZQUserCommonData& profile() {
    return *GameContext::getCtx()->getZQUserGameData()->getZQUserCommonData();
}

// Seconds until the gift may be taken, both times on the server's clock: with the gift due at 1000
// and the server at 940 the result is 60. It turns negative once the due time has passed.
std::int64_t remainingSeconds() {
    return profile().getCanGetPresentTime() - profile().GetCurrentDeviceTimeToServerTime();
}

}  // namespace

void ZQMovingMapMiddleDialog::updatePresentBoxUI() {
    engine::Node* remote = remotePanel();
    screenkit::showChild(remote, kBox, true);
    // The old timer goes first, so that repeated calls never leave two running, and a box that is
    // ready keeps none.
    unschedule(&ZQMovingMapMiddleDialog::schedule_PresentCoolTimeTimer);
    const std::int64_t remaining = remainingSeconds();
    engine::trace::emit("present_box", {{"remaining", remaining}, {"ready", remaining < 0}});
    // Zero still counts as waiting; the box is ready from -1 on. The timer's tick uses the same
    // limit, so both agree on the state.
    if (remaining >= 0) {
        // The direct call fills the label at once; the scheduled one would leave it unset for the
        // first second.
        schedule_PresentCoolTimeTimer(0);
        schedule(&ZQMovingMapMiddleDialog::schedule_PresentCoolTimeTimer, kTimerSeconds);
        return;
    }
    showPresentReady();
}

void ZQMovingMapMiddleDialog::showPresentReady() {
    engine::Node* remote = remotePanel();
    screenkit::showChild(remote, kReady, true);
    screenkit::setChildText(remote, kCountdown, "");
    screenkit::showChild(remote, kBlink, true);
    screenkit::blink(remote ? remote->childByTag(kBlink) : nullptr);
}

void ZQMovingMapMiddleDialog::schedule_PresentCoolTimeTimer(float) {
    // The rest is worked out anew from the two times on each tick instead of being counted down,
    // so a late or skipped tick leaves no lasting error.
    const std::int64_t remaining = remainingSeconds();
    engine::Node* remote = remotePanel();
    if (remaining < 0) {
        unschedule(&ZQMovingMapMiddleDialog::schedule_PresentCoolTimeTimer);
        engine::trace::emit("present_box", {{"remaining", remaining}, {"ready", true}});
        showPresentReady();
        return;
    }
    screenkit::showChild(remote, kReady, false);
    screenkit::showChild(remote, kBlink, false);
    screenkit::setChildText(remote, kCountdown, worldmap::presentCountdown(remaining));
}

void ZQMovingMapMiddleDialog::pressPresentBox() {
    engine::Node* remote = remotePanel();
    engine::Node* ready = remote ? remote->childByTag(kReady) : nullptr;
    // The visible ready picture is the only gate for the request. Without a remote panel or its
    // picture the press counts as not ready and nothing is sent.
    const bool shown = ready && ready->isVisible();
    engine::trace::emit("present_box_pressed", {{"ready", shown}});
    if (!shown) return;
    screenkit::ReplyLadder::openWaitingPopup(this);
    NetworkManager::getNetworkManager()->req_buy_avatar_present(
        this, httpreply_selector(ZQMovingMapMiddleDialog::res_buy_avatar_present), profile().GetPlayerUniqueNumber(),
        profile().GetSecurityKey());
}

void ZQMovingMapMiddleDialog::res_buy_avatar_present(CCHttpData* reply) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("buy_avatar_present")
            .withHandler(engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback))
            .run(this, reply);
    if (!result.ok()) return;
    const Json::Value& value = result.value;
    // A reply without the gift or the next time shows nothing and leaves the box as it was.
    if (JsonRead::has(value, "dtCanGetPresent") && JsonRead::has(value, "gi_item")) {
        // The new due time must be stored before the box is updated, because the update reads it
        // back from the profile.
        profile().setCanGetPresentTime(Timer::convertString2time_t(JsonRead::text(value, "dtCanGetPresent")));
        updatePresentBoxUI();
        presentEffectStarted(value);
    } else {
        engine::trace::emit("present_without_gift");
    }
    // The counter of gifts not yet received is taken over even when the reply brought no gift.
    if (JsonRead::has(value, "slGiftNotReceiveCounter"))
        GameContext::getCtx()->getZQUserGameData()->UpdateMainMenuNewGiftCount(
            JsonRead::integer(value, "slGiftNotReceiveCounter"));
}

void ZQMovingMapMiddleDialog::presentEffectStarted(const Json::Value& value) {
    const Json::Value& gift = JsonRead::member(value, "gi_item");
    // The gift is kept in members because the reward popup opens only after the effect has been
    // closed, when this reply is gone. The type comes from inside gi_item, the card's id and
    // unique number from the top level of the reply.
    m_nGiftType = JsonRead::integer(gift, "ucType");
    m_nGiftCardId = JsonRead::integer(value, "slAvatarXmlID");
    m_nGiftUniqueNumber = JsonRead::int64(value, "sl64AvatarUniqueNumber");
    engine::trace::emit("present_received", {{"type", m_nGiftType}, {"card", m_nGiftCardId}});
    ZQBattleDailyMissionReward::displayEffect(
        lastGift(), this, engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuEffPopupCallback),
        engine::CallFuncCallback(this, &ZQMovingMapMiddleDialog::callfunc_EffectEnd), kPresentEffect);
}

DailyMissionReward ZQMovingMapMiddleDialog::lastGift() const {
    // One of the gift, as the shared reward popup counts it.
    DailyMissionReward reward;
    reward.type = m_nGiftType;
    reward.count = 1;
    reward.param = m_nGiftCardId;
    reward.uniqueNumber = m_nGiftUniqueNumber;
    return reward;
}

void ZQMovingMapMiddleDialog::callfunc_EffectEnd() {
    // The effect's end only enables its popup; the reward follows when the player presses there.
    ZQBattleDailyMissionReward::enableEffectPopup();
}

void ZQMovingMapMiddleDialog::menuEffPopupCallback(engine::Ref* sender) {
    // Holds a reference to the screen until the handler returns, whatever the removal of the popup
    // releases.
    engine::RefPtr<engine::Ref> keep(this);
    screenkit::sound(screenkit::kButtonSound);
    const int id = screenkit::actionOf(sender);
    if (id != kEffectClose && id != kEffectCancel) return;
    LayoutManager::getLayoutManager()->removePriorityPopupDialog(this);
    // Both ids take the effect down, but only 105 goes on to the popup that names the gift.
    if (id != kEffectClose) return;
    ZQBattleDailyMissionReward::showRewardPopup(
        lastGift(), this, engine::MenuCallback(this, &ZQMovingMapMiddleDialog::menuPopupCallback), kClose);
}
