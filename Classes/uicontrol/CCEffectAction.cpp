/*
 * Runs motion actions at a speed factor and keeps the records that describe them. Frame time is
 * turned into whole microseconds and scaled before it reaches a sequence's clock or a loop's inner
 * action. A sequence lets its clock run past its own length, and a loop around it reads that
 * excess to start the next round on time. The free functions at the end set the speed on whichever
 * kind of action is given and measure one round of it.
 */
#include "uicontrol/CCEffectAction.h"

#include <algorithm>
#include <cmath>

#include "engine/Scheduler.h"
#include "manager/MotionTrack.h"

// Infinity also counts as 1, so the factor is always finite and above 0 and a clock using it
// cannot run backwards.
float effectSpeedFactor(float speed) {
    return std::isfinite(speed) && speed > 0 ? speed : 1.0f;
}

std::int64_t effectFrameMicros(float dt, float speed) {
    // The frame is taken in microseconds first, so an action at speed 2 and a wait of half its
    // length end on the same frame.
    const double micros = static_cast<double>(engine::secondsToMicros(dt)) * static_cast<double>(speed);
    // Rounds to the nearest microsecond: a frame of 16667 at speed 1.5 is 25000.5 and counts as
    // 25001.
    return static_cast<std::int64_t>(std::llround(micros));
}

// --- CCEffectSequence ----------------------------------------------------------------------------

engine::FiniteTimeAction* CCEffectSequence::create(const std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.empty()) return nullptr;
    // All entries are checked before any pair is made, so a null late in the list leaves no
    // partial chain behind.
    for (engine::FiniteTimeAction* action : actions) {
        if (!action) return nullptr;
    }
    engine::FiniteTimeAction* chain = actions[0];
    for (std::size_t i = 1; i < actions.size(); ++i) chain = createWithTwoActions(chain, actions[i]);
    return chain;
}

CCEffectSequence* CCEffectSequence::createWithTwoActions(engine::FiniteTimeAction* one,
                                                         engine::FiniteTimeAction* two) {
    if (!one || !two) return nullptr;
    return engine::makeAutoreleased<CCEffectSequence>(one, two);
}

CCEffectSequence::CCEffectSequence(engine::FiniteTimeAction* one, engine::FiniteTimeAction* two)
    : engine::Sequence(one, two), m_pOne(one), m_pTwo(two) {}

// Both halves are cloned as well, so the copy shares no running state with this sequence. The
// speed is not carried over.
engine::Action* CCEffectSequence::clone() const {
    auto* one = static_cast<engine::FiniteTimeAction*>(m_pOne->clone());
    auto* two = static_cast<engine::FiniteTimeAction*>(m_pTwo->clone());
    CCEffectSequence* copy = engine::makeAutoreleased<CCEffectSequence>(one, two);
    copy->setTag(tag());
    return copy;
}

void CCEffectSequence::startWithTarget(engine::Node* target) {
    engine::Sequence::startWithTarget(target);
    // Set again on each start, so a sequence restarted by a loop applies its first key frame at
    // time 0 once more.
    m_bFirstTick = true;
}

void CCEffectSequence::step(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        elapsedMicros_ = 0;
    } else {
        elapsedMicros_ += effectFrameMicros(dt, m_fSpeed);
    }
    // Only the value passed on is capped. The clock keeps the excess: at 1010000 of 1000000 the
    // actions see 1000000, while a loop can still read the 10000 left over.
    advanceTo(std::min(elapsedMicros_, durationMicros_));
}

void CCEffectSequence::goToEndStop() {
    if (!target()) return;
    // At exactly the first half's length the second half counts as the running one. A half without
    // a target has not been started or is already stopped, and is left alone.
    engine::FiniteTimeAction* running = elapsedMicros_ < m_pOne->durationMicros() ? m_pOne.get() : m_pTwo.get();
    if (running->target()) {
        running->update(1);
        running->stop();
    }
    engine::ActionInterval::stop();
}

void CCEffectSequence::setSpeed(float speed) {
    m_fSpeed = effectSpeedFactor(speed);
}

// --- CCEffectRepeatForever -------------------------------------------------------------------------

CCEffectRepeatForever* CCEffectRepeatForever::create(engine::ActionInterval* action) {
    if (!action) return nullptr;
    return engine::makeAutoreleased<CCEffectRepeatForever>(action);
}

engine::Action* CCEffectRepeatForever::clone() const {
    auto* inner = static_cast<engine::ActionInterval*>(innerAction()->clone());
    CCEffectRepeatForever* copy = engine::makeAutoreleased<CCEffectRepeatForever>(inner);
    copy->setTag(tag());
    return copy;
}

// Steps the inner action and, once it is done, restarts it within the same frame. The inner
// action's own speed applies on top of the loop's: 2 inside a loop at 1.5 runs at 3.
void CCEffectRepeatForever::step(float dt) {
    engine::ActionInterval* inner = innerAction();
    if (!target()) return;
    // The inner action counts its own time; the frame reaches it scaled.
    inner->step(static_cast<float>(static_cast<double>(effectFrameMicros(dt, m_fSpeed)) / 1e6));
    // The target is tested again because the inner step may have stopped this loop.
    if (!target() || !inner->isDone()) return;
    // Must be read before the restart, which begins a new count.
    const std::int64_t overshoot = inner->elapsedMicros() - inner->durationMicros();
    engine::Node* node = target();
    inner->stop();
    inner->startWithTarget(node);
    // Uses up the first step, which counts no time in an effect sequence. Without it the leftover
    // step below would be that first step and its time would be lost, making each round start
    // late.
    inner->step(0);
    if (overshoot > 0 && target()) inner->step(static_cast<float>(static_cast<double>(overshoot) / 1e6));
}

void CCEffectRepeatForever::setSpeed(float speed) {
    m_fSpeed = effectSpeedFactor(speed);
}

// --- CCEffectAction ---------------------------------------------------------------------------------

CCEffectAction* CCEffectAction::create(engine::FiniteTimeAction* action, const std::string& name, int tag,
                                       bool additive, bool language, const engine::Vec2& anchor, bool loop) {
    CCEffectAction* record = engine::makeAutoreleased<CCEffectAction>();
    // The settings below are filled in only for a record that holds an action.
    if (!record->initWithAction(action, name)) return nullptr;
    record->m_nTag = tag;
    record->m_bAdditive = additive;
    record->m_bLanguage = language;
    record->m_anchor = anchor;
    record->m_bLoop = loop;
    return record;
}

bool CCEffectAction::initWithAction(engine::FiniteTimeAction* action, const std::string& name) {
    if (!action) return false;
    m_pAction = engine::RefPtr<engine::FiniteTimeAction>(action);
    m_strName = name;
    m_playMicros = effectPlayMicros(action);
    setDuration(action->duration());
    return true;
}

engine::Action* CCEffectAction::clone() const {
    CCEffectAction* copy = engine::makeAutoreleased<CCEffectAction>();
    // A copy whose action could not be cloned stays empty, as a record made without an action.
    if (m_pAction)
        static_cast<void>(
            copy->initWithAction(static_cast<engine::FiniteTimeAction*>(m_pAction->clone()), m_strName));
    return copy;
}

float CCEffectAction::getPlayLength() const {
    return effectPlayLength(m_pAction.get());
}

// The speed goes to the outermost action only; a loop's inner action keeps its own factor. A null
// action matches no cast and gives false.
bool setEffectSpeed(engine::Action* action, float speed) {
    if (auto* sequence = dynamic_cast<CCEffectSequence*>(action)) {
        sequence->setSpeed(speed);
        return true;
    }
    if (auto* track = dynamic_cast<MotionTrack*>(action)) {
        track->setSpeed(speed);
        return true;
    }
    if (auto* loop = dynamic_cast<CCEffectRepeatForever*>(action)) {
        loop->setSpeed(speed);
        return true;
    }
    return false;
}

float effectPlayLength(const engine::Action* action) {
    // Loops are tested first and unwrapped, however deeply nested, so that the length of one round
    // is returned and not the loop's own duration. Null gives 0.
    if (auto* loop = dynamic_cast<const engine::RepeatForever*>(action)) return effectPlayLength(loop->innerAction());
    if (auto* finite = dynamic_cast<const engine::FiniteTimeAction*>(action)) return finite->duration();
    return 0;
}

std::int64_t effectPlayMicros(const engine::Action* action) {
    if (auto* loop = dynamic_cast<const engine::RepeatForever*>(action)) return effectPlayMicros(loop->innerAction());
    if (auto* finite = dynamic_cast<const engine::FiniteTimeAction*>(action)) return finite->durationMicros();
    return 0;
}
