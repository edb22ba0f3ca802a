#pragma once
// Actions: changes of a node over time (move, fade, call back, ...), run by the action manager
// once per frame. An action is started on a target, stepped with each frame's dt until it is
// done, then stopped and dropped. Time is counted in whole microseconds (see Scheduler.h), so a
// sequence's call fires exactly on the frame where the durations before it have elapsed.
//
// Actions are subclassable: override update(t) for a change driven by progress t in [0, 1],
// step(dt) to change how time flows (a speed-scaled sequence), startWithTarget to capture start
// values, isDone and stop. clone() gives a fresh, unstarted copy (autoreleased), so one template
// action can be run on many nodes.
//
// GL thread only.

#include <cstdint>

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
    static constexpr int kInvalidTag = -1;

    // A new, unstarted copy with the same parameters and tag; autoreleased.
    virtual Action* clone() const = 0;

    // Binds the action to target and captures its start values. Called by the action manager
    // when the action is run, and by container actions for their parts.
    virtual void startWithTarget(Node* target);
    // Called once when the action is done (or by a container when a part ends).
    virtual void stop();
    virtual bool isDone() const { return true; }
    // One frame of dt seconds.
    virtual void step(float dt);
    // Applies progress t: 0 is the start, 1 the end (some easings overshoot between them).
    virtual void update(float t);

    // The node the action changes now (null once stopped) and the node it was run on.
    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

 protected:
    Action() = default;
    ~Action() override = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration.
class FiniteTimeAction : public Action {
 public:
    float duration() const { return duration_; }
    std::int64_t durationMicros() const { return durationMicros_; }
    void setDuration(float seconds);

 protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
    std::int64_t durationMicros_ = 0;
};

// Runs another action with time scaled by a factor (2 = twice as fast; 0 freezes it).
class Speed : public Action {
 public:
    static Speed* create(Action* inner, float speed);
    Speed(Action* inner, float speed);

    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* innerAction() const { return inner_.get(); }

 private:
    RefPtr<Action> inner_;
    float speed_;
};

}  // namespace engine
