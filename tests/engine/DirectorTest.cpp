/*
 * Drives the Director singleton through scene changes, stopping and pausing, nested frames, design
 * sizes, purge handlers and application launch. Each test begins after EngineTest has ended the
 * director and reset the clock, and steps time by calling frames(), so durations are counted in
 * frames of 1/60 s. Results are read from the director's getters, from logs the test owns and from
 * captured trace events. Weak references show on which side of a frame's end an object is
 * released. Anything that points into a test's local variables has to be off the stage or
 * unregistered before those variables go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Trace.h"

namespace {

using namespace engine;
using enginetest::EngineTest;

// Writes to a vector that the test owns, so the scene has to leave the stage while that vector
// still exists.
class LoggedScene : public Scene {
 public:
    LoggedScene(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    std::string className() const override { return "LoggedScene"; }
    // The base call comes first, so the line is logged once the scene has really entered; onExit
    // keeps the same order.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + name_);
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back("exit " + name_);
    }

 private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Never put on the stage; it gives runningSceneIs a scene type that must not match.
class OtherScene : public Scene {};

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, ReplacingTheSceneRecordsTheFadeAndSwapsAtOnce) {
    std::vector<std::string> log;
    // Started before the first scene runs, so the event for that scene is captured too.
    trace::Capture capture;
    Director& director = Director::instance();
    auto* first = makeNode<LoggedScene>(&log, "first");
    ASSERT_TRUE(director.runWithScene(first));
    // A refused call leaves the running scene as it was, which the next line checks.
    EXPECT_FALSE(director.runWithScene(Scene::create())) << "a scene already runs";
    EXPECT_EQ(director.runningScene(), first);
    EXPECT_EQ(director.lastFadeDuration(), 0);

    // A weak reference does not keep the scene alive, so it shows when the director lets go.
    engine::WeakRef<Scene> oldScene(first);
    auto* second = makeNode<LoggedScene>(&log, "second");
    ASSERT_TRUE(director.replaceScene(second, 0.6f));
    EXPECT_EQ(director.runningScene(), second);
    EXPECT_TRUE(director.runningSceneIs<LoggedScene>());
    EXPECT_FALSE(director.runningSceneIs<OtherScene>());
    EXPECT_FLOAT_EQ(director.lastFadeDuration(), 0.6f);
    EXPECT_TRUE(director.isFading());
    EXPECT_EQ(log, (std::vector<std::string>{"enter first", "exit first", "enter second"}));

    // Starting the first scene is recorded under the same event name, so the replacement is the
    // second event, at index 1.
    auto events = capture.named("scene_replaced");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].text("class"), "LoggedScene");
    // The event holds the fade as text, and 0.6f is not exactly 0.6, so it is parsed back and
    // compared with a tolerance.
    EXPECT_NEAR(std::stod(events[1].text("fade")), 0.6, 1e-6);

    EXPECT_TRUE(oldScene) << "the code that replaced it may still be running";
    frames(1);
    EXPECT_FALSE(oldScene);
    // With the frame above this makes 35 frames, or 0.583 s, just short of the fade; the 36th
    // reaches 0.6 s.
    frames(34);
    EXPECT_TRUE(director.isFading());
    frames(1);
    EXPECT_FALSE(director.isFading()) << "0.6 s is 36 frames";

    // Both a null scene and the one already on the stage are refused.
    EXPECT_FALSE(director.replaceScene(nullptr));
    EXPECT_FALSE(director.replaceScene(second)) << "already running";
    // The running scene logs its exit when the director ends. TearDown would do that only after
    // the vector is destroyed, so the test ends the director itself.
    director.end();  // while the log still exists
}

TEST_F(DirectorTest, SceneReplacedFromItsOwnTimerKeepsRunningToTheEndOfTheCall) {
    struct Leaving : Scene {
        void leave(float) {
            // The swap takes effect inside this scene's own timer call, so the lines after it run
            // on a scene the director has already replaced.
            Director::instance().replaceScene(Scene::create(), 0.6f);
            unschedule(&Leaving::leave);  // still valid: this scene lives to the end of the frame
            left = true;
        }
        bool left = false;
    };
    auto* scene = makeNode<Leaving>();
    Director::instance().runWithScene(scene);
    // One second is 60 frames, so the timer fires in the last frame run below and the scene has to
    // be gone when that same frame ends.
    scene->schedule(&Leaving::leave, 1.0f);
    engine::WeakRef<Leaving> weak(scene);
    frames(60);
    EXPECT_FALSE(weak);
    EXPECT_EQ(Director::instance().runningScene()->className(), "Scene");
}

TEST_F(DirectorTest, OldSceneStopsItsTimersAndActionsWhenReplaced) {
    Director& director = Director::instance();
    director.runWithScene(Scene::create());
    int calls = 0;
    Layer* layer = Layer::create();
    director.runningScene()->addChild(layer);
    // Interval 0 fires on every frame, so a timer that outlived the replacement would show at once
    // in the count.
    layer->schedule(
        "t", [&](float) { ++calls; }, 0);
    frames(1);
    director.replaceScene(Scene::create(), 0.6f);
    // One call came from the frame before the replacement; five more frames must add none.
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, StoppedOrPausedDirectorRunsNoGameCodeButTimePasses) {
    // The node is in no scene, yet its timer runs, so only the director's state can hold it back
    // here.
    RefPtr<Node> n(Node::create());
    int calls = 0;
    n->schedule(
        "t", [&](float) { ++calls; }, 0);
    Director& director = Director::instance();

    director.stopAnimation();
    // The clock still advances by 60 frames of 1/60 s, which is 1.0 s.
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(Clock::instance().monotonicSeconds(), 1.0, 1e-3);

    director.startAnimation();
    director.pause();
    frames(10);
    EXPECT_EQ(calls, 0);
    // mainLoop has been called 70 times by now but the count is 10: stopped frames are not
    // counted, paused ones are.
    EXPECT_EQ(director.frameCount(), 10u);

    director.resume();
    frames(2);
    EXPECT_EQ(calls, 2);
    // The first frames after the pause get an ordinary step, not the paused time added up.
    EXPECT_FLOAT_EQ(director.deltaTime(), enginetest::kFrame);
}

TEST_F(DirectorTest, FrameStartedFromInsideAFrameIsIgnored) {
    RefPtr<Node> n(Node::create());
    int calls = 0;
    engine::WeakRef<Node> temporary;
    n->schedule(
        "nested",
        [&](float) {
            ++calls;
            Node* scratch = Node::create();  // autoreleased: must outlive this call
            temporary.reset(scratch);
            // If this inner frame ran, it would count a second frame, call the timer again from
            // within itself and empty the pool that keeps scratch alive.
            Director::instance().mainLoop(enginetest::kFrame);
            EXPECT_TRUE(temporary);
            scratch->setTag(1);
        },
        0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Director::instance().frameCount(), 1u);
    // The outer frame did empty the pool when it ended, so the scratch node is gone.
    EXPECT_FALSE(temporary);
}

TEST_F(DirectorTest, FixedWidthDesignFollowsTheScreensAspectRatio) {
    struct Case {
        float frameW, frameH;
        float designH;
        float scale;
    };
    GLView& view = GLView::shared();
    // The scale is the frame width over 640, and the design height is the frame height over that
    // scale, rounded up. For 1080 x 1920 the scale is 1.6875 and 1920 / 1.6875 = 1137.8 gives
    // 1138; for 1536 x 2048 it is 2.4 and 853.3 gives 854.
    for (Case c : {Case{1080, 1920, 1138, 1.6875f}, Case{640, 960, 960, 1}, Case{720, 1280, 1138, 1.125f},
                   Case{1536, 2048, 854, 2.4f}}) {
        view.setFrameSize(c.frameW, c.frameH);
        view.setDesignResolutionSize(640, 960, ResolutionPolicy::FixedWidth);
        Director::instance().setGLView(&view);
        EXPECT_EQ(Director::instance().winSize(), Size(640, c.designH)) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(view.scaleX(), c.scale);
        EXPECT_EQ(view.frameSize(), Size(c.frameW, c.frameH));
    }
    // The view still has the last case's size, 640 x 854 units, so a factor of 2 gives 1280 x 1708
    // pixels.
    Director::instance().setContentScaleFactor(2);
    EXPECT_EQ(Director::instance().winSizeInPixels(), Size(1280, 1708));
    Director::instance().setContentScaleFactor(1);
    // Both conversions flip y against the window height and leave x alone: 854 - 0 = 854, and back
    // 854 - 854 = 0.
    EXPECT_EQ(Director::instance().convertToGL(Vec2(10, 0)), Vec2(10, 854));
    EXPECT_EQ(Director::instance().convertToUI(Vec2(10, 854)), Vec2(10, 0));
}

TEST_F(DirectorTest, PurgeRunsEveryRegisteredHandlerInOrder) {
    std::vector<int> order;
    Director& director = Director::instance();
    // The handlers refer to the local vector, so both are removed before the test returns.
    int a = director.addPurgeHandler([&] { order.push_back(1); });
    int b = director.addPurgeHandler([&] { order.push_back(2); });
    director.purgeCachedData();
    director.removePurgeHandler(a);
    director.purgeCachedData();
    director.removePurgeHandler(b);
    // The first purge adds 1 and 2; the second, with the first handler removed, adds only 2.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

class TestApplication : public Application {
 public:
    // The returned value decides what run() gives back: 0 for true, -1 for false.
    bool applicationDidFinishLaunching() override {
        launchedInsideRun = true;
        Director::instance().setGLView(&GLView::shared());
        Director::instance().setAnimationInterval(1.0 / 60);
        return launchResult;
    }
    bool launchedInsideRun = false;
    bool launchResult = true;
};

TEST_F(DirectorTest, ApplicationRunReportsTheLaunchSynchronously) {
    // Constructing the object is enough to make it Application::instance().
    TestApplication app;
    EXPECT_EQ(Application::instance(), &app);
    EXPECT_EQ(app.run(), 0);
    // The flag is already set when run() returns, so the launch happened inside that call and not
    // in a later frame.
    EXPECT_TRUE(app.launchedInsideRun);
    EXPECT_TRUE(Director::instance().hasGLView());
    EXPECT_DOUBLE_EQ(Director::instance().animationInterval(), 1.0 / 60);
    app.launchResult = false;
    EXPECT_EQ(app.run(), -1);
}

}  // namespace
