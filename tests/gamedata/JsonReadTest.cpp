// The safe JSON accessors against every JSON type, the number texts the server sends, the width
// limits of the protocol's fields and documents that are not objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/JsonRead.h"

namespace {

// Pins down how the JSON accessors turn loosely typed replies into fixed-width fields, and which
// texts count as documents at all. A text first passes the size, value and depth limits of
// parseObject or parseArray, which give an empty optional for anything unreadable. The accessors
// then read members by name and answer a missing, mistyped or oversized value with zero, an empty
// text or an empty container instead of throwing. Because of that, calls can be nested without
// checks in between, and the tests cover both single reads and such chains.
Json::Value parsed(const std::string& text) {
    auto document = JsonRead::parseObject("{\"v\":" + text + "}");
    EXPECT_TRUE(document.has_value()) << text;
    return document ? (*document)["v"] : Json::Value();
}

// One JSON value and what each accessor has to make of it. isObject is true only for an object
// with members.
struct Row {
    const char* json;  // the member's value as JSON text; nullptr: the member is absent
    std::int32_t integer;
    std::int64_t int64;
    std::int16_t int16;
    std::uint8_t uint8;
    double number;
    bool boolean;
    const char* text;
    bool isObject;
    bool isArray;
};

TEST(JsonReadTest, EveryJsonTypeReadsThroughEveryAccessor) {
    // Fractions are cut towards zero (-3.9 reads as -3), and the width is checked afterwards, so
    // the same value is 0 as uint8. A text counts as a number only as a whole: blanks around it
    // and one sign are accepted, while "12abc" gives 0. For 70000, wrapping into 16 bits would
    // give 4464; the expected result is 0.
    const Row rows[] = {
        // json                    int32       int64                 int16  uint8 number       bool   text
        {nullptr, 0, 0, 0, 0, 0.0, false, "", false, false},
        {"null", 0, 0, 0, 0, 0.0, false, "", false, false},
        {"true", 1, 1, 1, 1, 1.0, true, "", false, false},
        {"false", 0, 0, 0, 0, 0.0, false, "", false, false},
        {"42", 42, 42, 42, 42, 42.0, true, "42", false, false},
        {"-7", -7, -7, -7, 0, -7.0, true, "-7", false, false},
        {"0", 0, 0, 0, 0, 0.0, false, "0", false, false},
        {"3.9", 3, 3, 3, 3, 3.9, true, "3.9", false, false},
        {"-3.9", -3, -3, -3, 0, -3.9, true, "-3.9", false, false},
        {"\"17\"", 17, 17, 17, 17, 17.0, true, "17", false, false},
        {"\" -12 \"", -12, -12, -12, 0, -12.0, true, " -12 ", false, false},
        {"\"+5\"", 5, 5, 5, 5, 5.0, true, "+5", false, false},
        {"\"1.5e3\"", 1500, 1500, 1500, 0, 1500.0, true, "1.5e3", false, false},
        {"\"12abc\"", 0, 0, 0, 0, 0.0, false, "12abc", false, false},
        {"\"\"", 0, 0, 0, 0, 0.0, false, "", false, false},
        {"\"true\"", 0, 0, 0, 0, 0.0, true, "true", false, false},
        {"\"false\"", 0, 0, 0, 0, 0.0, false, "false", false, false},
        {"\"nan\"", 0, 0, 0, 0, 0.0, false, "nan", false, false},
        {"\"+-1\"", 0, 0, 0, 0, 0.0, false, "+-1", false, false},
        {"\"name\"", 0, 0, 0, 0, 0.0, false, "name", false, false},
        {"[1,2]", 0, 0, 0, 0, 0.0, false, "", false, true},
        {"[]", 0, 0, 0, 0, 0.0, false, "", false, true},
        {"{\"a\":1}", 0, 0, 0, 0, 0.0, false, "", true, false},
        // Widths: a value that does not fit the field reads as 0, never wrapped.
        {"255", 255, 255, 255, 255, 255.0, true, "255", false, false},
        {"256", 256, 256, 256, 0, 256.0, true, "256", false, false},
        {"32767", 32767, 32767, 32767, 0, 32767.0, true, "32767", false, false},
        {"70000", 70000, 70000, 0, 0, 70000.0, true, "70000", false, false},
        {"-32768", -32768, -32768, -32768, 0, -32768.0, true, "-32768", false, false},
        {"2147483647", 2147483647, 2147483647, 0, 0, 2147483647.0, true, "2147483647", false, false},
        {"2147483648", 0, 2147483648LL, 0, 0, 2147483648.0, true, "2147483648", false, false},
        {"-2147483649", 0, -2147483649LL, 0, 0, -2147483649.0, true, "-2147483649", false, false},
        {"\"2147483648\"", 0, 2147483648LL, 0, 0, 2147483648.0, true, "2147483648", false, false},
        {"\"9223372036854775807\"", 0, INT64_MAX, 0, 0, 9223372036854775807.0, true, "9223372036854775807",
         false, false},
        {"\"9223372036854775808\"", 0, 0, 0, 0, 9223372036854775808.0, true, "9223372036854775808", false,
         false},
        {"18446744073709551615", 0, 0, 0, 0, 18446744073709551615.0, true, "18446744073709551615", false,
         false},
        {"1e300", 0, 0, 0, 0, 1e300, true, "1e+300", false, false},
        {"9.3e18", 0, 0, 0, 0, 9.3e18, true, "9.3e+18", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json ? row.json : "(absent)");
        // Stays without the member for the row whose json is nullptr, which separates an absent
        // member from one that is null.
        Json::Value object(Json::objectValue);
        // The optional is dereferenced unchecked, so each text in the table has to be valid JSON.
        if (row.json) object = *JsonRead::parseObject(std::string("{\"v\":") + row.json + "}");
        EXPECT_EQ(JsonRead::integer(object, "v"), row.integer);
        // The text 9223372036854775807 has to come out exactly. A detour through double would
        // round it to 2^63, which no longer fits, and the value one higher has to read as 0.
        EXPECT_EQ(JsonRead::int64(object, "v"), row.int64);
        EXPECT_EQ(JsonRead::int16(object, "v"), row.int16);
        EXPECT_EQ(JsonRead::uint8(object, "v"), row.uint8);
        EXPECT_DOUBLE_EQ(JsonRead::number(object, "v"), row.number);
        // A number, or a text that is one, is true when it is not zero. Of the other texts only
        // "true" counts, so "name" and "12abc" are false.
        EXPECT_EQ(JsonRead::boolean(object, "v"), row.boolean);
        EXPECT_EQ(JsonRead::text(object, "v"), row.text);
        // Leaving out empty objects makes the check hold whether a mismatch comes back as null or
        // as an empty object.
        EXPECT_EQ(JsonRead::object(object, "v").isObject() && !JsonRead::object(object, "v").empty(),
                  row.isObject);
        // Comparing with the member itself tells a real empty array from the empty one returned
        // for a mismatch. The subscript on a non-const object can add a null member to the absent
        // row; the has check below still holds because null counts as absent.
        EXPECT_EQ(JsonRead::array(object, "v").isArray() && JsonRead::array(object, "v") == object["v"],
                  row.isArray);
        EXPECT_EQ(JsonRead::has(object, "v"), row.json != nullptr && std::string(row.json) != "null");
    }
}

TEST(JsonReadTest, MembersOfSomethingThatIsNoObjectReadAsAbsent) {
    for (const char* text : {"[1,2,3]", "5", "\"text\"", "null", "true"}) {
        SCOPED_TRACE(text);
        // The value is taken from inside a wrapper object, since parseObject would refuse these
        // texts as whole documents.
        const Json::Value notObject = parsed(text);
        EXPECT_FALSE(JsonRead::has(notObject, "slExp"));
        EXPECT_TRUE(JsonRead::member(notObject, "slExp").isNull());
        EXPECT_EQ(JsonRead::integer(notObject, "slExp"), 0);
        EXPECT_EQ(JsonRead::text(notObject, "wstrNickName"), "");
        EXPECT_EQ(JsonRead::array(notObject, "banner").size(), 0u);
        // The result of a failed object read is passed straight into another read, as code walking
        // down a reply does.
        EXPECT_TRUE(JsonRead::object(JsonRead::object(notObject, "userinfo"), "x").empty());
    }
    // A null member name is answered with false, even on a real object.
    EXPECT_FALSE(JsonRead::has(parsed("{\"a\":1}"), nullptr));
}

TEST(JsonReadTest, MissingArraysLoopZeroTimesAndNestedReadsNeverThrow) {
    const auto reply =
        JsonRead::parseObject(R"({"banner": 7, "userinfo": [1], "pvpinfo": {"ssShieldItem": "3"}})");
    ASSERT_TRUE(reply);
    int loops = 0;
    // The member exists but is a number, so the loop must not run; the second loop covers a member
    // that is missing altogether.
    for (const Json::Value& element : JsonRead::array(*reply, "banner")) {
        (void)element;
        ++loops;
    }
    for (const Json::Value& element : JsonRead::array(*reply, "missing")) {
        (void)element;
        ++loops;
    }
    EXPECT_EQ(loops, 0);
    // userinfo is an array here, so reading a field through it gives 0, while the well-formed
    // pvpinfo beside it still yields 3 from a text.
    EXPECT_EQ(JsonRead::integer(JsonRead::object(*reply, "userinfo"), "slExp"), 0);
    EXPECT_EQ(JsonRead::integer(JsonRead::object(*reply, "pvpinfo"), "ssShieldItem"), 3);
}

// The trailing-text cases matter because a reader that stops after the first value would accept
// them and silently ignore the rest. Blanks and line ends after the value are still allowed.
TEST(JsonReadTest, OnlyObjectsCountAsReadableDocuments) {
    struct Case {
        const char* text;
        bool readable;
    } cases[] = {
        {"{}", true},
        {"{\"success\":\"true\"}", true},
        {"  {\"a\":[1,{\"b\":null}]}  ", true},
        {"[]", false},
        {"[{\"a\":1}]", false},
        {"42", false},
        {"\"text\"", false},
        {"null", false},
        {"", false},
        {"{\"a\":", false},
        {"{\"a\":1", false},
        {"<html>404</html>", false},
        {"\xff\xfe{}", false},
        // One value per reply: anything after it but blanks makes the reply unreadable.
        {"{\"n\":1} {\"n\":2}", false},
        {"{\"n\":1}x", false},
        {"{\"n\":1} // note", false},
        {"{\"n\":1}\r\n\t ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonRead::parseObject(c.text).has_value(), c.readable) << c.text;
    }
}

// The mirror image of the object cases: here {} is refused and [] accepted, so the caller has to
// know which kind of document it expects.
TEST(JsonReadTest, ArrayDocumentsAreReadOnlyAsArraysWithTheSameRules) {
    struct Case {
        const char* text;
        bool readable;
    } cases[] = {
        {"[]", true},
        {" [{\"user_id\":\"1\"},null] ", true},
        {"{}", false},
        {"null", false},
        {"", false},
        {"[1,", false},
        {"[1] [2]", false},
        {"[1] // note", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonRead::parseArray(c.text).has_value(), c.readable) << c.text;
    }
    // The brackets balance, so the text is not refused merely for being cut off.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "[";
    for (int i = 0; i < 5000; ++i) deep += "]";
    EXPECT_FALSE(JsonRead::parseArray(deep).has_value()) << "nested past the depth limit";
}

// The JSON library throws when nesting passes its stack limit, and the exception must not reach
// the caller. The text is tried twice, first cut off after 5000 open brackets and then properly
// closed.
TEST(JsonReadTest, DeeplyNestedDocumentIsUnreadableInsteadOfThrowing) {
    std::string deep = "{\"a\":";
    for (int i = 0; i < 5000; ++i) deep += "[";
    EXPECT_FALSE(JsonRead::parseObject(deep).has_value());
    for (int i = 0; i < 5000; ++i) deep += "]";
    deep += "}";
    EXPECT_FALSE(JsonRead::parseObject(deep).has_value());
}

TEST(JsonReadTest, DocumentsPastTheSizeOrValueBoundAreRefusedBeforeTheyAreBuilt) {
    // Writes values - 1 elements with a comma and then the last one, so the count is exact from 1
    // upwards; 0 would still give one element.
    const auto array = [](std::size_t values) {
        std::string text = "{\"a\":[";
        for (std::size_t i = 1; i < values; ++i) text += "0,";
        return text + "0]}";
    };
    // The object, the array and its elements.
    EXPECT_TRUE(JsonRead::withinDocumentBounds(array(10), 12));
    EXPECT_FALSE(JsonRead::withinDocumentBounds(array(11), 12));
    // Two values, the object and its text. The commas, the brackets and the escaped quote inside
    // the text must neither be counted nor end it early.
    EXPECT_TRUE(JsonRead::withinDocumentBounds("{\"a\":\"[,,,{\\\"\"}", 2)) << "brackets in texts are no values";

    EXPECT_TRUE(JsonRead::parseObject(array(1000)).has_value());
    // The elements alone reach the limit, so the object and the array around them push the total
    // two past it.
    EXPECT_FALSE(JsonRead::parseObject(array(JsonRead::kMaxDocumentValues)).has_value());
    // Holds just two values, so it is the length that gets it refused: the filler alone fills the
    // byte limit and the characters around it go beyond.
    std::string large = "{\"a\":\"" + std::string(JsonRead::kMaxDocumentBytes, 'x') + "\"}";
    EXPECT_FALSE(JsonRead::parseObject(large).has_value());
}

TEST(JsonReadTest, TextsKeepEmbeddedNulAndUtf8) {
    const auto document = JsonRead::parseObject(R"({"a":"x\u0000y","b":"한글"})");
    ASSERT_TRUE(document);
    // The length 3 is needed because a string built from the plain literal would end at the NUL
    // and hold only "x"; reading the member as a C string would lose the rest in the same way.
    EXPECT_EQ(JsonRead::text(*document, "a"), std::string("x\0y", 3));
    EXPECT_EQ(JsonRead::text(*document, "b"), "한글");
}

}  // namespace
