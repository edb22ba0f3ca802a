/*
 * Turns elapsed time into changes of a node, and builds larger actions from smaller ones.
 * startWithTarget captures the node's current values, step adds the frame to a microsecond clock,
 * and update sets the property from those start values and the progress, so an action must be
 * started before it is stepped. Sequence, Spawn and Repeat keep the clock themselves and drive
 * their parts through update; RepeatForever steps its inner action instead. Clones are built from
 * the creation parameters, not from captured values.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
std::uint8_t toByte(float value) {
    // Written as a negation so that NaN also gives 0. The range checks come before the cast, which
    // is undefined for a float that does not fit; fractions are cut off, so 127.5 gives 127.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<std::uint8_t>(value);
}

float lerp(float from, float to, float t) {
    // Returns the end value itself, free of rounding. Progress above 1 stops there as well, while
    // progress below 0 still goes past the start.
    return t >= 1 ? to : from + (to - from) * t;
}

// An angle in (-360, 360), keeping its sign, as the start of a "to" rotation.
float normalizeStart(float angle, float turn) {
    // fmod keeps the sign of the angle: with a turn of 360, 450 becomes 90 and -450 becomes -90.
    return angle > 0 ? std::fmod(angle, turn) : std::fmod(angle, -turn);
}

// The short way from start to end.
float shortDelta(float start, float end) {
    // From 350 to 10 the difference is -340, which becomes +20. At most one turn is added or taken
    // off.
    float delta = end - start;
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}
}  // namespace

// --- ActionInterval ----------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Restarting the clock lets one action object run again and again, as RepeatForever does with
    // its inner action.
    elapsedMicros_ = 0;
}

void ActionInterval::step(float dt) {
    // The clock is not capped at the duration; RepeatForever reads the excess to carry it into the
    // next round.
    elapsedMicros_ += secondsToMicros(dt);
    update(progress());
}

float ActionInterval::progress() const {
    // A zero duration counts as finished at once, which also keeps the division below from
    // dividing by 0.
    if (durationMicros_ <= 0 || elapsedMicros_ >= durationMicros_) return 1;
    // Divided as doubles, because a float holds whole microseconds exactly only up to about 16.8
    // s.
    return static_cast<float>(static_cast<double>(elapsedMicros_) / static_cast<double>(durationMicros_));
}

// --- Move --------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

Action* MoveBy::clone() const {
    return withTag(makeAutoreleased<MoveBy>(duration_, delta_));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    // Computed from the start each time, so rounding does not pile up over frames. It also
    // overwrites any other change of position made while the action runs.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

Action* MoveTo::clone() const {
    return withTag(makeAutoreleased<MoveTo>(duration_, end_));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base class has just set start_, which the distance depends on. It is worked out anew on
    // every start, so the same action can run from different places.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // Compared with == rather than >=, so that an overshooting ease can still carry the node past
    // the end.
    target_->setPosition(t == 1 ? end_ : start_ + delta_ * t);
}

// --- Jump --------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, unsigned jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

Action* JumpBy::clone() const {
    return withTag(makeAutoreleased<JumpBy>(duration_, delta_, height_, jumps_));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // How far the current jump has come, from 0 to 1. The parabola 4 * frac * (1 - frac) is 0 at
    // both ends and 1 in the middle: with 2 jumps and height 100, t = 0.25 gives frac 0.5 and a
    // rise of 100, on top of the share of delta_.y.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, unsigned jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

Action* JumpTo::clone() const {
    return withTag(makeAutoreleased<JumpTo>(duration_, end_, height_, jumps_));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void JumpTo::update(float t) {
    if (!target_) return;
    // Lands on the exact position, not on start plus a rounded distance.
    if (t == 1) {
        target_->setPosition(end_);
        return;
    }
    JumpBy::update(t);
}

// --- Scale -------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

Action* ScaleTo::clone() const {
    return withTag(makeAutoreleased<ScaleTo>(duration_, endX_, endY_));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, t));
    target_->setScaleY(lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

Action* ScaleBy::clone() const {
    return withTag(makeAutoreleased<ScaleBy>(duration_, factorX_, factorY_));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The target comes from the scale at this start, so repeated runs multiply: factor 2 takes
    // scale 1 to 2, then to 4. The factors stay unchanged for clone().
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- Rotate ------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    return makeAutoreleased<RotateTo>(duration, angle);
}

Action* RotateTo::clone() const {
    return withTag(makeAutoreleased<RotateTo>(duration_, end_));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = normalizeStart(target->rotation(), 360);
    // The turn goes the short way, so the final rotation may differ from end_ by a full turn: from
    // 350 to 10 it stops at 370.
    delta_ = shortDelta(start_, end_);
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t == 1 ? start_ + delta_ : start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float angle) {
    return makeAutoreleased<RotateBy>(duration, angle);
}

Action* RotateBy::clone() const {
    return withTag(makeAutoreleased<RotateBy>(duration_, delta_));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, and the angle is not shortened either, so 720 really spins the node
    // twice.
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- Skew --------------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return makeAutoreleased<SkewTo>(duration, skewX, skewY);
}

Action* SkewTo::clone() const {
    return withTag(makeAutoreleased<SkewTo>(duration_, endX_, endY_));
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Skew starts are reduced by 180, not 360: a skew of 200 starts from 20. The way to the end is
    // still shortened by full turns of 360.
    startX_ = normalizeStart(target->skewX(), 180);
    startY_ = normalizeStart(target->skewY(), 180);
    deltaX_ = shortDelta(startX_, endX_);
    deltaY_ = shortDelta(startY_, endY_);
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(t == 1 ? startX_ + deltaX_ : startX_ + deltaX_ * t);
    target_->setSkewY(t == 1 ? startY_ + deltaY_ : startY_ + deltaY_ * t);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return makeAutoreleased<SkewBy>(duration, deltaX, deltaY);
}

Action* SkewBy::clone() const {
    return withTag(makeAutoreleased<SkewBy>(duration_, byX_, byY_));
}

void SkewBy::startWithTarget(Node* target) {
    // Calls the ActionInterval version directly, so the start skew is taken as it is, without
    // SkewTo's reduction.
    ActionInterval::startWithTarget(target);
    startX_ = target->skewX();
    startY_ = target->skewY();
    // deltaX_ and deltaY_ are what SkewTo::update works with; byX_ and byY_ keep the requested
    // amounts for clone().
    deltaX_ = byX_;
    deltaY_ = byY_;
}

// --- Fade and tint -----------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

Action* FadeTo::clone() const {
    return withTag(makeAutoreleased<FadeTo>(duration_, to_));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(float t) {
    // toByte absorbs an overshooting ease: from 200 to 255 at t = 1.1 comes to 260.5 and is set as
    // 255 instead of wrapping around.
    if (target_) target_->setOpacity(t == 1 ? to_ : toByte(from_ + (static_cast<float>(to_) - from_) * t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

Action* FadeIn::clone() const {
    return withTag(makeAutoreleased<FadeIn>(duration_));
}

void FadeIn::update(float t) {
    // Starts from 0 whatever the node's opacity was, so a node already visible turns transparent
    // at t = 0.
    if (target_) target_->setOpacity(toByte(255 * t));
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

Action* FadeOut::clone() const {
    return withTag(makeAutoreleased<FadeOut>(duration_));
}

void FadeOut::update(float t) {
    // Likewise starts from the full 255, not from the node's present opacity.
    if (target_) target_->setOpacity(toByte(255 * (1 - t)));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return makeAutoreleased<TintTo>(duration, Color3B(r, g, b));
}

Action* TintTo::clone() const {
    return withTag(makeAutoreleased<TintTo>(duration_, to_));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->color();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setColor(to_);
        return;
    }
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return toByte(from + (static_cast<float>(to) - from) * t);
    };
    target_->setColor(Color3B(channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)));
}

TintBy* TintBy::create(float duration, int deltaR, int deltaG, int deltaB) {
    return makeAutoreleased<TintBy>(duration, deltaR, deltaG, deltaB);
}

Action* TintBy::clone() const {
    return withTag(makeAutoreleased<TintBy>(duration_, dr_, dg_, db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->color();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Each channel is held within 0 to 255, so a tint that hits a limit is not undone by its
    // opposite: 200 + 100 stops at 255, and -100 then leads to 155.
    auto channel = [t](std::uint8_t from, int delta) { return toByte(from + static_cast<float>(delta) * t); };
    target_->setColor(Color3B(channel(from_.r, dr_), channel(from_.g, dg_), channel(from_.b, db_)));
}

// --- Blink and delay ---------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
    return makeAutoreleased<Blink>(duration, times);
}

Action* Blink::clone() const {
    return withTag(makeAutoreleased<Blink>(duration_, times_));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept so that the node gets back the visibility it had, even if it was hidden before
    // blinking.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    // Zero blinks leave the node alone and keep 1 / times_ below from dividing by 0.
    if (!target_ || times_ == 0) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    // Each blink hides the node first and shows it in its second half. With 2 blinks the slice is
    // 0.5: hidden up to t = 0.25, shown until 0.5, then the same again.
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // An action stopped halfway must not leave the node hidden. This has to come before the base
    // stop, which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

Action* DelayTime::clone() const {
    return withTag(makeAutoreleased<DelayTime>(duration_));
}

// --- Animate -----------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return makeAutoreleased<Animate>(animation);
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(animation) {}

Action* Animate::clone() const {
    // The clone shares the animation but has its own shown_, so copies on several nodes keep
    // separate track of their frames.
    return withTag(makeAutoreleased<Animate>(animation_.get()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 matches no frame index, so the first update displays its frame even when that is frame 0.
    shown_ = -1;
}

void Animate::update(float t) {
    if (!target_ || !animation_) return;
    std::size_t frames = animation_->frameCount();
    if (frames == 0) return;
    // Progress 1 shows the last frame; the formula below would wrap round to the first.
    std::size_t index = frames - 1;
    if (t < 1) {
        unsigned loops = std::max(1u, animation_->loops());
        // The fraction of the current loop. With 2 loops of 4 frames, t = 0.625 gives 1.25 loops,
        // so 0.25 of a loop and frame 1.
        double within = std::fmod(static_cast<double>(t) * loops, 1.0);
        index = std::min(frames - 1, static_cast<std::size_t>(within * static_cast<double>(frames)));
    }
    // The node is only told when the frame changes, not on every update.
    if (static_cast<long>(index) == shown_) return;
    shown_ = static_cast<long>(index);
    target_->displayAnimationFrame(animation_->frames()[index].get(), index);
}

// --- Sequence ----------------------------------------------------------------------------------

Sequence* Sequence::create(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return nullptr;
    return makeAutoreleased<Sequence>(one, two);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    for (FiniteTimeAction* a : actions) {
        if (!a) return nullptr;
    }
    // A sequence has exactly two parts, so a lone action is paired with an empty delay.
    if (actions.size() == 1) return create(actions[0], DelayTime::create(0));
    FiniteTimeAction* chain = actions[0];
    // Longer lists nest to the left: a, b, c become ((a, b), c). The result is therefore a
    // Sequence whenever there are two or more actions.
    for (std::size_t i = 1; i < actions.size(); ++i) chain = create(chain, actions[i]);
    return static_cast<Sequence*>(chain);
}

Sequence::Sequence(FiniteTimeAction* one, FiniteTimeAction* two)
    : ActionInterval(0), actions_{RefPtr<FiniteTimeAction>(one), RefPtr<FiniteTimeAction>(two)} {
    // The parts are read without a null check, which is why create() turns nulls away first.
    // Durations are summed in whole microseconds, so the border between the parts is exact.
    split_ = one->durationMicros();
    durationMicros_ = one->durationMicros() + two->durationMicros();
    duration_ = one->duration() + two->duration();
}

Action* Sequence::clone() const {
    auto* one = static_cast<FiniteTimeAction*>(actions_[0]->clone());
    auto* two = static_cast<FiniteTimeAction*>(actions_[1]->clone());
    return withTag(makeAutoreleased<Sequence>(one, two));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // last_ is the index of the part in progress; -1 means that neither has been started.
    last_ = -1;
}

void Sequence::stop() {
    // Only the part that is running has anything to stop.
    if (last_ >= 0) actions_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    elapsedMicros_ += secondsToMicros(dt);
    // Passes microseconds straight on instead of going through a float progress, which keeps the
    // switch between parts on the exact frame.
    advanceTo(std::min(elapsedMicros_, durationMicros_));
}

void Sequence::update(float t) {
    if (t >= 1) {
        advanceTo(durationMicros_);
    } else if (t <= 0) {
        advanceTo(0);
    } else {
        // Inside another action only a progress value arrives. Rounding to the nearest microsecond
        // keeps a small float error from landing just short of the border.
        advanceTo(std::llround(static_cast<double>(t) * static_cast<double>(durationMicros_)));
    }
}

void Sequence::advanceTo(std::int64_t elapsed) {
    // Picks the part that elapsed falls in, closes the part being left, then starts or updates the
    // chosen one. With parts of 1 s and 2 s, an elapsed time of 1.5 s selects part 1 at progress
    // 0.25.
    if (!target_) return;
    int found;
    float t;
    // The second part starts exactly when the first part's duration has elapsed.
    if (elapsed < split_) {
        found = 0;
        t = split_ > 0 ? static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(split_)) : 1;
    } else {
        found = 1;
        std::int64_t second = durationMicros_ - split_;
        // A second part without length, such as an instant action, gets progress 1 at once.
        t = second > 0
                ? static_cast<float>(static_cast<double>(elapsed - split_) / static_cast<double>(second))
                : 1;
        if (t > 1) t = 1;
    }

    if (found == 1) {
        if (last_ == -1) {
            // A frame skipped the whole first part: it still starts and ends.
            actions_[0]->startWithTarget(target_);
            actions_[0]->update(1);
            actions_[0]->stop();
        } else if (last_ == 0) {
            // The first part is brought to its exact end before the second starts, because the
            // second captures its start values from the node as the first leaves it.
            actions_[0]->update(1);
            actions_[0]->stop();
        }
    } else if (last_ == 1) {
        // Eased backwards (Back, Elastic) into the first part again.
        actions_[1]->update(0);
        // Rewound to its start and stopped; the first part is then started again below.
        actions_[1]->stop();
    }

    // A part that is done (an instant action that has acted) is not applied again.
    if (found == last_ && actions_[found]->isDone()) return;
    // Started only on a change of part; starting it every frame would capture new start values
    // each time.
    if (found != last_) actions_[found]->startWithTarget(target_);
    // A part's own call may have stopped the whole sequence.
    if (!target_) return;
    actions_[found]->update(t);
    last_ = found;
}

// --- Spawn -------------------------------------------------------------------------------------

Spawn* Spawn::create(FiniteTimeAction* one, FiniteTimeAction* two) {
    if (!one || !two) return nullptr;
    return makeAutoreleased<Spawn>(one, two);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    for (FiniteTimeAction* a : actions) {
        if (!a) return nullptr;
    }
    if (actions.size() == 1) return create(actions[0], DelayTime::create(0));
    FiniteTimeAction* all = actions[0];
    // Nested in pairs like a sequence: each step wraps what has been built so far together with
    // the next action.
    for (std::size_t i = 1; i < actions.size(); ++i) all = create(all, actions[i]);
    return static_cast<Spawn*>(all);
}

Spawn::Spawn(FiniteTimeAction* one, FiniteTimeAction* two) : ActionInterval(0) {
    std::int64_t d1 = one->durationMicros(), d2 = two->durationMicros();
    // The shorter part is padded with a delay, so that both see progress 1 together and an
    // instant part acts once.
    one_ = RefPtr<FiniteTimeAction>(one);
    two_ = RefPtr<FiniteTimeAction>(two);
    // With parts of 1 s and 3 s, the first becomes a sequence of itself and a 2 s delay. Without
    // that, its progress would be stretched over all 3 s.
    if (d1 > d2) {
        two_ = RefPtr<FiniteTimeAction>(
            Sequence::create(two, DelayTime::create(one->duration() - two->duration())));
    } else if (d2 > d1) {
        one_ = RefPtr<FiniteTimeAction>(
            Sequence::create(one, DelayTime::create(two->duration() - one->duration())));
    }
    // The total is the longer of the two original parts, measured before padding.
    durationMicros_ = std::max(d1, d2);
    duration_ = std::max(one->duration(), two->duration());
}

Action* Spawn::clone() const {
    auto* one = static_cast<FiniteTimeAction*>(one_->clone());
    auto* two = static_cast<FiniteTimeAction*>(two_->clone());
    return withTag(makeAutoreleased<Spawn>(one, two));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both parts are started before either is updated, so both capture the node as it was at the
    // start.
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    one_->stop();
    two_->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    one_->update(t);
    // The first part may run a callback that stops this spawn, which clears target_; the second
    // part must then not act.
    if (target_) two_->update(t);
}

// --- Repeat ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return makeAutoreleased<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : ActionInterval(0), inner_(action), times_(times) {
    // Zero times gives a duration of 0, so the action is over at once without running its inner
    // action.
    durationMicros_ = action->durationMicros() * static_cast<std::int64_t>(times);
    duration_ = action->duration() * static_cast<float>(times);
}

Action* Repeat::clone() const {
    return withTag(makeAutoreleased<Repeat>(static_cast<FiniteTimeAction*>(inner_->clone()), times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    executed_ = 0;
    // Starts the first round only; advanceTo starts the later ones.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round advanceTo has already stopped the inner action, so it is stopped here
    // only if rounds remain.
    if (executed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    elapsedMicros_ += secondsToMicros(dt);
    advanceTo(std::min(elapsedMicros_, durationMicros_));
}

void Repeat::update(float t) {
    if (t >= 1) {
        advanceTo(durationMicros_);
    } else {
        advanceTo(t <= 0 ? 0 : std::llround(static_cast<double>(t) * static_cast<double>(durationMicros_)));
    }
}

void Repeat::advanceTo(std::int64_t elapsed) {
    std::int64_t each = inner_->durationMicros();
    // Rounds completed by now: all of them for an instant action, which acts every round at once.
    unsigned due = times_;
    // With rounds of 0.5 s, 3 times, an elapsed time of 1.2 s gives 2 rounds due. The cap at
    // times_ comes before the narrowing cast, so a large quotient cannot wrap.
    if (each > 0) due = static_cast<unsigned>(std::min<std::int64_t>(times_, elapsed / each));
    // One long frame may finish several rounds, and each still gets its end, its stop and a fresh
    // start. target_ is checked again each time because a callback in the round can stop the whole
    // action.
    while (executed_ < due && target_) {
        inner_->update(1);
        inner_->stop();
        ++executed_;
        if (executed_ < times_ && target_) inner_->startWithTarget(target_);
    }
    if (executed_ < times_ && target_ && each > 0) {
        // The time spent in the current round: 1.2 s minus 2 rounds of 0.5 s leaves 0.2 s, so
        // progress 0.4.
        std::int64_t within = elapsed - static_cast<std::int64_t>(executed_) * each;
        inner_->update(static_cast<float>(static_cast<double>(within) / static_cast<double>(each)));
    }
}

// --- RepeatForever -----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return makeAutoreleased<RepeatForever>(action);
}

Action* RepeatForever::clone() const {
    // The inner action is cloned as well, since it holds the clock and the start values of the
    // round.
    return withTag(makeAutoreleased<RepeatForever>(static_cast<ActionInterval*>(inner_->clone())));
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    // The inner action counts its own time here, as there is no total duration to derive a
    // progress from.
    inner_->step(dt);
    // The step may have run a callback that stopped this action, so target_ is checked again
    // before a new round.
    if (!target_ || !inner_->isDone()) return;
    // Read before the restart, which sets the inner clock to 0. If a 1 s round ends at 1.02 s, the
    // extra 0.02 s goes into the next round, so the loop does not drift. An excess longer than a
    // whole round stays on the inner clock and is dealt with in the following frames.
    std::int64_t overshoot = inner_->elapsedMicros() - inner_->durationMicros();
    inner_->stop();
    inner_->startWithTarget(target_);
    // An instant round acts once per frame, not once more for the time left over.
    if (overshoot > 0 && inner_->durationMicros() > 0)
        inner_->step(static_cast<float>(static_cast<double>(overshoot) / 1e6));
}

}  // namespace engine
