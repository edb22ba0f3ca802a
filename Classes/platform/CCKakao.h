#pragma once
// The native side of the Kakao SDK in the app's Java part: sign-in and sign-out, leaving the app
// link, the two friend lists, invitation, gift-link and plain messages, and the clipboard. A
// request keeps the asking screen (retained) and the answer method of its kind; the answer event
// reaches that method once and the screen is released.
//
// One request waits at a time, whatever its kind: a new request replaces the waiting one (its
// screen is released unanswered). An answer reaches the waiting request only when it is of the
// request's kind (sign-in: setupAccessToken; friend list: returnJSON; result: returnResultCode);
// otherwise, and when nothing waits, it is dropped and the request goes on waiting.
//
// The access token and the user id are kept in memory for the run only; they are never logged or
// traced (the trace of an answer says only whether it reached a screen). GL thread only.

#include <string>

#include "engine/Ref.h"
#include "platform/PendingAnswer.h"

class CCKakao : public engine::Ref {
 public:
    // Answer methods: sign-in (success, access token or null, user id); friend list (success,
    // JSON text); result (success, code, message). Texts live only for the call.
    typedef void (engine::Ref::*SEL_KakaoLogin)(bool success, const char* accessToken, const char* userId);
    typedef void (engine::Ref::*SEL_KakaoFriends)(bool success, const char* json);
    typedef void (engine::Ref::*SEL_KakaoResult)(bool success, int code, const char* message);

    // Java channels.

    static CCKakao* sharedKKO();
    // Releases and forgets the shared instance (a waiting screen is released unanswered).
    static void end();

    void kkologin(engine::Ref* target, SEL_KakaoLogin selector);
    void kkologout(engine::Ref* target, SEL_KakaoResult selector);
    void kkodropout(engine::Ref* target, SEL_KakaoResult selector);
    // Both send an empty text; text is not read.
    void kkoappfriends(engine::Ref* target, SEL_KakaoFriends selector, const char* text);
    void kkonormalfriends(engine::Ref* target, SEL_KakaoFriends selector, const char* text);
    // kind is the calling screen's number for the message (2 invitation, 3 or -1 message); the
    // bridge does not read it.
    void kkoInviteLinkMessage(engine::Ref* target, SEL_KakaoResult selector, int kind, const char* text);
    // The gift link body: a JSON object with "uid", "imageUrl", "sender_nick", "item_name",
    // "receiver_nick" and "item_count", each written only when its value is given (not null).
    void kkoLinkMessage(engine::Ref* target, SEL_KakaoResult selector, int kind, const char* uid,
                        const char* imageUrl, const char* senderNick, const char* itemName,
                        const char* receiverNick, const char* itemCount);
    // The plain message body: a JSON object with "uid" and "msg", both always written.
    void kkoMessage(engine::Ref* target, SEL_KakaoResult selector, int kind, const char* uid,
                    const char* msg);
    // No answer; the waiting request stays.
    void kkoSetTextClipBoard(const char* text);

    void setUserName(const char* name);
    bool authenticated() const { return false; }
    const std::string& getAccessToken() const { return m_strAccessToken; }
    const std::string& getUserID() const { return m_strUserID; }

    // Answers (the native event entry).
    // Stores token and user id (absent: empty); a sign-in without a token (absent or empty) is a
    // failure: (false, null, user id).
    void setupAccessToken(const char* token, const char* userId);
    // (json not empty, json).
    void returnJSON(const char* json);
    // (code is 0, code, message).
    void returnResultCode(int code, const char* message);

    bool isWaiting() const { return signIn_.waiting() || friends_.waiting() || result_.waiting(); }

    // The bodies of channels 32 and 33, as sent.
    static std::string linkMessageBody(const char* uid, const char* imageUrl, const char* senderNick,
                                       const char* itemName, const char* receiverNick, const char* itemCount);
    static std::string messageBody(const char* uid, const char* msg);

 private:
    CCKakao() = default;
    ~CCKakao() override = default;

    // A new request of any kind replaces the waiting one.
    template <class Selector>
    void waitFor(PendingAnswer<Selector>& slot, engine::Ref* target, Selector selector);

    PendingAnswer<SEL_KakaoLogin> signIn_;
    PendingAnswer<SEL_KakaoFriends> friends_;
    PendingAnswer<SEL_KakaoResult> result_;
    std::string m_strAccessToken;
    std::string m_strUserID;
    std::string m_strUserName;
};

#define kakaologin_selector(_SELECTOR) static_cast<CCKakao::SEL_KakaoLogin>(&_SELECTOR)
#define kakaofriends_selector(_SELECTOR) static_cast<CCKakao::SEL_KakaoFriends>(&_SELECTOR)
#define kakaoresult_selector(_SELECTOR) static_cast<CCKakao::SEL_KakaoResult>(&_SELECTOR)
