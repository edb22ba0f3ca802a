/*
 * Keeps one State beside each script step, paired by index, and takes it to fired, event steps
 * passing through armed on the way. Frame steps get their fireAt on construction, event steps from
 * noteEvent. takeDue hands out copies of what has come due and marks it fired in the same pass.
 */
#include "host/ScriptRunner.h"

namespace host {

// states_ is sized from steps_, as the parameter has been moved from by then; steps_ must stay
// declared before states_.
ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)), states_(steps_.size()) {
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (!steps_[i].onEvent) states_[i].fireAt = steps_[i].frame;
}

namespace {

bool meets(const ScriptStep& step, const engine::TraceEvent& event) {
    if (!step.onEvent || step.event != event.name) return false;
    for (const auto& [field, value] : step.eventFields)
        if (!event.has(field) || event.text(field) != value) return false;
    return true;
}

}  // namespace

void ScriptRunner::noteEvent(const engine::TraceEvent& event, std::int64_t currentFrame) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        State& s = states_[i];
        if (s.fired || s.armed || !meets(steps_[i], event)) continue;
        s.armed = true;
        // An event during frame 10 with eventDelay 2 gives 13; one at -1 without delay gives 0.
        s.fireAt = currentFrame + 1 + steps_[i].eventDelay;
    }
}

void ScriptRunner::noteEvent(const std::string& name, std::int64_t currentFrame) {
    noteEvent(engine::TraceEvent{name, {}}, currentFrame);
}

std::vector<ScriptStep> ScriptRunner::takeDue(std::int64_t frame) {
    std::vector<ScriptStep> due;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        State& s = states_[i];
        if (s.fired) continue;
        // With <= rather than ==, a step whose frame was passed over still fires at the next call.
        bool ready = steps_[i].onEvent ? s.armed && s.fireAt <= frame : s.fireAt <= frame;
        if (!ready) continue;
        s.fired = true;
        due.push_back(steps_[i]);
    }
    return due;
}

std::vector<ScriptStep> ScriptRunner::unfired() const {
    std::vector<ScriptStep> out;
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (!states_[i].fired) out.push_back(steps_[i]);
    return out;
}

std::size_t ScriptRunner::remaining() const {
    std::size_t n = 0;
    for (const State& s : states_)
        if (!s.fired) ++n;
    return n;
}

}  // namespace host
