// The exchange houses over the sample tables: reading a trade list, the local table's texts, and
// which trades the player can make with what.

#include <climits>
#include <string>
#include <vector>

#include "LoadChainFixture.h"

namespace gamedata_test {
namespace {

using namespace nsExchangeHouse;

// Checks how trade lists for the exchange houses are read and how the player's holdings decide
// which trades can be made. Each test writes a list as JSON and stores it with
// setExchangeHouseTradeList. It then reads the stored trades directly, or first runs
// rebuildExchangeTradeInfo, which writes availability, amounts held and picked cards into those
// same trades. A rebuild works on the list and the player and guild state present at that moment,
// so both have to be set before it. The fixture's five cards and 6000 game money are the stock
// that the expected results are worked out from.
_ST_AVATAR owned(std::int64_t unique, int cardId) {
    _ST_AVATAR card;
    card.uniqueNumber = unique;
    card.cardId = cardId;
    return card;
}

// The array is wrapped as a member because parseObject accepts nothing but an object at the top. A
// text that does not parse records a failure and yields a null value, so the caller goes on
// without rows.
Json::Value rowsOf(const std::string& text) {
    auto document = JsonRead::parseObject("{\"rows\": " + text + "}");
    EXPECT_TRUE(document) << text;
    return document ? (*document)["rows"] : Json::Value();
}

class ExchangeHouseTest : public SampleGameDataTest {
 protected:
    void SetUp() override {
        SampleGameDataTest::SetUp();
        // Card 11: country 1, type 3; card 21: country 1, type 7; card 22: country 2, type 7.
        data_->getZQUserCommonData()->SetMapCard(
            {owned(301, 11), owned(302, 11), owned(303, 21), owned(304, 22), owned(305, 1)});
        // The sum lies between the two prices tested below: 5 × 1000 can be paid, 7 × 1000 cannot.
        data_->getZQUserCommonData()->SetGameMoney(6000);
    }
    // The index is the position among the trades that were kept, not the unique number: when row 1
    // is dropped, trade(1, 0) is the trade with number 2. at() throws when fewer trades were kept
    // than a test expects.
    const _TRADE& trade(int kind, std::size_t i) { return data_->getExchangeHouseInfo(kind)->trades.at(i); }
};

TEST_F(ExchangeHouseTest, TheReaderKeepsLimitsInRangeAndDropsWhatCannotBeTraded) {
    data_->setExchangeHouseTradeList(rowsOf(R"([
        {"slUniqueNumber": 1, "ssAllowDuplicateCount": 0, "ucReward_Type": 3, "slReward_Param": 11},
        {"slUniqueNumber": 2, "ucReward_Type": 3, "slReward_Param": 11, "ssRewardedCount": 4},
        {"slUniqueNumber": 3, "ucReward_Type": 3, "ssAllowDuplicateCount": 3, "ssRewardedCount": 5},
        {"slUniqueNumber": 4, "ucReward_Type": 3, "ssAllowDuplicateCount": 3, "ssRewardedCount": -2},
        {"slUniqueNumber": 5, "ucReward_Type": 2, "slReward_Param": 100, "ssReward_Count": 0},
        {"slUniqueNumber": 6, "ucReward_Type": 2, "slReward_Param": 100, "ssReward_Count": 3},
        {"slUniqueNumber": 7, "ucReward_Type": 2, "slReward_Param": 2000000000, "ssReward_Count": 5,
         "ucMaterial1_Type": 2, "slMaterial1_Param": 2000000000, "ssMaterial1_Count": -5},
        {},
        null,
        {"ucReward_Type": 3, "slExchangeUniqueNumber": 1, "wstrTitle": "Reply title", "fScaleX": 0.0005,
         "fScaleY": 2.5, "ssSuccessPercent": 0, "slCoolTimeSeconds": 3600, "dtDate": "2026-01-01 00:00:00"}
    ])"), kExchangeHouse);
    const _INFO& list = *data_->getExchangeHouseInfo(kExchangeHouse);
    std::vector<int> listed;
    for (const _TRADE& t : list.trades) listed.push_back(t.unique);
    // The kept trades stay in the order of the rows. The last row has no slUniqueNumber, so its
    // number reads as -1, yet it is listed because it has other keys.
    EXPECT_EQ(listed, (std::vector<int>{2, 3, 4, 6, 7, -1}))
        << "an allowed count of 0, a reward worth nothing and a row without keys are not listed";

    // Without ssAllowDuplicateCount the limit is -1, which stands for unlimited; the 4 sent as
    // rewarded count is then dropped to 0.
    EXPECT_EQ(trade(1, 0).allowedCount, -1);
    EXPECT_EQ(trade(1, 0).rewardedCount, 0) << "no limit: nothing counted";
    EXPECT_EQ(trade(1, 1).rewardedCount, 3) << "not above the allowed count";
    EXPECT_EQ(trade(1, 2).rewardedCount, 0) << "not below 0";
    EXPECT_EQ(trade(1, 3).rewardCount, 300) << "count × param";
    // 5 × 2000000000 is 10000000000, far past INT32_MAX (2147483647). Without the clamp the
    // product would overflow 32 bits; the material's -5 runs into the lower limit in the same way.
    EXPECT_EQ(trade(1, 4).rewardCount, INT32_MAX) << "a huge product holds at the limit";
    EXPECT_EQ(trade(1, 4).materials[0].count, INT32_MIN);
    // The param has already been multiplied into the count, so -1 is left in its place.
    EXPECT_EQ(trade(1, 4).materials[0].param, -1);
    EXPECT_EQ(trade(1, 0).materials[0].type, -1) << "absent material";

    // This row names entry 1 of the local table. What the reply gives replaces the entry's value
    // (title, scaleY); what it omits, or sends as too small a scale or a 0 success percent, comes
    // from the entry.
    const _TRADE& decorated = trade(1, 5);
    const _EXCHANGE_DATA* local = data_->getExchangeData()->findExchangeDataByUnique(1);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(decorated.title, "Reply title");
    EXPECT_EQ(decorated.description, local->description);
    EXPECT_EQ(decorated.rewardImage, local->rewardImage);
    EXPECT_FLOAT_EQ(decorated.scaleX, local->scaleX) << "a scale below 0.001 keeps the table's";
    EXPECT_FLOAT_EQ(decorated.scaleY, 2.5f);
    EXPECT_EQ(decorated.successPercent, local->rewardPercent);
    // Compared with the trade's own lastExchangeTime, so the expectation does not depend on how
    // the date text is turned into seconds.
    EXPECT_EQ(decorated.availableAgainTime, decorated.lastExchangeTime + 3600);

    // Another kind is refused and changes nothing.
    data_->setExchangeHouseTradeList(rowsOf("[]"), kExchangeZone);
    EXPECT_TRUE(data_->getExchangeHouseInfo(kExchangeZone)->trades.empty());
    // The refused call carried an empty list; had it been stored under the wrong kind, these six
    // trades would be gone.
    EXPECT_EQ(data_->getExchangeHouseInfo(kExchangeHouse)->trades.size(), 6u);
}

TEST_F(ExchangeHouseTest, AvailabilityFollowsHoldingsPartiesAndLimits) {
    // Card 302 stands in the fourth slot of PVP deck 2.
    data_->getZQPVPTeamData()->SetUnitCards(1, 3, owned(302, 11));
    // For the group materials the last digit chooses the test and the tens above 100 the country:
    // 113 asks for a card type in country 1, 103 for the same in any country. Trade 9 asks for 99
    // of material 176, which no holding here covers, and is still available because such materials
    // are not checked.
    data_->setExchangeHouseTradeList(rowsOf(R"([
        {"slUniqueNumber": 1, "ucReward_Type": 3, "ucMaterial1_Type": 2, "slMaterial1_Param": 1000, "ssMaterial1_Count": 5},
        {"slUniqueNumber": 2, "ucReward_Type": 3, "ucMaterial1_Type": 2, "slMaterial1_Param": 1000, "ssMaterial1_Count": 7},
        {"slUniqueNumber": 3, "ucReward_Type": 3, "ucMaterial1_Type": 3, "slMaterial1_Param": 11, "ssMaterial1_Count": 1},
        {"slUniqueNumber": 4, "ucReward_Type": 3, "ucMaterial1_Type": 3, "slMaterial1_Param": 11, "ssMaterial1_Count": 2},
        {"slUniqueNumber": 5, "ucReward_Type": 3, "ucMaterial1_Type": 113, "slMaterial1_Param": 7, "ssMaterial1_Count": 1},
        {"slUniqueNumber": 6, "ucReward_Type": 3, "ucMaterial1_Type": 103, "slMaterial1_Param": 7, "ssMaterial1_Count": 2},
        {"slUniqueNumber": 7, "ucReward_Type": 3, "ucMaterial1_Type": 101, "slMaterial1_Param": -1, "ssMaterial1_Count": 3},
        {"slUniqueNumber": 8, "ucReward_Type": 3, "ucMaterial1_Type": 2, "slMaterial1_Param": 1, "ssMaterial1_Count": 1,
         "ssAllowDuplicateCount": 2, "ssRewardedCount": 2},
        {"slUniqueNumber": 9, "ucReward_Type": 3, "ucMaterial1_Type": 80, "ucMaterial2_Type": 100,
         "ucMaterial3_Type": 176, "slMaterial3_Param": 1, "ssMaterial3_Count": 99},
        {"slUniqueNumber": 10, "ucReward_Type": 3, "ucMaterial1_Type": 2, "slMaterial1_Param": 2000000000,
         "ssMaterial1_Count": 5}
    ])"), kExchangeHouse);
    // The result is the number of trades that can be made: 1, 3, 5, 6 and 9.
    ASSERT_EQ(data_->rebuildExchangeTradeInfo(kExchangeHouse), 5);

    // Each entry describes the first material slot. For money, have is the balance and selection
    // holds the price; for cards, have is the number of usable cards and selection their unique
    // numbers. Trade 4 needs two of card 11, but 302 stands in a deck, so only 301 counts and the
    // trade fails.
    struct Expect {
        std::size_t trade;
        bool available;
        std::int32_t have;
        std::vector<std::int64_t> selection;
    } expected[] = {
        {0, true, 6000, {5000}},  // 5 × 1000 game money
        {1, false, 6000, {7000}},
        {2, true, 1, {301}},  // the card in a party is never offered
        {3, false, 1, {301}},
        {4, true, 1, {303}},  // type 7 of country 1 only
        {5, true, 2, {303, 304}},  // type 7 of any country
        {6, false, 2, {305, 301}},  // any card outside the parties but types 7 and 8: too few
        {7, false, 6000, {1}},  // made as often as allowed
        {8, true, 0, {}},  // nothing to check
        {9, false, 6000, {INT32_MAX}},  // a huge price is never affordable
    };
    for (const Expect& e : expected) {
        const _TRADE& t = trade(1, e.trade);
        EXPECT_EQ(t.available != 0, e.available) << "trade " << t.unique;
        EXPECT_EQ(t.materials[0].have, e.have) << "trade " << t.unique;
        // The order is compared too: for trade 7, card 305 (id 1) has to come before 301 (id 11).
        EXPECT_EQ(t.selections[0].uniques, e.selection) << "trade " << t.unique;
    }
    EXPECT_EQ(data_->getExchangeHouseInfo(kExchangeHouse)->availableCount, 5);
}

TEST_F(ExchangeHouseTest, GuildKindsCheckTheGuildAndAnUnknownPropertyAbortsTheRebuild) {
    ZQGuildData& guild = *data_->getZQGuildData();
    guild.setGuildLevel(2);
    // One running attack buff bars the trade whose reward type is 82 and leaves those of types 81
    // and 83 alone.
    guild.setGuildBattleAttackBuffCount(1);
    data_->setExchangeHouseTradeList(rowsOf(R"([
        {"slUniqueNumber": 1, "ucReward_Type": 82, "slReward_Param": 1, "ssReward_Count": 1,
         "ucMaterial1_Type": 13, "slMaterial1_Param": 1, "ssMaterial1_Count": 10},
        {"slUniqueNumber": 2, "ucReward_Type": 83, "slReward_Param": 1, "ssReward_Count": 1,
         "ucMaterial1_Type": 13, "slMaterial1_Param": 1, "ssMaterial1_Count": 10},
        {"slUniqueNumber": 3, "ucReward_Type": 81, "slReward_Param": 1, "ssReward_Count": 1,
         "ucMaterial1_Type": 0, "slMaterial1_Param": 1, "ssMaterial1_Count": 10},
        {"slUniqueNumber": 4, "ucReward_Type": 83, "slReward_Param": 1, "ssReward_Count": 1,
         "ucMaterial1_Type": 13, "slMaterial1_Param": 1, "ssMaterial1_Count": 10, "ucGuildLevelCondition": 3}
    ])"), kGuildBuffExchange);
    // With 50 goods against a price of 10, the refusals of the first and last trade come from the
    // buff and the guild level, not from the price.
    guild.setGuildGoodsNow(50);
    ASSERT_EQ(data_->rebuildExchangeTradeInfo(kGuildBuffExchange), 2);
    EXPECT_FALSE(trade(3, 0).available) << "the attack buff is running";
    EXPECT_TRUE(trade(3, 1).available);
    EXPECT_TRUE(trade(3, 2).available) << "premium currency short is no bar in the guild houses";
    EXPECT_EQ(trade(3, 2).guildWarBuff, 0);
    EXPECT_EQ(trade(3, 1).guildWarBuff, 1);
    EXPECT_FALSE(trade(3, 3).available) << "the guild's level is below the condition";

    // A property digit that does not exist ends the rebuild; the count stays as it was.
    data_->setExchangeHouseTradeList(rowsOf(R"([
        {"slUniqueNumber": 1, "ucReward_Type": 3, "ucMaterial1_Type": 2, "slMaterial1_Param": 1, "ssMaterial1_Count": 1},
        {"slUniqueNumber": 2, "ucReward_Type": 3, "ucMaterial1_Type": 106, "slMaterial1_Param": 1, "ssMaterial1_Count": 1}
    ])"), kExchangeHouse);
    // Two trades can never add up to 42, so finding it afterwards proves that the aborted rebuild
    // did not write the count.
    data_->getExchangeHouseInfo(kExchangeHouse)->availableCount = 42;
    EXPECT_EQ(data_->rebuildExchangeTradeInfo(kExchangeHouse), std::nullopt);
    // Trades are updated in place, one after another, and nothing is rolled back when a later one
    // fails.
    EXPECT_TRUE(trade(1, 0).available) << "trades before it keep what was worked out";
    EXPECT_EQ(data_->getExchangeHouseInfo(kExchangeHouse)->availableCount, 42);

    // Kind 0, a missing list and kind 5 give no result at all, while a valid kind with an empty
    // list gives 0. Callers have to tell these two outcomes apart.
    EXPECT_EQ(data_->rebuildExchangeTradeInfo(0), std::nullopt);
    EXPECT_EQ(data_->rebuildExchangeTradeInfo(nullptr, 1), std::nullopt);
    EXPECT_EQ(data_->rebuildExchangeTradeInfo(data_->getExchangeHouseInfo(kExchangeZone), 5), std::nullopt);
    EXPECT_EQ(data_->rebuildExchangeTradeInfo(data_->getExchangeHouseInfo(kExchangeZone), kExchangeZone), 0);
}

}  // namespace
}  // namespace gamedata_test
