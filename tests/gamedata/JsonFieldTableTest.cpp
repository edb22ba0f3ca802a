// The field table's kinds the skill records do not use (64-bit, 8-bit and text members), and what
// it leaves alone: members without an entry, and a document that is no object.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <string>

#include "platform/JsonFieldTable.h"

namespace {

struct Sample {
    std::int64_t serial = 0;
    std::uint8_t stage = 0;
    std::string name;
    float rate = 0.0f;
    int unsaved = 7;
};

constexpr auto kSampleFields = makeJsonFieldTable(
    jsonField("1", &Sample::serial),
    jsonField("2", &Sample::stage),
    jsonField("3", &Sample::name),
    jsonField("4", &Sample::rate));

TEST(JsonFieldTable, WideNarrowAndTextMembersSurviveARoundTripThroughText) {
    Sample written;
    written.serial = 9007199254740993LL;  // above 2^53: only an integer keeps it exact
    written.stage = 255;
    written.name = "a \"quoted\" name";
    written.rate = 0.3f;
    written.unsaved = 99;

    Json::Value object;
    kSampleFields.write(written, object);
    EXPECT_FALSE(object.isMember("unsaved"));
    EXPECT_EQ(object.size(), 4u);

    const std::string text = Json::FastWriter().write(object);
    Json::Value parsed;
    ASSERT_TRUE(Json::Reader().parse(text, parsed));
    Sample read;
    kSampleFields.read(parsed, read);
    EXPECT_EQ(read.serial, written.serial);
    EXPECT_EQ(read.stage, 255);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.rate, 0.3f);
    EXPECT_EQ(read.unsaved, 7);
}

TEST(JsonFieldTable, OutOfRangeMistypedAndNonObjectDocumentsReadAsZero) {
    Json::Value object(Json::objectValue);
    object["1"] = "12345678901234567890";  // above 2^63 - 1
    object["2"] = 256;
    object["3"] = Json::Value(Json::arrayValue);
    object["4"] = 1e300;
    Sample read;
    read.name = "old";
    kSampleFields.read(object, read);
    EXPECT_EQ(read.serial, 0);
    EXPECT_EQ(read.stage, 0);
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.rate, 0.0f);

    Sample fromArray;
    fromArray.serial = 5;
    kSampleFields.read(Json::Value(Json::arrayValue), fromArray);
    EXPECT_EQ(fromArray.serial, 0);

    Json::Value notAnObject = 3;
    kSampleFields.write(Sample(), notAnObject);
    EXPECT_TRUE(notAnObject.isObject());
}

}  // namespace
