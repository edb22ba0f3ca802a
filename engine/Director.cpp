/*
 * Runs the game's frames and holds the running scene, the scheduler, the action manager and the
 * input dispatchers. Each frame advances the shared clock, lets the scheduler call its timers,
 * then drains the autorelease pool. A scene change takes effect at once, but the old scene is
 * released through that pool. After end() a new first scene can be run.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/Clock.h"
#include "engine/GLView.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"
#include "engine/Trace.h"

namespace engine {

Director& Director::instance() {
    // Immortal: game objects still alive at process end may reach the director from their
    // destructors, so it is never destroyed (the operating system reclaims the memory).
    static Director* director = new Director();
    return *director;
}

Director::Director()
    : actions_(RefPtr<ActionManager>::adopt(new ActionManager())),
      scheduler_(std::make_unique<Scheduler>()),
      touches_(std::make_unique<TouchDispatcher>()),
      keypad_(std::make_unique<KeypadDispatcher>()) {
    // Actions advance as one scheduler entry, so pausing the director stops them together with the
    // timers.
    scheduler_->scheduleUpdate(actions_.get(), ScheduleCallback(actions_.get(), &ActionManager::update),
                               Scheduler::kSystemPriority);
}

Director::~Director() = default;

GLView& Director::glView() const {
    return view_ ? *view_ : GLView::shared();
}

Size Director::winSize() const {
    return glView().designResolutionSize();
}

Size Director::winSizeInPixels() const {
    return winSize() * contentScaleFactor_;
}

Size Director::visibleSize() const {
    return glView().visibleSize();
}

Vec2 Director::visibleOrigin() const {
    return glView().visibleOrigin();
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2(viewPoint.x, winSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, winSize().height - glPoint.y);
}

bool Director::runWithScene(Scene* scene) {
    if (!scene || running_) return false;
    setScene(scene, 0);
    return true;
}

bool Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene || scene == running_.get()) return false;
    setScene(scene, fadeSeconds > 0 ? fadeSeconds : 0);
    return true;
}

void Director::setScene(Scene* scene, float fadeSeconds) {
    // Holds a reference before the outgoing scene's exit and cleanup run, since those may release
    // the last other reference to the new scene.
    RefPtr<Scene> incoming(scene);
    RefPtr<Scene> outgoing = running_;
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    running_ = incoming;
    lastFade_ = fadeSeconds;
    fadeStartedAt_ = Clock::instance().monotonicSeconds();
    trace::emit("scene_replaced",
                {{"class", scene->className()}, {"fade", static_cast<double>(fadeSeconds)}});
    scene->onEnter();
    // The old scene's code may still be on the stack (it asked for the change).
    if (Scene* old = outgoing.get()) {
        // Swaps the local reference for a pooled one: retain keeps the count above zero across
        // reset, and autorelease gives that reference back when the pool drains.
        old->retain();
        outgoing.reset();
        old->autorelease();
    }
}

bool Director::isFading() const {
    // Only the time is tracked: the old scene has already exited when a fade starts. A fade of 0
    // never counts as fading.
    return lastFade_ > 0 && Clock::instance().monotonicSeconds() - fadeStartedAt_ < lastFade_;
}

void Director::mainLoop(float dt) {
    // A frame started from inside a frame's callback would drain the pool under the callbacks
    // still on the stack.
    if (inFrame_) return;
    Clock::instance().advance(dt);
    // The clock has already moved, so time passes even while animation is stopped; no frame is
    // counted and the pool isn't drained.
    if (!animating_) return;
    inFrame_ = true;
    deltaTime_ = dt > 0 ? dt : 0;
    ++frames_;
    if (!paused_) scheduler_->update(deltaTime_);
    AutoreleasePool::current().drain();
    inFrame_ = false;
}

int Director::addPurgeHandler(std::function<void()> handler) {
    if (!handler) return 0;
    int id = nextPurgeId_++;
    purgeHandlers_.push_back({id, std::move(handler)});
    return id;
}

void Director::removePurgeHandler(int id) {
    purgeHandlers_.erase(std::remove_if(purgeHandlers_.begin(), purgeHandlers_.end(),
                                        [id](const PurgeHandler& h) { return h.id == id; }),
                         purgeHandlers_.end());
}

void Director::purgeCachedData() {
    // Iterates over a copy so that a handler can add or remove handlers; one removed meanwhile
    // still runs this time.
    std::vector<PurgeHandler> handlers = purgeHandlers_;
    for (const PurgeHandler& h : handlers) h.handler();
}

void Director::end() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    touches_->removeAllDelegates();
    touches_->cancelAllTouches();
    keypad_->removeAllDelegates();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    // Registers the action manager again as the constructor did, because unscheduleAll has just
    // cleared the timers; without an entry, actions would not advance after a restart.
    scheduler_->scheduleUpdate(actions_.get(), ScheduleCallback(actions_.get(), &ActionManager::update),
                               Scheduler::kSystemPriority);
    lastFade_ = 0;
    frames_ = 0;
    deltaTime_ = 0;
    paused_ = false;
    animating_ = true;
    // Releasing may autorelease more (a scene's children): drain until nothing is left.
    for (int round = 0; round < 16 && AutoreleasePool::current().size() > 0; ++round) {
        AutoreleasePool::current().drain();
    }
}

}  // namespace engine
