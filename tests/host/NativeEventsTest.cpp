/*
 * Checks a queue of typed events with up to two texts, where the test supplies the clock as plain
 * numbers of seconds. An event is posted with a time and a delay, and deliverDue then passes the
 * due ones to the handler and returns how many left the queue. Each delivery is also written to
 * the trace, where secret texts are masked while the handler still gets them whole. A trace
 * capture has to exist before the delivery it is to record.
 */
#include "host/NativeEvents.h"

#include <gtest/gtest.h>

#include "engine/Trace.h"

namespace host {
namespace {

// Leaves text2 absent, and text1 too unless given. Absent and empty are different states, which
// the trace checks rely on.
NativeEvent event(int type, std::optional<std::string> text1 = std::nullopt) {
    NativeEvent e;
    e.type = type;
    e.text1 = std::move(text1);
    return e;
}

TEST(NativeEvents, EventsAreDeliveredWhenDueInDueThenPostingOrder) {
    NativeEvents events;
    std::vector<int> seen;
    events.setHandler([&](const NativeEvent& e) { seen.push_back(e.type); });
    events.post(event(1), 0.0, 0.5);
    events.post(event(2), 0.0, 0.1);
    events.post(event(3), 0.0, 0.1);
    events.post(event(4), 0.0, -5);  // a negative delay means now
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(seen, (std::vector<int>{4}));
    // In doubles 0.5 - 0.4 falls just below 0.1, so events 2 and 3 are delivered only if the due
    // time allows for rounding.
    EXPECT_EQ(events.deliverDue(30.0 / 60.0 - 0.4), 2u);
    EXPECT_EQ(seen, (std::vector<int>{4, 2, 3}));
    // 0.5 s after 30 frames of 1/60 s: due despite rounding.
    double t = 0;
    for (int i = 0; i < 30; ++i) t += 1.0 / 60;
    EXPECT_EQ(events.deliverDue(t), 1u);
    EXPECT_EQ(seen, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(events.pending(), 0u);
}

// The handler posts while deliverDue is still running, so the queue must stand being changed then.
TEST(NativeEvents, EventsPostedByTheHandlerWaitForTheNextDelivery) {
    NativeEvents events;
    int delivered = 0;
    events.setHandler([&](const NativeEvent& e) {
        ++delivered;
        // Already due at 0.0, yet kept for the next call, so a handler that keeps posting cannot
        // hold one delivery forever. Type 2 posts nothing, which ends the chain.
        if (e.type == 1) events.post(event(2), 0.0);
    });
    events.post(event(1), 0.0);
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(delivered, 2);
}

// No handler is set: the event still counts as delivered and leaves the queue.
TEST(NativeEvents, DeliveryIsTracedAndUnhandledEventsAreDropped) {
    engine::trace::Capture capture;
    NativeEvents events;
    events.post(event(35, "x"), 0.0);
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(events.pending(), 0u);
    auto traced = capture.named("native_event_delivered");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].integer("type"), 35);
    EXPECT_EQ(traced[0].text("text1"), "x");
    EXPECT_FALSE(traced[0].has("text2")) << "an absent text is not traced as empty";
    EXPECT_EQ(traced[0].text("handled"), "false");
}

TEST(NativeEvents, PushTokenIsTracedMaskedButDeliveredWhole) {
    engine::trace::Capture capture;
    NativeEvents events;
    std::vector<NativeEvent> seen;
    events.setHandler([&](const NativeEvent& e) { seen.push_back(e); });
    NativeEvent registered = event(18, "push-token-abc");
    registered.text2 = "device-1";
    events.post(registered, 0.0);
    events.deliverDue(0.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text1, "push-token-abc");
    auto traced = capture.named("native_event_delivered");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0].text("text1"), "***");
    EXPECT_EQ(traced[0].text("text2"), "device-1");
}

TEST(NativeEvents, PurchaseProofsAndSignInsAreTracedMaskedButDeliveredWhole) {
    engine::trace::Capture capture;
    NativeEvents events;
    // The flags stand for text1 and text2, so type 19 keeps its message readable and hides only
    // the second text.
    events.markSecret(19, false, true);
    std::vector<NativeEvent> seen;
    events.setHandler([&](const NativeEvent& e) { seen.push_back(e); });
    auto both = [](int type, std::optional<std::string> a, std::optional<std::string> b) {
        NativeEvent e = event(type, std::move(a));
        e.text2 = std::move(b);
        return e;
    };
    events.post(both(0, "{\"purchaseToken\":\"p\"}", "signature"), 0.0);
    // Absent texts must stay absent in the trace; a mask in their place would suggest that there
    // was a value.
    events.post(both(0, std::nullopt, std::nullopt), 0.0);
    events.post(both(25, "access-token", "{\"user_id\":\"1\"}"), 0.0);
    events.post(both(19, "message", "owner"), 0.0);
    events.post(both(28, "[]", std::nullopt), 0.0);
    events.deliverDue(0.0);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].text2, "signature");
    EXPECT_EQ(seen[2].text1, "access-token");

    auto traced = capture.named("native_event_delivered");
    // Stops the test on another count, as the loop below uses the same index for the five wanted
    // rows.
    ASSERT_EQ(traced.size(), 5u);
    struct Want {
        const char* text1;  // nullptr: absent
        const char* text2;
    };
    const Want want[] = {
        {"***", "***"}, {nullptr, nullptr}, {"***", "***"}, {"message", "***"}, {"[]", nullptr}};
    for (std::size_t i = 0; i < traced.size(); ++i) {
        EXPECT_EQ(traced[i].has("text1"), want[i].text1 != nullptr) << i;
        EXPECT_EQ(traced[i].has("text2"), want[i].text2 != nullptr) << i;
        if (want[i].text1) {
            EXPECT_EQ(traced[i].text("text1"), want[i].text1) << i;
        }
        if (want[i].text2) {
            EXPECT_EQ(traced[i].text("text2"), want[i].text2) << i;
        }
    }
}

}  // namespace
}  // namespace host
