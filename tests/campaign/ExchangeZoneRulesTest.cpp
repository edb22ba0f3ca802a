// The exchange zones' rules over small replies: which trades the material-dungeon list gives, one
// trade per open map, the zone's mode and the ranks the material mode asks about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/zq/ui/campaign/ExchangeZoneRules.h"
#include "platform/JsonRead.h"

namespace {

using nsExchangeHouse::_TRADE;

// Wraps the rows in the two levels of the reply that readTrades looks through. A failed parse is
// reported but does not stop the test, so the null value returned then keeps an empty result from
// being dereferenced.
Json::Value replyOf(const std::string& rows) {
    auto document = JsonRead::parseObject("{\"Material_Dungeon_List\": {\"rows\": " + rows + "}}");
    EXPECT_TRUE(document) << rows;
    return document ? *document : Json::Value();
}

// Keeps order and duplicates, so one comparison checks which trades were taken and in what order.
std::vector<int> mapsOf(const std::vector<_TRADE>& trades) {
    std::vector<int> maps;
    for (const _TRADE& trade : trades) maps.push_back(trade.unique);
    return maps;
}

// The rows differ in dungeon type (1, 2 or none) and in allowance (3, 0, -1 or none). Map 2014
// stands twice with different allowances, so a test can tell which of the two was used.
const char* kRows = R"([
    {"slMapXmlUnique": 2014, "ucMaterialDungeonType": 1, "ucMaterial1_Type": 1, "slMaterial1_Param": 100,
     "ssMaterial1_Count": 3, "ucMaterial2_Type": 75, "slMaterial2_Param": 10, "ssMaterial2_Count": 2,
     "ssClearCountPerDaily": 3, "ssTodayClearCount": 1},
    {"slMapXmlUnique": 2015, "ucMaterialDungeonType": 2, "ucMaterial1_Type": 2, "slMaterial1_Param": 5,
     "ssMaterial1_Count": 1},
    {"slMapXmlUnique": 2016, "ucMaterialDungeonType": 1, "ssClearCountPerDaily": 0},
    {"slMapXmlUnique": 2017},
    null,
    {"slMapXmlUnique": 2014, "ucMaterialDungeonType": 1, "ssClearCountPerDaily": -1}
])";

TEST(ExchangeZoneRules, TheListKeepsTheModesRowsWithAnAllowance) {
    EXPECT_EQ(mapsOf(ExchangeZoneRules::readTrades(replyOf(kRows), false)), (std::vector<int>{2014, 2017, 2014}))
        << "a key row in material mode and an allowance of 0 are dropped; a row without a type stays";
    // In key mode the type 2 row and the row without a type remain. The null entry is skipped in
    // both modes.
    EXPECT_EQ(mapsOf(ExchangeZoneRules::readTrades(replyOf(kRows), true)), (std::vector<int>{2015, 2017}));
    EXPECT_TRUE(ExchangeZoneRules::readTrades(Json::Value(), false).empty());
}

TEST(ExchangeZoneRules, AmountsNeedCountTimesParameterAndCardsKeepTheirId) {
    const std::vector<_TRADE> trades = ExchangeZoneRules::readTrades(replyOf(kRows), false);
    ASSERT_FALSE(trades.empty());
    const _TRADE& first = trades[0];
    EXPECT_EQ(first.materials[0].type, 1);
    // For type 1 the need is the product 3 * 100 = 300, and the parameter is then reset to -1. For
    // type 75 the parameter 10 names a card, so it stays and the count remains 2.
    EXPECT_EQ(first.materials[0].count, 300);
    EXPECT_EQ(first.materials[0].param, -1);
    EXPECT_EQ(first.materials[1].type, 75);
    EXPECT_EQ(first.materials[1].param, 10);
    EXPECT_EQ(first.materials[1].count, 2);
    EXPECT_EQ(first.materials[2].type, -1) << "an absent material";
    EXPECT_EQ(first.allowedCount, 3);
    EXPECT_EQ(first.rewardedCount, 1);
    EXPECT_EQ(trades[1].allowedCount, -1) << "no allowance given: no limit";
}

TEST(ExchangeZoneRules, EveryOpenMapGetsItsFirstTradeOrAnEmptyOne) {
    const std::vector<_TRADE> reply = ExchangeZoneRules::readTrades(replyOf(kRows), false);
    // The result follows the order of the open maps, not that of the reply, and has one row for
    // each of them, even for 2099, which the reply does not know.
    const std::vector<_TRADE> rows = ExchangeZoneRules::tradesForMaps({2017, 2014, 2099}, reply);
    ASSERT_EQ(mapsOf(rows), (std::vector<int>{2017, 2014, 2099}));
    // Map 2014 has two trades, with allowances 3 and -1; a 3 here means the earlier one was taken.
    EXPECT_EQ(rows[1].allowedCount, 3) << "the first trade of the map";
    for (const auto& material : rows[2].materials) EXPECT_EQ(material.type, -1) << "a map without a row";
    EXPECT_TRUE(ExchangeZoneRules::tradesForMaps({}, reply).empty());
}

TEST(ExchangeZoneRules, ModeAndWarnedRanks) {
    for (int zone : {2015, 2031, 2040}) EXPECT_TRUE(ExchangeZoneRules::isKeyZone(zone)) << zone;
    // 2014, 2021 and 2030 are exchange zones in material mode, 2041 lies just past the key range,
    // and 5 is an ordinary number far from both.
    for (int zone : {2014, 2021, 2030, 2041, 5}) EXPECT_FALSE(ExchangeZoneRules::isKeyZone(zone)) << zone;
    std::vector<int> warned;
    // All ranks from 0 to 30 are tried, so the gaps are checked too: 16 to 18, 21 to 23 and 30
    // raise no warning.
    for (int rank = 0; rank <= 30; ++rank)
        if (ExchangeZoneRules::isWarnedRank(rank)) warned.push_back(rank);
    EXPECT_EQ(warned, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 19, 20, 24, 25, 26, 27, 28, 29}));
}

}  // namespace
