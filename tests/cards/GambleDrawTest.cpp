// What the card draws read from the server (offer kinds, the price list, counted draws, the drawn
// records, the rank odds) and what a draw credits to the player (DrawCredit), over a small card
// table: cards 1 (rank group 1) and 21, 22 (rank groups 4 and 5), a strategy card and a material.

#include <json/reader.h>

#include <string>
#include <vector>

#include "CardTablesFixture.h"
#include "game/zq/data/DrawCredit.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/shop/GambleDraw.h"
#include "game/zq/ui/shop/ZQShopMiddleDialog.h"

namespace cards_test {
namespace {

// The result of parse is not looked at, so malformed test JSON is not reported here. Check the
// literal first when a reply unexpectedly reads as empty.
Json::Value json(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class GambleDrawTest : public CardTablesTest {
 protected:
    // The order matters: the base set-up creates the writable folder and points the file system at
    // it, writePack then builds and opens the pack there, and only after that can the card tables
    // be loaded from it.
    void SetUp() override {
        CardTablesTest::SetUp();
        writePack({{"ZQ/data/AvatarInfo.xml",
                    "<AvatarInfo><Info>"
                    "<Card slAvatarXmlUnique=\"1\" ZQRankGroup=\"1\" ssAvatarRank=\"3\" ssAvatarElement=\"258\"/>"
                    "<Card slAvatarXmlUnique=\"21\" ZQRankGroup=\"4\" ssAvatarRank=\"12\"/>"
                    "<Card slAvatarXmlUnique=\"22\" ZQRankGroup=\"5\" ssAvatarRank=\"15\"/>"
                    "</Info></AvatarInfo>"},
                   {"ZQ/data/ZQ_ShopGambleList.xml",
                    "<ZQ_ShopGambleList>"
                    "<Gamble slGachaType=\"1\" ucType=\"0\" slPrice=\"5\" bEnable=\"1\"/>"
                    "<Gamble slGachaType=\"2\" ucType=\"0\" slPrice=\"50\" bEnable=\"1\"/>"
                    "<Gamble slGachaType=\"13\" ucType=\"0\" slPrice=\"10\" bEnable=\"1\"/>"
                    "</ZQ_ShopGambleList>"}});
        cards_.initXmData();
    }

    // GoogleTest builds a new fixture object for each test, so prices applied or draw results
    // stored here by one test never reach the next.
    ZQcardInfoData cards_;
};

// Kind 0 stands for "no such offer". Wrong case, a trailing space, an empty text and a mere prefix
// of a known name must all end there.
TEST_F(GambleDrawTest, OfferTextsAreMatchedExactly) {
    const struct {
        const char* text;
        int kind;
    } cases[] = {{"GACHA_SOULSTAR", 1}, {"GACHA11_SOULSTAR", 2}, {"GACHA_N_MP", 13}, {"PACKAGE_SOULSTAR", 16},
                 {"gacha_soulstar", 0}, {"GACHA_SOULSTAR ", 0},   {"", 0},           {"GACHA", 0}};
    for (const auto& c : cases) EXPECT_EQ(String2GambleTypeEnum(c.text), c.kind) << c.text;
}

TEST_F(GambleDrawTest, PriceListSetsPriceAndGroupOfTheNamedOfferOnly) {
    // Of the five entries only the first and the last apply. The second lacks its group, the third
    // is null, and the fourth has ucType 1 while the loaded offer has ucType 0. The last one gives
    // its type and price as strings, which count like numbers.
    const int applied = GambleDraw::applyPriceList(
        json(R"({"aProbilityList":[
            {"wstrDesc":"GACHA_SOULSTAR","ucType":0,"slNeedPoint":50,"ucGachaGroup":3},
            {"wstrDesc":"GACHA11_SOULSTAR","ucType":0,"slNeedPoint":300},
            null,
            {"wstrDesc":"GACHA_SOULSTAR","ucType":1,"slNeedPoint":9,"ucGachaGroup":9},
            {"wstrDesc":"GACHA_N_MP","ucType":"0","slNeedPoint":"12","ucGachaGroup":4}]})"),
        cards_);
    EXPECT_EQ(applied, 2);
    const std::vector<_ST_GAMBLE_INFO> list = cards_.getGambleInfoList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].price, 50);
    EXPECT_EQ(list[0].group, 3);
    // 50 is this offer's price from the pack, so the 300 of the incomplete entry was dropped as a
    // whole and not just its group.
    EXPECT_EQ(list[1].price, 50) << "an entry without its group changes nothing";
    EXPECT_EQ(list[1].group, 0);
    EXPECT_EQ(list[2].price, 12);
    EXPECT_EQ(list[2].group, 4);

    // A second list starts again from the loaded prices.
    GambleDraw::applyPriceList(json(R"({"aProbilityList":{"not":"a list"}})"), cards_);
    // The price was 50 after the first list and is back at the pack's 5, although this reply holds
    // an object where the list belongs. The reset therefore does not depend on a usable list.
    EXPECT_EQ(cards_.getGambleInfobyIndex(0).price, 5);
    EXPECT_EQ(GambleDraw::firstDrawParameter(json(R"({"ucFirstGacha":1})")), "1");
    EXPECT_EQ(GambleDraw::firstDrawParameter(json(R"({"ucFirstGacha":0})")), "0");
    EXPECT_EQ(GambleDraw::firstDrawParameter(json("{}")), "0");
}

TEST_F(GambleDrawTest, CountedDrawAsksWhatTheBalancePaysAtMostTen) {
    // The count is the whole number of draws the balance covers, held between 0 and 10: 95 at 10
    // pays 9, and 250 at 10 would pay 25 but gives 10. A price of 0 and a negative balance both
    // give 0.
    const struct {
        std::int64_t balance;
        int price;
        int count;
    } cases[] = {{95, 10, 9}, {250, 10, 10}, {100, 10, 10}, {5, 10, 0}, {10, 10, 1}, {95, 0, 0}, {-5, 10, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GambleDraw::pullCount(c.balance, c.price), c.count) << c.balance << " at " << c.price;
}

TEST_F(GambleDrawTest, SeveralDrawFollowsTheItemOrder) {
    // Each gi_item entry of ucType 3 takes the next card from the avatar list, and the null avatar
    // uses up no turn. So the first entry yields card 1 and the last yields card 21. ucType 2
    // becomes an item record, while the entry with id 0, the null and the one without a type yield
    // nothing, which leaves three records.
    const GambleDraw::Drawn drawn = GambleDraw::readSeveral(
        json(R"({"avatar":[{"sl64AvatarUniqueNumber":"9000000001","slAvatarXmlUnique":1,"slAvatarExp":7},
                           null,
                           {"sl64AvatarUniqueNumber":"9000000002","slAvatarXmlUnique":21,"slOverLevel":2},
                           {"sl64AvatarUniqueNumber":"9000000003","slAvatarXmlUnique":22}],
                 "gi_item":[{"ucType":3},{"ucType":2,"slAvatarXmlID":500},{"ucType":9,"slAvatarXmlID":0},
                            null,{"slAvatarXmlID":4},{"ucType":3}]})"),
        cards_);
    ASSERT_EQ(drawn.records.size(), 3u);
    // The unique number arrives as a string and is larger than 32 bits can hold, so it has to stay
    // 64-bit all the way.
    EXPECT_EQ(drawn.records[0].uniqueNumber, 9000000001LL);
    EXPECT_EQ(drawn.records[0].cardId, 1);
    EXPECT_EQ(drawn.records[0].exp, 7);
    // The pack gives card 1 element 258, and the record carries only its low byte, 2.
    EXPECT_EQ(drawn.records[0].element, 258 & 0xFF);
    // An item record reuses the card fields: kItemCardId marks it, uniqueNumber holds the ucType
    // and exp holds the slAvatarXmlID.
    EXPECT_EQ(drawn.records[1].cardId, GambleDraw::kItemCardId);
    EXPECT_EQ(drawn.records[1].uniqueNumber, 2);
    EXPECT_EQ(drawn.records[1].exp, 500);
    EXPECT_EQ(drawn.records[2].cardId, 21);
    EXPECT_EQ(drawn.records[2].overLevel, 2);
    // Every drawn card's picture is fetched, the one no entry took included.
    EXPECT_EQ(drawn.pictures, (std::vector<std::string>{"ZQ_UI_cardImage_1.jpg", "ZQ_UI_cardImage_21.jpg",
                                                        "ZQ_UI_cardImage_22.jpg"}));

    EXPECT_TRUE(GambleDraw::readSeveral(json(R"({"success":"true"})"), cards_).records.empty());
    // An object stands for a list of one.
    const GambleDraw::Drawn one = GambleDraw::readSeveral(
        json(R"({"avatar":{"sl64AvatarUniqueNumber":"5","slAvatarXmlUnique":1},"gi_item":{"ucType":3}})"), cards_);
    ASSERT_EQ(one.records.size(), 1u);
    EXPECT_EQ(one.records[0].uniqueNumber, 5);
}

TEST_F(GambleDrawTest, SingleDrawIsItsCardOrItsItem) {
    // A single draw gives exactly one record even when the reply holds neither card nor item;
    // readSeveral returns none in that case. A unique number of "0" keeps the card id but asks for
    // no picture, and a null avatar counts like a missing one.
    const struct {
        const char* reply;
        int cardId;
        std::int64_t unique;
        int exp;
        std::size_t pictures;
    } cases[] = {
        {R"({"avatar":{"sl64AvatarUniqueNumber":"12","slAvatarXmlUnique":21,"slAvatarExp":3}})", 21, 12, 3, 1},
        {R"({"avatar":[null,{"sl64AvatarUniqueNumber":"13","slAvatarXmlUnique":1}]})", 1, 13, 0, 1},
        {R"({"avatar":{"sl64AvatarUniqueNumber":"0","slAvatarXmlUnique":21}})", 21, 0, 0, 0},
        {R"({"gi_item":{"ucType":2,"slAvatarXmlID":500}})", GambleDraw::kItemCardId, 2, 500, 0},
        {R"({"success":"true"})", GambleDraw::kItemCardId, 0, 0, 0},
        {R"({"avatar":null})", GambleDraw::kItemCardId, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const GambleDraw::Drawn drawn = GambleDraw::readSingle(json(c.reply), cards_);
        ASSERT_EQ(drawn.records.size(), 1u) << c.reply;
        EXPECT_EQ(drawn.records[0].cardId, c.cardId) << c.reply;
        EXPECT_EQ(drawn.records[0].uniqueNumber, c.unique) << c.reply;
        EXPECT_EQ(drawn.records[0].exp, c.exp) << c.reply;
        EXPECT_EQ(drawn.pictures.size(), c.pictures) << c.reply;
    }
}

TEST_F(GambleDrawTest, OddsShowTheFiveRanksTheLaterEntryWinning) {
    const std::string format = "%s=%.1f";
    // Rank 15 is not among the five shown, so its 100 percent appears nowhere.
    EXPECT_EQ(GambleDraw::oddsText(json(R"([{"rank":15,"percent":100}])"), format),
              "S=0.0    A=0.0\nB=0.0    C=0.0\nD=0.0    ");
    // Rank 12 fills S, and rank 9 fills A, where 7.5 replaces the earlier 5. The entry without a
    // rank lands in D. The fifth value has no partner, so its line ends with the four separating
    // spaces.
    EXPECT_EQ(GambleDraw::oddsText(json(R"([{"rank":9,"percent":5},{"rank":12,"percent":"1.5"},null,
                                            {"rank":9,"percent":7.5},{"percent":50}])"),
                                   format),
              "S=1.5    A=7.5\nB=0.0    C=0.0\nD=50.0    ");
}

// Sources and targets are paired by position before anything is left out. In the list with a gap,
// the empty second source uses up target "b", so "Package" at the third position finds no target
// and gets an empty one.
TEST_F(GambleDrawTest, ShopRowsReadBothListsToTheirEnd) {
    const auto sources = [](const std::vector<ZQShopMiddleDialog::Row>& rows) {
        std::string text;
        for (const auto& row : rows) text += row.source + ">" + row.target + ";";
        return text;
    };
    EXPECT_EQ(sources(ZQShopMiddleDialog::rowsOf("BuyRazideRade:Gamble:Serial:ExchangeHouse", "a:b:c:d", true)),
              "BuyRazideRade>a;Gamble>b;Serial>c;ExchangeHouse>d;");
    // With the flag off the "Serial" row disappears together with its target "c", and
    // "ExchangeHouse" keeps "d" instead of moving up.
    EXPECT_EQ(sources(ZQShopMiddleDialog::rowsOf("BuyRazideRade:Gamble:Serial:ExchangeHouse", "a:b:c:d", false)),
              "BuyRazideRade>a;Gamble>b;ExchangeHouse>d;");
    // No trailing empty item, a gap and a shorter target list.
    EXPECT_EQ(sources(ZQShopMiddleDialog::rowsOf("Gamble::Package:", "a:b", true)), "Gamble>a;Package>;");
    EXPECT_TRUE(ZQShopMiddleDialog::rowsOf("", "a", true).empty());
}

TEST_F(GambleDrawTest, ItemsAreCreditedWithinTheirCaps) {
    // Shield items stop at 30000 (29990 + 50 would be 30040), card slots at 3200, and game money
    // at the largest 32-bit value instead of wrapping to a negative number.
    const struct {
        int kind;
        std::int64_t start;
        std::int64_t amount;
        std::int64_t after;
    } cases[] = {
        {ZQUserGameData::kGiftShieldItem, 29990, 50, 30000},
        {ZQUserGameData::kGiftShieldItem, 10, 50, 60},
        {ZQUserGameData::kGiftCardSlot, 3190, 500, 3200},
        {ZQUserGameData::kGiftPremiumCurrency, 20, 5, 25},
        {ZQUserGameData::kGiftGameMoney, 2147483000, 5000, 2147483647},
        {ZQUserGameData::kGiftFriendPoint, 1, 4, 5},
    };
    for (const auto& c : cases) {
        ZQUserCommonData profile;
        profile.SetShieldItem(static_cast<std::int32_t>(c.start));
        // The slot count is 16-bit, and the game money row's start would not fit. Clamping it is
        // harmless because only the balance named by the row's kind is checked.
        profile.SetCardSlotMax(static_cast<std::int16_t>(std::min<std::int64_t>(c.start, 32767)));
        profile.SetRazideRadeCount(static_cast<std::int32_t>(c.start));
        profile.SetGameMoney(static_cast<std::int32_t>(c.start));
        profile.SetFriendPoint(static_cast<std::int32_t>(c.start));
        const std::optional<DrawCredit::ItemChange> change = DrawCredit::creditItem(profile, c.kind, c.amount);
        // This must be an ASSERT, since the next lines dereference the optional.
        ASSERT_TRUE(change) << c.kind;
        EXPECT_EQ(change->before, c.start) << c.kind;
        EXPECT_EQ(change->after, c.after) << c.kind;
    }
    ZQUserCommonData profile;
    EXPECT_FALSE(DrawCredit::creditItem(profile, 3, 5)) << "cards are no item";
    EXPECT_FALSE(DrawCredit::creditItem(profile, 11, 5));
}

// The draw mixes two cards, one item and a default record that counts as neither. Card 21 is in
// rank group 4 and makes the draw rare and boastable; card 1, in rank group 1, does not, as the
// last draw shows.
TEST_F(GambleDrawTest, ADrawIsCreditedOnceAndNotesItsRareCards) {
    ZQUserCommonData profile;
    profile.SetShieldItem(29990);
    _ST_AVATAR common;
    common.uniqueNumber = 1;
    common.cardId = 1;
    _ST_AVATAR rare = common;
    rare.uniqueNumber = 2;
    rare.cardId = 21;
    _ST_AVATAR shields;
    shields.uniqueNumber = ZQUserGameData::kGiftShieldItem;
    shields.cardId = GambleDraw::kItemCardId;
    shields.exp = 50;
    _ST_AVATAR none;
    cards_.setResultGambleList({common, shields, none, rare});

    const std::optional<DrawCredit::Result> first = DrawCredit::creditLastDraw(profile, cards_);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cards, 2);
    EXPECT_TRUE(first->boastable);
    EXPECT_TRUE(first->rareDraw);
    ASSERT_EQ(first->items.size(), 1u);
    EXPECT_EQ(profile.GetShieldItem(), 30000);
    EXPECT_EQ(profile.GetMapCard().size(), 2u);

    EXPECT_FALSE(DrawCredit::creditLastDraw(profile, cards_)) << "the same result credits nothing again";
    EXPECT_EQ(profile.GetMapCard().size(), 2u);

    // Storing a new result makes a draw creditable again. The card repeats unique number 1, yet
    // the player's cards grow from two to three, so equal unique numbers are not merged.
    cards_.setResultGambleList({common});
    const std::optional<DrawCredit::Result> next = DrawCredit::creditLastDraw(profile, cards_);
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->boastable);
    EXPECT_EQ(profile.GetMapCard().size(), 3u);
}

}  // namespace
}  // namespace cards_test
