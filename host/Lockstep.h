#pragma once
// Lockstep runs: each frame waits real time until the background work it started has finished,
// so that what the trace shows depends on neither the machine's speed nor its load. The waits
// are bounded only as a guard against a hang (a server that never answers, a stuck install): the
// bound is far above anything a loaded machine takes, because a wait cut short lets virtual time
// run on and makes the run's trace depend on the load. GL thread.

#include <chrono>

namespace host {

// The longest real time one frame waits in lockstep.
inline constexpr std::chrono::seconds kLockstepHangGuard{120};

// Waits until every request the transport has accepted has its reply queued for the pump (or the
// guard has passed), so that the next frame's pump hands it over.
void waitForHttpReplies();

}  // namespace host
