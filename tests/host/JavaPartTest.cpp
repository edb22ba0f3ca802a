/*
 * Checks a JavaPart that stands in for the Java side of a device: a numbered channel call with two
 * optional texts and two ints goes in, is recorded and traced, and may be answered with a
 * NativeEvent. Answers wait in a NativeEvents queue until deliverDue is handed a time that reaches
 * them, so the tests pass computed times and do not sleep. The part keeps state between calls,
 * such as push switches, a left-over purchase and the outcomes set with apply, so the order of
 * calls within a test matters. Masking touches the trace, while the recorded calls keep the full
 * texts.
 */
#include "host/JavaPart.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "engine/Clock.h"
#include "engine/JavaBridge.h"
#include "engine/Trace.h"
#include "platform/Base64.h"
#include "platform/JsonRead.h"

namespace host {
namespace {

// The events one call is answered with, after every delay has passed.
std::vector<NativeEvent> answersTo(JavaPart& java, NativeEvents& events, int channel,
                                   std::optional<std::string> text1 = std::string("t1"),
                                   std::optional<std::string> text2 = std::string("t2"), int a = 2,
                                   int b = 3) {
    // Sends one call and collects what comes back. The time passed to deliverDue lies 60 seconds
    // ahead, which covers the delays in use without waiting. The default ints 2 and 3 differ from
    // each other, so an answer that swaps them is noticed.
    std::vector<NativeEvent> delivered;
    events.setHandler([&](const NativeEvent& e) { delivered.push_back(e); });
    java.receive(text1, text2, channel, a, b);
    events.deliverDue(engine::Clock::instance().monotonicSeconds() + 60);
    // The handler holds a reference to the local vector, so it has to be replaced before this
    // function returns; a later delivery would otherwise write to a dead object.
    events.setHandler({});
    return delivered;
}

// Builds the outcome that apply takes. The ad result matters for Subject::Ad, and the text carries
// a product id or an ad error, so calls for other subjects leave both at their defaults.
DeviceOutcome outcome(DeviceOutcome::Subject subject, bool succeeds = true,
                      DeviceOutcome::AdResult ad = DeviceOutcome::AdResult::Watched,
                      std::optional<std::string> text = std::nullopt) {
    DeviceOutcome o;
    o.subject = subject;
    o.succeeds = succeeds;
    o.ad = ad;
    o.text = std::move(text);
    return o;
}

Json::Value parseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a parse
    // failure the test therefore goes on with whatever value holds, and the failing text is
    // printed.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
    return value;
}

TEST(JavaPart, CallsThroughTheEngineBridgeReachThePartWithTheirArgumentsInOrder) {
    NativeEvents events;
    {
        // The inner scope ends the part's life before the last check, which relies on the
        // destructor taking the installed method out of the bridge again.
        JavaPart java(events);
        ASSERT_TRUE(java.install());
        engine::JavaBridge& bridge = engine::JavaBridge::instance();
        auto method =
            bridge.findStaticMethod(kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid);
        // Fatal, since the next call dereferences the result of the lookup.
        ASSERT_TRUE(method);
        // The native sender passes (first, second, channel, a, b).
        EXPECT_TRUE(bridge.callStaticVoid(*method, std::string("t1"), std::nullopt, 23, 1000007, 3600));
        ASSERT_EQ(java.calls().size(), 1u);
        const JavaCall& call = java.calls()[0];
        EXPECT_EQ(call.channel, 23);
        EXPECT_EQ(call.text1, "t1");
        // The nullopt sent as second text arrives as an absent text and is not turned into an
        // empty string.
        EXPECT_FALSE(call.text2);
        EXPECT_EQ(call.a, 1000007);
        EXPECT_EQ(call.b, 3600);
    }
    // Gone with the part: a device without the class answers "not found".
    EXPECT_FALSE(engine::JavaBridge::instance().findStaticMethod(
        kJavaEventClass, kJavaEventMethod, engine::JavaBridge::kStringStringIntIntIntVoid));
}

// What the cooperative device answers on every channel: "ANY" stands for a text the next tests
// look into, nullopt for an absent text.
TEST(JavaPart, EveryChannelIsAnsweredAsADeviceWouldOrOnlyRecorded) {
    // The type is stored apart from the map key because the two can differ: channel 3 is answered
    // with an event of type 0, like channel 0. The ints default to 0, so rows that leave them out
    // still require zeros.
    struct Answer {
        int type;
        std::optional<std::string> text1, text2;
        int int1 = 0, int2 = 0;
    };
    const std::string any = "ANY";
    // A channel without a row must give no event at all. Channels 20 and 21 expect 2 and 3, the
    // default ints of answersTo, and channels 28 and 29 expect "[]" because no friend lists are
    // loaded here.
    const std::map<int, Answer> expected = {
        {0, {0, any, any}},
        {1, {1, std::nullopt, std::nullopt}},
        {3, {0, any, any}},
        {18, {18, JavaPart::kPushToken, JavaPart::kDeviceId}},
        {20, {20, std::nullopt, std::nullopt, 2, 3}},
        {21, {21, std::nullopt, std::nullopt, 2, 3}},  // what 20 set just before
        {25, {25, JavaPart::kKakaoAccessToken, any}},
        {26, {26, std::nullopt, std::nullopt, 0}},
        {27, {27, std::nullopt, std::nullopt, 0}},
        {28, {28, std::string("[]"), std::nullopt}},
        {29, {29, std::string("[]"), std::nullopt}},
        {31, {31, std::string(""), std::nullopt, 0}},
        {32, {32, std::string(""), std::nullopt, 0}},
        {33, {33, std::string(""), std::nullopt, 0}},
        {35, {35, std::nullopt, std::nullopt}},
        {43, {43, std::nullopt, std::nullopt, 1}},
    };
    // Opened before the first call so that the trace events of the whole loop are collected.
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    // The same part serves the whole run in ascending order, which is why channel 21 can read back
    // what channel 20 stored. The range includes -1 to show that a negative channel is recorded
    // like the others.
    for (int channel = -1; channel <= 46; ++channel) {
        std::vector<NativeEvent> got = answersTo(java, events, channel);
        auto it = expected.find(channel);
        if (it == expected.end()) {
            EXPECT_TRUE(got.empty()) << "channel " << channel << " is only recorded";
            continue;
        }
        const Answer& want = it->second;
        ASSERT_EQ(got.size(), 1u) << "channel " << channel;
        const NativeEvent& e = got[0];
        EXPECT_EQ(e.type, want.type) << "channel " << channel;
        // The placeholder accepts a text that is present and not empty. Otherwise the comparison
        // is exact, so an absent text and an empty one count as different: channel 31 needs ""
        // while channel 26 needs none.
        auto sameText = [&](const std::optional<std::string>& g, const std::optional<std::string>& w) {
            if (w == any) return g.has_value() && !g->empty();
            return g == w;
        };
        EXPECT_TRUE(sameText(e.text1, want.text1))
            << "channel " << channel << " text1 " << e.text1.value_or("(none)");
        EXPECT_TRUE(sameText(e.text2, want.text2))
            << "channel " << channel << " text2 " << e.text2.value_or("(none)");
        EXPECT_EQ(e.int1, want.int1) << "channel " << channel;
        EXPECT_EQ(e.int2, want.int2) << "channel " << channel;
    }
    // From -1 to 46 inclusive makes 46 + 1 + 1 = 48 calls, answered or not.
    EXPECT_EQ(java.calls().size(), 48u) << "every call is recorded";

    auto traced = capture.named("java_channel");
    ASSERT_EQ(traced.size(), 48u);
    for (const engine::TraceEvent& t : traced) {
        const int channel = static_cast<int>(t.integer("channel"));
        EXPECT_EQ(t.text("answered"), expected.count(channel) ? "true" : "false") << "channel " << channel;
        // Masking applies here without a markSecret call: the second text on channels 0, 1 and 3,
        // and the first text on channel 7. The other text of those calls stays readable, so a mask
        // on the wrong side fails too.
        const bool storeKey = channel == 0 || channel == 1 || channel == 3;
        EXPECT_EQ(t.text("text1"), channel == 7 ? "***" : "t1") << "channel " << channel;
        EXPECT_EQ(t.text("text2"), storeKey ? "***" : "t2") << "channel " << channel;
    }
}

TEST(JavaPart, PurchaseAnswerCarriesThePurchaseJsonAndItsSignature) {
    NativeEvents events;
    JavaPart java(events);
    // The quotes inside the product id would break the purchase JSON if it were pasted in without
    // escaping.
    std::vector<NativeEvent> first = answersTo(java, events, 0, std::string("zq.soulstar.\"10\""));
    std::vector<NativeEvent> second = answersTo(java, events, 0, std::string("zq.soulstar.50"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    const Json::Value purchase = parseJson(*first[0].text1);
    EXPECT_EQ(purchase["productId"].asString(), "zq.soulstar.\"10\"") << "an odd product id stays one value";
    EXPECT_EQ(purchase["packageName"].asString(), JavaPart::kPackageName);
    EXPECT_EQ(purchase["purchaseState"].asInt(), 0);
    EXPECT_FALSE(purchase["orderId"].asString().empty());
    EXPECT_FALSE(purchase["purchaseToken"].asString().empty());
    EXPECT_TRUE(__base64_decode(*first[0].text2)) << "the signature is Base64";
    // Form decoding turns a bare '+' into a space, so a signature containing one shows whether the
    // text survives the trip to a server unchanged.
    EXPECT_NE(first[0].text2->find('+'), std::string::npos)
        << "the signature holds a '+', which the game server must receive as it is";
    // Both purchases come from the same part, so order id, token and signature must change between
    // calls and not just between parts.
    const Json::Value next = parseJson(*second[0].text1);
    EXPECT_NE(next["orderId"], purchase["orderId"]) << "each purchase is its own order";
    EXPECT_NE(next["purchaseToken"], purchase["purchaseToken"]);
    EXPECT_NE(*second[0].text2, *first[0].text2);
}

TEST(JavaPart, OutcomesChangeTheAnswersUntilChangedAgain) {
    using S = DeviceOutcome::Subject;
    using Ad = DeviceOutcome::AdResult;
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    // Expects exactly one answer. An empty result is reported and replaced by a default event, so
    // the checks that follow can still run without indexing an empty vector.
    auto only = [&](int channel, std::optional<std::string> text1 = std::string("gem")) {
        std::vector<NativeEvent> got = answersTo(java, events, channel, text1);
        EXPECT_EQ(got.size(), 1u) << "channel " << channel;
        return got.empty() ? NativeEvent{} : got[0];
    };

    // One purchase outcome governs both channel 0 and channel 3, and it stays in force until the
    // next apply for purchases.
    java.apply(outcome(S::Purchase, false));
    for (int channel : {0, 3}) {
        NativeEvent refused = only(channel);
        EXPECT_EQ(refused.type, 0);
        EXPECT_FALSE(refused.text1) << "a refused purchase has no texts, channel " << channel;
        EXPECT_FALSE(refused.text2);
    }

    // A left-over item is reported until a finished purchase consumes it; a refused finish
    // leaves it.
    java.apply(outcome(S::Unfinished, true, Ad::Watched, std::string("zq.soulstar.30")));
    // Purchases are still set to fail at this point, so the channel 3 call below is the refused
    // finish, and the second look at channel 1 must find the same item. Asking on channel 1 does
    // not consume it either.
    EXPECT_EQ(only(1).text1, "zq.soulstar.30");
    only(3);
    EXPECT_EQ(only(1).text1, "zq.soulstar.30");
    java.apply(outcome(S::Purchase, true));
    EXPECT_TRUE(only(3).text1);
    EXPECT_FALSE(only(1).text1) << "nothing is left over any more";

    // The first int tells the ad results apart: 1 for watched, as the channel table expects, 0 for
    // skipped and -1 for an error. Only the error brings a text.
    java.apply(outcome(S::Ad, true, Ad::Skipped));
    NativeEvent skipped = only(43, std::string("4711"));
    EXPECT_EQ(skipped.int1, 0);
    EXPECT_FALSE(skipped.text1);
    java.apply(outcome(S::Ad, true, Ad::Error, std::string("no fill")));
    NativeEvent failed = only(43, std::string("4711"));
    EXPECT_EQ(failed.int1, -1);
    EXPECT_EQ(failed.text1, "no fill");
    // No reason is given this time, and the earlier "no fill" must not linger: the default text
    // takes its place.
    java.apply(outcome(S::Ad, true, Ad::Error));
    EXPECT_EQ(only(43).text1, kDefaultAdError);

    java.apply(outcome(S::Kakao, false));
    NativeEvent signIn = only(25, std::string(""));
    EXPECT_FALSE(signIn.text1);
    EXPECT_FALSE(signIn.text2);
    // Signing out and leaving the app link fail with the sign-in.
    for (int channel : {26, 27}) EXPECT_EQ(only(channel, std::nullopt).int1, -1) << channel;
    java.apply(outcome(S::Kakao, true));
    // Success has to bring back both the token and the zero results, which shows that the failure
    // left nothing behind.
    EXPECT_EQ(only(25).text1, JavaPart::kKakaoAccessToken);
    for (int channel : {26, 27}) EXPECT_EQ(only(channel, std::nullopt).int1, 0) << channel;

    // A silent device keeps the switches it is sent and answers neither request.
    java.apply(outcome(S::Push, false));
    // The default ints 2 and 3 go out with channel 20 here; the check after the device answers
    // again reads the 2 back.
    for (int channel : {20, 21}) EXPECT_TRUE(answersTo(java, events, channel, std::nullopt).empty()) << channel;
    java.apply(outcome(S::Push, true));
    EXPECT_EQ(only(21, std::nullopt).int1, 2) << "push A as the unanswered channel 20 set it";

    std::vector<std::string> outcomes;
    // Each apply leaves one trace event, ten in all and in call order. The ad error set without a
    // text is traced with a reason filled in, and push outcomes read "silent" and "answer" where
    // others read "fail" and "success".
    for (const engine::TraceEvent& t : capture.named("java_outcome")) outcomes.push_back(t.text("outcome"));
    EXPECT_EQ(outcomes, (std::vector<std::string>{
                            "purchase fail", "unfinished zq.soulstar.30", "purchase success", "ad skip",
                            "ad error no fill", "ad error no ad available", "kakao fail", "kakao success",
                            "push silent", "push answer"}));
}

TEST(JavaPart, SignInHandsOverTheTestAccountsProfile) {
    // The profile is available without a part, and its id and nickname must match the constants
    // that other code compares against.
    const Json::Value profile = parseJson(JavaPart::kakaoProfileJson());
    EXPECT_EQ(JsonRead::text(profile, "user_id"), JavaPart::kKakaoUserId);
    EXPECT_EQ(JsonRead::text(profile, "nickname"), JavaPart::kKakaoNickname);
    EXPECT_TRUE(profile["message_blocked"].isBool());
}

TEST(JavaPart, PushSwitchesAreRememberedFromTheLastSet) {
    NativeEvents events;
    JavaPart java(events);
    // Both switches start at 1. The zeros sent along with channel 21 must be ignored: a query that
    // stored its own ints would answer 0 and 0.
    std::vector<NativeEvent> before = answersTo(java, events, 21, std::string(""), std::string(""), 0, 0);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].int1, 1);
    EXPECT_EQ(before[0].int2, 1);
    // The two values differ, so swapped switches would show up both in pushSwitches and in the
    // later answer.
    answersTo(java, events, 20, std::string(""), std::string(""), 0, 1);
    EXPECT_EQ(java.pushSwitches(), std::make_pair(0, 1));
    std::vector<NativeEvent> after = answersTo(java, events, 21, std::string(""), std::string(""), 0, 0);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].int1, 0);
    EXPECT_EQ(after[0].int2, 1);
}

TEST(JavaPart, FriendListsComeFromTheDataFile) {
    NativeEvents events;
    JavaPart java(events);
    std::string error;
    // Fatal, because without the loaded file both lists stay empty and the loop below would fail
    // for the wrong reason.
    ASSERT_TRUE(java.loadFriendLists(JavaPart::defaultFriendListsFile(), error)) << error;
    for (int channel : {28, 29}) {
        std::vector<NativeEvent> got =
            answersTo(java, events, channel, std::string(""), std::string(""), 0, 0);
        ASSERT_EQ(got.size(), 1u);
        const Json::Value friends = parseJson(got[0].text1.value_or(""));
        ASSERT_TRUE(friends.isArray()) << "channel " << channel;
        // An empty array would let the inner loop pass without checking a single friend.
        ASSERT_GT(friends.size(), 0u) << "channel " << channel;
        for (const Json::Value& f : friends) {
            EXPECT_FALSE(JsonRead::text(f, "user_id").empty());
            EXPECT_FALSE(JsonRead::text(f, "nickname").empty());
            // The flags must be JSON booleans; a 0 or a "false" text is refused.
            for (const char* flag : {"supported_device", "message_blocked"})
                EXPECT_TRUE(f[flag].isBool()) << flag;
        }
    }
    // Guards against one list being handed out for both channels.
    EXPECT_NE(java.appFriendsJson(), java.otherFriendsJson());
}

TEST(JavaPart, BadFriendListFilesAreRefusedAndLeaveTheListsAlone) {
    namespace fs = std::filesystem;
    const testing_support::TempFolder folder("zq-friends");
    const fs::path& dir = folder.path();
    auto file = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned and the file is read.
        std::ofstream((dir / name).string()) << text;
        return (dir / name).string();
    };
    NativeEvents events;
    JavaPart java(events);
    std::string error;
    // Values that are not friend objects never reach the game; a missing list is empty.
    ASSERT_TRUE(java.loadFriendLists(file("odd.json",
                                          "{\"app_friends\": [{\"user_id\": \"1\"}, 5, null, [], "
                                          "\"x\"], \"other_friends\": 7}"),
                                     error))
        << error;
    // Of the five entries, the number, the null, the array and the string are dropped and the one
    // object stays. The 7 given in place of the second list counts as an empty list, and the load
    // as a whole still succeeds.
    EXPECT_EQ(java.appFriendsJson(), "[{\"user_id\":\"1\"}]");
    EXPECT_EQ(java.otherFriendsJson(), "[]");
    // Three kinds of failure: valid JSON whose root is not an object, JSON cut off in the middle,
    // and a file that does not exist.
    for (const std::string& bad : {file("array.json", "[1, 2]"), file("broken.json", "{\"app_friends\": ["),
                                   (dir / "missing.json").string()}) {
        // Cleared each time, so that the path found in the message must come from this attempt.
        error.clear();
        EXPECT_FALSE(java.loadFriendLists(bad, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
        // The list still holds what odd.json gave, so a failed load must not empty or partly
        // overwrite it.
        EXPECT_EQ(java.appFriendsJson(), "[{\"user_id\":\"1\"}]") << bad;
    }
}

TEST(JavaPart, StartupVideoIsAnsweredWithItsEndEventAfterTheDelay) {
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    java.setVideoDelay(0.25);
    std::vector<NativeEvent> delivered;
    events.setHandler([&](const NativeEvent& e) { delivered.push_back(e); });

    const double t0 = engine::Clock::instance().monotonicSeconds();
    java.receive(std::string(""), std::string(""), JavaChannel::kPlayVideo, 0, 0);
    // The return value is the number of events delivered. At 0.2 s the 0.25 s delay has not
    // passed; at exactly 0.25 s the event is due, so the boundary is inclusive.
    EXPECT_EQ(events.deliverDue(t0 + 0.2), 0u);
    EXPECT_EQ(events.deliverDue(t0 + 0.25), 1u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].type, NativeEventType::kVideoEnded);
    ASSERT_EQ(java.callsOn(35).size(), 1u);

    auto traced = capture.named("java_channel");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].integer("channel"), 35);
    EXPECT_EQ(traced[0].text("answered"), "true");
}

TEST(JavaPart, AnswersWaitForTheAnswerDelay) {
    NativeEvents events;
    JavaPart java(events);
    // Set before the call whose answer it should hold back.
    java.setAnswerDelay(0.5);
    int delivered = 0;
    events.setHandler([&](const NativeEvent&) { ++delivered; });
    const double t0 = engine::Clock::instance().monotonicSeconds();
    java.receive(std::string(""), std::string(""), JavaChannel::kPushSetSwitches, 1, 0);
    EXPECT_EQ(events.deliverDue(t0 + 0.4), 0u);
    EXPECT_EQ(events.deliverDue(t0 + 0.5), 1u);
    EXPECT_EQ(delivered, 1);
    // The push token is one the device already holds: it comes back at once.
    java.receive(std::string(""), std::string(""), JavaChannel::kPushRegister, 0, 0);
    // Handing in t0 itself, with the 0.5 s answer delay still set, proves that this channel does
    // not use that delay.
    EXPECT_EQ(events.deliverDue(t0), 1u);
    EXPECT_EQ(delivered, 2);
}

TEST(JavaPart, AnswersCanBeReplacedPerChannelAndSecretsMarked) {
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    // A replacement supplies the complete event, including its type, and returns a vector.
    java.setAnswer(25, [](const JavaCall&) {
        NativeEvent signedIn;
        signedIn.type = 25;
        signedIn.text1 = "other-token";
        return std::vector<ScheduledAnswer>{{signedIn, 0}};
    });
    // A null function takes the answer away: the call is still recorded and traced, but no event
    // follows.
    java.setAnswer(JavaChannel::kPlayVideo, nullptr);
    // The two flags stand for the first and second text, so on channel 5 just the first one is
    // masked in the trace.
    java.markSecret(5, true, false);
    java.receive(std::nullopt, std::nullopt, 25, 0, 0);
    java.receive(std::nullopt, std::nullopt, 35, 0, 0);
    java.receive(std::string("https://example.org/?pw=1"), std::string(""), 5, 0, 0);
    std::vector<NativeEvent> got;
    // Installing the handler after the calls works because answers stay queued until deliverDue
    // runs.
    events.setHandler([&](const NativeEvent& e) { got.push_back(e); });
    events.deliverDue(engine::Clock::instance().monotonicSeconds() + 10);
    // Of the three calls, channel 35 lost its answer and channel 5 has none, which leaves the
    // replaced one from channel 25.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, 25);
    EXPECT_EQ(got[0].text1, "other-token");
    auto traced = capture.named("java_channel");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_FALSE(traced[0].has("text1")) << "an absent text stays absent";
    EXPECT_EQ(traced[2].text("text1"), "***");
    EXPECT_EQ(java.calls()[2].text1, "https://example.org/?pw=1") << "the record keeps what was sent";
}

}  // namespace
}  // namespace host
