/*
 * Bends the progress of a wrapped interval action. The wrapper keeps the clock: its inherited step
 * works out t, update sends t through ease(), and the inner action gets the result by update
 * alone, so its own step is not called. The curves return exactly 0 and 1 at the ends, through
 * pinned or their own end checks, since several formulas only come close there.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// With this value EaseBackIn dips to about -0.1 near t = 0.42 before it rises.
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point, that meet at value 1 where
// one bounce hands over to the next. For t = 0.5 the second applies: 7.5625 * 0.04545^2 + 0.75 =
// 0.7656.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of phase puts the sine at -1 when t reaches 1, so the negated curve runs
    // into 1 without a jump.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// Exact at both ends, whatever the curve does in between.
float pinned(float t, float value) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return value;
}
}  // namespace

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner ? inner->duration() : 0), inner_(inner) {
    // Copied rather than converted again from seconds: a Sequence sums its parts' microseconds,
    // and the wrapper must last exactly as long.
    if (inner) durationMicros_ = inner->durationMicros();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action must capture its start values before the first update reaches it.
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Back and Elastic hand on values below 0 or above 1 here, so the inner update has to cope
    // with them.
    inner_->update(ease(t));
}

// clone() copies the inner action too, because start values live in it and two running copies must
// not share them.
#define ENGINE_DEFINE_EASE(Name)                                                               \
    Name* Name::create(ActionInterval* inner) {                                                \
        return inner ? makeAutoreleased<Name>(inner) : nullptr;                                \
    }                                                                                          \
    Action* Name::clone() const {                                                              \
        return withTag(makeAutoreleased<Name>(static_cast<ActionInterval*>(inner_->clone()))); \
    }

#define ENGINE_DEFINE_EASE_WITH(Name, param)                                                             \
    Name* Name::create(ActionInterval* inner, float param) {                                             \
        return inner ? makeAutoreleased<Name>(inner, param) : nullptr;                                   \
    }                                                                                                    \
    Action* Name::clone() const {                                                                        \
        return withTag(makeAutoreleased<Name>(static_cast<ActionInterval*>(inner_->clone()), param##_)); \
    }

// The second argument must match the one in the header's declaration, since both macros paste the
// member name from it (rate gives rate_).
ENGINE_DEFINE_EASE_WITH(EaseIn, rate)
ENGINE_DEFINE_EASE_WITH(EaseOut, rate)
ENGINE_DEFINE_EASE_WITH(EaseInOut, rate)
ENGINE_DEFINE_EASE(EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut)
ENGINE_DEFINE_EASE(EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackInOut)
ENGINE_DEFINE_EASE(EaseBounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut)
ENGINE_DEFINE_EASE(EaseBounceInOut)
ENGINE_DEFINE_EASE_WITH(EaseElasticIn, period)
ENGINE_DEFINE_EASE_WITH(EaseElasticOut, period)
ENGINE_DEFINE_EASE_WITH(EaseElasticInOut, period)

#undef ENGINE_DEFINE_EASE
#undef ENGINE_DEFINE_EASE_WITH

float EaseIn::ease(float t) const {
    return pinned(t, std::pow(t, rate_));
}

float EaseOut::ease(float t) const {
    return pinned(t, std::pow(t, 1 / rate_));
}

float EaseInOut::ease(float t) const {
    float u = t * 2;
    // Each half is a half-size curve and they meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t
    // = 0.75 gives 0.875.
    return pinned(t, u < 1 ? 0.5f * std::pow(u, rate_) : 1 - 0.5f * std::pow(2 - u, rate_));
}

float EaseSineIn::ease(float t) const {
    return pinned(t, 1 - std::cos(t * kPi / 2));
}

float EaseSineOut::ease(float t) const {
    return pinned(t, std::sin(t * kPi / 2));
}

float EaseSineInOut::ease(float t) const {
    return pinned(t, -0.5f * (std::cos(kPi * t) - 1));
}

float EaseExponentialIn::ease(float t) const {
    // The formula alone gives 2^-10, about 0.001, at t = 0; pinned makes that 0.
    return pinned(t, std::pow(2.0f, 10 * (t - 1)));
}

float EaseExponentialOut::ease(float t) const {
    return pinned(t, 1 - std::pow(2.0f, -10 * t));
}

float EaseExponentialInOut::ease(float t) const {
    float u = t * 2;
    return pinned(t,
                  u < 1 ? 0.5f * std::pow(2.0f, 10 * (u - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (u - 1))));
}

float EaseBackIn::ease(float t) const {
    return pinned(t, t * t * ((kBackOvershoot + 1) * t - kBackOvershoot));
}

float EaseBackOut::ease(float t) const {
    float u = t - 1;
    return pinned(t, u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1);
}

float EaseBackInOut::ease(float t) const {
    // The larger factor makes up for halving the curve: the dip stays at about 0.1.
    constexpr float s = kBackOvershoot * 1.525f;
    float u = t * 2;
    if (u < 1) return pinned(t, (u * u * ((s + 1) * u - s)) / 2);
    u -= 2;
    return pinned(t, (u * u * ((s + 1) * u + s)) / 2 + 1);
}

float EaseBounceIn::ease(float t) const {
    // The Out curve turned around in time and value: t = 0.5 gives 1 - 0.7656 = 0.2344.
    return pinned(t, 1 - bounceOut(1 - t));
}

float EaseBounceOut::ease(float t) const {
    return pinned(t, bounceOut(t));
}

float EaseBounceInOut::ease(float t) const {
    return pinned(t, t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f);
}

float EaseElasticIn::ease(float t) const {
    // A period of 0 or less is replaced, as the curve divides by it.
    return elasticIn(t, period_ > 0 ? period_ : 0.3f);
}

float EaseElasticOut::ease(float t) const {
    return elasticOut(t, period_ > 0 ? period_ : 0.3f);
}

float EaseElasticInOut::ease(float t) const {
    // 0.45 stands in only for a period that is not positive; create()'s default of 0.3 is used as
    // it is.
    float period = period_ > 0 ? period_ : 0.3f * 1.5f;
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    // u runs from -1 to 1, and at u = 0 both branches give 0.5.
    float u = t * 2 - 1;
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / period) * 0.5f + 1;
}

}  // namespace engine
