/*
 * Checks how a trace field stores floating-point values, and how a Capture takes events away from
 * the installed sink while it is in scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Trace.h"

namespace {

TEST(Trace, FloatFieldsKeepTheDecimalTheyWereWrittenAs) {
    struct Case {
        float in;
        double out;
    } cases[] = {{0.01f, 0.01}, {0.6f, 0.6}, {1.0f, 1.0}, {0.7f, 0.7}, {-2.5f, -2.5}, {1e-7f, 1e-7}, {3e38f, 3e38}};
    for (const auto& c : cases) {
        engine::TraceField field("v", c.in);
        // Widening 0.01f directly would give about 0.0099999998, so this exact comparison needs
        // the double nearest to the short decimal.
        EXPECT_EQ(std::get<double>(field.value), c.out) << c.in;
    }
    engine::TraceField inf("v", std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isinf(std::get<double>(inf.value)));
    engine::TraceField nan("v", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(std::get<double>(nan.value)));
}

TEST(Trace, CaptureSeesEventsAndRestoresThePreviousSink) {
    int outer = 0;
    engine::trace::setSink([&](const engine::TraceEvent&) { ++outer; });
    {
        engine::trace::Capture capture;
        engine::trace::emit("a", {{"n", 1}, {"s", "x"}});
        ASSERT_EQ(capture.named("a").size(), 1u);
        EXPECT_EQ(capture.events()[0].integer("n"), 1);
        EXPECT_EQ(capture.events()[0].text("s"), "x");
        EXPECT_EQ(outer, 0);
    }
    engine::trace::emit("b");
    EXPECT_EQ(outer, 1);
    // The sink holds a reference to the local outer, so it must be removed before the test
    // returns.
    engine::trace::setSink(nullptr);
}

}  // namespace
