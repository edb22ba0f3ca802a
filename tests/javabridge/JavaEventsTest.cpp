// The two tables between the library and the app's Java part: channels (native to Java) and
// types (Java to native).

#include <set>

#include "BridgeFixture.h"
#include "engine/Trace.h"

namespace bridge_test {
namespace {

// Channels that must produce exactly one Java call. Numbers missing here, such as 2, 12 or 39,
// must produce none; 8 and 9 are missing too, but they are answered natively with a value of their
// own.
const std::set<int> kForwarded = {0,  1,  3,  4,  5,  6,  7,  18, 20, 21, 23, 24, 25, 26, 27, 28,
                                  29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45};
// On these channels the caller's second text is replaced by the store's public key. They are the
// three purchase requests: buy, check and retry.
const std::set<int> kStoreKeyChannels = {0, 1, 3};

using JavaEvents = BridgeTest;

// Walks the whole table and one number beyond each end, so -1 and 46 show that unknown channels
// are ignored and return 0.
TEST_F(JavaEvents, ChannelTableFromMinusOneTo46) {
    const std::string storeKey = BuildSettings::instance().storePublicKey();
    ASSERT_EQ(storeKey.size(), 392u);
    for (int channel = -1; channel <= 46; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        const std::string first = "first " + std::to_string(channel);
        const std::string second = "second " + std::to_string(channel);
        // Each argument is derived from the channel, so swapped or stale ones show up. Channel 5
        // sends "first 5", 15, -5 and "second 5", and the recorder must hold exactly these.
        const int result = sendJavaEvent(channel, first.c_str(), channel * 3, -channel, second.c_str());
        // Channels 8 and 9 return 2 and 1 without asking Java. Forwarded channels return 0 here,
        // as do the ignored ones.
        EXPECT_EQ(result, channel == 8 ? 2 : channel == 9 ? 1 : 0);
        std::vector<JavaCall> calls = takeJava();
        if (!kForwarded.count(channel)) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].channel, channel);
        EXPECT_EQ(calls[0].first, first);
        EXPECT_EQ(calls[0].second, kStoreKeyChannels.count(channel) ? storeKey : second);
        EXPECT_EQ(calls[0].a, channel * 3);
        EXPECT_EQ(calls[0].b, -channel);
    }
}

// The recorder can tell a null text from an empty one, so comparing with an empty string proves
// that null was turned into "" before the call. Channel 0 carries the key set just before sending,
// even though its second text was null; channel 44 has no key and sends "".
TEST_F(JavaEvents, NullTextsAreSentAsEmptyStringsAndTheStoreKeyFollowsItsSetting) {
    ASSERT_TRUE(BuildSettings::instance().set(BuildSettings::kStorePublicKey, "KEY-OF-THIS-DEPLOYMENT"));
    sendJavaEvent(0, nullptr, 0, 0, nullptr);
    sendJavaEvent(44, nullptr, 0, 0, nullptr);
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, std::string());
    EXPECT_EQ(calls[0].second, std::string("KEY-OF-THIS-DEPLOYMENT"));
    EXPECT_EQ(calls[1].first, std::string());
    EXPECT_EQ(calls[1].second, std::string());
}

TEST_F(JavaEvents, AMissingJavaMethodAnswersZeroAndSendsNothing) {
    engine::JavaBridge::instance().setBackend(nullptr);  // an empty handler table: "not found"
    engine::trace::Capture capture;
    // Four forwarded channels, one of them with the store key. Each finds no Java method, returns
    // 0 and leaves one "java_missing" event, hence the count of 4 below. Channels 8 and 9 add
    // none, since they don't need Java.
    for (int channel : {0, 5, 35, 44}) EXPECT_EQ(sendJavaEvent(channel, "x", 1, 2, "y"), 0);
    EXPECT_EQ(sendJavaEvent(8, "x", 0, 0, ""), 2);
    EXPECT_EQ(sendJavaEvent(9, "x", 0, 0, ""), 1);
    EXPECT_TRUE(takeJava().empty());
    EXPECT_EQ(capture.named("java_call").size(), 0u);
    EXPECT_EQ(capture.named("java_missing").size(), 4u);
}

TEST_F(JavaEvents, TheStoreKeyNeverShowsInTheEngineTrace) {
    engine::trace::Capture capture;
    sendJavaEvent(0, "soulstar_10", 0, 0, "");
    const std::string key = BuildSettings::instance().storePublicKey();
    // Looks through every field of every event, whatever its name, so a trace field added later is
    // covered too.
    for (const engine::TraceEvent& event : capture.events())
        for (const engine::TraceField& field : event.fields)
            EXPECT_NE(event.text(field.key), key) << event.name;
    // Makes sure the request really went out. Without a call, the loop above would pass with
    // nothing to find.
    ASSERT_EQ(takeJava().size(), 1u);
}

// Every bridge has a screen waiting; one event is delivered; the answers show who got what.
struct TypeCase {
    int type;
    const char* text;
    // Null and "" are different cases here and must stay different on the way to the screen.
    const char* text2;
    int a;
    int b;
    char kakaoWaitsFor;  // 'L' sign-in, 'F' friend list, 'R' result
    // An empty list means that no screen may be called at all, which is not the same as a screen
    // being told of a failure.
    std::vector<std::string> answers;
};

// Keeps the screens as members so that they live on after waitOnEveryBridge() returns and until
// the event is delivered. Each has its own name, so a line in the log tells which bridge answered.
class TypeTable : public BridgeTest {
 protected:
    // Can be called again for each case: it makes new screens and new requests, because the event
    // before may have used up a slot. Kakao has a single slot for all kinds of request, so the
    // letter picks the one kind that waits.
    void waitOnEveryBridge(char kakaoKind) {
        shop_ = screen("shop");
        ad_ = screen("ad");
        kakao_ = screen("kakao");
        option_ = screen("option");
        menu_ = screen("menu");
        logo_ = screen("logo");
        CCInAppPurchase::sharedIAP()->buySoulStar("soulstar_10", shop_.get(), iap_selector(Screen::onIAP));
        CCInAppPurchase::sharedIAP()->playAd(ad_.get(), iap_selector(Screen::onIAP));
        CCKakao* kakao = CCKakao::sharedKKO();
        if (kakaoKind == 'L') kakao->kkologin(kakao_.get(), kakaologin_selector(Screen::onLogin));
        if (kakaoKind == 'F')
            kakao->kkoappfriends(kakao_.get(), kakaofriends_selector(Screen::onFriends), "");
        if (kakaoKind == 'R') kakao->kkologout(kakao_.get(), kakaoresult_selector(Screen::onResult));
        CCPNS::sharedPNS()->getPushValue(option_.get(), pushvalue_selector(Screen::onPushValue));
        VideoPlayer::SharedPlayer()->PlayVideo(engine::ScheduleCallback(logo_.get(), &Screen::onVideoEnd));
        // The requests above send calls of their own. They are dropped here, so whatever a test
        // finds afterwards was caused by its event.
        takeJava();
        takeAnswers();
    }

    engine::RefPtr<Screen> shop_, ad_, kakao_, option_, menu_, logo_;
};

TEST_F(TypeTable, EachTypeReachesItsBridgeWithNullAndEmptyTextsKeptApart) {
    // For ads, a = 1 alone means success, so 2 fails just as 0 does, and the text is passed on
    // only with -1 ("no fill"). A sign-in needs token and user id: with a null user it becomes
    // login(0,null,""). Type 2 without an item is dropped, while type 1 without one is a failed
    // purchase. Types 26 and 27 answer with a single space and not with their text. The video row
    // reads 0.1 because the screen keeps the first three characters of "0.100000".
    const std::vector<TypeCase> cases = {
        {0, "data", "sig", 0, 0, 'L', {"shop.iap(1,\"data\",\"sig\")"}},
        {0, "data", nullptr, 0, 0, 'L', {"shop.iap(1,\"data\",null)"}},
        {0, "", "", 0, 0, 'L', {"shop.iap(1,\"\",\"\")"}},
        {0, nullptr, nullptr, 0, 0, 'L', {"shop.iap(0,null,null)"}},
        // A signature without purchase data proves nothing: reported as a failed purchase.
        {0, nullptr, "sig", 0, 0, 'L', {"shop.iap(0,null,null)"}},
        {1, "item", nullptr, 0, 0, 'L', {"shop.iap(0,\"item\",null)"}},
        {1, nullptr, nullptr, 0, 0, 'L', {"shop.iap(0,null,null)"}},
        {2, "item", nullptr, 0, 0, 'L', {"shop.iap(0,\"item\",null)"}},
        {2, nullptr, nullptr, 0, 0, 'L', {}},
        {20, nullptr, nullptr, 1, 0, 'L', {"option.switches(1,0)"}},
        {21, "ignored", nullptr, 0, 1, 'L', {"option.switches(0,1)"}},
        {25, "token", "user", 0, 0, 'L', {"kakao.login(1,\"token\",\"user\")"}},
        {25, "token", nullptr, 0, 0, 'L', {"kakao.login(0,null,\"\")"}},
        {25, "token", "user", 0, 0, 'R', {}},
        {26, nullptr, nullptr, 0, 0, 'R', {"kakao.result(1,0,\" \")"}},
        {27, "text", nullptr, -1, 0, 'R', {"kakao.result(0,-1,\" \")"}},
        {28, "[1]", nullptr, 0, 0, 'F', {"kakao.friends(1,\"[1]\")"}},
        {29, nullptr, nullptr, 0, 0, 'F', {"kakao.friends(0,\"\")"}},
        {30, "{}", nullptr, 0, 0, 'F', {"kakao.friends(1,\"{}\")"}},
        {30, "{}", nullptr, 0, 0, 'R', {}},
        {31, "sent", nullptr, 0, 0, 'R', {"kakao.result(1,0,\"sent\")"}},
        {32, nullptr, nullptr, -1, 0, 'R', {"kakao.result(0,-1,\"\")"}},
        {33, "busy", nullptr, 3, 0, 'R', {"kakao.result(0,3,\"busy\")"}},
        {35, nullptr, nullptr, 0, 0, 'L', {"logo.video(0.1)"}},
        {43, "ignored", nullptr, 1, 0, 'L', {"ad.iap(1,null,null)"}},
        {43, "ignored", nullptr, 0, 0, 'L', {"ad.iap(0,null,null)"}},
        {43, "no fill", nullptr, -1, 0, 'L', {"ad.iap(0,\"no fill\",null)"}},
        {43, "ignored", nullptr, 2, 0, 'L', {"ad.iap(0,null,null)"}},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " " + show(c.text) + " " + show(c.text2) +
                     " a=" + std::to_string(c.a));
        waitOnEveryBridge(c.kakaoWaitsFor);
        // The 77 appears in no expected answer: a handler that mixed it up with a or b would be
        // caught by the rows that print numbers.
        nativeSendEvent(c.type, c.text, c.text2, 77, c.a, c.b);
        EXPECT_EQ(takeAnswers(), c.answers);
        // Delivering an event must not make a bridge call Java again by itself.
        EXPECT_TRUE(takeJava().empty());
    }
}

TEST_F(TypeTable, TypesOutsideTheTableReachNobody) {
    // Types with a handler are skipped. Channels and types are numbered separately: 3 is forwarded
    // to Java as a channel, yet as a type coming from Java it must be ignored. Of the 48 numbers
    // from -1 to 46, 27 are left to check. A new type has to be added here.
    const std::set<int> handled = {0,  1,  2,  18, 19, 20, 21, 22, 25, 26, 27,
                                   28, 29, 30, 31, 32, 33, 35, 39, 40, 43};
    for (int type = -1; type <= 46; ++type) {
        if (handled.count(type)) continue;
        SCOPED_TRACE("type " + std::to_string(type));
        waitOnEveryBridge('R');
        // Opened after the requests and anew for each type, so exactly one "native_event_ignored"
        // belongs to this event.
        engine::trace::Capture capture;
        nativeSendEvent(type, "text", "text2", 0, 1, 1);
        EXPECT_TRUE(takeAnswers().empty());
        EXPECT_TRUE(takeJava().empty());
        EXPECT_EQ(capture.named("native_event_ignored").size(), 1u);
        EXPECT_TRUE(CCInAppPurchase::sharedIAP()->isPurchaseWaiting());
        EXPECT_TRUE(CCInAppPurchase::sharedIAP()->isAdWaiting());
        EXPECT_TRUE(CCKakao::sharedKKO()->isWaiting());
        EXPECT_TRUE(VideoPlayer::SharedPlayer()->isPlaying());
    }
}

TEST_F(TypeTable, EveryEventBeforeStartUpIsDropped) {
    waitOnEveryBridge('L');
    // Without a GL view the game counts as not started. The screens are already waiting at this
    // point, so an event that slipped through would find a receiver and show up in the log.
    engine::Director::instance().setGLView(nullptr);
    for (int type = -1; type <= 46; ++type) {
        nativeSendEvent(type, "text", "text2", 0, 1, 1);
        // The same types again with null texts and a = -1, so failure answers are held back just
        // as the successes above are.
        nativeSendEvent(type, nullptr, nullptr, 0, -1, 0);
    }
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_TRUE(takeJava().empty());
    EXPECT_TRUE(CCPNS::sharedPNS()->getToken().empty());
    // Even purchase data is dropped before start-up: type 0 came with "text" and nothing was
    // parked.
    EXPECT_TRUE(CCInAppPurchase::pendingPurchaseStore().pending().empty());
}

// The loop makes no checks of its own; it passes if every type gets through null and 102,400
// character texts with a and b at -1, 0 and 1. Requests are renewed before each event, since the
// previous one may have emptied a slot.
TEST_F(TypeTable, EveryTypeTakesNullTextsAndLongTexts) {
    const std::string longText(100 * 1024, 'x');
    for (int type = -1; type <= 46; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        for (int a : {-1, 0, 1}) {
            waitOnEveryBridge('F');
            nativeSendEvent(type, nullptr, nullptr, 0, a, a);
            waitOnEveryBridge('F');
            nativeSendEvent(type, longText.c_str(), longText.c_str(), 0, a, a);
        }
    }
    // A long friend list reaches the screen whole.
    waitOnEveryBridge('F');
    nativeSendEvent(28, longText.c_str(), nullptr, 0, 0, 0);
    EXPECT_EQ(takeAnswers(), (std::vector<std::string>{"kakao.friends(1,\"" + longText + "\")"}));
}

TEST_F(JavaEvents, PushEventsReachThePushBridge) {
    // A device id without a token is not kept: both values stay unset and the bridge isn't ready.
    nativeSendEvent(18, nullptr, "device", 0, 0, 0);
    EXPECT_FALSE(CCPNS::sharedPNS()->isReady());
    EXPECT_TRUE(CCPNS::sharedPNS()->getUuid().empty());

    nativeSendEvent(18, "push-token", nullptr, 0, 0, 0);
    EXPECT_EQ(CCPNS::sharedPNS()->getToken(), "push-token");
    EXPECT_EQ(CCPNS::sharedPNS()->getUuid(), "");
    // The token alone makes the bridge ready. A null device id is stored as an empty string and
    // doesn't hold it back.
    EXPECT_TRUE(CCPNS::sharedPNS()->isReady());

    // The value a = 2 becomes the push state, stored together with the message.
    nativeSendEvent(19, "a gift arrived", "0", 0, 2, 0);
    EXPECT_EQ(CCPNS::sharedPNS()->getPushMessage(), "a gift arrived");
    EXPECT_EQ(CCPNS::sharedPNS()->getPushState(), 2);
    nativeSendEvent(22, nullptr, nullptr, 0, 0, 0);  // not in the main menu: handed back to be shown
    std::vector<JavaCall> calls = takeJava();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 42);
    EXPECT_EQ(calls[0].first, std::string("a gift arrived"));

    // A null message clears the stored one and sets the state to 0. The 5 sent with it is not
    // kept, so no state is left without a message.
    nativeSendEvent(19, nullptr, "ignored", 0, 5, 0);
    EXPECT_EQ(CCPNS::sharedPNS()->getPushMessage(), "");
    EXPECT_EQ(CCPNS::sharedPNS()->getPushState(), 0);
    // The same event as before, but now there is no message to hand back, so channel 42 stays
    // silent.
    nativeSendEvent(22, nullptr, nullptr, 0, 0, 0);
    EXPECT_TRUE(takeJava().empty());
}

}  // namespace
}  // namespace bridge_test
