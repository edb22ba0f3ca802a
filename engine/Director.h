#pragma once
// The director runs the frame loop: it owns the scheduler, the action manager, the touch and
// back-key dispatchers and the running scene, and knows the GL view and window size.
//
// One frame is mainLoop(dt): advance the virtual clock by dt, run the scheduler (actions first,
// then per-frame updates, then timers) unless paused, then drain the autorelease pool. A stopped
// director (stopAnimation, the app in the background) still lets time pass but runs no game code,
// and ignores touches and the back key.
//
// Scenes: runWithScene starts the first; replaceScene swaps at once: the old scene leaves the
// stage and is cleaned up, the new one enters, and from then on it is the running scene. The old
// scene is released at the end of the frame, so the code that replaced it may go on running.
// Every change emits the trace event "scene_replaced" with the scene's "class" and the "fade"
// duration in seconds.
//
// GL thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
 public:
    static Director& instance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- View ------------------------------------------------------------------------------
    bool hasGLView() const { return view_ != nullptr; }
    // Not owned; the shared view lives for the process.
    void setGLView(GLView* view) { view_ = view; }
    // The director's view, or the shared one before it has one.
    GLView& glView() const;

    // Seconds per frame the platform should aim for.
    void setAnimationInterval(double seconds) {
        animationInterval_ = seconds > 0 ? seconds : animationInterval_;
    }
    double animationInterval() const { return animationInterval_; }

    // Design units.
    Size winSize() const;
    // Window size times the content scale factor.
    Size winSizeInPixels() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor > 0 ? factor : 1; }

    // Between view coordinates (design units, y down) and GL coordinates (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // --- Scenes ----------------------------------------------------------------------------
    // Starts the first scene; false when a scene already runs or scene is null.
    bool runWithScene(Scene* scene);
    // Replaces the running scene with scene behind a fade of fadeSeconds (0: none). Without a
    // running scene this starts scene. False for null or the running scene itself.
    bool replaceScene(Scene* scene, float fadeSeconds = 0);
    Scene* runningScene() const { return running_.get(); }
    template <class T>
    bool runningSceneIs() const {
        return dynamic_cast<T*>(running_.get()) != nullptr;
    }
    // Duration of the fade of the last scene change (0 for runWithScene or no fade).
    float lastFadeDuration() const { return lastFade_; }
    // Whether the fade of the last change is still on screen.
    bool isFading() const;

    // --- Loop ------------------------------------------------------------------------------
    // One frame. Ignored when called from inside a frame.
    void mainLoop(float dt);
    // dt of the current (or last) frame.
    float deltaTime() const { return deltaTime_; }
    std::uint64_t frameCount() const { return frames_; }

    // A paused director runs no timers or actions; touches still arrive.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- Services --------------------------------------------------------------------------
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touches_; }
    KeypadDispatcher& keypadDispatcher() { return *keypad_; }

    // Caches (textures, sprite frames) register how to drop what nobody uses; purgeCachedData
    // runs them all in registration order. Returns an id for removePurgeHandler.
    int addPurgeHandler(std::function<void()> handler);
    void removePurgeHandler(int id);
    void purgeCachedData();

    // Drops the running scene (it leaves the stage and is cleaned up), every timer, action, touch
    // and key handler and every touch that is down, drains the autorelease pool and counts frames
    // from 0 again; view, interval and content scale stay. Afterwards runWithScene can start again
    // (tests, a restart of the game).
    void end();

 private:
    Director();
    void setScene(Scene* scene, float fadeSeconds);

    GLView* view_ = nullptr;
    double animationInterval_ = 1.0 / 60;
    float contentScaleFactor_ = 1;

    RefPtr<ActionManager> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeypadDispatcher> keypad_;

    RefPtr<Scene> running_;
    float lastFade_ = 0;
    double fadeStartedAt_ = 0;

    float deltaTime_ = 0;
    std::uint64_t frames_ = 0;
    bool paused_ = false;
    bool animating_ = true;
    bool inFrame_ = false;

    struct PurgeHandler {
        int id;
        std::function<void()> handler;
    };
    std::vector<PurgeHandler> purgeHandlers_;
    int nextPurgeId_ = 1;
};

}  // namespace engine
