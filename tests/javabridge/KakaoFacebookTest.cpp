// The Kakao and Facebook bridges: message bodies, answer kinds, and one waiting request at a time.

#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <sstream>

#include "BridgeFixture.h"
#include "engine/Trace.h"

namespace bridge_test {
namespace {

// Takes an optional because a recorded text may be null, which is read here as an empty document
// and fails the parse. EXPECT is used because ASSERT only works in functions returning void, so
// the caller carries on with whatever value was read.
Json::Value parse(const std::optional<std::string>& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text.value_or(""));
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

using Kakao = BridgeTest;

// All requests use one slot, so each replaces the one before, but every one of them still sends
// its call. Channels that need no text send "" in both places, never null.
TEST_F(Kakao, RequestsSendTheirChannels) {
    auto s = screen("s");
    CCKakao* kakao = CCKakao::sharedKKO();
    kakao->kkologin(s.get(), kakaologin_selector(Screen::onLogin));
    kakao->kkologout(s.get(), kakaoresult_selector(Screen::onResult));
    kakao->kkodropout(s.get(), kakaoresult_selector(Screen::onResult));
    // The text given to the two friend list requests is not sent: channels 28 and 29 are expected
    // with "" below.
    kakao->kkoappfriends(s.get(), kakaofriends_selector(Screen::onFriends), "not read");
    kakao->kkonormalfriends(s.get(), kakaofriends_selector(Screen::onFriends), "not read");
    kakao->kkoInviteLinkMessage(s.get(), kakaoresult_selector(Screen::onResult), 2, "join me");
    kakao->kkoSetTextClipBoard("copied");
    std::vector<JavaCall> calls = takeJava();
    const std::vector<std::pair<int, std::string>> expected = {
        {25, ""}, {26, ""}, {27, ""}, {28, ""}, {29, ""}, {31, "join me"}, {34, "copied"}};
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].channel, expected[i].first);
        EXPECT_EQ(calls[i].first, expected[i].second);
        EXPECT_EQ(calls[i].second, std::string());
    }
}

// Null arguments are left out of the body, while empty ones are kept. The first link has three
// nulls and so three members; the second gives all six, with "" for its image, and that member
// must still be there.
TEST_F(Kakao, AGiftLinkHoldsExactlyTheMembersGiven) {
    auto s = screen("s");
    CCKakao::sharedKKO()->kkoLinkMessage(s.get(), kakaoresult_selector(Screen::onResult), 3, "88123",
                                         "https://img.example/gift.png", "Mina", nullptr, nullptr, nullptr);
    CCKakao::sharedKKO()->kkoLinkMessage(s.get(), kakaoresult_selector(Screen::onResult), 3, "1", "", "a",
                                         "Soul", "Jun \"J\" Park", "10");
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].channel, 32);
    Json::Value few = parse(calls[0].first);
    // JsonCpp returns member names sorted, so the list is alphabetical here, whatever order the
    // body was built in.
    EXPECT_EQ(few.getMemberNames(), (std::vector<std::string>{"imageUrl", "sender_nick", "uid"}));
    EXPECT_EQ(few["uid"].asString(), "88123");
    EXPECT_EQ(few["imageUrl"].asString(), "https://img.example/gift.png");
    EXPECT_EQ(few["sender_nick"].asString(), "Mina");
    Json::Value all = parse(calls[1].first);
    EXPECT_EQ(all.size(), 6u);
    // The quotes inside the name have to be escaped in the body. Reading it back with a JSON
    // parser proves that without fixing the exact text.
    EXPECT_EQ(all["receiver_nick"].asString(), "Jun \"J\" Park");
    EXPECT_EQ(all["imageUrl"].asString(), "");
    EXPECT_EQ(all["item_count"].asString(), "10");
}

// Here a null user id becomes an empty "uid" member, unlike the gift link, which leaves null
// arguments out. The message holds a line break, backslashes and quotes, and all of them must come
// back unchanged after parsing.
TEST_F(Kakao, APlainMessageAlwaysHoldsUidAndMsg) {
    auto s = screen("s");
    CCKakao::sharedKKO()->kkoMessage(s.get(), kakaoresult_selector(Screen::onResult), -1, nullptr,
                                     "line one\nline \\two\\ \"three\"");
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 33);
    Json::Value body = parse(calls[0].first);
    EXPECT_EQ(body.getMemberNames(), (std::vector<std::string>{"msg", "uid"}));
    EXPECT_EQ(body["uid"].asString(), "");
    EXPECT_EQ(body["msg"].asString(), "line one\nline \\two\\ \"three\"");
}

TEST_F(Kakao, SignInStoresTheAccountAndASignInWithoutTokenFails) {
    auto s = screen("s");
    CCKakao* kakao = CCKakao::sharedKKO();
    kakao->kkologin(s.get(), kakaologin_selector(Screen::onLogin));
    kakao->setupAccessToken("access-token", "kakao-7");
    EXPECT_EQ(kakao->getAccessToken(), "access-token");
    EXPECT_EQ(kakao->getUserID(), "kakao-7");

    // The first answer used up its request, so a second sign-in has to be waiting for the failure
    // to reach the screen.
    kakao->kkologin(s.get(), kakaologin_selector(Screen::onLogin));
    // A sign-in without a token also erases the account stored by the one before. The screen gets
    // a null token but an empty user id, the same pair that the type table expects for type 25.
    kakao->setupAccessToken(nullptr, nullptr);
    EXPECT_EQ(kakao->getAccessToken(), "");
    EXPECT_EQ(kakao->getUserID(), "");
    EXPECT_EQ(takeAnswers(),
              (std::vector<std::string>{"s.login(1,\"access-token\",\"kakao-7\")", "s.login(0,null,\"\")"}));
    EXPECT_FALSE(kakao->authenticated());
}

// Code 0 is a success and any other code tried here a failure, with code and message passed on as
// they came. A friend list fails when its text is empty; a list without friends, such as
// {"friends":[]}, is still a success.
TEST_F(Kakao, ResultCodesAndFriendListsDecideSuccess) {
    auto s = screen("s");
    CCKakao* kakao = CCKakao::sharedKKO();
    kakao->kkologout(s.get(), kakaoresult_selector(Screen::onResult));
    kakao->returnResultCode(0, " ");
    kakao->kkoInviteLinkMessage(s.get(), kakaoresult_selector(Screen::onResult), 2, "x");
    kakao->returnResultCode(-1, "refused");
    // The answer before has freed the slot, so each request here starts clean and the four answers
    // come in the order of the requests.
    kakao->kkoappfriends(s.get(), kakaofriends_selector(Screen::onFriends), nullptr);
    kakao->returnJSON("");
    kakao->kkonormalfriends(s.get(), kakaofriends_selector(Screen::onFriends), nullptr);
    kakao->returnJSON("{\"friends\":[]}");
    EXPECT_EQ(takeAnswers(),
              (std::vector<std::string>{"s.result(1,0,\" \")", "s.result(0,-1,\"refused\")",
                                        "s.friends(0,\"\")", "s.friends(1,\"{\"friends\":[]}\")"}));
}

// Kinds must match because one slot serves all of them: a result code or a token passed to a
// friend list screen would call its method with the wrong arguments. The mismatch must not use up
// the request either, or the real list would be lost.
TEST_F(Kakao, AnAnswerOfAnotherKindIsDroppedAndTheRequestKeepsWaiting) {
    auto s = screen("s");
    CCKakao* kakao = CCKakao::sharedKKO();
    kakao->kkoappfriends(s.get(), kakaofriends_selector(Screen::onFriends), nullptr);
    kakao->returnResultCode(0, "x");
    kakao->setupAccessToken("t", "u");
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_TRUE(kakao->isWaiting());
    kakao->returnJSON("[]");
    // A repeated answer finds the slot empty and is dropped, so the log holds a single line.
    kakao->returnJSON("[]");
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"s.friends(1,\"[]\")"}));
    EXPECT_FALSE(kakao->isWaiting());
}

TEST_F(Kakao, ANewRequestOfAnyKindReplacesTheWaitingOneAndReleasesItsScreen) {
    auto first = screen("first");
    auto second = screen("second");
    const unsigned before = first->referenceCount();
    CCKakao* kakao = CCKakao::sharedKKO();
    kakao->kkologin(first.get(), kakaologin_selector(Screen::onLogin));
    kakao->kkoappfriends(second.get(), kakaofriends_selector(Screen::onFriends), nullptr);
    // The first screen is let go as soon as it is replaced, not when an answer comes, so a closed
    // screen isn't kept alive by a request that can no longer be answered.
    EXPECT_EQ(first->referenceCount(), before);
    // The late answer to the replaced sign-in. The friend list request of the second screen is
    // waiting now, and it must neither receive this nor be cleared by it.
    kakao->setupAccessToken("t", "u");
    EXPECT_TRUE(takeAnswers().empty());
    kakao->returnJSON("[]");
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"second.friends(1,\"[]\")"}));
    EXPECT_EQ(second->referenceCount(), before);
}

TEST_F(Kakao, TheAccessTokenIsNeverTraced) {
    engine::trace::Capture capture;
    auto s = screen("s");
    CCKakao::sharedKKO()->kkologin(s.get(), kakaologin_selector(Screen::onLogin));
    // Delivered as a native event, so the trace covers the way in from Java as well as the bridge
    // itself.
    nativeSendEvent(25, "secret-access-token", "kakao-7", 0, 0, 0);
    // Proves that the token really passed through; otherwise the search below would pass without
    // having seen a sign-in.
    ASSERT_EQ(takeAnswers().size(), 1u);
    // Searches inside each field, so the token is also found when it is part of a longer text.
    for (const engine::TraceEvent& event : capture.events())
        for (const engine::TraceField& field : event.fields)
            EXPECT_EQ(event.text(field.key).find("secret-access-token"), std::string::npos) << event.name;
}

// Facebook's channels are not forwarded to Java; a sender bound in their place shows what goes out.
std::vector<JavaCall>* g_sent = nullptr;
// Has to be a plain function, because GameContext takes a function pointer and a capturing lambda
// can't be one. That is why it writes through g_sent. It records text2 ahead of a and b, in the
// member order of JavaCall, and keeps null apart from "".
int recordingSender(int channel, const char* text, int a, int b, const char* text2) {
    g_sent->push_back({channel, text ? std::optional<std::string>(text) : std::nullopt,
                       text2 ? std::optional<std::string>(text2) : std::nullopt, a, b});
    return 0;
}

// Puts a recorder in the sender's place, because the real sender drops Facebook's channels and the
// Java recorder would stay empty.
class FaceBook : public BridgeTest {
 protected:
    // The base set-up binds the real sender, so this binding has to come after it. g_sent is set
    // first, because the recorder writes through it without a null check.
    void SetUp() override {
        BridgeTest::SetUp();
        g_sent = &sent_;
        GameContext::getCtx()->bindXXOSFuncPtr(&recordingSender);
    }
    // The process is reset while g_sent still points to sent_, so a request sent during the reset
    // would still have a place to go. Afterwards the pointer is cleared, since sent_ goes away
    // with the fixture.
    void TearDown() override {
        BridgeTest::TearDown();
        g_sent = nullptr;
    }
    std::vector<JavaCall> sent_;
};

TEST_F(FaceBook, GraphPathsChooseTheQueryOrSendNothing) {
    struct Case {
        const char* path;
        int query;  // 0: nothing sent
    };
    // The path decides the query: friends gives 13, also behind a version prefix or with
    // parameters, and invitable friends gives 14. An unsupported, empty or null path sends
    // nothing.
    const std::vector<Case> cases = {
        {"me/friends?fields=id,name&limit=50", 13},
        {"/v2.0/me/friends", 13},
        {"me/invitable_friends?limit=10", 14},
        {"me/likes", 0},
        {"", 0},
        {nullptr, 0},
    };
    auto s = screen("s");
    for (const Case& c : cases) {
        SCOPED_TRACE(show(c.path));
        CCFaceBook::sharedFB()->fbGraphGet(s.get(), fbgraph_selector(Screen::onFriends), c.path,
                                           "graph text");
        // Takes the calls and leaves the list empty, so each case counts only its own.
        std::vector<JavaCall> sent = std::exchange(sent_, {});
        if (c.query == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].channel, 12);
        EXPECT_EQ(sent[0].first, std::string("graph text"));
        EXPECT_EQ(sent[0].a, c.query);
        EXPECT_EQ(sent[0].b, 0);
        // The path itself travels as the second text. It can't be null here: the null case expects
        // query 0 and has already left the loop, and building a string from null would be invalid.
        EXPECT_EQ(sent[0].second, std::string(c.path));
    }
}

TEST_F(FaceBook, ItsChannelsNeverReachJava) {
    // Puts the real sender back in place of the recorder, since this test is about what the
    // channel table does with Facebook's numbers.
    GameContext::getCtx()->bindXXOSFuncPtr(&sendJavaEvent);
    auto s = screen("s");
    CCFaceBook::sharedFB()->fblogin(s.get(), fblogin_selector(Screen::onFBLogin));
    CCFaceBook::sharedFB()->fblogout(s.get(), fbresult_selector(Screen::onResult));
    CCFaceBook::sharedFB()->fbGraphGet(s.get(), fbgraph_selector(Screen::onFriends), "me/friends", "");
    EXPECT_TRUE(takeJava().empty());
    // Nobody is told that the call was dropped: the last request simply goes on waiting, as a
    // purchase does when no sender is bound.
    EXPECT_TRUE(CCFaceBook::sharedFB()->isWaiting());
}

// One slot, matching kinds, and null token or non-zero code as failure, just as with Kakao. One
// thing differs: a failed Facebook sign-in hands its extra text on as null, where Kakao's turns
// the user id into "".
TEST_F(FaceBook, AnswersFollowTheKakaoRules) {
    auto s = screen("s");
    CCFaceBook* fb = CCFaceBook::sharedFB();
    fb->fblogin(s.get(), fblogin_selector(Screen::onFBLogin));
    fb->returnJSON("[]");  // another kind: dropped
    fb->setupAccessToken("fb-token", 1700000000, "extra");
    EXPECT_EQ(fb->getAccessToken(), "fb-token");
    EXPECT_EQ(fb->getExpireDate(), 1700000000);
    fb->fblogin(s.get(), fblogin_selector(Screen::onFBLogin));
    fb->setupAccessToken(nullptr, 0, nullptr);
    fb->fblogout(s.get(), fbresult_selector(Screen::onResult));
    fb->returnResultCode(4, "no");
    // A null user id is stored as an empty string, so getUserID() can be used without a null
    // check.
    fb->setUserID(nullptr);
    EXPECT_EQ(fb->getUserID(), "");
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"s.fblogin(1,\"fb-token\",1700000000,\"extra\")",
                                                       "s.fblogin(0,null,0,null)", "s.result(0,4,\"no\")"}));
}

}  // namespace
}  // namespace bridge_test
