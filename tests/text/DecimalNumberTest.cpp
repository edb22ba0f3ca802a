// Numbers in data are decimal: real-number table attributes and float lists read the leading
// decimal number of their text and nothing else.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "game/zq/data/MasterTableXml.h"
#include "platform/DecimalNumber.h"

namespace {

// Text without a usable number reads as 0, so a caller cannot tell it from a real zero. The
// hexadecimal rows give 0 because reading stops at the x, and 1e999 is beyond the range of a
// double and gives 0 instead of infinity.
TEST(DecimalNumber, ReadsTheLeadingDecimalNumberAndNeverHexadecimalOrNonFinite) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5},
        {"  -2.25", -2.25},
        {"+3", 3.0},
        {"1e3", 1000.0},
        {"12abc", 12.0},
        {".5", 0.5},
        {"0x7fffffff", 0.0},
        {"0x1p4", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"1e999", 0.0},
        {"+-1", 0.0},
        {"", 0.0},
        {"x1", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalNumber::leading(c.text), c.value) << c.text;
    }
}

// Here failure is an empty optional, distinct from a real 0. The limits are not symmetric:
// 9223372036854775808 is one too large, yet the same digits with a minus sign are INT64_MIN, so
// the sign has to count in the range check.
TEST(DecimalNumber, AWholeNumberIsTheWholeTextAsDecimalDigitsWithinSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"250", 250},
        {"0", 0},
        {"-5", -5},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DecimalNumber::whole(c.text), c.value) << c.text;
}

TEST(DecimalNumber, TableRealAttributesAreDecimal) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<row a=\"0x7fffffff\" b=\"2.5\" c=\"0X10\"/>"));
    const pugi::xml_node row = document.child("row");
    // The attribute reader follows the leading-number rule, for 0x and 0X alike, and a missing
    // attribute reads as 0.
    EXPECT_EQ(MasterTableXml::realNumber(row, "a"), 0.0);
    EXPECT_EQ(MasterTableXml::realNumber(row, "b"), 2.5);
    EXPECT_EQ(MasterTableXml::realNumber(row, "c"), 0.0);
    EXPECT_EQ(MasterTableXml::realNumber(row, "missing"), 0.0);
}

}  // namespace
