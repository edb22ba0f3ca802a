/*
 * Tests when the scheduler calls timers and updates, and how long it holds their targets. A Ticker
 * notes the director's frame number at each call, so the tests compare exact frames instead of
 * elapsed time. Timers are set through a node or directly on the scheduler, then frames() advances
 * the director, which runs whatever is due. The cases cover changes made while a frame is running,
 * pausing, leaving the stage and timers that belong to no node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using engine::Director;
using engine::Node;
using engine::Scheduler;
using enginetest::EngineTest;
using enginetest::kFrame;

// Counts calls and remembers the frame of each.
class Ticker : public Node {
 public:
    // Frame numbers come from the director, so a test that starts on a later frame has to subtract
    // its starting count. With stopAfterFirst the timer removes itself from inside its own call.
    void tick(float dt) {
        calls.push_back(static_cast<int>(Director::instance().frameCount()));
        lastDt = dt;
        if (stopAfterFirst) unschedule(&Ticker::tick);
    }
    void other(float) { ++otherCalls; }
    void update(float) override { ++updates; }

    std::vector<int> calls;
    float lastDt = 0;
    bool stopAfterFirst = false;
    int otherCalls = 0;
    int updates = 0;
};

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, TimerFiresOnTheFrameItsIntervalIsReached) {
    struct Case {
        float interval;
        int firstFrame;
    };
    // Accumulated in microseconds: 60 frames of 1/60 s reach 1.0 s exactly.
    for (Case c : {Case{0.0f, 1}, Case{0.01f, 1}, Case{0.0001f, 1}, Case{1.0f / 60, 1}, Case{0.02f, 2},
                   Case{0.25f, 15}, Case{0.7f, 42}, Case{1.0f, 60}, Case{300.0f, 18000}}) {
        // Ending the director between cases keeps one case's timers and frame count out of the
        // next.
        Director::instance().end();
        engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
        unsigned start = static_cast<unsigned>(Director::instance().frameCount());
        t->schedule(&Ticker::tick, c.interval);
        // Runs exactly as many frames as the first call should need. For 0.02 s one frame (0.0167
        // s) is too short, so the call comes on frame 2; intervals shorter than a frame fire on
        // frame 1. The recorded frame number shows that it did not come early.
        frames(c.firstFrame);
        ASSERT_EQ(t->calls.size(), 1u) << "interval " << c.interval;
        EXPECT_EQ(static_cast<unsigned>(t->calls[0]) - start, static_cast<unsigned>(c.firstFrame))
            << "interval " << c.interval;
        t->unscheduleAll();
    }
}

TEST_F(SchedulerTest, RepeatingTimerRestartsItsCountAfterEachCall) {
    engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
    t->schedule(&Ticker::tick, 0.7f);
    // 0.7 s is 42 frames, so 126 frames hold exactly three calls, with nothing lost or carried
    // over between them.
    frames(126);
    ASSERT_EQ(t->calls.size(), 3u);
    EXPECT_EQ(t->calls[1] - t->calls[0], 42);
    EXPECT_EQ(t->calls[2] - t->calls[1], 42);
    // The callback is told the time since its last call.
    EXPECT_NEAR(t->lastDt, 0.7f, 0.001f);
}

TEST_F(SchedulerTest, SelfUnschedulingTimerFiresOnce) {
    engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
    t->stopAfterFirst = true;
    // The interval is shorter than a frame, so without the unscheduling the timer would fire again
    // in each of the ten frames.
    t->schedule(&Ticker::tick, 0.01f);
    frames(10);
    EXPECT_EQ(t->calls.size(), 1u);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, RepeatAndDelayCountCalls) {
    engine::RefPtr<Ticker> once(engine::makeNode<Ticker>());
    // With no delay given, the single call comes in the first frame.
    once->scheduleOnce(&Ticker::tick);
    engine::RefPtr<Ticker> thrice(engine::makeNode<Ticker>());
    // A repeat count of 2 means two calls after the first. The delay stands in place of the first
    // interval and is not added to it. The 78 frames left after frame 42 would show a fourth call.
    thrice->schedule(&Ticker::tick, 0.1f, 2, 0.5f);
    frames(120);
    ASSERT_EQ(once->calls.size(), 1u);
    EXPECT_EQ(once->calls[0], 1);
    // First after the 0.5 s delay (frame 30), then every 0.1 s (6 frames), three calls in all.
    EXPECT_EQ(thrice->calls, (std::vector<int>{30, 36, 42}));
}

TEST_F(SchedulerTest, SchedulingAgainKeepsAccumulatedTime) {
    engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
    for (int i = 0; i < 60; ++i) {
        // If scheduling again started the count afresh, one second would never be reached and
        // there would be no call at all.
        t->schedule(&Ticker::tick, 1.0f);  // callers that ensure a timer every frame
        frames(1);
    }
    EXPECT_EQ(t->calls.size(), 1u);
}

TEST_F(SchedulerTest, OneShotThatReschedulesItselfStaysScheduled) {
    struct Again : Node {
        void tick(float) {
            ++calls;
            // The new one-shot is set while the old one is still being called, so finishing the
            // old one must not remove the new one. Calls one and two reschedule, the third does
            // not.
            if (calls < 3) scheduleOnce(&Again::tick);
        }
        int calls = 0;
    };
    engine::RefPtr<Again> a(engine::makeNode<Again>());
    a->scheduleOnce(&Again::tick);
    frames(10);
    EXPECT_EQ(a->calls, 3);
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameStartWithTheNextFrame) {
    struct Adder : Ticker {
        void first(float) {
            // This timer runs in every frame, so the flag makes sure tick is scheduled only once.
            if (!added) schedule(&Ticker::tick, 0);
            added = true;
        }
        bool added = false;
    };
    engine::RefPtr<Adder> a(engine::makeNode<Adder>());
    a->schedule(&Adder::first, 0);
    // In this frame tick is scheduled but not yet called; its first call belongs to the second
    // frame.
    frames(1);
    EXPECT_TRUE(a->calls.empty());
    frames(1);
    EXPECT_EQ(a->calls.size(), 1u);
}

TEST_F(SchedulerTest, TimerRemovedByAnEarlierTimerIsNotCalled) {
    struct Remover : Ticker {
        void first(float) { victim->unschedule(&Ticker::tick); }
        Ticker* victim = nullptr;
    };
    engine::RefPtr<Ticker> victim(engine::makeNode<Ticker>());
    engine::RefPtr<Remover> r(engine::makeNode<Remover>());
    r->victim = victim.get();
    // Scheduled before the victim's timer, so it runs first and removes that timer in the same
    // frame in which it was due.
    r->schedule(&Remover::first, 0);
    victim->schedule(&Ticker::tick, 0);
    frames(3);
    EXPECT_TRUE(victim->calls.empty());
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorAccumulates) {
    engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
    t->schedule(&Ticker::tick, 1.0f);
    frames(30);
    t->pause();
    frames(100);
    EXPECT_TRUE(t->calls.empty());
    t->resume();
    // 30 frames before the pause and 29 after it make 59, one short of a second. The 100 paused
    // frames count for nothing, and the next frame completes the 60.
    frames(29);
    EXPECT_TRUE(t->calls.empty());
    frames(1);
    EXPECT_EQ(t->calls.size(), 1u);
}

TEST_F(SchedulerTest, NodesOffStageRunUntilTheyLeaveTheStage) {
    auto* scene = engine::Scene::create();
    Director::instance().runWithScene(scene);
    engine::RefPtr<Ticker> loose(engine::makeNode<Ticker>());  // in no scene
    // A node that never was on a stage is not paused, so its timer runs like any other.
    loose->schedule(&Ticker::tick, 0);
    engine::RefPtr<Ticker> staged(engine::makeNode<Ticker>());
    scene->addChild(staged.get());
    staged->schedule(&Ticker::tick, 0);
    frames(2);
    EXPECT_EQ(loose->calls.size(), 2u);
    EXPECT_EQ(staged->calls.size(), 2u);

    staged->removeFromParent(false);  // off the stage, not cleaned up: paused
    frames(2);
    EXPECT_EQ(staged->calls.size(), 2u);
    // Coming back on the stage resumes the kept timer without scheduling it again.
    scene->addChild(staged.get());
    frames(1);
    EXPECT_EQ(staged->calls.size(), 3u);
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameInPriorityOrder) {
    std::vector<std::string> order;
    engine::RefPtr<Node> late(engine::makeNode<Node>());
    engine::RefPtr<Node> early(engine::makeNode<Node>());
    engine::RefPtr<Node> same(engine::makeNode<Node>());
    auto& scheduler = Director::instance().scheduler();
    // The last argument is the priority, and lower values run first. The two updates at 5 keep the
    // order they were registered in.
    scheduler.scheduleUpdate(late.get(), engine::ScheduleCallback([&](float) { order.push_back("late"); }),
                             5);
    scheduler.scheduleUpdate(early.get(), engine::ScheduleCallback([&](float) { order.push_back("early"); }),
                             -5);
    scheduler.scheduleUpdate(same.get(), engine::ScheduleCallback([&](float) { order.push_back("same"); }),
                             5);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "late", "same"}));

    engine::RefPtr<Ticker> t(engine::makeNode<Ticker>());
    t->scheduleUpdate();
    // Unlike the callbacks above, this goes through the node's own update(), once a frame until it
    // is unscheduled.
    frames(3);
    EXPECT_EQ(t->updates, 3);
    t->unscheduleUpdate();
    frames(1);
    EXPECT_EQ(t->updates, 3);
}

TEST_F(SchedulerTest, GlobalNamedTimersNeedNoTarget) {
    int calls = 0;
    auto& scheduler = Director::instance().scheduler();
    // The name gives the callback a key, and with no target to go by, that key is how it is found
    // again.
    auto callback = engine::ScheduleCallback::named("pump", [&](float) { ++calls; });
    EXPECT_TRUE(scheduler.schedule(callback, 0));
    // Without a target or a key there would be no way to unschedule it later, so it is refused.
    EXPECT_FALSE(scheduler.schedule(engine::ScheduleCallback([](float) {}), 0)) << "no target, no key";
    frames(2);
    EXPECT_TRUE(scheduler.unschedule(nullptr, callback.key()));
    frames(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, TargetIsHeldWhileScheduledAndFreedAfterUnscheduling) {
    engine::WeakRef<Ticker> weak;
    {
        auto* t = engine::makeNode<Ticker>();
        weak.reset(t);
        t->stopAfterFirst = true;
        // 0.05 s is three frames: the timer is still waiting after the first two and fires in the
        // third.
        t->schedule(&Ticker::tick, 0.05f);
    }
    frames(2);  // the pool has let go of the node; the scheduler still holds it
    ASSERT_TRUE(weak);
    frames(2);  // fired and unscheduled itself: released after that frame
    EXPECT_FALSE(weak);
}

TEST_F(SchedulerTest, NamedFunctionsOnANodeAreFoundByName) {
    engine::RefPtr<Node> n(engine::makeNode<Node>());
    int calls = 0;
    n->schedule(
        "poll", [&](float) { ++calls; }, 0.25f);
    EXPECT_TRUE(n->isScheduled("poll"));
    // 0.25 s is 15 frames, so these 30 give two calls and the 30 after unscheduling give none.
    frames(30);
    n->unschedule("poll");
    EXPECT_FALSE(n->isScheduled("poll"));
    frames(30);
    EXPECT_EQ(calls, 2);
}

}  // namespace
