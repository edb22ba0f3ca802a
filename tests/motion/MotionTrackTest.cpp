// The motion track plays a node's key frames exactly as the same key frames chained in nested
// effect sequences do: each case runs both side by side on two nodes and compares every frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "manager/MotionKeyFrame.h"
#include "manager/MotionTrack.h"
#include "uicontrol/CCEffectAction.h"
#include "ui/UiFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// Converts a count of motion-file frames, 30 to the second, into microseconds: 6 gives 200000. The
// count may be a fraction, so that a key frame can be shorter than one step, as 0.2 is with about
// 6667 us against 16667.
std::int64_t frames(double count) {
    return engine::secondsToMicros(count / 30);
}

// A key frame that sets its values at once and keeps them. It starts with opacity 0, which makes
// the fade of a following tween visible, and its callback shows the node again after a delayedMove
// has hidden it in an earlier round.
MotionKeyFrameValues held(double length, float x, float y) {
    MotionKeyFrameValues values;
    values.lengthMicros = frames(length);
    values.hold = true;
    values.hasMove = true;
    values.position = engine::Vec2(x, y);
    values.hasAlpha = true;
    values.opacity = 0;
    values.onStart = parseMotionCallback("visible:1");
    return values;
}

// Scale, rotation, opacity and tint change together over the length. The vertical scale is half
// the horizontal, so mixing up the two axes would show.
MotionKeyFrameValues tweened(double length, float scale, float rotation, std::uint8_t opacity) {
    MotionKeyFrameValues values;
    values.lengthMicros = frames(length);
    values.hasScale = true;
    values.scaleX = scale;
    values.scaleY = scale * 0.5f;
    values.hasRotation = true;
    values.rotation = rotation;
    values.hasAlpha = true;
    values.opacity = opacity;
    values.tint = true;
    return values;
}

// The callback hides the node when the key frame completes, so the comparison also notices a
// completion that comes a step early or late. The two skews differ in sign and size to tell them
// apart.
MotionKeyFrameValues delayedMove(double delay, double length, float x, float y) {
    MotionKeyFrameValues values;
    values.delayMicros = frames(delay);
    values.lengthMicros = frames(length);
    values.hasMove = true;
    values.position = engine::Vec2(x, y);
    values.hasSkew = true;
    values.skewX = 20;
    values.skewY = -10;
    values.onComplete = parseMotionCallback("visible:0");
    return values;
}

// Sets nothing but its length. With a length of 0 it is a key frame that takes no time and changes
// nothing, which must not disturb its neighbours.
MotionKeyFrameValues wait(double length) {
    MotionKeyFrameValues values;
    values.lengthMicros = frames(length);
    return values;
}

// The same key frames chained as the nested effect sequences (((k0, k1), k2), ...).
engine::FiniteTimeAction* chained(const std::vector<MotionKeyFrameValues>& values) {
    std::vector<engine::FiniteTimeAction*> actions;
    for (const MotionKeyFrameValues& frame : values)
        actions.push_back(MotionKeyFrame::create(std::make_shared<const MotionKeyFrameValues>(frame)));
    // Needs two or more key frames to yield a sequence; a single one would come back as the bare
    // key frame action.
    return CCEffectSequence::create(actions);
}

// The parts of a node's look that the key frames above can change. Of the colour, red alone is
// compared.
struct Look {
    float x, y, scaleX, scaleY, rotation, skewX, skewY;
    int opacity, red;
    bool visible;
};

Look lookOf(const engine::Node& node) {
    return Look{node.position().x, node.position().y, node.scaleX(), node.scaleY(), node.rotation(), node.skewX(),
                node.skewY(), node.opacity(), node.color().r, node.isVisible()};
}

// Compares for exact equality, floats included. The track must therefore arrive at the same
// numbers as the chain, not merely close ones, and even a harmless reordering of its arithmetic
// can fail here.
void expectSameLook(const engine::Node& track, const engine::Node& chain, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Look a = lookOf(track);
    const Look b = lookOf(chain);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.scaleX, b.scaleX);
    EXPECT_EQ(a.scaleY, b.scaleY);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.skewX, b.skewX);
    EXPECT_EQ(a.skewY, b.skewY);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.red, b.red);
    EXPECT_EQ(a.visible, b.visible);
}

enum class Drive { Plain, Looped, Eased, AfterDelay };

// The speed takes effect for Plain and Looped. The other two drives ignore it, so their cases use
// 1, which also keeps the step count below right.
struct Case {
    const char* name;
    std::vector<MotionKeyFrameValues> frames;
    float speed;
    Drive drive;
};

class MotionTrackTest : public ui_test::UiTest {
 protected:
    static void step() { engine::Director::instance().mainLoop(kFrame); }

    // The action a node runs for the case, around the track or the chain.
    static engine::Action* driven(engine::FiniteTimeAction* inner, const Case& c) {
        // Repeat and ease take an ActionInterval, so inner must be one; the cast does not check
        // it.
        auto* interval = static_cast<engine::ActionInterval*>(inner);
        switch (c.drive) {
            case Drive::Plain:
                // Here the speed goes to the track or sequence itself. In the looped case it goes
                // to the repeat around it, and the inner action stays at 1.
                setEffectSpeed(inner, c.speed);
                return inner;
            case Drive::Looped: {
                CCEffectRepeatForever* loop = CCEffectRepeatForever::create(interval);
                loop->setSpeed(c.speed);
                return loop;
            }
            case Drive::Eased:
                // Overshoots below zero at first: the parts are driven backwards as well.
                return engine::EaseBackInOut::create(interval);
            case Drive::AfterDelay:
                return engine::Sequence::create(engine::DelayTime::create(0.1f), inner);
        }
        return inner;
    }
};

TEST_F(MotionTrackTest, TrackPlaysItsKeyFramesAsTheChainedKeyFramesDo) {
    const std::vector<Case> cases = {
        {"held start, tween, hold, move", {held(0, -40, 0), tweened(6, 1, 45, 255), wait(18), delayedMove(0, 6, 10, -40)}, 1, Drive::Plain},
        {"at double speed", {held(0, -40, 0), tweened(6, 1, 45, 255), wait(18), delayedMove(2, 6, 10, -40)}, 2, Drive::Plain},
        {"at a slow odd speed", {held(1, 5, 5), tweened(7, 2, -200, 30), delayedMove(3, 5, 0, 0)}, 0.37f, Drive::Plain},
        {"zero-length frames between", {held(0, 1, 1), wait(0), tweened(0, 3, 90, 10), wait(0), tweened(4, 1, 0, 200)}, 1, Drive::Plain},
        {"a frame shorter than a step", {held(0, 0, 0), tweened(0.2, 2, 30, 100), delayedMove(0.1, 0.3, 50, 50), wait(0)}, 1, Drive::Plain},
        {"one key frame and an empty wait", {tweened(9, 2, 120, 0), wait(0)}, 1, Drive::Plain},
        {"looped", {held(0, -10, 0), tweened(5, 1.5f, 60, 255), delayedMove(1, 4, 30, 0)}, 1, Drive::Looped},
        {"looped at speed", {held(0, -10, 0), tweened(5, 1.5f, 60, 255), delayedMove(1, 4, 30, 0)}, 1.7f, Drive::Looped},
        {"eased backwards and forwards", {held(0, 0, 0), tweened(6, 2, 90, 255), delayedMove(0, 6, 80, -80), wait(3)}, 1, Drive::Eased},
        {"many key frames", {held(0, 0, 0), tweened(3, 2, 10, 50), wait(1), delayedMove(1, 2, 5, 5), tweened(0, 1, 20, 0),
                             tweened(4, 3, 200, 255), wait(0), delayedMove(0, 3, -5, 9), tweened(2, 1, -90, 20), wait(2),
                             delayedMove(2, 1, 1, 1), tweened(5, 0.5f, 0, 255)}, 1.3f, Drive::Plain},
        {"many key frames looped", {held(0, 0, 0), tweened(3, 2, 10, 50), wait(1), delayedMove(1, 2, 5, 5), tweened(0, 1, 20, 0),
                                    tweened(4, 3, 200, 255), wait(0), delayedMove(0, 3, -5, 9), tweened(2, 1, -90, 20)}, 1, Drive::Looped},
        {"inside a sequence", {held(0, 3, 3), tweened(6, 0.5f, 10, 50), delayedMove(2, 6, -20, 20)}, 1, Drive::AfterDelay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new nodes, so both sides begin from the same default look.
        engine::RefPtr<engine::Node> trackNode(engine::Node::create());
        engine::RefPtr<engine::Node> chainNode(engine::Node::create());
        MotionTrack* track = MotionTrack::create(c.frames);
        ASSERT_NE(track, nullptr);
        engine::FiniteTimeAction* chain = chained(c.frames);
        // The lengths are compared in whole microseconds as well as in seconds, since a rounding
        // difference may vanish in the float.
        EXPECT_EQ(track->durationMicros(), chain->durationMicros());
        EXPECT_EQ(track->duration(), chain->duration());
        // Copies run, as the player runs them; the originals stay unstarted.
        trackNode->runAction(driven(static_cast<engine::FiniteTimeAction*>(track->clone()), c));
        chainNode->runAction(driven(static_cast<engine::FiniteTimeAction*>(chain->clone()), c));
        // Twice the playing time plus ten steps. The first case lasts 30 frames or 1 s, so it runs
        // about 130 steps: it passes the end and checks that nothing moves afterwards. A looped
        // case gets into its second round.
        const int steps = static_cast<int>(track->duration() / kFrame / c.speed) * 2 + 10;
        for (int frame = 0; frame < steps; ++frame) {
            // One step drives both nodes, so they receive the same time.
            step();
            expectSameLook(*trackNode, *chainNode, frame);
            // Equal counts mean that both actions also finish in the same step, which the look
            // alone would not show.
            EXPECT_EQ(trackNode->runningActionCount(), chainNode->runningActionCount());
        }
        // A looped action does not end by itself, so both are stopped before the next case begins.
        trackNode->stopAllActions();
        chainNode->stopAllActions();
    }
}

TEST_F(MotionTrackTest, CopiesShareTheKeyFramesAndStartAtSpeedOne) {
    MotionTrack* track = MotionTrack::create({held(0, 1, 1), tweened(6, 1, 0, 255)});
    ASSERT_NE(track, nullptr);
    // The speed and the tag are changed on the original to see which of them a copy takes over:
    // the tag is kept, the speed goes back to 1.
    track->setSpeed(3);
    track->setTag(7);
    auto* copy = static_cast<MotionTrack*>(track->clone());
    EXPECT_EQ(copy->getSpeed(), 1);
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_EQ(copy->frameCount(), 2u);
    EXPECT_EQ(copy->durationMicros(), track->durationMicros());
    // The call returns true although the speed stays at 1, so the result does not mean that the
    // given value was taken.
    EXPECT_TRUE(setEffectSpeed(copy, 0));
    EXPECT_EQ(copy->getSpeed(), 1);
    // A track needs at least two key frames. For one or none create returns null, so the caller
    // has to check the result and play a single key frame another way.
    EXPECT_EQ(MotionTrack::create({held(0, 1, 1)}), nullptr);
    EXPECT_EQ(MotionTrack::create({}), nullptr);
}

}  // namespace
