/*
 * Checks plain Base64, the zlib-over-Base64 text form and the inflater's output cap. Inputs are
 * literal tables or bytes from two deterministic generators, so a failure repeats with the same
 * data. The compressed tests build and take apart their inputs with the plain Base64 functions, so
 * a fault there shows in both groups. The tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Base64.h"
#include "platform/CCWriteableFileSystem.h"
#include "platform/Inflater.h"

namespace {

// 131 is odd, so the sequence runs through all 256 byte values before it repeats: index 0 gives 7,
// 1 gives 138, 2 gives 269 & 0xff = 13.
std::string allBytes(std::size_t length) {
    std::string s(length, '\0');
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xff);
    return s;
}

TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
    const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(__base64_encode(plain), coded);
        // The decoder returns an optional, and an empty optional never equals a string. The "" row
        // therefore demands a success that holds no bytes.
        EXPECT_EQ(__base64_decode(coded), plain) << coded;
        EXPECT_EQ(CCWriteableFileSystem::StringToBase64(plain), coded);
    }
}

TEST(Base64, DecoderFollowsItsLeniencyAndStrictnessRules) {
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    };
    // An empty string here means success without output, nullopt means refusal. For the blank row,
    // "+" has value 62 and "8" has 60: 62 * 4 + 62 / 16 = 251 = 0xfb, then (62 & 15) * 16 + 60 / 4
    // = 239 = 0xef.
    const Case cases[] = {
        {"Zg", std::string("f")},                            // two characters without padding give one byte
        {"Zm8", std::string("fo")},                          // three give two
        {"Z", std::string("")},                              // one character holds no complete byte
        {"Zm\n9v", std::string("foo")},                      // line breaks are skipped
        {"Z*m!9~v", std::string("foo")},                     // so is anything else outside the alphabet
        {"++8=", std::string("\xfb\xef", 2)},                // reference for the blank case below
        {"  8=", std::string("\xfb\xef", 2)},                // a blank reads as "+"
        {"Zm=9v", std::string("f")},                         // "=" third in a group ends the input
        {"Zm9=Zm9v", std::string("fo")},                     // "=" fourth ends it too
        {std::string("Zm9v\0Zm9v", 9), std::string("foo")},  // NUL ends the text
        {"=Zm9", std::nullopt},                              // "=" first in a group fails
        {"Z=m9", std::nullopt},                              // "=" second fails
        {"Zm9v=AAA", std::nullopt},                          // first of the second group
        {"Zm9vY=", std::nullopt},                            // second of the second group
        {"*=Zm9", std::nullopt},                             // skipped characters do not count as places
    };
    for (const Case& c : cases) EXPECT_EQ(__base64_decode(c.text), c.bytes) << c.text;
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    for (std::size_t length = 0; length <= 300; ++length) {
        std::string bytes = allBytes(length);
        std::string coded = __base64_encode(bytes);
        // The division rounds up to whole groups of three: 0 bytes give 0 characters, 1 to 3 give
        // 4, and 4 give 8. Padding is thus always written and line breaks never are.
        ASSERT_EQ(coded.size(), (length + 2) / 3 * 4);
        ASSERT_EQ(__base64_decode(coded), bytes) << length;
    }
}

TEST(Base64, TextWhosePlusSignsBecameBlanksDecodesToTheSameBytes) {
    std::string bytes = allBytes(3000);
    std::string coded = __base64_encode(bytes);
    // Without a plus sign in the coded text the replacement below would change nothing and the
    // test would prove nothing.
    ASSERT_NE(coded.find('+'), std::string::npos);
    for (char& c : coded)
        if (c == '+') c = ' ';
    EXPECT_EQ(__base64_decode(coded), bytes);
}

// The size is tested before each record, so the result passes atLeast by less than one record plus
// the closing "]}". With 0 the list stays empty but the text is still complete JSON.
std::string repetitiveJson(std::size_t atLeast) {
    std::string json = "{\"records\":[";
    for (int i = 0; json.size() < atLeast; ++i) {
        if (i) json += ",";
        json += "{\"101\":1,\"102\":0,\"103\":\"attack\",\"104\":[0,0,0,0,0],\"105\":false}";
    }
    return json + "]}";
}

TEST(CompressedBase64, TextsRoundTripExactly) {
    // The text with a NUL needs its explicit length of 8, as a string built from the literal alone
    // would end after "with".
    const std::string texts[] = {
        "",
        "abc",
        "{\"1\":{\"2\":[3,4,5],\"6\":\"seven\"},\"8\":-9.5,\"10\":\"\xed\x95\x9c\xea\xb8\x80\"}",
        std::string("with\0nul", 8),
        allBytes(10000),
        repetitiveJson(200 * 1024),
    };
    for (const std::string& text : texts) {
        std::string coded = CCWriteableFileSystem::StringToCompressedBase64(text);
        // Even the empty text codes to something, because a zlib stream carries a header and a
        // checksum.
        EXPECT_FALSE(coded.empty());
        EXPECT_EQ(CCWriteableFileSystem::CompressedBase64ToString(coded), text) << text.substr(0, 40);
    }
}

TEST(CompressedBase64, HighlyRepetitiveSnapshotInflatesPastAHundredTimesItsSize) {
    std::string json = repetitiveJson(200 * 1024);
    std::optional<std::string> compressed = Inflater::deflate(json);
    ASSERT_TRUE(compressed);
    // 200 * 1024 is 204800 bytes, so the stream must stay below 2048. The raw zlib bytes are
    // measured, since Base64 would add a third.
    ASSERT_GT(json.size(), compressed->size() * 100);  // beyond any guess of 100:1
    EXPECT_EQ(CCWriteableFileSystem::CompressedBase64ToString(__base64_encode(*compressed)), json);
}

TEST(CompressedBase64, UndecodableInputGivesTheEmptyText) {
    std::string good = CCWriteableFileSystem::StringToCompressedBase64("some snapshot text");
    // The good text is taken back to zlib bytes so that one input can lose its last three. That
    // cut falls inside the four-byte checksum at the end: the data may be whole, yet the
    // unfinished stream must give nothing.
    std::optional<std::string> zlib = __base64_decode(good);
    ASSERT_TRUE(zlib);
    const std::string inputs[] = {
        "",
        "=abc",                                                          // malformed Base64
        CCWriteableFileSystem::StringToBase64("this is not zlib data"),  // not zlib
        __base64_encode(zlib->substr(0, zlib->size() - 3)),              // cut short
        good.substr(0, good.size() / 2),
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(CCWriteableFileSystem::CompressedBase64ToString(input), "") << input;
}

TEST(Inflater, OutputIsCappedExactly) {
    std::string zeros(1 << 20, '\0');
    std::optional<std::string> compressed = Inflater::deflate(zeros);
    ASSERT_TRUE(compressed);
    EXPECT_EQ(Inflater::inflate(*compressed, zeros.size()), zeros);
    // One byte too few refuses the whole output instead of returning its first 1048575 bytes. The
    // cap itself is inclusive, as the line before shows.
    EXPECT_EQ(Inflater::inflate(*compressed, zeros.size() - 1), std::nullopt);
    EXPECT_EQ(Inflater::inflate(*compressed, 1000), std::nullopt);
    // Zero bytes fit a cap of zero, and the answer is an empty string, not nullopt.
    EXPECT_EQ(Inflater::inflate(*Inflater::deflate(""), 0), std::string());
}

}  // namespace
