// The protected number behaves as a plain value of its type, for every width it is used with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "game/zq/data/ProtectedValue.h"

namespace {

// Compares at every byte offset, so a plain copy is found even when it is not aligned, and stops
// where a whole T no longer fits.
template <typename T>
bool holdsInClear(const ProtectedValue<T>& holder, T value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&holder);
    for (std::size_t i = 0; i + sizeof value <= sizeof holder; ++i) {
        if (std::memcmp(bytes + i, &value, sizeof value) == 0) return true;
    }
    return false;
}

template <typename T>
void behavesAsPlain(T a, T b) {
    ProtectedValue<T> value = a;
    EXPECT_EQ(static_cast<T>(value), a);
    value += b;
    // The cast is needed for the narrow types: a + b is computed as int and must be brought back
    // to T.
    EXPECT_EQ(value.get(), static_cast<T>(a + b));
    value -= b;
    EXPECT_EQ(value.get(), a);
    ProtectedValue<T> copy = value;
    EXPECT_EQ(copy.get(), a);
    copy = b;
    EXPECT_EQ(copy.get(), b);
    EXPECT_EQ(value.get(), a) << "copies are independent";
    value = copy;
    EXPECT_EQ(value.get(), b);
}

TEST(ProtectedValueTest, BehavesAsAPlainValueOfEveryWidth) {
    behavesAsPlain<std::int32_t>(123456, -77);
    // The smallest value is paired with 0 because taking anything away from it would overflow.
    behavesAsPlain<std::int32_t>(std::numeric_limits<std::int32_t>::min(), 0);
    behavesAsPlain<std::int16_t>(-300, 40);
    // 200 + 55 = 255 is the largest value this width can hold.
    behavesAsPlain<std::uint8_t>(200, 55);
    behavesAsPlain<std::int64_t>(5000000000LL, -1);
    // These fractions are exact in binary, so adding and subtracting b gives back precisely a.
    behavesAsPlain<double>(1.5, 0.25);
    behavesAsPlain<float>(-2.5f, 1.0f);
}

TEST(ProtectedValueTest, IncrementAndDecrementAndComparison) {
    ProtectedValue<std::int16_t> stamina = 9;
    // The value runs 10, 11, 10, 9; the postfix forms return the number before the change.
    EXPECT_EQ(stamina++, 9);
    EXPECT_EQ(++stamina, 11);
    EXPECT_EQ(stamina--, 11);
    EXPECT_EQ(--stamina, 9);
    EXPECT_TRUE(stamina < 10);
    EXPECT_TRUE(stamina == 9);
    ProtectedValue<std::int32_t> zero;
    EXPECT_EQ(zero.get(), 0) << "a new value is zero";
}

TEST(ProtectedValueTest, MemoryNeverHoldsTheValueInClear) {
    // A negative number is included so that the sign bits are covered as well.
    for (std::int32_t value : {1000000, 987654321, -424242}) {
        ProtectedValue<std::int32_t> held = value;
        EXPECT_FALSE(holdsInClear(held, value)) << value;
    }
    ProtectedValue<double> money = 12345.678;
    EXPECT_FALSE(holdsInClear(money, 12345.678));
}

}  // namespace
