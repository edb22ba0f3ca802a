/*
 * Sends a typed coupon code to the server and shows the outcome in a popup. A press reaches
 * menuCallback, which either reports an overlong text or calls redeem; the reply then comes to
 * res_redeem_receive. replyAwaited_ is set by redeem and cleared by the reply, so one code is
 * under way at a time. Popup presses go to menuPopupCallback, apart from the screen's own buttons.
 */
#include "game/zq/ui/shop/ZQShopSerialNumberMiddleDialog.h"

#include <utility>

#include <json/value.h>

#include "engine/Trace.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ShopScreen.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "manager/StringManager.h"
#include "network/CCAsyncHttp.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"
#include "uicontrol/BaseInputText.h"

using screenkit::gameData;

namespace {

// The popup's close button carries 105 as well; the two do not clash, because each has its own
// callback.
constexpr int kRedeem = 105;
// What the code field reports when its character limit is overrun.
constexpr int kOverrun = -1;
constexpr int kTitleLabel = 300;

}  // namespace

ZQShopSerialNumberMiddleDialog::ZQShopSerialNumberMiddleDialog(MiddleDialogArgs&& args)
    : DefaultDialog(args.mainMenuDialog, args.element, args.menuHandler),
      ZQAbsMiddleDialog(args.mainMenuDialog, std::move(args.document)) {}

DefaultDialog* ZQShopSerialNumberMiddleDialog::create(const MiddleDialogEntry&, MiddleDialogArgs&& args) {
    return handOverMiddleDialog(new ZQShopSerialNumberMiddleDialog(std::move(args)));
}

engine::Node* ZQShopSerialNumberMiddleDialog::popupParent() {
    return shopscreen::popupParent(getMainMenuDialog(), this);
}

std::string ZQShopSerialNumberMiddleDialog::eventName(const std::vector<std::string>& names, std::int64_t eventType) {
    if (names.empty()) return std::string();
    // The size is cast to the signed 64-bit type so that a negative eventType compares as
    // negative. The narrowing to size_t happens only once the range is known to be good: with two
    // names, 1 reads the second, while 2 and -1 read the first.
    const bool inside = eventType >= 0 && eventType < static_cast<std::int64_t>(names.size());
    return names[inside ? static_cast<std::size_t>(eventType) : 0];
}

void ZQShopSerialNumberMiddleDialog::updateData(const std::string&) {
    LayoutManager::getLayoutManager()->setNotiTextbyStringDataKey("strNotiRedeemCode", false);
    screenkit::setChildText(this, kTitleLabel, screenkit::text("SocialSerialNumber"));
}

void ZQShopSerialNumberMiddleDialog::menuCallback(engine::Ref* sender) {
    const int tag = screenkit::tagOf(sender);
    // Tested first, since the overrun is reported through the same callback as the buttons but
    // with a negative tag, which the button test below rejects.
    if (tag == kOverrun) {
        shopscreen::showMessage(popupParent(), screenkit::text("ChangeTeamNameError2"),
                                engine::MenuCallback(this, &ZQShopSerialNumberMiddleDialog::menuPopupCallback), true);
        return;
    }
    if (tag > 0 && screenkit::actionOf(sender) == kRedeem) redeem();
}

void ZQShopSerialNumberMiddleDialog::redeem() {
    auto* field = screenkit::child<BaseInputText>(this, kCodeField);
    // A missing field reads as an empty code and so ends at the same check as an empty input.
    const std::string code = field ? field->getInputTextCharPtr() : std::string();
    ZQUserGameData* data = gameData();
    // A further press while a reply is due is dropped without a message.
    if (code.empty() || !data || replyAwaited_) return;
    engine::trace::emit("coupon_sent", {{"chars", StringManager::getUTF8_Length(code)}});
    const ZQUserCommonData& profile = *data->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(popupParent());
    // Set before the request is made, because the reply handler discards a reply that finds the
    // flag down.
    replyAwaited_ = true;
    NetworkManager::getNetworkManager()->req_redeem_receive(
        this, httpreply_selector(ZQShopSerialNumberMiddleDialog::res_redeem_receive), profile.GetPlayerUniqueNumber(),
        code, profile.GetSecurityKey());
}

void ZQShopSerialNumberMiddleDialog::menuPopupCallback(engine::Ref* sender) {
    screenkit::sound(screenkit::kButtonSound);
    if (screenkit::actionOf(sender) == shopscreen::kClose)
        LayoutManager::getLayoutManager()->removePriorityPopupDialog(popupParent());
}

void ZQShopSerialNumberMiddleDialog::res_redeem_receive(CCHttpData* reply) {
    // Lets one reply through for each request sent; a repeated call would otherwise show a second
    // popup and update the badge again.
    if (!replyAwaited_) return;
    replyAwaited_ = false;
    // The ladder shows the refusals itself. Retag and handler belong together: menuPopupCallback
    // removes a popup only for the kClose action.
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("redeem_receive")
            .withPopupForCodeZero()
            .withCodeText({14048, "CouponEventFail14048", nullptr, nullptr})
            .withCodeText({14049, "CouponEventFail14049", nullptr, nullptr})
            .withCodeText({14050, "CouponEventFail14050", nullptr, nullptr})
            .withRetag(shopscreen::kClose)
            .withHandler(engine::MenuCallback(this, &ZQShopSerialNumberMiddleDialog::menuPopupCallback))
            .run(popupParent(), reply);
    ZQUserGameData* data = gameData();
    if (!result.ok() || !data) return;
    const Json::Value& value = result.value;
    const std::int64_t eventType = JsonRead::int64(value, "ucEventType");
    const std::string name = eventName(data->getZQCouponEventData()->getCouponEventNameList(), eventType);
    // The blank line belongs to the name, so without a name the text starts directly with
    // "RewardsComplete".
    std::string text = name.empty() ? std::string() : name + "\n\n";
    text += SafeFormat::format("%s\n%s", screenkit::text("RewardsComplete"), screenkit::text("RewardsTypeDes"));
    // An absent or null count is kept apart from 0: a 0 is passed on to the badge, while an absent
    // one leaves the badge as it was and is traced as -1.
    const bool gifts = value.isMember("slGiftNotReceiveCounter") && !value["slGiftNotReceiveCounter"].isNull();
    if (gifts) data->UpdateMainMenuNewGiftCount(JsonRead::integer(value, "slGiftNotReceiveCounter"));
    engine::trace::emit("coupon_redeemed", {{"event", eventType},
                                            {"name", name},
                                            {"gifts", gifts ? JsonRead::int64(value, "slGiftNotReceiveCounter") : -1}});
    shopscreen::showMessage(popupParent(), text, engine::MenuCallback(this, &ZQShopSerialNumberMiddleDialog::menuPopupCallback),
                            false);
}
