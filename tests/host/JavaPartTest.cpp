#include "host/JavaPart.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/JavaBridge.h"
#include "engine/Trace.h"

namespace host {
namespace {

TEST(JavaPart, CallsThroughTheEngineBridgeReachThePartWithTheirArgumentsInOrder) {
    NativeEvents events;
    {
        JavaPart java(events);
        ASSERT_TRUE(java.install());
        engine::JavaBridge& bridge = engine::JavaBridge::instance();
        auto method =
            bridge.findStaticMethod(JavaPart::kClassName, JavaPart::kMethodName, JavaPart::kSignature);
        ASSERT_TRUE(method);
        // The native sender passes (first, second, channel, a, b).
        EXPECT_TRUE(bridge.callStaticVoid(*method, std::string("t1"), std::nullopt, 23, 1000007, 3600));
        ASSERT_EQ(java.calls().size(), 1u);
        const JavaCall& call = java.calls()[0];
        EXPECT_EQ(call.channel, 23);
        EXPECT_EQ(call.text1, "t1");
        EXPECT_FALSE(call.text2);
        EXPECT_EQ(call.a, 1000007);
        EXPECT_EQ(call.b, 3600);
    }
    // Gone with the part: a device without the class answers "not found".
    EXPECT_FALSE(engine::JavaBridge::instance().findStaticMethod(JavaPart::kClassName, JavaPart::kMethodName,
                                                                 JavaPart::kSignature));
}

TEST(JavaPart, StartupVideoIsAnsweredWithItsEndEventAfterTheDelay) {
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    java.setVideoDelay(0.25);
    std::vector<NativeEvent> delivered;
    events.setHandler([&](const NativeEvent& e) { delivered.push_back(e); });

    const double t0 = engine::Clock::instance().monotonicSeconds();
    java.receive(std::string(""), std::string(""), JavaPart::kStartupVideoChannel, 0, 0);
    EXPECT_EQ(events.deliverDue(t0 + 0.2), 0u);
    EXPECT_EQ(events.deliverDue(t0 + 0.25), 1u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].type, JavaPart::kVideoEndedEvent);
    ASSERT_EQ(java.callsOn(35).size(), 1u);

    auto traced = capture.named("java_channel");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].integer("channel"), 35);
    EXPECT_EQ(traced[0].text("answered"), "true");
}

TEST(JavaPart, UnansweredChannelsAreRecordedAndSecretTextsMasked) {
    engine::trace::Capture capture;
    NativeEvents events;
    JavaPart java(events);
    java.markSecret(25, true, false);
    java.receive(std::string("com.example.gem"), std::string("MIIBIjAN-store-key"), 0, 0, 0);
    java.receive(std::string("token-value"), std::nullopt, 25, 3, 4);
    java.receive(std::string("https://example.org"), std::string(""), 5, 0, 0);
    EXPECT_EQ(events.pending(), 0u);
    ASSERT_EQ(java.calls().size(), 3u);
    EXPECT_EQ(java.calls()[1].text1, "token-value") << "the record keeps what was sent";

    auto traced = capture.named("java_channel");
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(traced[0].text("text1"), "com.example.gem");
    EXPECT_EQ(traced[0].text("text2"), "***") << "the store key is never shown";
    EXPECT_EQ(traced[1].text("text1"), "***");
    EXPECT_FALSE(traced[1].has("text2"));
    EXPECT_EQ(traced[1].integer("a"), 3);
    EXPECT_EQ(traced[1].integer("b"), 4);
    EXPECT_EQ(traced[2].text("text1"), "https://example.org");
    EXPECT_EQ(traced[2].text("answered"), "false");
}

TEST(JavaPart, AnswersCanBeReplacedPerChannel) {
    NativeEvents events;
    JavaPart java(events);
    java.setAnswer(25, [](const JavaCall&) {
        NativeEvent signedIn;
        signedIn.type = 25;
        signedIn.text1 = "id";
        signedIn.text2 = "token";
        return std::vector<ScheduledAnswer>{{signedIn, 0}};
    });
    java.setAnswer(JavaPart::kStartupVideoChannel, nullptr);
    java.receive(std::nullopt, std::nullopt, 25, 0, 0);
    java.receive(std::nullopt, std::nullopt, 35, 0, 0);
    std::vector<int> types;
    events.setHandler([&](const NativeEvent& e) { types.push_back(e.type); });
    events.deliverDue(engine::Clock::instance().monotonicSeconds() + 10);
    EXPECT_EQ(types, (std::vector<int>{25}));
}

}  // namespace
}  // namespace host
