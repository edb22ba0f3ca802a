#pragma once
// Actions that take time: moves, jumps, scales, rotations, skews, fades, tints, blinking,
// delays, frame animation, and the containers that combine them (sequence, spawn, repeat).
//
// Each step adds the frame's dt to the elapsed time and applies progress elapsed / duration,
// clamped to [0, 1]. The first step after the action is run already counts a whole frame, and a
// zero duration applies the end value on the first step. "To" actions land exactly on their end
// value when done. Every create() returns an autoreleased action (null for a missing part).

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
 public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return elapsedMicros_ >= durationMicros_; }

    // Seconds since the action was started.
    float elapsed() const { return static_cast<float>(static_cast<double>(elapsedMicros_) / 1e6); }
    std::int64_t elapsedMicros() const { return elapsedMicros_; }

 protected:
    explicit ActionInterval(float duration) { setDuration(duration); }
    // elapsed / duration in [0, 1]; 1 for a zero duration.
    float progress() const;
    // Copies the tag onto a clone and returns it.
    template <class T>
    T* withTag(T* copy) const {
        copy->setTag(tag_);
        return copy;
    }

    std::int64_t elapsedMicros_ = 0;
};

class MoveBy : public ActionInterval {
 public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 protected:
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo : public MoveBy {
 public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    Vec2 end_;
};

// Moves by delta while jumping `jumps` times to `height` above the straight path.
class JumpBy : public ActionInterval {
 public:
    static JumpBy* create(float duration, Vec2 delta, float height, unsigned jumps);
    JumpBy(float duration, Vec2 delta, float height, unsigned jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 protected:
    Vec2 delta_;
    float height_;
    unsigned jumps_;
    Vec2 start_;
};

class JumpTo : public JumpBy {
 public:
    static JumpTo* create(float duration, Vec2 position, float height, unsigned jumps);
    JumpTo(float duration, Vec2 position, float height, unsigned jumps)
        : JumpBy(duration, Vec2(), height, jumps), end_(position) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    Vec2 end_;
};

// Scales through setScaleX and setScaleY.
class ScaleTo : public ActionInterval {
 public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 protected:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
 public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;

 private:
    float factorX_, factorY_;
};

// Rotates the short way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
 public:
    static RotateTo* create(float duration, float angle);
    RotateTo(float duration, float angle) : ActionInterval(duration), end_(angle) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    float end_;
    float start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
    static RotateBy* create(float duration, float angle);
    RotateBy(float duration, float angle) : ActionInterval(duration), delta_(angle) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    float delta_;
    float start_ = 0;
};

// Skews the short way round to the angles (degrees).
class SkewTo : public ActionInterval {
 public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo(float duration, float skewX, float skewY) : ActionInterval(duration), endX_(skewX), endY_(skewY) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 protected:
    float endX_, endY_;
    float startX_ = 0, startY_ = 0, deltaX_ = 0, deltaY_ = 0;
};

class SkewBy : public SkewTo {
 public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy(float duration, float deltaX, float deltaY) : SkewTo(duration, 0, 0), byX_(deltaX), byY_(deltaY) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;

 private:
    float byX_, byY_;
};

class FadeTo : public ActionInterval {
 public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

// From fully transparent to opaque, whatever the opacity was.
class FadeIn : public ActionInterval {
 public:
    static FadeIn* create(float duration);
    explicit FadeIn(float duration) : ActionInterval(duration) {}
    Action* clone() const override;
    void update(float t) override;
};

// From opaque to fully transparent, whatever the opacity was.
class FadeOut : public ActionInterval {
 public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : ActionInterval(duration) {}
    Action* clone() const override;
    void update(float t) override;
};

class TintTo : public ActionInterval {
 public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo(float duration, Color3B to) : ActionInterval(duration), to_(to) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    Color3B to_;
    Color3B from_;
};

// Adds the deltas to each channel, clamped to 0..255.
class TintBy : public ActionInterval {
 public:
    static TintBy* create(float duration, int deltaR, int deltaG, int deltaB);
    TintBy(float duration, int r, int g, int b) : ActionInterval(duration), dr_(r), dg_(g), db_(b) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

 private:
    int dr_, dg_, db_;
    Color3B from_;
};

// Toggles visibility `times` times; the node's visibility is restored when it stops.
class Blink : public ActionInterval {
 public:
    static Blink* create(float duration, unsigned times);
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

 private:
    unsigned times_;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
 public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    Action* clone() const override;
};

// Shows the animation's frames in turn through Node::displayAnimationFrame; stays on the last.
class Animate : public ActionInterval {
 public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Animation* animation() const { return animation_.get(); }

 private:
    RefPtr<Animation> animation_;
    long shown_ = -1;
};

// First one, then two. Built from a list as nested pairs.
class Sequence : public ActionInterval {
 public:
    static Sequence* create(FiniteTimeAction* one, FiniteTimeAction* two);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    Sequence(FiniteTimeAction* one, FiniteTimeAction* two);
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

 protected:
    // Brings the parts to `elapsed` microseconds since the start (subclasses that change how
    // time flows step through here).
    void advanceTo(std::int64_t elapsed);

 private:
    RefPtr<FiniteTimeAction> actions_[2];
    std::int64_t split_;
    int last_ = -1;
};

// Runs both at once; lasts as long as the longer.
class Spawn : public ActionInterval {
 public:
    static Spawn* create(FiniteTimeAction* one, FiniteTimeAction* two);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    Spawn(FiniteTimeAction* one, FiniteTimeAction* two);
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

 private:
    RefPtr<FiniteTimeAction> one_, two_;
};

// Runs the action `times` times in a row.
class Repeat : public ActionInterval {
 public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return executed_ >= times_; }

 private:
    void advanceTo(std::int64_t elapsed);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned executed_ = 0;
};

// Runs the action again and again until stopped; time left over at the end of one round counts
// towards the next.
class RepeatForever : public ActionInterval {
 public:
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action) : ActionInterval(0), inner_(action) {}
    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* innerAction() const { return inner_.get(); }

 private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
