// The development world's readers of typed numbers: a whole decimal text within its range or
// nothing, never a wrapped or partly read value.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "devserver/world/WorldJson.h"

namespace {

using devserver::worldjson::integerOf;
using devserver::worldjson::wholeNumber;

TEST(WorldJson, WholeNumberTakesOnlyAWholeDecimalTextWithinItsRange) {
    // The upper limit is the largest 32-bit value held in 64 bits, so the text one above it can be
    // read and refused without wrapping.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        const char* text;
        // The optional keeps a refused text apart from "0", which is a valid number here.
        std::optional<std::int64_t> value;
    } cases[] = {
        {"250", 250},         {"0", 0},
        {"2147483647", kMax}, {"2147483648", std::nullopt},
        {"-5", std::nullopt}, {"", std::nullopt},
        {" 7", std::nullopt}, {"12abc", std::nullopt},
        {"+5", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.text, 0, kMax), c.value) << '"' << c.text << '"';
    EXPECT_EQ(wholeNumber("-5", -10, 10), -5) << "a sign where the range allows it";
}

TEST(WorldJson, IntegerOfReadsIntegersAndDecimalTextsAndZeroForAnythingElse) {
    EXPECT_EQ(integerOf(Json::Value(42)), 42);
    // This number needs more than 32 bits, so it would not survive a narrower conversion.
    EXPECT_EQ(integerOf(Json::Value("9000000000123")), 9000000000123);
    EXPECT_EQ(integerOf(Json::Value("12abc")), 0);
    // The largest unsigned 64-bit value would turn into -1 if it were merely cast, so it has to
    // give 0. A caller therefore cannot tell a real 0 from an unreadable value.
    EXPECT_EQ(integerOf(Json::Value(Json::UInt64(18446744073709551615ull))), 0) << "beyond 64 signed bits";
    EXPECT_EQ(integerOf(Json::Value(1.5)), 0);
}

}  // namespace
