/*
 * Checks a printf-style formatter that holds the format text against the actual arguments before
 * it formats. When the conversions and arguments agree in number and kind, the result is what
 * printf would give. Otherwise tryFormat reports failure and format returns the format text
 * unchanged, so a bad string from a table is still shown. The tests go from matching formats and
 * integer widths to refused formats, long values and null text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SafeFormat.h"

namespace {

TEST(SafeFormat, FormatsMatchingConversionsLikePrintf) {
    EXPECT_EQ(SafeFormat::format("Error code %d", 1203), "Error code 1203");
    EXPECT_EQ(SafeFormat::format("%s attacked %s!", "Dragon", std::string("Kim")), "Dragon attacked Kim!");
    EXPECT_EQ(SafeFormat::format("%02d:%02d", 7, 5), "07:05");
    EXPECT_EQ(SafeFormat::format("%.2f%%", 3.14159), "3.14%");
    EXPECT_EQ(SafeFormat::format("%-5s|%5s", "ab", "cd"), "ab   |   cd");
    EXPECT_EQ(SafeFormat::format("%lld", 9000000000LL), "9000000000");
    EXPECT_EQ(SafeFormat::format("%x %X %o %c", 255, 255u, 8, 'A'), "ff FF 10 A");
    EXPECT_EQ(SafeFormat::format("100%% sure"), "100% sure");
}

// An integer is converted to the type its conversion names: 300 under %hhd keeps the low byte, 300
// - 256 = 44, and -1 under %u becomes 4294967295.
TEST(SafeFormat, LengthModifiersKeepTheirCMeaning) {
    EXPECT_EQ(SafeFormat::format("%u", -1), "4294967295");
    EXPECT_EQ(SafeFormat::format("%hhd", 300), "44");
    EXPECT_EQ(SafeFormat::format("%d", 9000000000LL), std::to_string(static_cast<int>(9000000000LL)));
    EXPECT_EQ(SafeFormat::format("%llu", -1), "18446744073709551615");
}

TEST(SafeFormat, TextThatDoesNotMatchItsArgumentsIsShownUnformatted) {
    struct Case {
        const char* format;
        const char* why;
    };
    // Each format is tried with one integer argument.
    const Case cases[] = {
        {"%d and %d", "more conversions than arguments"},
        {"no conversion", "more arguments than conversions"},
        {"%s", "text conversion for a number"},
        {"%f", "floating conversion for an integer"},
        {"%n", "writes through a pointer"},
        {"%d%n", "writes through a pointer after a good one"},
        {"%p", "reads a pointer"},
        {"%*d", "width taken from the arguments"},
        {"%.*d", "precision taken from the arguments"},
        {"%1$d", "positional argument"},
        {"%99999d", "width beyond the limit"},
        {"%.99999d", "precision beyond the limit"},
        {"%ls", "wide text"},
        {"%lc", "wide character"},
        {"%Ld", "long double modifier on an integer"},
        {"%k", "unknown conversion"},
        {"50%", "a lone percent sign at the end"},
        {"%-", "a conversion cut short"},
    };
    // The argument 42 stays the same, so the refusal comes from the format. Both entry points are
    // tried, as they report it differently.
    for (const Case& c : cases) {
        EXPECT_FALSE(SafeFormat::tryFormat(c.format, 42)) << c.why;
        EXPECT_EQ(SafeFormat::format(c.format, 42), c.format) << c.why;
    }
    // The reverse mismatch, with text for a number conversion and one argument too few.
    EXPECT_EQ(SafeFormat::format("%d", "text"), "%d");
    EXPECT_EQ(SafeFormat::format("%s %s", "one"), "%s %s");
}

TEST(SafeFormat, LongValuesAreNeverCutShort) {
    std::string big(5000, 'x');
    std::string out = SafeFormat::format("[%s] has %d bytes", big, 5000);
    EXPECT_EQ(out, "[" + big + "] has 5000 bytes");
    // Width 4096 is accepted while 99999 is refused above, so the limit lies between them.
    EXPECT_EQ(SafeFormat::format("%4096d", 1).size(), 4096u);
    // Embedded NUL bytes of a plain "%s" value are kept.
    std::string withNul("a\0b", 3);
    // The explicit length 5 keeps the NUL; building the string from the bare literal would stop at
    // it.
    EXPECT_EQ(SafeFormat::format("<%s>", withNul), std::string("<a\0b>", 5));
}

TEST(SafeFormat, NullTextArgumentReadsAsEmpty) {
    // A null pointer under %s is undefined behaviour in plain printf, so it has to be replaced
    // before formatting.
    const char* none = nullptr;
    EXPECT_EQ(SafeFormat::format("[%s]", none), "[]");
}

}  // namespace
