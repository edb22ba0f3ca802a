#pragma once
// Decides which script steps fire at each frame: frame steps at their frame, event steps at the
// frame after the first trace event of their name. Pure bookkeeping; the host carries the steps
// out. GL thread.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Trace.h"
#include "host/Script.h"

namespace host {

class ScriptRunner {
 public:
    ScriptRunner() = default;
    explicit ScriptRunner(std::vector<ScriptStep> steps);

    // A trace event was emitted while frame currentFrame ran (-1 before the first frame). Arms
    // every event step of that name whose field conditions the event meets and that has not
    // fired or been armed yet, to fire at the frame after plus the step's delay.
    void noteEvent(const engine::TraceEvent& event, std::int64_t currentFrame);
    // The same for an event with no fields.
    void noteEvent(const std::string& name, std::int64_t currentFrame);

    // The steps that fire at the start of frame, in script order; each fires at most once.
    std::vector<ScriptStep> takeDue(std::int64_t frame);

    // Steps that have not fired yet.
    std::size_t remaining() const;
    // Those steps, in script order.
    std::vector<ScriptStep> unfired() const;
    const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
    struct State {
        bool fired = false;
        bool armed = false;
        std::int64_t fireAt = 0;
    };
    std::vector<ScriptStep> steps_;
    std::vector<State> states_;
};

}  // namespace host
