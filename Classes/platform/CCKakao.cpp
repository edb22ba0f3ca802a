/*
 * Sends Kakao requests to the Java part and passes each answer to the screen that asked. The
 * answer methods differ in their arguments, so there are three typed slots, but waitFor makes them
 * act as one by emptying all three before it fills one. Each answer entry tries only the slot of
 * its own kind. The token and user id change only in setupAccessToken, which stores them whether
 * or not a screen is waiting.
 */
#include "platform/CCKakao.h"

#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformJson.h"
#include "platform/PlatformTrace.h"

namespace {

engine::RefPtr<CCKakao>& sharedSlot() {
    static engine::RefPtr<CCKakao> instance;
    return instance;
}

constexpr const char* kBridge = "kakao";

// Kakao requests use only the channel and the first text. The callers here ignore the result, so a
// request that could not be sent leaves its screen waiting.
int send(int channel, const char* text) {
    return PlatformEnv::current().sendJavaEvent(channel, text, 0, 0, "");
}

}  // namespace

CCKakao* CCKakao::sharedKKO() {
    auto& slot = sharedSlot();
    if (!slot) slot = engine::RefPtr<CCKakao>::adopt(new CCKakao());
    return slot.get();
}

void CCKakao::end() {
    sharedSlot().reset();
}

template <class Selector>
void CCKakao::waitFor(PendingAnswer<Selector>& slot, engine::Ref* target, Selector selector) {
    // Held while the earlier request is released, so a screen asking again is never freed.
    engine::RefPtr<engine::Ref> keep(target);
    // All three are emptied, not just the slot about to be filled. After kkologin and then
    // kkoappfriends only friends_ waits, and a late setupAccessToken stores its texts but reaches
    // no screen.
    signIn_.clear();
    friends_.clear();
    result_.clear();
    slot.set(target, selector);
}

void CCKakao::kkologin(engine::Ref* target, SEL_KakaoLogin selector) {
    waitFor(signIn_, target, selector);
    send(JavaChannel::kKakaoLogin, "");
}

void CCKakao::kkologout(engine::Ref* target, SEL_KakaoResult selector) {
    waitFor(result_, target, selector);
    send(JavaChannel::kKakaoLogout, "");
}

void CCKakao::kkodropout(engine::Ref* target, SEL_KakaoResult selector) {
    waitFor(result_, target, selector);
    send(JavaChannel::kKakaoDropout, "");
}

// Shares friends_ and the answer returnJSON with kkonormalfriends; only the channel says which
// list is wanted.
void CCKakao::kkoappfriends(engine::Ref* target, SEL_KakaoFriends selector, const char* /*text*/) {
    waitFor(friends_, target, selector);
    send(JavaChannel::kKakaoAppFriends, "");
}

void CCKakao::kkonormalfriends(engine::Ref* target, SEL_KakaoFriends selector, const char* /*text*/) {
    waitFor(friends_, target, selector);
    send(JavaChannel::kKakaoOtherFriends, "");
}

// The text is sent as it is, without the JSON body that the other two message requests build.
void CCKakao::kkoInviteLinkMessage(engine::Ref* target, SEL_KakaoResult selector, int /*kind*/,
                                   const char* text) {
    waitFor(result_, target, selector);
    send(JavaChannel::kKakaoInvite, text);
}

void CCKakao::kkoLinkMessage(engine::Ref* target, SEL_KakaoResult selector, int /*kind*/, const char* uid,
                             const char* imageUrl, const char* senderNick, const char* itemName,
                             const char* receiverNick, const char* itemCount) {
    // Built before waitFor, because releasing the earlier screen may free texts that it owns and
    // that were passed in here.
    const std::string body = linkMessageBody(uid, imageUrl, senderNick, itemName, receiverNick, itemCount);
    waitFor(result_, target, selector);
    send(JavaChannel::kKakaoLinkMessage, body.c_str());
}

void CCKakao::kkoMessage(engine::Ref* target, SEL_KakaoResult selector, int /*kind*/, const char* uid,
                         const char* msg) {
    // Built before waitFor for the same reason as in kkoLinkMessage.
    const std::string body = messageBody(uid, msg);
    waitFor(result_, target, selector);
    send(JavaChannel::kKakaoMessage, body.c_str());
}

void CCKakao::kkoSetTextClipBoard(const char* text) {
    send(JavaChannel::kKakaoClipboard, text);
}

void CCKakao::setUserName(const char* name) {
    m_strUserName = name ? name : "";
}

void CCKakao::setupAccessToken(const char* token, const char* userId) {
    // Stored before the answer goes out, so the answer method already reads the new values through
    // getAccessToken() and getUserID().
    m_strAccessToken = token ? token : "";
    m_strUserID = userId ? userId : "";
    const bool signedIn = !m_strAccessToken.empty();
    // Copies: the answer method may sign in again, which changes the stored texts.
    const std::string tokenText = m_strAccessToken;
    const std::string userText = m_strUserID;
    platformAnswer(kBridge, "setupAccessToken",
                   signIn_.answer(signedIn, signedIn ? tokenText.c_str() : nullptr, userText.c_str()));
}

void CCKakao::returnJSON(const char* json) {
    // Null and empty are treated alike, so the screen gets a valid text in both cases. The JSON is
    // not parsed here: a text of one character already counts as success, and the screen must
    // check the content.
    const char* text = json ? json : "";
    platformAnswer(kBridge, "returnJSON", friends_.answer(text[0] != '\0', text));
}

void CCKakao::returnResultCode(int code, const char* message) {
    // Only 0 is success: code -5 arrives as (false, -5, message). The message is passed on
    // unchanged and may be null.
    platformAnswer(kBridge, "returnResultCode", result_.answer(code == 0, code, message));
}

std::string CCKakao::linkMessageBody(const char* uid, const char* imageUrl, const char* senderNick,
                                     const char* itemName, const char* receiverNick, const char* itemCount) {
    // Made an object from the start, so that with no values given the body is still an empty JSON
    // object and not null. With only uid and itemCount given it holds just "uid" and "item_count",
    // the count as text.
    Json::Value body(Json::objectValue);
    if (uid) body["uid"] = uid;
    if (imageUrl) body["imageUrl"] = imageUrl;
    if (senderNick) body["sender_nick"] = senderNick;
    if (itemName) body["item_name"] = itemName;
    if (receiverNick) body["receiver_nick"] = receiverNick;
    if (itemCount) body["item_count"] = itemCount;
    return writePlatformJson(body);
}

std::string CCKakao::messageBody(const char* uid, const char* msg) {
    Json::Value body(Json::objectValue);
    // A null text becomes an empty one here, while linkMessageBody leaves the key out.
    body["uid"] = uid ? uid : "";
    body["msg"] = msg ? msg : "";
    return writePlatformJson(body);
}
