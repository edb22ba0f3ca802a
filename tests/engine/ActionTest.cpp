/*
 * Checks on which frame the engine's actions take effect and what state they leave behind. A test
 * builds an action, gives it to a node with runAction, advances the director with frames(n) and
 * then reads the node, a call counter or the number of running actions. The expected numbers rest
 * on frames of 1/60 s, so an action of d seconds ends on frame 60 x d, rounded up. Nodes that run
 * actions outside a scene are held in a RefPtr, and so is an action that waits unrun while frames
 * pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

class ActionTest : public EngineTest {
 protected:
    // Counts from the director's start, not from runAction, so comparing it with a fixed frame
    // number needs a count that began at 0.
    int frame() const { return static_cast<int>(Director::instance().frameCount()); }
};

TEST_F(ActionTest, ZeroDurationActionsApplyTheirEndValueOnTheFirstStep) {
    struct Case {
        const char* name;
        // A factory rather than an action, so each one is created right before its node runs it.
        std::function<Action*()> make;
        std::function<bool(const Node&)> ended;
    };
    std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(0, Vec2(5, 6)); },
         [](const Node& n) { return n.position() == Vec2(5, 6); }},
        {"MoveBy", [] { return MoveBy::create(0, Vec2(1, 2)); },
         [](const Node& n) { return n.position() == Vec2(1, 2); }},
        {"ScaleTo", [] { return ScaleTo::create(0, 3); },
         [](const Node& n) { return n.scaleX() == 3 && n.scaleY() == 3; }},
        {"RotateBy", [] { return RotateBy::create(0, 45); },
         [](const Node& n) { return n.rotation() == 45; }},
        {"FadeTo", [] { return FadeTo::create(0, 7); }, [](const Node& n) { return n.opacity() == 7; }},
        {"FadeOut", [] { return FadeOut::create(0); }, [](const Node& n) { return n.opacity() == 0; }},
        {"TintTo", [] { return TintTo::create(0, 1, 2, 3); },
         [](const Node& n) { return n.color() == Color3B(1, 2, 3); }},
        {"SkewTo", [] { return SkewTo::create(0, 10, 20); },
         [](const Node& n) { return n.skewX() == 10 && n.skewY() == 20; }},
        {"JumpTo", [] { return JumpTo::create(0, Vec2(9, 9), 50, 2); },
         [](const Node& n) { return n.position() == Vec2(9, 9); }},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n(Node::create());
        Action* a = n->runAction(c.make());
        // One step must both set the end value and remove the action. The By actions count from a
        // new node's position 0,0 and rotation 0.
        frames(1);
        EXPECT_TRUE(c.ended(*n)) << c.name;
        EXPECT_EQ(n->runningActionCount(), 0u) << c.name;
        (void)a;
    }
}

TEST_F(ActionTest, SequenceCallFiresWhenThePrecedingDurationsHaveElapsed) {
    struct Case {
        std::vector<float> delays;
        int frame;  // the frame the call fires on, counting the first frame after the run as 1
    };
    // The expected frame is the sum times 60, rounded up: 0.3 + 0.4 s gives 42, and 0.01 s, less
    // than a frame, gives 1. Splitting a second into halves or quarters must not add frames.
    for (Case c :
         {Case{{}, 1}, Case{{0.0001f}, 1}, Case{{0.01f}, 1}, Case{{1.0f}, 60}, Case{{0.5f, 0.5f}, 60},
          Case{{0.3f, 0.4f}, 42}, Case{{0.25f, 0.25f, 0.25f, 0.25f}, 60}, Case{{0.6f}, 36}}) {
        // Puts the frame count back to 0, since firedOn is compared with an absolute frame number.
        Director::instance().end();
        RefPtr<Node> n(Node::create());
        int firedOn = -1;
        std::vector<FiniteTimeAction*> parts;
        for (float d : c.delays) parts.push_back(DelayTime::create(d));
        parts.push_back(CallFunc::create(CallFuncCallback([&] { firedOn = frame(); })));
        n->runAction(parts.size() == 1 ? static_cast<Action*>(parts[0]) : Sequence::create(parts));
        frames(c.frame - 1);
        EXPECT_EQ(firedOn, -1) << "too early, delays summing to frame " << c.frame;
        frames(1);
        EXPECT_EQ(firedOn, c.frame);
    }
}

TEST_F(ActionTest, CallsInASequenceFireOnceEach) {
    RefPtr<Node> n(Node::create());
    std::vector<std::string> log;
    // Captures what by value, because the call runs long after say has returned, when its
    // parameter is gone.
    auto say = [&](const char* what) {
        return CallFunc::create(CallFuncCallback([&log, what] { log.push_back(what); }));
    };
    n->runAction(Sequence::create(
        {say("a"), say("b"), DelayTime::create(0.1f), say("c"), MoveBy::create(0.1f, Vec2(1, 0)), say("d")}));
    frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ActionTest, ActionsAreFirstSteppedOnTheFrameAfterTheyAreRun) {
    // Run from inside a frame (a timer) and between frames: both see one whole frame next.
    RefPtr<Node> n(Node::create());
    RefPtr<Node> m(Node::create());
    // The timer starts the move during the first frame. If actions were stepped in the frame that
    // starts them, x would already be 1 at the check for 0.
    n->schedule(
        "start", [&](float) { n->runAction(MoveBy::create(1, Vec2(60, 0))); }, 0, 0);
    frames(1);
    m->runAction(MoveBy::create(1, Vec2(60, 0)));
    EXPECT_EQ(n->position().x, 0);
    frames(1);
    EXPECT_NEAR(n->position().x, 1, 1e-3);
    EXPECT_NEAR(m->position().x, 1, 1e-3);
}

TEST_F(ActionTest, ToActionsEndExactlyOnTheirTargets) {
    RefPtr<Node> n(Node::create());
    // Start values without an exact binary form: adding a rounded difference to them could miss
    // the target, and the position check below is exact.
    n->setPosition(0.1f, 0.2f);
    n->setRotation(350);
    n->runAction(Spawn::create({MoveTo::create(0.7f, Vec2(0.3f, 123.456f)), RotateTo::create(0.7f, 10),
                                ScaleTo::create(0.7f, 0.3f, 1.7f), FadeTo::create(0.7f, 77),
                                TintTo::create(0.7f, 10, 20, 30)}));
    frames(42);
    EXPECT_EQ(n->position(), Vec2(0.3f, 123.456f));
    // The turn is +20 degrees rather than -340, and the sum isn't wrapped, hence 370 instead of
    // 10.
    EXPECT_FLOAT_EQ(n->rotation(), 370) << "350 to 10 goes the short way";
    EXPECT_EQ(n->scaleX(), 0.3f);
    EXPECT_EQ(n->scaleY(), 1.7f);
    EXPECT_EQ(n->opacity(), 77);
    EXPECT_EQ(n->color(), Color3B(10, 20, 30));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionTest, EasedActionsEndWhereThePlainOnesDo) {
    using Make = std::function<ActionInterval*(ActionInterval*)>;
    std::vector<std::pair<const char*, Make>> easings = {
        {"In", [](ActionInterval* a) { return EaseIn::create(a, 3); }},
        {"Out", [](ActionInterval* a) { return EaseOut::create(a, 3); }},
        {"InOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }},
        {"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }},
        {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }},
        {"ExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }},
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }},
        {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); }},
        {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }},
    };
    for (auto& [name, make] : easings) {
        RefPtr<Node> n(Node::create());
        n->setPosition(10, 10);
        ActionInterval* eased = make(MoveTo::create(0.5f, Vec2(110, -90)));
        ASSERT_NE(eased, nullptr) << name;
        EXPECT_EQ(eased->duration(), 0.5f) << name;
        n->runAction(eased);
        frames(1);
        EXPECT_NE(n->position(), Vec2(110, -90)) << name << " ended too early";
        // 30 frames make up the 0.5 s. The position must match exactly, also for curves that
        // overshoot or bounce on the way.
        frames(29);
        EXPECT_EQ(n->position(), Vec2(110, -90)) << name;
        EXPECT_EQ(n->runningActionCount(), 0u) << name;

        // Never run, just asked for its curve. The ends must be exact: the usual exponential
        // 2^(10(t-1)) alone would give about 0.001 at 0.
        auto* ease = static_cast<ActionEase*>(make(DelayTime::create(1)));
        EXPECT_EQ(ease->ease(0), 0) << name;
        EXPECT_EQ(ease->ease(1), 1) << name;
    }
}

TEST_F(ActionTest, EasingsBendProgressTheWayTheirNamesSay) {
    RefPtr<ActionEase> in(EaseIn::create(DelayTime::create(1), 2));
    RefPtr<ActionEase> out(EaseOut::create(DelayTime::create(1), 2));
    RefPtr<ActionEase> backIn(EaseBackIn::create(DelayTime::create(1)));
    RefPtr<ActionEase> backOut(EaseBackOut::create(DelayTime::create(1)));
    // With rate 2, ease-in squares the progress (0.5 becomes 0.25) and ease-out takes its square
    // root (0.25 becomes 0.5).
    EXPECT_NEAR(in->ease(0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(out->ease(0.25f), 0.5f, 1e-6);
    EXPECT_LT(backIn->ease(0.2f), 0) << "pulls back first";
    EXPECT_GT(backOut->ease(0.8f), 1) << "overshoots before settling";
}

TEST_F(ActionTest, RepeatRunsTheActionThatManyTimes) {
    RefPtr<Node> n(Node::create());
    int calls = 0;
    auto* round = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                   CallFunc::create(CallFuncCallback([&] { ++calls; })));
    n->runAction(Repeat::create(round, 3));
    // A round takes 30 frames, so the third ends on frame 90: two calls after 89, three after one
    // more. Each move starts where the last one ended, which brings x to 30.
    frames(89);
    EXPECT_EQ(calls, 2);
    frames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->runningActionCount(), 0u);

    // Instant actions repeat at once.
    int instant = 0;
    n->runAction(Repeat::create(CallFunc::create(CallFuncCallback([&] { ++instant; })), 4));
    // No part takes time, so all four rounds fit into a single step.
    frames(1);
    EXPECT_EQ(instant, 4);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    RefPtr<Node> n(Node::create());
    std::vector<int> fired;
    n->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create(CallFuncCallback([&] { fired.push_back(frame()); })))));
    frames(60);
    // 0.1 s is 6 frames of 1/60 s (100 000 us against 6 x 16 667 = 100 002): every sixth frame.
    ASSERT_EQ(fired.size(), 10u);
    // Firing at 6, 12, 18 shows that no frame is lost between rounds; a round that began one frame
    // late would give 6, 13, 20.
    for (std::size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], 6 * static_cast<int>(i + 1));
    EXPECT_EQ(n->runningActionCount(), 1u);
    n->stopAllActions();
    frames(12);
    EXPECT_EQ(fired.size(), 10u);
}

TEST_F(ActionTest, SpawnRunsBothPartsAndAnInstantPartOnce) {
    RefPtr<Node> n(Node::create());
    int calls = 0;
    n->runAction(
        Spawn::create(MoveBy::create(1, Vec2(60, 0)), CallFunc::create(CallFuncCallback([&] { ++calls; }))));
    frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(n->position().x, 30, 0.01f);
    frames(30);
    EXPECT_EQ(n->position().x, 60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, SpeedScalesTime) {
    RefPtr<Node> n(Node::create());
    Speed* fast = Speed::create(MoveBy::create(1, Vec2(60, 0)), 2);
    n->runAction(fast);
    frames(15);
    // 15 frames are 0.25 s, doubled to 0.5 s, which is half of the 60 points.
    EXPECT_NEAR(n->position().x, 30, 0.01f);
    fast->setSpeed(0);
    frames(15);
    EXPECT_NEAR(n->position().x, 30, 0.01f);
}

// A subclass that changes how time flows, as the game's speed-scaled sequences do.
class TripleTime : public Sequence {
 public:
    using Sequence::Sequence;
    // Scales dt before the base class sees it, so elapsed() and the calls inside follow the
    // tripled time.
    void step(float dt) override { Sequence::step(dt * 3); }
};

TEST_F(ActionTest, SubclassesCanOverrideStep) {
    RefPtr<Node> n(Node::create());
    int calls = 0;
    auto* fast = makeAutoreleased<TripleTime>(DelayTime::create(0.5f),
                                              CallFunc::create(CallFuncCallback([&] { ++calls; })));
    n->runAction(fast);
    // Nine frames count as 9 x 3/60 = 0.45 s, short of the 0.5 s delay; the tenth reaches it.
    frames(9);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(fast->elapsed(), 0.45f, 1e-4);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    RefPtr<Node> n(Node::create());
    Action* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(7);
    Action* fade = FadeOut::create(1);
    fade->setTag(8);
    n->runAction(move);
    n->runAction(fade);
    EXPECT_EQ(n->actionByTag(7), move);
    EXPECT_EQ(n->actionByTag(9), nullptr);
    n->stopActionByTag(7);
    EXPECT_EQ(n->actionByTag(7), nullptr);
    frames(30);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_LT(n->opacity(), 255);
    n->stopAllActions();
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionTest, CloneGivesAnIndependentCopy) {
    RefPtr<Node> a(Node::create());
    RefPtr<Node> b(Node::create());
    int calls = 0;
    Action* original = Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)),
                                        CallFunc::create(CallFuncCallback([&] { ++calls; })));
    original->setTag(3);
    // Held here because the copy waits 15 frames before a node takes it.
    RefPtr<Action> copy(original->clone());
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->tag(), 3);
    a->runAction(original);
    frames(15);
    b->runAction(copy.get());
    // The original ends after 30 of the 45 frames, and the copy runs from 15 to 45. Both finish
    // their own 30-frame move, and the copied call raises the same counter, giving 2.
    frames(30);
    EXPECT_EQ(a->position().x, 30);
    EXPECT_EQ(b->position().x, 30);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTest, ShowHideBlinkAndRemoveSelf) {
    // RemoveSelf needs a parent to be removed from, hence a running scene.
    Director::instance().runWithScene(Scene::create());
    Node* scene = Director::instance().runningScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create()}));
    frames(1);
    EXPECT_FALSE(n->isVisible());
    frames(6);
    EXPECT_TRUE(n->isVisible());

    // Starts hidden, so ending hidden proves that Blink puts back the earlier state rather than
    // just showing the node.
    n->setVisible(false);
    n->runAction(Blink::create(1, 4));
    bool sawShown = false;
    for (int i = 0; i < 59; ++i) {
        frames(1);
        sawShown = sawShown || n->isVisible();
    }
    EXPECT_TRUE(sawShown);
    frames(1);
    EXPECT_FALSE(n->isVisible()) << "blinking restores the visibility it started with";

    // The scene and the running action are what keep the node alive. 0.05 s is 3 frames, after
    // which the node is freed and n must not be used.
    engine::WeakRef<Node> weak(n);
    n->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    frames(3);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_FALSE(weak);
}

// Animate reports each frame through this virtual method, and the class records the indices
// instead of drawing. The last pointer doesn't own its frame, so the test must keep the frames
// alive.
class FrameShower : public Node {
 public:
    void displayAnimationFrame(Ref* frame, std::size_t index) override {
        shown.push_back(index);
        last = frame;
    }
    std::vector<std::size_t> shown;
    Ref* last = nullptr;
};

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndStaysOnTheLast) {
    RefPtr<Node> f0(Node::create()), f1(Node::create()), f2(Node::create());
    RefPtr<FrameShower> n(makeNode<FrameShower>());
    Animation* animation = Animation::create({f0.get(), f1.get(), f2.get()}, 0.1f);
    EXPECT_FLOAT_EQ(animation->duration(), 0.3f);
    n->runAction(Animate::create(animation));
    // The three frames take 18 steps; the other 12 show that nothing is repeated or put back at
    // the end.
    frames(30);
    EXPECT_EQ(n->shown, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(n->last, f2.get());
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionTest, CallFuncKeepsItsTargetAliveUntilTheActionEnds) {
    struct Target : Node {
        void hit() { ++hits; }
        int hits = 0;
    };
    RefPtr<Node> runner(Node::create());
    engine::WeakRef<Target> weak;
    {
        // The node gets no RefPtr, so once the pool lets go of it the pending call is its only
        // owner.
        auto* target = makeNode<Target>();
        weak.reset(target);
        runner->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create(target, &Target::hit)));
    }
    frames(3);
    ASSERT_TRUE(weak) << "held by the pending call";
    frames(4);
    EXPECT_FALSE(weak) << "released with the finished action";
}

TEST_F(ActionTest, StoppingAllActionsFromInsideACallIsSafe) {
    RefPtr<Node> n(Node::create());
    int after = 0;
    // The call runs while the sequence is being stepped. Its own later parts must be dropped, and
    // the second action must go before its first step, which keeps y at 0.
    n->runAction(Sequence::create({CallFunc::create(CallFuncCallback([&] { n->stopAllActions(); })),
                                   MoveBy::create(0.1f, Vec2(10, 0)),
                                   CallFunc::create(CallFuncCallback([&] { ++after; }))}));
    n->runAction(MoveBy::create(1, Vec2(0, 60)));
    frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->position().y, 0);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(ActionTest, NullPartsGiveNoAction) {
    // The factories answer null instead of building a shorter action, and runAction passes null
    // on, so one failed part leads to no action at all.
    EXPECT_EQ(Sequence::create(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    RefPtr<Node> n(Node::create());
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

}  // namespace
