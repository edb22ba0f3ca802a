#pragma once
// The random stream: a 48-bit linear congruential generator, bit-identical to POSIX
// srand48/lrand48/drand48, but an object of its own so that each user (a battle, cosmetic
// effects, particles) has an independent, seedable stream. Not thread-safe; one owner.

#include <cstdint>

namespace engine {

class Rand48 {
public:
    explicit Rand48(long seed = 0) { seed48FromLong(seed); }

    // As srand48(seed): the high 32 bits of the state from seed, the low 16 bits 0x330E.
    void seed48FromLong(long seed) {
        state_ = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330Eu;
    }
    // As lrand48(): a non-negative value in [0, 2^31).
    long next() {
        step();
        return static_cast<long>(state_ >> 17);
    }
    // As mrand48(): a signed value in [-2^31, 2^31).
    long nextSigned() {
        step();
        return static_cast<long>(static_cast<std::int32_t>(state_ >> 16));
    }
    // As drand48(): a value in [0, 1).
    double nextDouble() {
        step();
        return static_cast<double>(state_) / static_cast<double>(std::uint64_t{1} << 48);
    }
    // A value in [0, bound); 0 when bound is not positive.
    long below(long bound) { return bound > 0 ? next() % bound : 0; }

    std::uint64_t state() const { return state_; }
    // Continues from a state that state() gave (only its low 48 bits count).
    void setState(std::uint64_t state) { state_ = state & kStateMask; }

private:
    static constexpr std::uint64_t kStateMask = (std::uint64_t{1} << 48) - 1;
    void step() { state_ = (state_ * 0x5DEECE66DULL + 0xB) & kStateMask; }
    std::uint64_t state_ = 0;
};

}  // namespace engine
