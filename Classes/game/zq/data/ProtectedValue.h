#pragma once
// A number kept scrambled in memory, so a memory scanner looking for the shown amount of a
// currency, the stamina or the player's security key does not find it. It behaves as a plain
// value of its type: it converts to T, takes T, and supports the usual arithmetic assignments.
//
// The scrambling is a XOR of the value's bits with a key of its own, drawn when the object is
// made (copies draw new keys, so two holders of one amount differ in memory). This is a deterrent
// against casual memory editing, not protection against a debugger.
//
// Any thread may make values; one value is used by one thread at a time, like a plain number.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace protected_value_detail {

// A new 64-bit key per call: a SplitMix64 step over a process-wide counter, started from the
// address of the counter so runs differ.
inline std::uint64_t nextKey() {
    static std::atomic<std::uint64_t> counter{reinterpret_cast<std::uintptr_t>(&counter) *
                                              0x9E3779B97F4A7C15ULL};
    std::uint64_t z = counter.fetch_add(0x9E3779B97F4A7C15ULL, std::memory_order_relaxed);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

template <std::size_t Size>
struct BitsOf;
template <>
struct BitsOf<1> {
    using type = std::uint8_t;
};
template <>
struct BitsOf<2> {
    using type = std::uint16_t;
};
template <>
struct BitsOf<4> {
    using type = std::uint32_t;
};
template <>
struct BitsOf<8> {
    using type = std::uint64_t;
};

}  // namespace protected_value_detail

template <typename T>
class ProtectedValue {
    static_assert(std::is_arithmetic_v<T>, "only numbers are protected");
    using Bits = typename protected_value_detail::BitsOf<sizeof(T)>::type;

 public:
    ProtectedValue(T value = T()) : key_(freshKey()) { set(value); }
    ProtectedValue(const ProtectedValue& other) : ProtectedValue(other.get()) {}
    ProtectedValue& operator=(const ProtectedValue& other) {
        set(other.get());
        return *this;
    }
    ProtectedValue& operator=(T value) {
        set(value);
        return *this;
    }

    operator T() const { return get(); }

    T get() const {
        const Bits plain = static_cast<Bits>(scrambled_ ^ key_);
        T value;
        std::memcpy(&value, &plain, sizeof value);
        return value;
    }
    void set(T value) {
        Bits plain;
        std::memcpy(&plain, &value, sizeof plain);
        scrambled_ = static_cast<Bits>(plain ^ key_);
    }

    ProtectedValue& operator+=(T delta) {
        set(static_cast<T>(get() + delta));
        return *this;
    }
    ProtectedValue& operator-=(T delta) {
        set(static_cast<T>(get() - delta));
        return *this;
    }
    ProtectedValue& operator++() { return *this += T(1); }
    ProtectedValue& operator--() { return *this -= T(1); }
    T operator++(int) {
        const T before = get();
        ++*this;
        return before;
    }
    T operator--(int) {
        const T before = get();
        --*this;
        return before;
    }

 private:
    // A key of 0 would leave the value in clear.
    static Bits freshKey() {
        const Bits key = static_cast<Bits>(protected_value_detail::nextKey());
        return key != 0 ? key : static_cast<Bits>(0xA5);
    }

    Bits key_;
    Bits scrambled_ = 0;
};
