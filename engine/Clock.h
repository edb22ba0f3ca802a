#pragma once
// The one virtual clock. Frames, the scheduler, actions and every time the game reads come from
// here, so a run stepped by fixed frames is the same on every run. The host either steps it by a
// fixed dt as fast as it can or paces it in real time; tests step it directly.

#include <atomic>
#include <cstdint>

namespace engine {

class Clock {
public:
    // The process's clock. Reading is safe from any thread; advancing is the GL thread's.
    static Clock& instance();

    // Seconds of virtual time since the clock started (monotonic).
    double monotonicSeconds() const;
    std::int64_t monotonicMicros() const { return elapsedMicros_.load(std::memory_order_relaxed); }

    struct WallTime {
        std::int64_t seconds;       // since the Unix epoch
        std::int64_t microseconds;  // 0 .. 999999
    };
    // Wall time: the configured start instant plus the virtual time elapsed.
    WallTime wall() const;
    double wallSeconds() const;

    // Moves virtual time forward by dt seconds (negative values are ignored).
    void advance(double dtSeconds);
    // Sets the wall time that corresponds to monotonic time 0. The host sets it from the real
    // clock, or a fixed instant for reproducible runs.
    void setWallStart(std::int64_t epochSeconds, std::int64_t microseconds = 0);
    // Back to monotonic time 0 (tests).
    void reset();

private:
    Clock();
    std::atomic<std::int64_t> elapsedMicros_{0};
    std::atomic<std::int64_t> wallStartMicros_{0};
};

}  // namespace engine
