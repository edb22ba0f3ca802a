// Numbers read from layout attributes: the usual plain decimals and every other text a layout
// may hold read as the C library reads them (blanks and a sign first, the longest number prefix,
// hexadecimal, values clamped to their range), with the attribute's fallback when no number is
// there.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "uicontrol/LayoutElement.h"

namespace {

TEST(LayoutElement, NumbersReadAlikeWhateverTheirForm) {
    const struct {
        const char* text;
        int integer;   // layout::integer with fallback -7
        double real;   // layout::real with fallback -7
    } cases[] = {
        {"12", 12, 12},
        {"-3.5", -3, -3.5},
        {".25", -7, 0.25},
        {"-.5", -7, -0.5},
        {"  7", 7, 7},
        {"+4", 4, 4},
        {"+-4", -7, -7},
        {"0x10", 0, 16},
        {"-0x10", 0, -16},
        {"1e3", 1, 1000},
        {"2e", 2, 2},
        {"5px", 5, 5},
        {"", -7, -7},
        {"-", -7, -7},
        {"abc", -7, -7},
        {"inf", -7, -7},
        {"-nan", -7, -7},
        {"99999999999", 2147483647, 1.0e6},
        {"-99999999999", -2147483647 - 1, -1.0e6},
        {"99999999999999999999999", 2147483647, 1.0e6},
        {"1e400", 1, -7},
        {"1e-400", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TiXmlElement element("E");
        element.SetAttribute("n", c.text);
        EXPECT_EQ(layout::integer(&element, "n", -7), c.integer);
        EXPECT_DOUBLE_EQ(layout::real(&element, "n", -7), c.real);
    }
}

}  // namespace
