#include "host/NativeEvents.h"

#include <gtest/gtest.h>

#include "engine/Trace.h"

namespace host {
namespace {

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
    EXPECT_EQ(events.deliverDue(30.0 / 60.0 - 0.4), 2u);
    EXPECT_EQ(seen, (std::vector<int>{4, 2, 3}));
    // 0.5 s after 30 frames of 1/60 s: due despite rounding.
    double t = 0;
    for (int i = 0; i < 30; ++i) t += 1.0 / 60;
    EXPECT_EQ(events.deliverDue(t), 1u);
    EXPECT_EQ(seen, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(events.pending(), 0u);
}

TEST(NativeEvents, EventsPostedByTheHandlerWaitForTheNextDelivery) {
    NativeEvents events;
    int delivered = 0;
    events.setHandler([&](const NativeEvent& e) {
        ++delivered;
        if (e.type == 1) events.post(event(2), 0.0);
    });
    events.post(event(1), 0.0);
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(events.deliverDue(0.0), 1u);
    EXPECT_EQ(delivered, 2);
}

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

}  // namespace
}  // namespace host
