// The achievement item screens' rules: which replies succeed and which code a refusal shows, the
// reset's amount check, what a claim books (a granted card in the list of its own kind) and what a
// reset pays.

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "game/zq/data/AchievementClaim.h"
#include "game/zq/data/ZQAchievementData.h"
#include "game/zq/data/ZQUserGameData.h"

namespace {

namespace claim = achievementclaim;

Json::Value json(const std::string& text) { return testing_support::parseJson(text); }

// The reward is a card only when a rewardId is given; 0 makes it a "dragon" reward. The collected
// count starts at 2 so that a reset has something to clear.
_ST_ACHIEVEMENT achievement(int currency, int price, int rewardId = 0) {
    _ST_ACHIEVEMENT a;
    a.setData("t", "1:2", rewardId != 0 ? "card" : "dragon", rewardId, 1, 10, currency, price);
    a.id = 7;
    a.collectedCount = 2;
    return a;
}

// slResult decides alone when present, and the success flag counts only without it. For the code
// shown, a positive errcode comes first, then slResult: 3 with errcode 12 shows 12, 3 with errcode
// 0 shows 3. A negative errcode with no slResult shows 0.
TEST(AchievementClaim, ASuccessIsResultOneOrElseSuccessTrueAndARefusalShowsItsCode) {
    const struct {
        const char* reply;
        bool ok;
        long long code;
    } cases[] = {
        {R"({"slResult":1})", true, 0},
        {R"({"success":"true"})", true, 0},
        {R"({"slResult":0,"success":"true"})", false, 0},  // the result wins over the flag
        {R"({"slResult":3,"errcode":0})", false, 3},
        {R"({"slResult":3,"errcode":12})", false, 12},
        {R"({"success":"false","errcode":11041})", false, 11041},
        {R"({"success":"false","errcode":-1})", false, 0},
        {R"({})", false, 0},  // neither key: refused with code 0
    };
    for (const auto& c : cases) {
        const Json::Value reply = json(c.reply);
        EXPECT_EQ(claim::claimSucceeded(reply), c.ok) << c.reply;
        // The code column means nothing in the rows that succeed, so it is compared only for
        // refusals.
        if (!c.ok) {
            EXPECT_EQ(claim::refusalCode(reply), c.code) << c.reply;
        }
    }
}

// Each refused row asks for one more than the balance set here, such as 501 against 500, while a
// price equal to the balance is allowed. Shortages of gold and soul stars name a yes button id
// (108 and 107); shortages of the two kinds of points use the other layout and leave the id at 0.
TEST(AchievementClaim, AResetIsRefusedOnlyBelowItsPriceWithTheCurrencysOwnPopup) {
    ZQUserCommonData profile;
    profile.SetRazideRadeCount(10);
    profile.SetGameMoney(500);
    profile.SetFriendPoint(30);
    profile.SetPVPPoint(40);
    const struct {
        int currency;
        int price;
        bool allowed;
        const char* text;
        const char* layout;
        int yes;
    } cases[] = {
        {claim::kCurrencyGameMoney, 500, true, "", "", 0},  // the price equals the gold
        {claim::kCurrencyGameMoney, 501, false, "strUseGameCoinError", "ZQDefualtPopup2.xml", 108},
        {claim::kCurrencySoulStars, 10, true, "", "", 0},
        {claim::kCurrencySoulStars, 11, false, "strUseRazideRadeError", "ZQDefualtPopup2.xml", 107},
        {claim::kCurrencyPvpPoints, 41, false, "strUseRedBallError", "ZQDefualtPopup.xml", 0},
        {claim::kCurrencyFriendPoints, 31, false, "strUseBlueBallError", "ZQDefualtPopup.xml", 0},
        {6, 1000000, true, "", "", 0},  // another currency is not checked here
    };
    for (const auto& c : cases) {
        const claim::ResetCheck check = claim::checkReset(achievement(c.currency, c.price), profile);
        const std::string what = std::to_string(c.currency) + "/" + std::to_string(c.price);
        EXPECT_EQ(check.allowed, c.allowed) << what;
        EXPECT_EQ(check.textKey, c.text) << what;
        EXPECT_EQ(check.layout, c.layout) << what;
        EXPECT_EQ(check.yesId, c.yes) << what;
    }
}

// The game sits behind a pointer so that a test can swap in an empty one between rows. profile()
// asks the current game on each call; a reference kept across a swap would dangle.
class BookedClaim : public ::testing::Test {
 protected:
    std::unique_ptr<ZQUserGameData> game = std::make_unique<ZQUserGameData>();
    ZQUserCommonData& profile() { return *game->getZQUserCommonData(); }
};

// The kind follows from the achievement's reward id: 5 is booked as kind 3, 2001 as kind 2 and
// 6001 as kind 0. The unique number may arrive as a string or as a bare number, and "0" means that
// no card was granted. A number without a reward id still reaches the result list but joins no
// owned list.
TEST_F(BookedClaim, AGrantedCardJoinsTheListOfItsOwnKind) {
    const struct {
        const char* what;
        int rewardId;
        const char* unique;
        int kind;  // -1: no owned list
        std::size_t characters, strategies, materials, results;
    } cases[] = {
        {"a character card", 5, "\"900000000001\"", 3, 1, 0, 0, 1},
        {"a strategy card", 2001, "\"900000000002\"", 2, 0, 1, 0, 1},
        {"a material", 6001, "900000000003", 0, 0, 0, 1, 1},
        {"no card number", 2001, "\"0\"", -1, 0, 0, 0, 0},
        {"a number without a card id", 0, "\"900000000004\"", -1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // A new game for each row, so the expected list sizes are totals and not growth over the
        // row before.
        game = std::make_unique<ZQUserGameData>();
        _ST_ACHIEVEMENT a = achievement(0, 0, c.rewardId);
        // c.unique is pasted into the reply as it stands and brings its own quotes where the
        // number is sent as a string.
        const claim::ClaimBooking booking =
            claim::bookClaim(*game, a, json(std::string(R"({"slResult":1,"sl64AvatarUniqueNumber":)") + c.unique + "}"));
        EXPECT_EQ(booking.grantedKind, c.kind) << c.what;
        EXPECT_EQ(profile().GetMapCard().size(), c.characters) << c.what;
        EXPECT_EQ(profile().GetListSecretPlan().size(), c.strategies) << c.what;
        EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), c.materials) << c.what;
        EXPECT_EQ(game->getZQResultData()->GetVecAvatar().size(), c.results) << c.what;
        // The achievement counts as rewarded in every row, even where no card was booked.
        EXPECT_EQ(a.rewarded, 1) << c.what;
    }
}

// Achievement points are added to the total, 100 + 20 = 120, but a currency in the reply is the
// new balance: soul stars go from 5 to 6, not to 11. Friend points are not in the reply and keep
// their 9.
TEST_F(BookedClaim, PointsAddUpAndOnlyTheCurrenciesTheReplyNamesChange) {
    game->SetAchievementPoint(100);
    profile().SetRazideRadeCount(5);
    profile().SetPVPPoint(7);
    profile().SetFriendPoint(9);
    _ST_ACHIEVEMENT a = achievement(0, 0);
    const claim::ClaimBooking booking =
        claim::bookClaim(*game, a, json(R"({"slResult":1,"slAchievePoint":20,"slSoulCount":6,"slPVPPoint":0})"));
    EXPECT_EQ(game->GetAchievementPoint(), 120);
    EXPECT_EQ(game->GetLastAchievementPoint(), 20);
    EXPECT_EQ(booking.soulStarsBefore, 5);
    EXPECT_EQ(booking.soulStarsAfter, 6);
    EXPECT_EQ(profile().GetPVPPoint(), 7) << "a zero amount is no amount";
    EXPECT_EQ(profile().GetFriendPoint(), 9);
    // A claim without points leaves the total and forgets the last claim's.
    _ST_ACHIEVEMENT b = achievement(0, 0);
    claim::bookClaim(*game, b, json(R"({"slResult":1})"));
    EXPECT_EQ(game->GetAchievementPoint(), 120);
    EXPECT_EQ(game->GetLastAchievementPoint(), 0);
}

// Three currencies are paid by subtracting the price here, 1000 - 100 = 900. PVP points instead
// take the balance in the reply, 333. Currency 6 costs nothing, yet the progress is cleared all
// the same.
TEST_F(BookedClaim, APaidResetTakesThePriceAndClearsTheProgress) {
    const struct {
        int currency;
        int soul, money, friends, pvp;  // after a price of 100 from 1000 each; PVP points from the reply
    } cases[] = {
        {claim::kCurrencySoulStars, 900, 1000, 1000, 1000},
        {claim::kCurrencyGameMoney, 1000, 900, 1000, 1000},
        {claim::kCurrencyFriendPoints, 1000, 1000, 900, 1000},
        {claim::kCurrencyPvpPoints, 1000, 1000, 1000, 333},
        {6, 1000, 1000, 1000, 1000},
    };
    for (const auto& c : cases) {
        // The rows share one game, so every balance is put back to 1000 before the next payment.
        profile().SetRazideRadeCount(1000);
        profile().SetGameMoney(1000);
        profile().SetFriendPoint(1000);
        profile().SetPVPPoint(1000);
        _ST_ACHIEVEMENT a = achievement(c.currency, 100);
        // Both flags and the rewarded mark are set first, otherwise the checks for cleared
        // progress would pass without payReset doing anything.
        a.collectedFlags[0] = a.collectedFlags[1] = _ST_ACHIEVEMENT::kCollected;
        a.rewarded = 1;
        // The reply carries slPVPPoint in every row, so the rows for other currencies also prove
        // that it is ignored there and the balance stays at 1000.
        claim::payReset(profile(), a, json(R"({"slResult":1,"slPVPPoint":333})"));
        EXPECT_EQ(profile().GetRazideRadeCount(), c.soul) << c.currency;
        EXPECT_EQ(profile().GetGameMoney(), c.money) << c.currency;
        EXPECT_EQ(profile().GetFriendPoint(), c.friends) << c.currency;
        EXPECT_EQ(profile().GetPVPPoint(), c.pvp) << c.currency;
        EXPECT_EQ(a.collectedCount, 0) << c.currency;
        EXPECT_EQ(a.collectedFlags[0], _ST_ACHIEVEMENT::kNotCollected) << c.currency;
        EXPECT_EQ(a.rewarded, 0) << c.currency;
    }
}

}  // namespace
