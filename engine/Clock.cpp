/*
 * Keeps virtual time as a count of elapsed microseconds that moves only through advance and reset;
 * wall time is that count added to a configurable start instant, split into seconds and
 * microseconds.
 */
#include "engine/Clock.h"

#include <cmath>

namespace engine {

namespace {
// 2026-01-01 00:00:00 UTC: the default start, so a run that sets nothing is reproducible.
constexpr std::int64_t kDefaultWallStart = 1767225600;
}  // namespace

Clock::Clock() { wallStartMicros_ = kDefaultWallStart * 1000000; }

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

double Clock::monotonicSeconds() const { return static_cast<double>(monotonicMicros()) / 1e6; }

Clock::WallTime Clock::wall() const {
    std::int64_t micros = wallStartMicros_.load(std::memory_order_relaxed) + monotonicMicros();
    std::int64_t seconds = micros / 1000000;
    std::int64_t rest = micros % 1000000;
    // Division truncates toward zero, so a total before 1970 needs a borrow: -1 becomes second -1
    // and 999999 microseconds.
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    return {seconds, rest};
}

double Clock::wallSeconds() const {
    WallTime w = wall();
    return static_cast<double>(w.seconds) + static_cast<double>(w.microseconds) / 1e6;
}

void Clock::advance(double dtSeconds) {
    // Written negated so that NaN is rejected too.
    if (!(dtSeconds > 0)) return;
    elapsedMicros_.fetch_add(static_cast<std::int64_t>(std::llround(dtSeconds * 1e6)), std::memory_order_relaxed);
}

void Clock::setWallStart(std::int64_t epochSeconds, std::int64_t microseconds) {
    wallStartMicros_ = epochSeconds * 1000000 + microseconds;
}

void Clock::reset() { elapsedMicros_ = 0; }

}  // namespace engine
