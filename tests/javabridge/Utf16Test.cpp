// Texts crossing into Java and back: UTF-8 <-> UTF-16 without loss, and without failing on bad input.

#include <gtest/gtest.h>

#include "engine/Utf16.h"

namespace {

TEST(Utf16, ValidTextsSurviveTheRoundTrip) {
    const std::vector<std::string> texts = {
        "",
        "plain ASCII",
        std::string("embedded\0NUL", 12),
        "\xC3\xA9t\xC3\xA9",                  // é, two-byte sequences
        "\xED\x95\x9C\xEA\xB8\x80",           // Hangul, three-byte sequences
        "\xF0\x9F\x98\x80 \xF0\x9F\x8E\x81",  // emoji outside the basic plane
        "\xF4\x8F\xBF\xBF",                   // U+10FFFF, the last code point
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(engine::utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharactersWithoutLosingTheRest) {
    const std::u16string r(1, 0xFFFD);
    struct Case {
        std::string input;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {"a\x80z", u"a" + r + u"z"},    // stray continuation byte
        {"a\xC3", u"a" + r},            // truncated at the end
        {"\xE2\x82z", r + u"z"},        // truncated before an ASCII byte
        {"\xC0\xAF", r},                // overlong "/"
        {"\xED\xA0\x80", r},            // an encoded surrogate
        {"\xF4\x90\x80\x80", r},        // above U+10FFFF
        {"\xFF\xFEok", r + r + u"ok"},  // bytes that never start a sequence
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(engine::utf8ToUtf16(c.input), c.expected);
    }
}

TEST(Utf16, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{u'a', 0xD83D, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{0xDE00}), "\xEF\xBF\xBD");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
}

}  // namespace
