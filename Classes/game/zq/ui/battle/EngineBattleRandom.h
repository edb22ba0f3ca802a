#pragma once
// The battle generator: the engine's lrand48-compatible stream behind the core's BattleRandom
// seam. The battle seeds it once at set-up (from the engine clock, or a given seed) and never
// again while the battle lasts. Not thread-safe; one owner.

#include "engine/Random.h"
#include "game/zq/ui/battle/core/BattleRandom.h"

class EngineBattleRandom final : public BattleRandom {
 public:
    explicit EngineBattleRandom(long seed = 0) : stream_(seed) {}

    // As srand48(seed).
    void seed(long seed) { stream_.seed48FromLong(seed); }
    long next() override { return stream_.next(); }
    std::optional<std::uint64_t> position() const override { return stream_.state(); }
    bool moveTo(std::uint64_t position) override {
        if (position >> 48 != 0) return false;
        stream_.setState(position);
        return true;
    }

 private:
    engine::Rand48 stream_;
};
