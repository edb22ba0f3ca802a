// The development world's card draws: the price list the game reads, a draw charged at its price
// with its cards kept and answered in the shapes the game reads, the "not enough" answers that
// change nothing, and packages sold once in order.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GambleScripts.h"

namespace {

using devserver::GambleCodes;
using devserver::GameWorld;

constexpr int kTester = 10001;  // 120 soul stars, 248500 gold, 1450 friend points

// Every test here runs against its own freshly started world with the tester signed in, so amounts
// spent in one test don't carry over to another.
class GambleScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // session string built from a refused login.
        ASSERT_EQ(login["success"].asString(), "true");
        // The string begins with "&" because shop() puts it straight after the cmd value. Extra
        // fields passed to shop() must begin with "&" for the same reason.
        session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    Json::Value shop(const char* cmd, const std::string& fields = "&ucGachaType=0") {
        return post("qap_shop.php", std::string("cmd=") + cmd + session + fields);
    }
    // Reads the balance from the world itself, so a test can tell a correct reply from a correct
    // stored amount.
    long long amount(const char* field) const { return world->amountOf(kTester, field); }

    std::string session;
};

TEST_F(GambleScriptsTest, ThePriceListNamesEveryOfferWithItsGroup) {
    const Json::Value list = shop("get_gacha_probability")["aProbilityList"];
    ASSERT_TRUE(list.isArray());
    // The loop would pass on an empty list, so this flag makes the test fail when the eleven-card
    // offer is absent.
    bool eleven = false;
    for (const Json::Value& entry : list) {
        for (const char* key : {"wstrDesc", "ucType", "slNeedPoint", "ucGachaGroup"})
            EXPECT_TRUE(entry.isMember(key)) << key;
        if (entry["wstrDesc"].asString() == "GACHA11_SOULSTAR") {
            eleven = true;
            EXPECT_EQ(entry["slNeedPoint"].asInt(), 100);
        }
    }
    EXPECT_TRUE(eleven);
    EXPECT_EQ(shop("get_soul_gacha_rank_probability", "&ucGachaGroup=2")["MaxRankProbability"].size(), 2u);
    // A group without rank odds leaves the member out altogether; an empty array would fail here.
    EXPECT_FALSE(shop("get_soul_gacha_rank_probability", "&ucGachaGroup=1").isMember("MaxRankProbability"));
}

TEST_F(GambleScriptsTest, AnElevenDrawIsChargedOnceAndItsCardsKept) {
    // The tester starts with 120 soul stars and the draw costs 100 for all eleven cards together,
    // which leaves 20.
    const Json::Value reply = shop("buy_avatar11_soulstar");
    ASSERT_EQ(reply["success"].asString(), "true");
    EXPECT_EQ(reply["ssUsedSoulStar"].asInt(), 100);
    EXPECT_EQ(reply["slSoulCount"].asInt64(), 20);
    EXPECT_EQ(amount("slSoulCount"), 20);
    ASSERT_EQ(reply["gi_item"].size(), 11u);
    // gi_item lists all eleven results, and those with ucType 3 are counted as cards. If seven of
    // them were cards, the avatar array would have to hold exactly seven entries.
    int cards = 0;
    for (const Json::Value& item : reply["gi_item"]) cards += item["ucType"].asInt() == 3 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(reply["avatar"].size()), cards);
    // The drawn cards are the player's from now on.
    const Json::Value owned = post("qap_loaddata.php", "cmd=loadavatarinfo&slPlayerUniqueNumber=10001")["avatar"];
    for (const Json::Value& card : reply["avatar"]) {
        bool found = false;
        for (const Json::Value& mine : owned)
            found = found || mine["sl64AvatarUniqueNumber"].asString() == card["sl64AvatarUniqueNumber"].asString();
        EXPECT_TRUE(found) << card["sl64AvatarUniqueNumber"].asString();
    }
    // 20 left: the next one is refused with the balance, nothing taken.
    const Json::Value refused = shop("buy_avatar11_soulstar");
    EXPECT_EQ(refused["errcode"].asInt(), GambleCodes::kShortSoulStars);
    EXPECT_EQ(refused["slSoulCount"].asInt64(), 20);
    EXPECT_EQ(amount("slSoulCount"), 20);
}

TEST_F(GambleScriptsTest, RefusalsAnswerTheirCodeAndChangeNothing) {
    // 1450 + 400 = 1850 points. Ten draws would cost 2000 and nine cost 1800, so the same balance
    // serves the refusal and the later success.
    ASSERT_TRUE(world->changeAmount(kTester, "slFriendPoint", 400));  // 1850: nine draws at 200
    // Ten is an allowed count that fails on the balance, while 0 and 11 lie just outside the range
    // and fail as bad fields.
    const struct {
        const char* cmd;
        const char* fields;
        int code;
    } cases[] = {
        {"buy_avatarN_friendpoint", "&ucCount=10&ucGachaType=0", GambleCodes::kShortSeveral},
        {"buy_avatarN_friendpoint", "&ucCount=0&ucGachaType=0", GameWorld::kBadField},
        {"buy_avatarN_friendpoint", "&ucCount=11&ucGachaType=0", GameWorld::kBadField},
        {"buy_avatar_friendpoint", "&ucGachaType=7", GameWorld::kBadField},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shop(c.cmd, c.fields)["errcode"].asInt(), c.code) << c.cmd << c.fields;
        EXPECT_EQ(amount("slFriendPoint"), 1850) << c.cmd << c.fields;
    }
    // The nine draws go through after all the refusals: 1850 - 9 * 200 = 50.
    const Json::Value counted = shop("buy_avatarN_friendpoint", "&ucCount=9&ucGachaType=0");
    EXPECT_EQ(counted["errcode"].asInt(), 0);
    EXPECT_EQ(counted["gi_item"].size(), 9u);
    EXPECT_EQ(counted["slFriendPoint"].asInt64(), 50);
    EXPECT_EQ(shop("buy_avatar10_friendpoint")["errcode"].asInt(), GambleCodes::kShortSeveral);
    EXPECT_EQ(amount("slFriendPoint"), 50);
    // Posted directly instead of through shop(), because shop() would add the security key whose
    // absence is tested.
    EXPECT_EQ(post("qap_shop.php", "cmd=buy_avatar_soulstar&slPlayerUniqueNumber=10001&ucGachaType=0")["errcode"].asInt(),
              GameWorld::kSignInAgain);
}

TEST_F(GambleScriptsTest, OneCardDrawAnswersACardOrAnItem) {
    // A draw may give either kind of result, so several are made. The test doesn't depend on which
    // kind comes up.
    for (int i = 0; i < 6; ++i) {
        const Json::Value reply = shop("buy_avatar_gamemoney");
        ASSERT_EQ(reply["success"].asString(), "true");
        // Comparing the two flags with "not equal" demands exactly one of them: a reply with both
        // members, or with neither, fails.
        EXPECT_NE(reply.isMember("avatar"), reply.isMember("gi_item"));
        if (reply.isMember("avatar")) {
            EXPECT_TRUE(reply["avatar"].isObject());
        }
    }
}

TEST_F(GambleScriptsTest, PackagesAreSoldOnceInOrder) {
    // Package 2 is refused before package 1 is bought, although 120 soul stars would cover its
    // price of 60.
    EXPECT_EQ(shop("buy_package_soulstar", "&ucGachaType=2")["errcode"].asInt(), GameWorld::kBadField);
    const Json::Value first = shop("buy_package_soulstar", "&ucGachaType=1");
    ASSERT_EQ(first["success"].asString(), "true");
    // The balances give the prices: 120 - 90 = 30 for package 1, then 90 - 30 = 60 for package 2.
    EXPECT_EQ(first["slSoulCount"].asInt64(), 90);
    EXPECT_EQ(shop("buy_package_soulstar", "&ucGachaType=1")["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(shop("buy_package_soulstar", "&ucGachaType=2")["slSoulCount"].asInt64(), 30);
    // Package 3 is next in order, so the refusal comes from the balance of 30 and carries the
    // short-balance code instead of the bad-field one.
    const Json::Value refused = shop("buy_package_soulstar", "&ucGachaType=3");
    EXPECT_EQ(refused["errcode"].asInt(), GambleCodes::kShortSoulStars);
    EXPECT_EQ(refused["slSoulCount"].asInt64(), 30);
}

}  // namespace
