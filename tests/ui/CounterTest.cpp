/*
 * Exercises counter elements that move a number from one value to another over time and show it as
 * text and as scaled bars. A test builds a layout from XML, starts the counter, steps the engine's
 * main loop and then reads labels, scales and values. The time step is passed in as 1/60 s rather
 * than measured, so results follow from the number of frames. start draws at once, so several
 * checks run no frames at all.
 */
#include <string>

#include "engine/Director.h"
#include "uicontrol/BaseCounter.h"
#include "uicontrol/LayoutNames.h"
#include "uicontrol/UnitSprite.h"
#include "uicontrol/UnitTTF.h"
#include "ui/UiFixture.h"

namespace {

using ui_test::UiTest;

// Advances the virtual frame loop by seconds in 1/60 s frames.
void runFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.03 s is 1.8 frames and runs 2, while 0.52 s is
    // 31.2 and runs 31.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine::Director::instance().mainLoop(1.0f / 60);
}

class CounterTest : public UiTest {
 protected:
    void SetUp() override {
        UiTest::SetUp();
        picture("ZQ/Image/counter.png", 200, 40);
        picture("ZQ/Image/bar.png", 200, 20);
        // The width of 200 matters: a later test sets fix_w to 100 on this picture and expects a
        // full scale of 100 / 200 = 0.5.
        picture("ZQ/Image/bar2.png", 200, 20);
        picture("ZQ/Image/zeropoint.png", 1, 1);
        engine::Director::instance().runWithScene(scene_.get());
    }

    // Builds a dialog holding one counter that lasts one second. The tag COUNTER_1 is looked up as
    // 400, just as COUNTER_2 is 401 further down. Each call builds a new layout, and the tests use
    // only the newest pointer from then on.
    template <class Counter>
    Counter* counter(const std::string& kind, const std::string& attributes, const std::string& children) {
        build("<ROOT><DefaultDialog><" + kind + " tag=\"COUNTER_1\" src=\"ZQ/Image/counter.png\" dur=\"1\" " +
              attributes + ">" + children + "</" + kind + "></DefaultDialog></ROOT>");
        return child<Counter>(400);
    }

    // A null counter or a missing label gives a readable text, so the comparison fails with a
    // message instead of a crash.
    static std::string text(const BaseCounter* counter) {
        return counter && counter->ttf1() ? counter->ttf1()->string() : "<no label>";
    }
};

// The order matters: the text comes first and becomes ttf1, then the picture becomes the bar.
const char* const kTextAndBar =
    "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\" x=\"10\"/><UnitSprite src=\"ZQ/Image/bar.png\"/>";

TEST_F(CounterTest, CountShowsTheStartAtOnceRisesLinearlyAndEndsExactlyOnTheTarget) {
    auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->ttf1(), nullptr);
    ASSERT_NE(count->bar(), nullptr);
    // The arguments are the first value, the target, the maximum and the delay. The returned 1
    // matches the dur attribute.
    EXPECT_FLOAT_EQ(count->start(0, 100, 100, 0), 1.0f);
    EXPECT_EQ(text(count), "0");
    runFor(0.03);
    EXPECT_EQ(text(count), "0");  // the short wait before the count starts
    runFor(0.52);
    // By now 33 frames, or 0.55 s, have passed, so a linear count stands near the half; the bounds
    // leave room for the short wait at the start.
    const int middle = std::stoi(text(count));
    EXPECT_GT(middle, 35);
    EXPECT_LT(middle, 65);
    EXPECT_TRUE(count->isCounting());
    runFor(0.6);
    EXPECT_EQ(text(count), "100");
    EXPECT_FALSE(count->isCounting());
    // A finished count moves its from value up to the target, ready for a following count.
    EXPECT_EQ(count->getFromValue(), 100);
    EXPECT_EQ(count->getCurValue(), 100);
}

TEST_F(CounterTest, TargetsAndAmountsThatNeedNoCount) {
    struct Case {
        const char* name;
        int from, to;
        float delay;
        const char* shownAtOnce;
        const char* shownAtEnd;
        bool counts;
    } cases[] = {
        {"negative target counts down to 0", 50, -10, 0, "50", "0", true},
        // The running count's end (0 on a fresh counter) shows, not 7: the delay is not 0.
        {"equal values draw the old end value", 7, 7, 0.5f, "0", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
        ASSERT_NE(count, nullptr);
        count->start(c.from, c.to, 100, c.delay);
        EXPECT_EQ(text(count), c.shownAtOnce);
        EXPECT_EQ(count->isCounting(), c.counts);
        // Longer than the one second of counting plus the 0.5 s delay, so a count that should not
        // exist would show its effect by then.
        runFor(1.7);
        EXPECT_EQ(text(count), c.shownAtEnd);
        EXPECT_GE(std::stoi(text(count)), 0);
    }

    auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
    // With a delay of 0, equal values draw the value itself. Adding 0 and subtracting a negative
    // amount are then ignored: subtracting -3 does not add 3.
    count->start(3, 3, 10, 0);
    count->addValue(0, 10, 0);
    count->subtractValue(-3, 10, 0);
    EXPECT_FALSE(count->isCounting());
    EXPECT_EQ(text(count), "3");
}

TEST_F(CounterTest, AddingDuringACountFinishesItAndCountsOnFromItsEnd) {
    auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
    ASSERT_NE(count, nullptr);
    count->start(10, 20, 100, 0);
    runFor(0.4);
    // The test has a point only if addValue meets a running count.
    ASSERT_TRUE(count->isCounting());
    // The running count jumps to its end, 20, and the new target is 20 + 5 = 25, not the number
    // shown at that moment plus 5.
    count->addValue(5, 100, 0);
    EXPECT_EQ(text(count), "20");
    EXPECT_EQ(count->getToValue(), 25);
    runFor(1.2);
    EXPECT_EQ(text(count), "25");

    // 25 - 30 would be -5, but the target is held at 0.
    count->subtractValue(30, 100, 0);
    runFor(1.2);
    EXPECT_EQ(text(count), "0");
}

// One or two %d are filled with the value and the maximum; the other formats here are shown
// unfilled. Handed to printf, a third %d would read an argument that is not there, and %n would
// write to memory.
TEST_F(CounterTest, FormatsFromDataAreChecked) {
    struct Case {
        const char* format;
        const char* shown;
    } cases[] = {
        {"%d", "30"},
        {"%d/%d", "30/100"},
        {"HP %d of %d", "HP 30 of 100"},
        {"%s", "%s"},          // a text conversion for a number shows the format as it stands
        {"%d %d %d", "%d %d %d"},
        {"%n", "%n"},
    };
    auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
    ASSERT_NE(count, nullptr);
    for (const Case& c : cases) {
        // The format is set before start, whose immediate draw is what the check reads.
        count->setTextFormat(c.format);
        count->start(30, 30, 100, 0);
        EXPECT_EQ(text(count), c.shown) << c.format;
    }
}

// The fraction is value / maximum, held to at most 1: 30 of 100 gives 0.3, or 1 - 0.3 = 0.7 when
// reversed. Left scales the width and bottom the height, while the other axis stays at 1. The
// label is held to the maximum too, so 150 of 100 shows 100.
TEST_F(CounterTest, BarScaleFollowsAlignmentReverseAndMaximum) {
    struct Case {
        const char* attributes;
        int value, maximum;
        float scaleX, scaleY;
        const char* shown;
    } cases[] = {
        {"alignment=\"left\"", 30, 100, 0.3f, 1, "30"},
        {"alignment=\"left\" bReverse=\"\"", 30, 100, 0.7f, 1, "30"},
        {"alignment=\"bottom\"", 25, 100, 1, 0.25f, "25"},
        {"alignment=\"right\"", 150, 100, 1, 1, "100"},  // above the maximum: full
        {"alignment=\"center\"", 30, 100, 1, 1, "30"},   // never scaled
        {"", 30, 100, 1, 1, "30"},
        {"alignment=\"left\"", 30, 0, 0, 1, "0"},       // a maximum of 0 draws an empty bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* count = counter<BarCounter>("BarCounter", c.attributes, kTextAndBar);
        ASSERT_NE(count, nullptr);
        ASSERT_NE(count->bar(), nullptr);
        count->start(c.value, c.value, c.maximum, 0);
        EXPECT_EQ(text(count), c.shown);
        EXPECT_FLOAT_EQ(count->bar()->scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(count->bar()->scaleY(), c.scaleY);
    }
}

TEST_F(CounterTest, DoubleBarDrainShowsTheTargetAtOnceAndTheFollowerMoving) {
    auto* count = counter<DoubleBarCounter>(
        "DoubleBarCounter", "alignment=\"left\"",
        "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/><UnitSprite src=\"ZQ/Image/bar.png\"/>"
        "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/><UnitSprite src=\"ZQ/Image/bar2.png\"/>");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(count->bar2(), nullptr);
    ASSERT_NE(count->ttf2(), nullptr);
    // This kind puts the first bar on the target straight away, 50 / 100, and lets the second
    // shrink towards it from 80 / 100. The second label starts at 50 - 80 = -30 and is hidden once
    // it ends at 0.
    count->SetType(true);
    count->start(80, 50, 100, 0);
    EXPECT_FLOAT_EQ(count->bar()->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(count->bar2()->scaleX(), 0.8f);
    EXPECT_EQ(count->ttf2()->string(), "-30");
    EXPECT_TRUE(count->ttf2()->isVisible());
    runFor(0.55);
    EXPECT_FLOAT_EQ(count->bar()->scaleX(), 0.5f);
    EXPECT_GT(count->bar2()->scaleX(), 0.5f);
    EXPECT_LT(count->bar2()->scaleX(), 0.8f);
    runFor(0.6);
    EXPECT_FLOAT_EQ(count->bar2()->scaleX(), 0.5f);
    EXPECT_EQ(count->ttf2()->string(), "0");
    EXPECT_FALSE(count->ttf2()->isVisible());

    // The other kind shows the missing part; "fix_w" on the second bar sets the full scale.
    auto* missing = counter<DoubleBarCounter>(
        "DoubleBarCounter", "alignment=\"left\"",
        "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/><UnitSprite src=\"ZQ/Image/bar.png\"/>"
        "<UnitTTF fontName=\"Arial\" fontSize=\"20\" src=\"\"/>"
        "<UnitSprite src=\"ZQ/Image/bar2.png\" fix_w=\"100\"/>");
    ASSERT_NE(missing, nullptr);
    missing->start(80, 50, 100, 0);
    EXPECT_FLOAT_EQ(missing->bar()->scaleX(), 0.25f);    // (1 - 0.5) x 0.5
    EXPECT_FLOAT_EQ(missing->bar2()->scaleX(), 0.1f);    // (1 - 0.8) x 0.5
    // Both values at 0 are a case of their own: the second bar takes the full scale of 0.5, while
    // the first is 0 and not the 0.5 that the formula above would give.
    missing->start(0, 0, 100, 0);
    EXPECT_FLOAT_EQ(missing->bar()->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(missing->bar2()->scaleX(), 0.5f);
}

TEST_F(CounterTest, ChildrenFollowTheElementAndAMissingPictureBuildsNone) {
    // A first child that is no text is the bar.
    auto* barOnly = counter<BarCounter>("BarCounter", "alignment=\"left\"", "<UnitSprite src=\"ZQ/Image/bar.png\"/>");
    ASSERT_NE(barOnly, nullptr);
    EXPECT_NE(barOnly->bar(), nullptr);
    EXPECT_EQ(barOnly->ttf1(), nullptr);
    // Anchored at the middle of its left edge, the bar keeps its left end in place when its width
    // is scaled.
    EXPECT_EQ(barOnly->bar()->anchorPoint(), engine::Vec2(0, 0.5f));
    barOnly->start(40, 40, 80, 0);
    EXPECT_FLOAT_EQ(barOnly->bar()->scaleX(), 0.5f);

    // SetUp registers no none.png. The element itself is still built, but its label and bar are
    // not.
    build("<ROOT><DefaultDialog><DefaultCounter tag=\"COUNTER_2\" src=\"ZQ/Image/none.png\">" +
          std::string(kTextAndBar) + "</DefaultCounter></DefaultDialog></ROOT>");
    auto* bare = child<DefaultCounter>(401);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->ttf1(), nullptr);
    EXPECT_EQ(bare->bar(), nullptr);
    bare->start(0, 10, 10, 0);  // counts without anything to draw
    // This layout gives no dur, so the duration used without one has to end within 1.2 s.
    runFor(1.2);
    EXPECT_EQ(bare->getCurValue(), 10);
}

TEST_F(CounterTest, MissPictureShowsOnceAndGoesAway) {
    auto* count = counter<DefaultCounter>("DefaultCounter", "", kTextAndBar);
    ASSERT_NE(count, nullptr);
    count->RemoveMiss();  // nothing to remove
    count->OnMiss("ZQ/Image/bar.png", engine::Vec2(5, 5));
    // The first picture is still there at this call. Which of the two remains is left open; only
    // one child may carry the tag.
    count->OnMiss("ZQ/Image/bar2.png", engine::Vec2(5, 5));
    int misses = 0;
    for (engine::Node* node : count->children()) misses += node->tag() == DefaultCounter::kMissTag;
    EXPECT_EQ(misses, 1);
    count->RemoveMiss();
    EXPECT_EQ(count->childByTag(DefaultCounter::kMissTag), nullptr);
}

}  // namespace
