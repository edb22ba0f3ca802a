// The product list of "get_shop_iteminfos" read from whatever the server sends: missing keys,
// values of the wrong type, null rows and an empty body never crash and read as empty or 0.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sstream>
#include <string>

#include "game/zq/data/PurchaseItem.h"

namespace {

// Serves both for the input and for reading back the list text the code under test produces. Text
// that does not parse marks the test as failed, but the value is still returned and the test goes
// on.
Json::Value parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

// The second row gives its price and count as text and leaves out the bonus and sell type keys, so
// one list covers both number forms and missing keys.
TEST(PurchaseItems, ReadsEveryFieldAndNumbersTheListText) {
    const PurchaseItemList list = ReadPurchaseItems(parse(R"({"ShopItems":{"rows":[
        {"strItemCode":"a","strItemPrice":"$1","fItemPrice":0.99,"ssDefaultRazideradeCount":10,
         "ssBonusRazideradeCount":2,"ssChanceBonusRazideradeCount":1,"ucSellType":3},
        {"strItemCode":"b","strItemPrice":"$2","fItemPrice":"1.99","ssDefaultRazideradeCount":"20"}]}})"));
    ASSERT_EQ(list.items.size(), 2u);
    const _ST_PURCHASEITEM& a = list.items[0];
    EXPECT_EQ(a.strItemCode, "a");
    EXPECT_EQ(a.strItemPrice, "$1");
    EXPECT_FLOAT_EQ(a.fItemPrice, 0.99f);
    EXPECT_EQ(a.ssDefaultRazideradeCount, 10);
    EXPECT_EQ(a.ssBonusRazideradeCount, 2);
    EXPECT_EQ(a.ssChanceBonusRazideradeCount, 1);
    EXPECT_EQ(a.ucSellType, 3);
    EXPECT_EQ(list.items[1].ssDefaultRazideradeCount, 20) << "a number given as text";
    EXPECT_FLOAT_EQ(list.items[1].fItemPrice, 1.99f);
    // The list text is itself JSON, an object that maps positions counted from 1 to item codes:
    // here "1" to "a" and "2" to "b". The size check rules out further keys.
    const Json::Value codes = parse(list.productListText);
    EXPECT_EQ(codes["1"].asString(), "a");
    EXPECT_EQ(codes["2"].asString(), "b");
    EXPECT_EQ(codes.size(), 2u);
}

// Each case gives the number of records that must remain. Of the five rows null, 1, "x", [] and
// the object with code "c", only the object becomes a record.
TEST(PurchaseItems, BadInputReadsAsEmptyRecordsOrNone) {
    const struct {
        const char* name;
        const char* json;
        std::size_t rows;
    } cases[] = {
        {"empty object", "{}", 0},
        {"rows missing", R"({"ShopItems":{}})", 0},
        {"rows not an array", R"({"ShopItems":{"rows":{"strItemCode":"a"}}})", 0},
        {"shop items a text", R"({"ShopItems":"rows"})", 0},
        {"null and non-object rows skipped", R"({"ShopItems":{"rows":[null,1,"x",[],{"strItemCode":"c"}]}})", 1},
        {"wrong types read as 0 or empty", R"({"ShopItems":{"rows":[{"strItemCode":[5],"ssDefaultRazideradeCount":[1],"fItemPrice":{}}]}})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseItemList list = ReadPurchaseItems(parse(c.json));
        ASSERT_EQ(list.items.size(), c.rows);
        for (const _ST_PURCHASEITEM& item : list.items) {
            EXPECT_GE(item.ssDefaultRazideradeCount, 0);
            EXPECT_GE(item.fItemPrice, 0.0f);
        }
    }
    // A default Json::Value is null, not an empty object, so this differs from the "{}" case.
    EXPECT_TRUE(ReadPurchaseItems(Json::Value()).items.empty()) << "an empty body";
    // Picks the wrong-types case by its position, so new cases belong after it. Reading items[0]
    // is sound because the loop's ASSERT has already required one record there.
    const PurchaseItemList typed = ReadPurchaseItems(parse(cases[5].json));
    EXPECT_EQ(typed.items[0].strItemCode, "");
    EXPECT_EQ(typed.items[0].ssDefaultRazideradeCount, 0);
}

}  // namespace
