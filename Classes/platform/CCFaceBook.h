#pragma once
// The native side of Facebook for the maker's own edition: sign-in, sign-out and two graph
// queries (friends, invitable friends), with the same waiting rules as CCKakao: one request waits
// at a time, a new one replaces it (its screen released unanswered), and an answer reaches it only
// when it is of the request's kind (sign-in: setupAccessToken; graph: returnJSON; result:
// returnResultCode).
//
// Its channels (10, 11, 12) are not forwarded to the Java part and no native event reaches its
// answers, so on a device a Facebook request never gets an answer; the answers are here for the
// edition that wires them (the desktop host answers them itself when it runs that edition). The
// access token is kept in memory only and never traced.
// GL thread only.

#include <string>

#include "engine/Ref.h"
#include "platform/PendingAnswer.h"

class CCFaceBook : public engine::Ref {
 public:
    // Answer methods: sign-in (success, access token or null, expiry, data); graph (success,
    // JSON text); result (success, code, message). Texts live only for the call.
    typedef void (engine::Ref::*SEL_FBLogin)(bool success, const char* accessToken, int expiry,
                                             const char* data);
    typedef void (engine::Ref::*SEL_FBGraph)(bool success, const char* json);
    typedef void (engine::Ref::*SEL_FBResult)(bool success, int code, const char* message);

    // The a argument of the graph channel: which query.
    static constexpr int kGraphFriends = 13;
    static constexpr int kGraphInvitableFriends = 14;

    static CCFaceBook* sharedFB();
    static void end();

    void fblogin(engine::Ref* target, SEL_FBLogin selector);
    void fblogout(engine::Ref* target, SEL_FBResult selector);
    // A path holding "me/friends" sends the graph channel with (text, a = 13, second text = path);
    // else one holding "me/invitable_friends" with a = 14; any other path sends nothing and
    // leaves the waiting request as it was.
    void fbGraphGet(engine::Ref* target, SEL_FBGraph selector, const char* path, const char* text);

    void setUserName(const char* name);
    void setUserID(const char* id);
    const std::string& getAccessToken() const { return m_strAccessToken; }
    int getExpireDate() const { return m_nExpireDate; }
    const std::string& getUserID() const { return m_strUserID; }

    // Answers. setupAccessToken stores the token (absent: empty) and the expiry; a sign-in
    // without a token is a failure.
    void setupAccessToken(const char* token, int expiry, const char* data);
    void returnJSON(const char* json);
    void returnResultCode(int code, const char* message);

    bool isWaiting() const { return signIn_.waiting() || graph_.waiting() || result_.waiting(); }
    // Which answer the waiting request takes (a platform that answers the bridge itself, such as
    // the desktop host, asks before answering).
    bool isWaitingForSignIn() const { return signIn_.waiting(); }
    bool isWaitingForGraph() const { return graph_.waiting(); }
    bool isWaitingForResult() const { return result_.waiting(); }

 private:
    CCFaceBook() = default;
    ~CCFaceBook() override = default;

    template <class Selector>
    void waitFor(PendingAnswer<Selector>& slot, engine::Ref* target, Selector selector);

    PendingAnswer<SEL_FBLogin> signIn_;
    PendingAnswer<SEL_FBGraph> graph_;
    PendingAnswer<SEL_FBResult> result_;
    std::string m_strAccessToken;
    int m_nExpireDate = 0;
    std::string m_strUserID;
    std::string m_strUserName;
};

#define fblogin_selector(_SELECTOR) static_cast<CCFaceBook::SEL_FBLogin>(&_SELECTOR)
#define fbgraph_selector(_SELECTOR) static_cast<CCFaceBook::SEL_FBGraph>(&_SELECTOR)
#define fbresult_selector(_SELECTOR) static_cast<CCFaceBook::SEL_FBResult>(&_SELECTOR)
