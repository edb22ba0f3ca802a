/*
 * Binds an action to its node and, in Speed, passes start, stop and step on to the wrapped action
 * with time scaled.
 */
#include "engine/Action.h"

#include "engine/Scheduler.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    // originalTarget_ stays set, so the node the action ran on is still known afterwards.
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void FiniteTimeAction::setDuration(float seconds) {
    durationMicros_ = secondsToMicros(seconds);
    duration_ = seconds > 0 ? seconds : 0;
}

Speed::Speed(Action* inner, float speed) : inner_(inner), speed_(speed) {}

Speed* Speed::create(Action* inner, float speed) {
    if (!inner) return nullptr;
    return makeAutoreleased<Speed>(inner, speed);
}

Action* Speed::clone() const {
    Speed* copy = makeAutoreleased<Speed>(inner_->clone(), speed_);
    copy->setTag(tag_);
    return copy;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // A negative speed counts as 0, so the inner action stalls instead of running backwards; speed
    // 2 turns 0.1 s into 0.2 s.
    inner_->step(dt * (speed_ > 0 ? speed_ : 0));
}

bool Speed::isDone() const {
    return inner_->isDone();
}

}  // namespace engine
