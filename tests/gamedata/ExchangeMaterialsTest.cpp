// What the exchange screens share: the touch value of a row's material slot, removing a card from
// an owned list, spending a trade from the player's local state, the card choice's toggle and the
// texts of a group material and of a refusal.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LoadChainFixture.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "platform/SafeFormat.h"

namespace gamedata_test {
namespace {

using namespace nsExchangeHouse;
using exchangehouse::ServerChosen;

// Checks the helpers the exchange screens share, from a tapped material slot through choosing
// cards to paying for a trade and showing a refusal. The first tests call plain functions on small
// lists. The later ones build a trade in memory and let spendMaterials change the profile and
// guild data prepared by the fixture, then read the balances or the remaining cards back.
// spendMaterials relies on the trade being marked available and on its selections naming the cards
// to remove.
_ST_AVATAR owned(std::int64_t unique, int cardId) {
    _ST_AVATAR card;
    card.uniqueNumber = unique;
    card.cardId = cardId;
    return card;
}

// Keeps the order of the cards, so a comparison also shows which of two equal numbers was removed.
std::vector<std::int64_t> uniquesOf(const std::vector<_ST_AVATAR>& cards) {
    std::vector<std::int64_t> out;
    for (const _ST_AVATAR& card : cards) out.push_back(card.uniqueNumber);
    return out;
}

// Fills the slots from the first on; pairs beyond kMaterials are ignored and unused slots keep
// their defaults. The trade is marked available because spendMaterials refuses it otherwise.
// Selections stay empty, so tests that spend cards add them.
_TRADE tradeOf(std::vector<std::pair<int, int>> kindsAndCounts) {
    _TRADE trade;
    trade.unique = 7;
    trade.available = 1;
    for (std::size_t k = 0; k < kindsAndCounts.size() && k < kMaterials; ++k) {
        trade.materials[k].type = kindsAndCounts[k].first;
        trade.materials[k].count = kindsAndCounts[k].second;
    }
    return trade;
}

TEST(ExchangeCellIndex, PacksARowAndASlotAndUnpacksThem) {
    struct Case {
        int row, slot, value;
    };
    // The value is row × 1000 + slot, so row 12, slot 1 gives 12 × 1000 + 1 = 12001.
    for (const Case& c : {Case{3, 2, 3002}, Case{0, 0, 0}, Case{0, 3, 3}, Case{12, 1, 12001}}) {
        EXPECT_EQ(encodeCellDataIdx(c.row, c.slot), c.value);
        // Starting at -1 makes a decode that leaves its outputs untouched fail even for row 0,
        // slot 0.
        int row = -1, slot = -1;
        EXPECT_EQ(decodeCellDataIdx(c.value, row, slot), c.row);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(slot, c.slot);
    }
}

// The list holds number 1 twice. Only the first entry goes, so {1, 2, 1} becomes {2, 1}; removing
// both would leave {2}.
TEST(ExchangeDeleteCard, RemovesTheFirstCardOfTheNumberOnly) {
    std::vector<_ST_AVATAR> list = {owned(1, 5), owned(2, 5), owned(1, 6)};
    deleteCardFromList(1, list);
    EXPECT_EQ(uniquesOf(list), (std::vector<std::int64_t>{2, 1}));
    deleteCardFromList(99, list);
    EXPECT_EQ(uniquesOf(list), (std::vector<std::int64_t>{2, 1})) << "a number not listed changes nothing";
}

// The chosen numbers are kept in the order they were tapped, so the last is the most recent. With
// {1, 2, 3}, a tap on 5 and two needed, the list is first cut to {1, 2}, then 5 takes the place of
// 2, giving {1, 5}.
TEST(ExchangeChoiceToggle, AFullChoiceReplacesItsMostRecentCard) {
    struct Case {
        std::vector<std::int64_t> chosen;
        std::int64_t tapped;
        std::size_t needed;
        std::vector<std::int64_t> after;
    };
    const Case cases[] = {
        {{1, 2}, 3, 2, {1, 3}},        // the most recent choice gives way
        {{1, 3}, 1, 2, {3}},           // a chosen card is unmarked, the rest stays
        {{}, 4, 2, {4}},
        {{1, 2, 3}, 5, 2, {1, 5}},     // more than needed (an old choice): cut down first
        {{1, 2, 3, 4}, 5, 4, {1, 2, 3, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchangehouse::toggleChoice(c.chosen, c.tapped, c.needed), c.after) << c.tapped;
}

class ExchangeMaterialsTest : public SampleGameDataTest {
 protected:
    void SetUp() override {
        SampleGameDataTest::SetUp();
        ZQUserCommonData& p = profile();
        // Three copies of card 11 differ only in their unique number, so a removal that went by
        // card id would take the wrong one.
        p.SetMapCard({owned(301, 11), owned(302, 11), owned(303, 11), owned(304, 1)});
        p.SetGameMoney(1000);
        p.SetRazideRadeCount(50);
        p.SetFriendPoint(40);
        p.SetCardSlotMax(30);
        p.SetPVPPoint(70);
        data().getZQGuildData()->setPlayerGoodsNow(100);
        data().getZQGuildData()->setGuildGoodsNow(500);
    }
};

// The cases run one after another on the same profile without a reset. Their expected values hold
// because each kind appears once and lowers only its own balance; spending 40 of 40 friend points
// shows that a balance may reach exactly 0.
TEST_F(ExchangeMaterialsTest, SpendingLowersEachKindOfAmountByWhatIsNeeded) {
    struct Case {
        int kind;
        int count;
        // A function rather than a value, so the balance is read after the spending and not when
        // the table is built.
        std::function<int()> now;
        int expected;
    };
    const Case cases[] = {
        {ZQUserGameData::kGiftGameMoney, 300, [&] { return profile().GetGameMoney(); }, 700},
        {ZQUserGameData::kGiftPremiumCurrency, 20, [&] { return profile().GetRazideRadeCount(); }, 30},
        {ZQUserGameData::kGiftFriendPoint, 40, [&] { return profile().GetFriendPoint(); }, 0},
        {ZQUserGameData::kGiftPVPPoint, 10, [&] { return profile().GetPVPPoint(); }, 60},
        {ZQUserGameData::kGiftCardSlot, 5, [&] { return int(profile().GetCardSlotMax()); }, 25},
        {ZQUserGameData::kGiftPlayerGuildGoods, 20, [&] { return data().getZQGuildData()->getPlayerGoodsNow(); }, 80},
        {ZQUserGameData::kGiftGuildGoods, 30, [&] { return data().getZQGuildData()->getGuildGoodsNow(); }, 470},
    };
    for (const Case& c : cases) {
        const _TRADE trade = tradeOf({{c.kind, c.count}});
        ASSERT_TRUE(exchangehouse::spendMaterials(data(), &trade, nullptr, ServerChosen::Remove)) << c.kind;
        EXPECT_EQ(c.now(), c.expected) << "kind " << c.kind;
    }
}

// Slot 0 holds a card the player picked and slot 1 one the server picks. Leave removes only the
// first kind; Remove takes both.
TEST_F(ExchangeMaterialsTest, ChosenCardsAreRemovedAndServerChosenOnesOnlyWhenAsked) {
    _TRADE trade = tradeOf({{exchangehouse::kCardsOfId, 1}, {exchangehouse::kServerChosenCards, 1}});
    trade.materials[0].param = 11;
    trade.materials[1].param = 11;
    trade.selections[0].uniques = {302};
    trade.selections[1].uniques = {301};

    // The exchange house: the server chooses the kind-75 card, so it stays until the cards are
    // loaded again.
    ASSERT_TRUE(exchangehouse::spendMaterials(data(), &trade, nullptr, ServerChosen::Leave));
    EXPECT_EQ(uniquesOf(profile().GetMapCard()), (std::vector<std::int64_t>{301, 303, 304}));
    // Card 11 is a character card, so that is the one kind reported for the slot left to the
    // server.
    EXPECT_EQ(exchangehouse::serverChosenCardKinds(trade), std::set<int>{ZQcardInfoData::kCardKindCharacter});

    // The zones' entry: removed as the list worked it out.
    trade.selections[0].uniques.clear();
    // Card 302 is already gone, so its selection was emptied. The slot still asks for one card and
    // the call succeeds: removal follows the selections and does not check them against the count.
    ASSERT_TRUE(exchangehouse::spendMaterials(data(), &trade, nullptr, ServerChosen::Remove));
    EXPECT_EQ(uniquesOf(profile().GetMapCard()), (std::vector<std::int64_t>{303, 304}));
}

// A refusal has to come before anything is lowered, so the 1000 game money must be intact after
// both calls.
TEST_F(ExchangeMaterialsTest, AMissingOrUnavailableTradeSpendsNothing) {
    _TRADE trade = tradeOf({{ZQUserGameData::kGiftGameMoney, 300}});
    trade.available = 0;
    EXPECT_FALSE(exchangehouse::spendMaterials(data(), &trade, nullptr, ServerChosen::Remove));
    EXPECT_FALSE(exchangehouse::spendMaterials(data(), nullptr, nullptr, ServerChosen::Remove));
    EXPECT_EQ(profile().GetGameMoney(), 1000);
}

// The code is 100 + 10 × country + test digit: 112 is country 1 with the rank test, and 281 gives
// (281 - 100) / 10 = 18, a country without a name. An empty text is a valid name for no
// restriction, whereas nullopt means the code cannot be named.
TEST_F(ExchangeMaterialsTest, GroupNamesAndRefusalTexts) {
    EXPECT_EQ(exchangehouse::groupName(101, -1), std::optional<std::string>("")) << "any country, any card";
    EXPECT_EQ(exchangehouse::groupName(151, -1), screenkit::text("strCountryText5"));
    EXPECT_EQ(exchangehouse::groupName(112, 3), screenkit::text("strCountryText1") + " " +
                                                    ZQcardInfoData::getCardRank(3) + screenkit::text("strCardRankText"));
    EXPECT_EQ(exchangehouse::groupName(106, 1), std::nullopt) << "test digit 6 is no test";
    EXPECT_EQ(exchangehouse::groupName(281, 1), std::nullopt) << "no country 18";

    struct Case {
        int code;
        const char* key;
    };
    for (const Case& c : {Case{10710, "strExHouseErrorTradeExpired"}, Case{10711, "strExHouseErrorNoMore"},
                          Case{10712, "strExHouseErrorCoolTime"}, Case{10715, "strExHouseErrorCoolTime"},
                          Case{10716, "strExHouseErrorCoolTime"}, Case{10713, "strExHouseErrorConditionMiss"},
                          Case{10720, "strExHouseErrorMaterial"}})
        EXPECT_EQ(exchangehouse::codeErrorText(c.code), screenkit::text(c.key)) << c.code;
    // A code without a text of its own falls back to the general error text with the number filled
    // in.
    EXPECT_EQ(exchangehouse::codeErrorText(4), SafeFormat::format(screenkit::text("ErrorCode"), 4));
}

}  // namespace
}  // namespace gamedata_test
