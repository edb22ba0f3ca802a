// What collecting a treasure card books into the player's data: the cards received sorted into
// the three owned lists, the amounts added with their values before and after,
// and the PVP experience replaced only when the answer carries "PvpInfo".

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/JsonParse.h"
#include "game/zq/data/TreasureResult.h"
#include "game/zq/data/ZQUserCommonData.h"

namespace {

// Sets the two fields the lists are checked by; the rest of the card keeps its defaults.
_ST_AVATAR owned(long long unique, int cardId) {
    _ST_AVATAR card;
    card.uniqueNumber = unique;
    card.cardId = cardId;
    return card;
}

class TreasureResultTest : public ::testing::Test {
 protected:
    void SetUp() override {
        // Each of the three lists starts with one card, so a booked card must turn up at index 1
        // and the size 2 shows that nothing else slipped in.
        profile.SetMapCard({owned(1, 8)});
        profile.SetListSecretPlan({owned(2, 2001)});
        profile.SetListTreasureMaterialCard({owned(3, 6006)});
        profile.SetGameMoney(3000);
        profile.SetRazideRadeCount(5);
        profile.SetPVPPoint(10);
        profile.SetPVPExp(400);
    }

    ZQUserCommonData profile;
};

}  // namespace

// Of the seven entries, null and the ids 0 and -4 drop out, which leaves 12, 2002, 6001 and 4002
// in the order of the answer. The first three each join one owned list.
TEST_F(TreasureResultTest, EachCardJoinsTheListOfItsKindAndCardsWithoutAnIdAreSkipped) {
    const treasureresult::Booking booking = treasureresult::book(profile, testing_support::parseJson(R"({
        "cardset": [
            {"slCardUniqueID": "907200000000123", "slCardXmlID": 12, "slCardExp": 250},
            {"slCardUniqueID": 11, "slCardXmlID": 2002, "slCardExp": 0},
            null,
            {"slCardUniqueID": 12, "slCardXmlID": 6001},
            {"slCardUniqueID": 13, "slCardXmlID": 0},
            {"slCardUniqueID": 14, "slCardXmlID": -4},
            {"slCardUniqueID": 15, "slCardXmlID": 4002}],
        "slTreasureCardXmlID": 4001})"));
    ASSERT_EQ(booking.cards.size(), 4u) << "ids 0 and below are skipped entirely";
    // The number does not fit in 32 bits, so it also shows that no narrower type is used on the
    // way.
    EXPECT_EQ(booking.cards[0].uniqueNumber, 907200000000123LL) << "a unique number given as text is read whole";
    EXPECT_EQ(booking.cards[0].exp, 250);
    // 4002 belongs to none of the three lists: it is in the booking, while the sizes checked below
    // leave no room for it in the player's data.
    EXPECT_EQ(booking.cards[3].cardId, 4002) << "a card of another kind is listed on the screen";
    ASSERT_EQ(profile.GetMapCard().size(), 2u);
    EXPECT_EQ(profile.GetMapCard()[1].cardId, 12);
    ASSERT_EQ(profile.GetListSecretPlan().size(), 2u);
    EXPECT_EQ(profile.GetListSecretPlan()[1].cardId, 2002);
    ASSERT_EQ(profile.GetListTreasureMaterialCard().size(), 2u);
    EXPECT_EQ(profile.GetListTreasureMaterialCard()[1].cardId, 6001);
    EXPECT_EQ(booking.treasureId, 4001);
}

// The first row adds 1500 to 3000, 2 to 5 and 30 to 10. An amount given as the text "7" counts as
// 7, an unreadable one adds nothing, and a sum beyond 32 bits stops at the largest value instead
// of turning negative.
TEST_F(TreasureResultTest, AmountsGrowAndTheScreenGetsWhereEachCountStartsAndEnds) {
    const struct {
        const char* reply;
        int moneyAfter;
        int premiumAfter;
        int pointsAfter;
    } cases[] = {
        {R"({"slPVPPoint": 30, "slMoney": 1500, "slRazideRade": 2})", 4500, 7, 40},
        {R"({})", 3000, 5, 10},
        {R"({"slPVPPoint": "7", "slMoney": "x"})", 3000, 5, 17},
        {R"({"slMoney": 2147483647})", std::numeric_limits<std::int32_t>::max(), 5, 10},
    };
    for (const auto& c : cases) {
        // Booking changes the profile, and the framework runs SetUp once per test, not per row.
        // Without this call the second row would start from 4500 money instead of 3000.
        SetUp();
        const treasureresult::Booking booking = treasureresult::book(profile, testing_support::parseJson(c.reply));
        EXPECT_EQ(booking.moneyBefore, 3000) << c.reply;
        EXPECT_EQ(booking.moneyAfter, c.moneyAfter) << c.reply;
        EXPECT_EQ(profile.GetGameMoney(), c.moneyAfter) << c.reply;
        EXPECT_EQ(booking.premiumBefore, 5) << c.reply;
        EXPECT_EQ(booking.premiumAfter, c.premiumAfter) << c.reply;
        EXPECT_EQ(profile.GetRazideRadeCount(), c.premiumAfter) << c.reply;
        EXPECT_EQ(profile.GetPVPPoint(), c.pointsAfter) << c.reply;
    }
}

TEST_F(TreasureResultTest, OnlyAnAnswerWithPvpInfoChangesThePvpExperience) {
    const treasureresult::Booking without = treasureresult::book(profile, testing_support::parseJson(R"({"slMoney": 1})"));
    EXPECT_FALSE(without.pvpInfo);
    EXPECT_EQ(without.pvpExpBefore, without.pvpExpAfter) << "no level can change without it";
    EXPECT_EQ(profile.GetPVPExp(), 400);

    // slPVPExp is the new total, not a gain: 400 becomes 520, where adding it would give 920.
    // RewardPVPExp is passed on as the amount won and is not added a second time.
    const treasureresult::Booking with =
        treasureresult::book(profile, testing_support::parseJson(R"({"PvpInfo": {"RewardPVPExp": 120, "slPVPExp": 520}})"));
    EXPECT_TRUE(with.pvpInfo);
    EXPECT_EQ(with.pvpExpWon, 120);
    EXPECT_EQ(with.pvpExpBefore, 400);
    EXPECT_EQ(with.pvpExpAfter, 520);
    EXPECT_EQ(profile.GetPVPExp(), 520);

    // "PvpInfo" that is no object is not there.
    EXPECT_FALSE(treasureresult::book(profile, testing_support::parseJson(R"({"PvpInfo": 5})")).pvpInfo);
    // Still the total of the booking before, since an answer without a usable "PvpInfo" leaves the
    // experience as it stands.
    EXPECT_EQ(profile.GetPVPExp(), 520);
}
