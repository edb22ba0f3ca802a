#pragma once
// The battle generator as the engine-free battle core sees it: one stream, bit-identical to
// POSIX lrand48, seeded once when the battle is set up and never re-seeded inside it. Every draw
// that can change an outcome (skill rolls, target choices, board colours) comes from here; the
// presentation draws from a stream of its own, so it can never change a result.
//
// The battle layer hands the core its generator (EngineBattleRandom, backed by engine::Rand48);
// tests hand it a scripted one. Not thread-safe: GL thread only, like the whole battle.

#include <cstdint>
#include <optional>

class BattleRandom {
 public:
    virtual ~BattleRandom() = default;
    // As lrand48(): the next value, in [0, 2^31).
    virtual long next() = 0;

    // The stream's position (its whole 48-bit state), for a snapshot to carry so that a resumed
    // battle draws what the uninterrupted one would have; none for a stream that cannot tell.
    virtual std::optional<std::uint64_t> position() const { return std::nullopt; }
    // Moves the stream to a position that position() gave; false, and nothing changes, when the
    // stream cannot or the value is no 48-bit state.
    virtual bool moveTo(std::uint64_t) { return false; }

    // A value in [0, bound), taken as next() modulo bound, the way every battle draw is made;
    // 0 without drawing when bound is not positive.
    long below(long bound) { return bound > 0 ? next() % bound : 0; }
};
