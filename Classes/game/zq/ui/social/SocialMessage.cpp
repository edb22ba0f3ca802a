/*
 * Carries a message to a friend from the cool time check to the popup that reports its outcome. A
 * screen asks refusedByCoolTime first, then comeBackOffer for the text and the way, and then sends
 * with askByPush or askByKakao, both of which record the time that the next cool time check reads.
 * A Kakao message that went is reported to the server by recordKakaoRequest, and a failed one goes
 * to showKakaoFailure, whose re-tagged button can lead on to the push or to signOut. Replies to
 * either server request end in comeBackAnswered.
 */
#include "game/zq/ui/social/SocialMessage.h"

#include <cstdint>
#include <vector>

#include "engine/Trace.h"
#include "game/zq/GameContext.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/ui/kit/PopupDescription.h"
#include "game/zq/ui/kit/ReplyLadder.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "manager/LayoutManager.h"
#include "manager/NetworkManager.h"
#include "network/CCHttpData.h"
#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace socialmessage {

namespace {

constexpr int kIdLogin = 1;
constexpr int kKakaoLogin = 3;

}  // namespace

// With a cool time of 3600 and 600 seconds gone, 3000 are left. Once the two are equal the wait is
// over and the result is 0.
long long coolTimeLeft(long long sinceLast, long long coolTime) {
    return sinceLast < coolTime ? coolTime - sinceLast : 0;
}

// Without game data nothing can be checked and the result is false, which the caller reads as not
// refused.
bool refusedByCoolTime(engine::Node* screen, int friendNumber, const engine::MenuCallback& handler) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return false;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    const long long coolTime = common.GetMessageCoolTime();
    const long long left = coolTimeLeft(static_cast<long long>(common.GetSentMessageCoolTime(friendNumber)), coolTime);
    engine::trace::emit("friend_cool_time", {{"friend", friendNumber}, {"left", left}, {"refused", left != 0}});
    if (left == 0) return false;
    screenkit::openPopup(screen, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                     .withText(screenkit::codeTextOf("strCheckMessageCoolTime",
                                                                     {std::int64_t{coolTime}, std::int64_t{left}}))
                                     .withHandler(handler));
    return true;
}

// The tests run from the general to the particular. A friend outside the social network gets the
// push whatever the other arguments are, and a closed profile gets it with a text of its own. Only
// for an open profile does the login type choose between Kakao, push and no way.
ComeBackOffer comeBackOffer(bool snsFriendPlays, bool infoOpen, int loginType, const std::string& nickName) {
    const std::string help = screenkit::text("strFriendHelpDes") + "\n" + screenkit::text("strFriendHelpDes3");
    if (!snsFriendPlays) return {help, Way::Push};
    if (!infoOpen) return {screenkit::text("strPleaseLoginMessageBlockUser"), Way::Push};
    if (loginType == kKakaoLogin)
        return {SafeFormat::format(screenkit::text("strFriendHelpDes1"), nickName.c_str()) + "\n" +
                    screenkit::text("strFriendHelpDes3"),
                Way::Kakao};
    if (loginType == kIdLogin) return {help, Way::Push};
    return {};
}

// Results given with a key alone keep the default follow, Close.
KakaoFailure kakaoFailure(int code, const std::string& answer, bool comeBack, const std::string& invalidReceiver,
                          const std::string& invalidParameter) {
    switch (code) {
        case -10:
            return {"SNSSendMessageFail-10"};
        case -11:
            return {"SNSSendMessageFail-11"};
        case -16:
            // The friend cannot get Kakao messages: the come-back request offers the push instead.
            return {"SNSSendMessageFail-16", comeBack ? Follow::Push : Follow::Close};
        case -500:
            // The receiver text is compared before the parameter text and would win if both were
            // the same. The empty tests keep an empty answer from matching a text the string table
            // lacks, which for the second comparison would offer a sign-out.
            if (!invalidReceiver.empty() && answer == invalidReceiver) return {"SNSSendMessageFail-10"};
            // The session is no longer valid: the popup's button signs out.
            if (!invalidParameter.empty() && answer == invalidParameter)
                return {"SNSSendFail-500_InvaildRequestParameter_Text", Follow::SignOut};
            return {"SNSMessageFail"};
        default:
            return {"SNSMessageFail"};
    }
}

// A null answer becomes an empty string, which matches neither text, so code -500 then shows the
// general failure.
KakaoFailure kakaoFailure(int code, const char* answer, bool comeBack) {
    return kakaoFailure(code, answer ? answer : "", comeBack, screenkit::text("SNSSendFail-500_InvalidReceiver"),
                        screenkit::text("SNSSendFail-500_InvalidRequestParameter"));
}

void askByPush(engine::Node* screen, SEL_HttpReply reply, int friendNumber) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& common = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(screen);
    // Recorded when the request is sent, not when it succeeds: the friend's cool time runs from
    // here, and this function does not take it back if the request fails.
    common.SetSentMessageCoolTime(friendNumber);
    // The closing 1 is what sets this apart from recordKakaoRequest, which makes the same request
    // with 0 and blank texts.
    NetworkManager::getNetworkManager()->req_help_push_send(
        screen, reply, common.GetPlayerUniqueNumber(), friendNumber, common.GetSecurityKey(),
        screenkit::text("strPushPleaseLoginTitle"), screenkit::text("strPushPleaseLogin_IOS"),
        SafeFormat::format(screenkit::text("strPushPleaseLogin_Android"), common.GetNickName().c_str()), 1);
}

void askByKakao(engine::Node* screen, CCKakao::SEL_KakaoResult kakaoAnswer, int friendNumber, const std::string& snsUID) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    ZQUserCommonData& common = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(screen);
    // The cool time is shared with the push way, so a friend asked by one way is held back for the
    // other too.
    common.SetSentMessageCoolTime(friendNumber);
    CCKakao::sharedKKO()->kkoMessage(
        screen, kakaoAnswer, -1, snsUID.c_str(),
        SafeFormat::format(screenkit::text("strPushPleaseLogin_SNS"), common.GetNickName().c_str()).c_str());
}

// Belongs after the Kakao answer. It leaves the cool time alone because askByKakao has already
// recorded it for this message.
void recordKakaoRequest(engine::Node* screen, SEL_HttpReply reply, int friendNumber) {
    ZQUserGameData* game = screenkit::gameData();
    if (!game) return;
    const ZQUserCommonData& common = *game->getZQUserCommonData();
    screenkit::ReplyLadder::openWaitingPopup(screen);
    NetworkManager::getNetworkManager()->req_help_push_send(screen, reply, common.GetPlayerUniqueNumber(), friendNumber,
                                                            common.GetSecurityKey(), " ", " ", " ", 0);
}

bool comeBackAnswered(engine::Node* screen, CCHttpData* reply, const engine::MenuCallback& handler) {
    const screenkit::ReplyResult result =
        screenkit::ReplyLadder("request_connect")
            .withCodeText({14510, "strPushPleaseLoginError14510", screenkit::noTextArguments, {}})
            .withCodeText({14520, "strPushPleaseLoginError14520", screenkit::noTextArguments, {}})
            .withHandler(handler)
            .run(screen, reply);
    if (!result.ok()) return false;
    ZQUserGameData* game = screenkit::gameData();
    // The main menu's gift count changes only when the reply carries the field; otherwise the old
    // count stays.
    if (game && JsonRead::has(result.value, "slGiftNotReceiveCounter"))
        game->UpdateMainMenuNewGiftCount(JsonRead::integer(result.value, "slGiftNotReceiveCounter"));
    screenkit::openPopup(screen, screenkit::PopupDescription("ZQDefualtPopup.xml")
                                     .withText(screenkit::text("strPushPleaseLoginSuccess"))
                                     .withHandler(handler));
    return true;
}

void showKakaoFailure(engine::Node* screen, int code, const char* answer, bool comeBack, int pushId, int signOutId,
                      const engine::MenuCallback& handler) {
    const KakaoFailure failure = kakaoFailure(code, answer, comeBack);
    // 0 stands for leaving the button's tag as it is, so pushId and signOutId must not be 0. The
    // handler tells the follow-up from a plain close by the tag it receives.
    const int retag = failure.follow == Follow::Push ? pushId : failure.follow == Follow::SignOut ? signOutId : 0;
    engine::trace::emit("friend_kakao_answer", {{"code", code}, {"text", failure.key}, {"retag", retag}});
    screenkit::PopupDescription popup("ZQDefualtPopup.xml");
    popup.withText(screenkit::text(failure.key)).withHandler(handler);
    if (retag != 0) popup.withButton(105, retag);
    screenkit::openPopup(screen, popup);
}

void signOut() {
    GameContext* context = GameContext::getCtx();
    if (!context) return;
    context->setSNSUserData(" ", " ");
    // Without game data the stored login stays as it was, but the scene still changes. The values
    // are written before CreateScene, so a start scene that reads them while it is built finds the
    // player signed out.
    if (ZQUserGameData* game = context->getZQUserGameData()) {
        game->setCharValue("PlayerID", "");
        game->setIntValue("LoginType", -1);
    }
    engine::trace::emit("friend_sign_out", {});
    context->CreateScene(kSceneStart);
    context->RunScene();
}

}  // namespace socialmessage
