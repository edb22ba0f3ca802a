/*
 * Sends Facebook requests to the platform and hands each answer back to the object that asked. A
 * request goes through waitFor, which leaves it as the only one waiting, and then out as a Java
 * event; the matching answer method later completes it from its own slot.
 */
#include "platform/CCFaceBook.h"

#include <cstring>

#include "platform/JavaChannels.h"
#include "platform/PlatformEnv.h"
#include "platform/PlatformTrace.h"

namespace {

// One slot shared by sharedFB and end, so that after end the next sharedFB builds a new object
// with no token or waiting request.
engine::RefPtr<CCFaceBook>& sharedSlot() {
    static engine::RefPtr<CCFaceBook> instance;
    return instance;
}

constexpr const char* kBridge = "facebook";

}  // namespace

CCFaceBook* CCFaceBook::sharedFB() {
    auto& slot = sharedSlot();
    if (!slot) slot = engine::RefPtr<CCFaceBook>::adopt(new CCFaceBook());
    return slot.get();
}

void CCFaceBook::end() {
    sharedSlot().reset();
}

template <class Selector>
void CCFaceBook::waitFor(PendingAnswer<Selector>& slot, engine::Ref* target, Selector selector) {
    // Held while the earlier request is released, so a screen asking again is never freed.
    engine::RefPtr<engine::Ref> keep(target);
    // All three slots are cleared, not just the one being set, since a request of another kind may
    // be waiting.
    signIn_.clear();
    graph_.clear();
    result_.clear();
    slot.set(target, selector);
}

void CCFaceBook::fblogin(engine::Ref* target, SEL_FBLogin selector) {
    // Registered before the event goes out, so an answer arriving during the send already finds
    // its request.
    waitFor(signIn_, target, selector);
    PlatformEnv::current().sendJavaEvent(JavaChannel::kFacebookLogin, "", 0, 0, "");
}

void CCFaceBook::fblogout(engine::Ref* target, SEL_FBResult selector) {
    waitFor(result_, target, selector);
    PlatformEnv::current().sendJavaEvent(JavaChannel::kFacebookLogout, "", 0, 0, "");
}

void CCFaceBook::fbGraphGet(engine::Ref* target, SEL_FBGraph selector, const char* path, const char* text) {
    if (!path) return;
    int query = 0;
    // The query is settled before waitFor, which would otherwise drop the waiting request for a
    // path that sends nothing.
    if (std::strstr(path, "me/friends")) {
        query = kGraphFriends;
    } else if (std::strstr(path, "me/invitable_friends")) {
        query = kGraphInvitableFriends;
    } else {
        return;
    }
    waitFor(graph_, target, selector);
    PlatformEnv::current().sendJavaEvent(JavaChannel::kFacebookGraph, text, query, 0, path);
}

void CCFaceBook::setUserName(const char* name) {
    m_strUserName = name ? name : "";
}

void CCFaceBook::setUserID(const char* id) {
    m_strUserID = id ? id : "";
}

void CCFaceBook::setupAccessToken(const char* token, int expiry, const char* data) {
    // Stored even when no sign-in waits; an absent token replaces an earlier one with empty text.
    m_strAccessToken = token ? token : "";
    m_nExpireDate = expiry;
    const bool signedIn = !m_strAccessToken.empty();
    // A copy: the answer method may sign in again, which changes the stored token.
    const std::string tokenText = m_strAccessToken;
    platformAnswer(kBridge, "setupAccessToken",
                   signIn_.answer(signedIn, signedIn ? tokenText.c_str() : nullptr, expiry, data));
}

void CCFaceBook::returnJSON(const char* json) {
    const char* text = json ? json : "";
    // Null and empty JSON both count as failure, and the target then gets "" rather than null.
    platformAnswer(kBridge, "returnJSON", graph_.answer(text[0] != '\0', text));
}

void CCFaceBook::returnResultCode(int code, const char* message) {
    // Only code 0 is success; the code itself is passed on either way.
    platformAnswer(kBridge, "returnResultCode", result_.answer(code == 0, code, message));
}
