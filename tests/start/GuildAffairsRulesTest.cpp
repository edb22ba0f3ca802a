// The guild homework and missions decisions as tables: a row's state and cool time, the reset
// offer a list reply carries, who may reset and the funds that cover it.

#include <gtest/gtest.h>
#include <json/value.h>

#include "game/zq/ui/guild/GuildAffairsRules.h"

namespace {

using namespace guildaffairs;

// The order of the checks is reward, progress, cool time: a rewarded row stays rewarded at
// progress 20 with time still to run, and progress of 100 or more is complete even while cooling.
// Below 100 the end must lie after now, which is 1000 here: 1001 cools, 1000 is ready.
TEST(GuildAffairsRules, ARowsStateFollowsRewardProgressAndCoolTime) {
    const struct {
        bool rewarded;
        int progress;
        std::int64_t coolEnd;
        RowState state;
    } cases[] = {{true, 100, 0, kRewarded},     {true, 20, 2000, kRewarded},  {false, 100, 2000, kComplete},
                 {false, 130, 0, kComplete},    {false, 99, 1001, kCooling},  {false, 99, 1000, kReady},
                 {false, 0, 0, kReady}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rewarded << " " << c.progress << " " << c.coolEnd);
        EXPECT_EQ(rowState(c.rewarded, c.progress, c.coolEnd, 1000), c.state);
    }
}

TEST(GuildAffairsRules, TheCoolTimeCountsDownToZeroAndStopsAtFullProgress) {
    // 90061 seconds are 25 hours (90000), one minute and one second.
    EXPECT_EQ(coolTimeText(secondsLeft(1000 + 90061, 1000, 40), "left"), "25:01:01 left") << "hours not wrapped";
    // The end lies one second back, and the difference of -1 is held at 0.
    EXPECT_EQ(coolTimeText(secondsLeft(999, 1000, 40), "left"), "00:00:00 left");
    EXPECT_EQ(secondsLeft(5000, 1000, 100), 0) << "a complete task has no cool time";
    // The stop applies at exactly 100: with 101 the plain difference 5000 - 1000 comes back.
    EXPECT_EQ(secondsLeft(5000, 1000, 101), 4000);
}

TEST(GuildAffairsRules, TheResetOfferIsReadOrKeptAsTheSetAsks) {
    // The price is the count times the parameter, 3 * 1000 = 3000.
    Json::Value offered(Json::objectValue);
    offered["ucItemType"] = 2;
    offered["ssItemCount"] = 3;
    offered["slItemParam"] = 1000;
    offered["ucCount"] = 2;
    ResetOffer offer;
    EXPECT_TRUE(readResetOffer(offered, false, offer));
    EXPECT_EQ(offer.priceKind, 2);
    EXPECT_EQ(offer.price, 3000);
    EXPECT_EQ(resetsLeft(offer), 4) << "6 less the 2 used";

    // Without the offer object the homework keeps its price; the missions read zeros.
    ResetOffer kept = offer;
    // The flag decides what a missing offer does to the values held: false keeps them, true clears
    // them. The result is false either way, so it tells only that nothing was read.
    EXPECT_FALSE(readResetOffer(Json::Value(), false, kept));
    EXPECT_EQ(kept.price, 3000);
    EXPECT_EQ(kept.used, 2);
    ResetOffer zeroed = offer;
    EXPECT_FALSE(readResetOffer(Json::Value(), true, zeroed));
    EXPECT_EQ(zeroed.price, 0);
    EXPECT_EQ(zeroed.priceKind, 0);

    // A result of 2 is still an offer that was read, hence true, but it marks that no reset is
    // left. The next offer has no result field and takes the mark away again.
    Json::Value none(Json::objectValue);
    none["ucResult"] = 2;
    EXPECT_TRUE(readResetOffer(none, false, kept));
    EXPECT_TRUE(kept.noneLeft);
    EXPECT_TRUE(readResetOffer(offered, false, kept));
    EXPECT_FALSE(kept.noneLeft);
}

TEST(GuildAffairsRules, OnlyPositionsOneToThreeAreAskedAndThenOnlyWithAResetLeft) {
    // A fresh offer has resets left, so the first table depends on the position alone.
    ResetOffer offer;
    const struct {
        int position;
        ResetAnswer answer;
    } cases[] = {{0, ResetAnswer::PositionError}, {1, ResetAnswer::Question}, {2, ResetAnswer::Question},
                 {3, ResetAnswer::Question},      {4, ResetAnswer::PositionError}, {6, ResetAnswer::PositionError}};
    for (const auto& c : cases) EXPECT_EQ(resetAnswer(c.position, offer), c.answer) << c.position;
    offer.noneLeft = true;
    EXPECT_EQ(resetAnswer(1, offer), ResetAnswer::NoneLeftError);
    EXPECT_EQ(resetAnswer(4, offer), ResetAnswer::PositionError) << "the position first";
}

// The price is 30 throughout. A balance of 30 is enough and 29 is short, and 99999 of the other
// currency does not make up for it. Kind 1 is neither of the two, so it stays unknown however full
// both balances are.
TEST(GuildAffairsRules, TheFundsMustCoverThePriceOfItsKind) {
    const struct {
        int kind;
        std::int64_t premium;
        std::int64_t money;
        Funds funds;
    } cases[] = {{kPremiumPrice, 29, 99999, Funds::PremiumShort},  {kPremiumPrice, 30, 0, Funds::Enough},
                 {kGameMoneyPrice, 99999, 29, Funds::GameMoneyShort}, {kGameMoneyPrice, 0, 30, Funds::Enough},
                 {1, 99999, 99999, Funds::UnknownKind}};
    for (const auto& c : cases) {
        ResetOffer offer;
        offer.priceKind = c.kind;
        offer.price = 30;
        EXPECT_EQ(checkFunds(offer, c.premium, c.money), c.funds) << c.kind << " " << c.premium << " " << c.money;
    }
    ResetOffer priced;
    priced.price = 30;
    // The caller supplies the currency's name; the text puts the price in front of it.
    EXPECT_EQ(priceText(priced, "Soul stars"), "30 Soul stars");
}

}  // namespace
