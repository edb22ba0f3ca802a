#pragma once
// Timers and per-frame updates, driven once per frame by the director.
//
// A timer belongs to a target (any engine object, or none for global timers) and is known by its
// callback's key, so scheduling the same callback again changes that timer (its interval and
// repeat count) but keeps the time it has accumulated. A timer fires
// when the time accumulated since it was scheduled (or last fired) reaches its interval; an
// interval of 0 fires every frame. Time is accumulated in whole microseconds, so sixty frames of
// 1/60 s add up to exactly one second and a 1.0 s timer fires on the sixtieth frame.
//
// The first frame after scheduling already counts: a timer scheduled between frames, or inside a
// frame's callbacks, sees the whole dt of the next frame. Timers and updates added during a frame
// start with the next frame; ones removed during a frame are never called again.
//
// Targets are retained while they have timers or an update, and released after the frame they
// were removed in (through the autorelease pool), so a callback may unschedule everything of its
// own target, or remove its node from the scene, while it is on the stack.
//
// Paused targets keep their timers but neither accumulate time nor fire.
//
// GL thread only.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Callback.h"
#include "engine/Ref.h"

namespace engine {

// Seconds as whole microseconds (negative and NaN read as 0), the engine's unit of accumulated time.
std::int64_t secondsToMicros(double seconds);

class Scheduler {
 public:
    // Fires repeat + 1 times; kRepeatForever fires until unscheduled.
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Per-frame updates run in ascending priority; the system's own (actions) run first.
    static constexpr int kSystemPriority = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Schedules callback on its target (callback.target(); null for a global timer, which needs a
    // named callback). The first call fires after delay (when positive) or after interval, later
    // calls after interval. paused applies when the target has nothing scheduled yet; otherwise the
    // target keeps its pause state. A callback already scheduled takes the new interval and repeat
    // count (calls counted from now) and keeps its accumulated time and delay.
    // Returns false for an empty callback, or a global one without a key.
    bool schedule(const ScheduleCallback& callback, float interval, unsigned repeat = kRepeatForever,
                  float delay = 0, bool paused = false);
    // Fires once on the next frame (or after delay).
    bool scheduleOnce(const ScheduleCallback& callback, float delay = 0, bool paused = false) {
        return schedule(callback, 0, 0, delay, paused);
    }
    // Removes the timer with the callback's target and key. Returns whether one was scheduled.
    bool unschedule(const ScheduleCallback& callback) {
        return unschedule(callback.identity(), callback.key());
    }
    bool unschedule(const Ref* target, const std::string& key);
    bool isScheduled(const ScheduleCallback& callback) const {
        return isScheduled(callback.identity(), callback.key());
    }
    bool isScheduled(const Ref* target, const std::string& key) const;

    // Calls update every frame with the frame's dt. One per target; scheduling again replaces it.
    bool scheduleUpdate(Ref* target, const ScheduleCallback& update, int priority = 0, bool paused = false);
    void unscheduleUpdate(const Ref* target);
    bool hasUpdate(const Ref* target) const;

    // Timers and the update of target.
    void unscheduleAllForTarget(const Ref* target);
    // Everything, the system's updates included.
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Number of live timers of target (tests and diagnostics).
    std::size_t timerCount(const Ref* target) const;

    // One frame: updates in priority order, then timers in the order their targets were first
    // scheduled and, per target, the order the timers were added.
    void update(float dt);

 private:
    struct Timer;
    struct Entry;

    Entry* find(const Ref* target) const;
    Entry& findOrCreate(Ref* target, bool paused);
    void fire(Entry& entry, Timer& timer, std::int64_t dtMicros);
    void removeTimer(Entry& entry, std::size_t index);
    void compact();
    void dropEntry(std::unique_ptr<Entry>& entry);

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of first scheduling
    std::unordered_map<const Ref*, Entry*> byTarget_;
    std::vector<Entry*> updates_;  // ascending priority, ties in order of scheduling
    std::uint64_t nextSequence_ = 0;
    bool ticking_ = false;
    bool dirty_ = false;
};

}  // namespace engine
