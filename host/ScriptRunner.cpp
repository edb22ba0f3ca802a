#include "host/ScriptRunner.h"

namespace host {

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)), states_(steps_.size()) {
    for (std::size_t i = 0; i < steps_.size(); ++i)
        if (!steps_[i].onEvent) states_[i].fireAt = steps_[i].frame;
}

void ScriptRunner::noteEvent(const std::string& name, std::int64_t currentFrame) {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        State& s = states_[i];
        if (!steps_[i].onEvent || s.fired || s.armed || steps_[i].event != name) continue;
        s.armed = true;
        s.fireAt = currentFrame + 1;
    }
}

std::vector<ScriptStep> ScriptRunner::takeDue(std::int64_t frame) {
    std::vector<ScriptStep> due;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        State& s = states_[i];
        if (s.fired) continue;
        bool ready = steps_[i].onEvent ? s.armed && s.fireAt <= frame : s.fireAt <= frame;
        if (!ready) continue;
        s.fired = true;
        due.push_back(steps_[i]);
    }
    return due;
}

std::size_t ScriptRunner::remaining() const {
    std::size_t n = 0;
    for (const State& s : states_)
        if (!s.fired) ++n;
    return n;
}

}  // namespace host
