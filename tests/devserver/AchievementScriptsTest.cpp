// The development world's achievement commands: a claim pays the listed reward once, a reset
// charges its price and starts the achievement again, the refusals change nothing, and the
// progress the game loads shows both.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/AchievementScripts.h"

namespace {

using devserver::AchievementCodes;
using devserver::GameWorld;

constexpr int kTester = 10001;  // the sample account: 120 soul stars, 248500 gold

// gtest builds a new fixture for each test, so each one starts from a freshly loaded world in
// which the account again holds 120 soul stars and 248500 gold. That is why the tests can compare
// against fixed totals.
class AchievementScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        ASSERT_EQ(login["success"].asString(), "true");
        // Starts with "&" because claim() and reset() append it straight after the cmd field. The
        // key comes from the login reply, so startWorld() and the login must have succeeded first.
        session = "&slPlayerUniqueNumber=10001&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    Json::Value claim(int id) {
        return post("qap_competition.php",
                    "cmd=achievement_reward" + session + "&slAchievementID=" + std::to_string(id) + "&ucAchieveType=1");
    }
    Json::Value reset(int id) {
        return post("qap_competition.php", "cmd=achievement_init" + session + "&slAchievementID=" + std::to_string(id));
    }
    // The loaded progress row of id; null without one.
    Json::Value row(int id) {
        // Reads the progress through the load command, not from the claim's own reply, so a test
        // sees what a game loading its data afterwards would be given.
        const Json::Value rows = post("qap_loaddata.php", "cmd=loadachievementinfo&slPlayerUniqueNumber=10001")["achievement"];
        for (const Json::Value& r : rows)
            if (r["slAchievementID"].asInt() == id) return r;
        return Json::Value();
    }
    // Asks the world directly instead of going through a command, so a total can be checked
    // independently of what a reply claims.
    long long amount(const char* field) const { return world->amountOf(kTester, field); }

    std::string session;
};

// The reward is one soul star, so the total goes from 120 to 121. It must still be 121 after the
// second claim, which shows that the refusal paid nothing.
TEST_F(AchievementScriptsTest, AClaimPaysItsRewardOnceAndTheProgressShowsIt) {
    Json::Value reply = claim(202);  // complete, not claimed: one soul star, 20 points
    EXPECT_EQ(reply["slResult"].asInt(), 1);
    EXPECT_EQ(reply["slAchievePoint"].asInt(), 20);
    EXPECT_EQ(reply["slSoulCount"].asInt64(), 121);
    EXPECT_FALSE(reply.isMember("rewardsByAchievement"));
    EXPECT_EQ(amount("slSoulCount"), 121);
    EXPECT_EQ(row(202)["ucRewardAchieve"].asInt(), 1);

    Json::Value again = claim(202);
    EXPECT_EQ(again["errcode"].asInt(), AchievementCodes::kAlreadyClaimed);
    EXPECT_EQ(again["slResult"].asInt(), AchievementCodes::kAlreadyClaimed);
    EXPECT_EQ(amount("slSoulCount"), 121);
}

// The cases run one after another against the same world. Each case therefore also confirms that
// the ones before it left the 120 soul stars and 248500 gold untouched.
TEST_F(AchievementScriptsTest, RefusedClaimsAndResetsChangeNothing) {
    const struct {
        const char* what;
        bool isReset;
        int id;
        int code;
    } cases[] = {
        {"claim of an achievement without progress", false, 999, GameWorld::kBadField},
        {"claim of one claimed before the run", false, 201, AchievementCodes::kAlreadyClaimed},
        {"reset of one not claimed", true, 202, AchievementCodes::kNotClaimed},
        {"reset short of its gold price", true, 201, AchievementCodes::kNotEnough},
    };
    for (const auto& c : cases) {
        const Json::Value reply = c.isReset ? reset(c.id) : claim(c.id);
        EXPECT_EQ(reply["errcode"].asInt(), c.code) << c.what;
        EXPECT_NE(reply["slResult"].asInt(), 1) << c.what;
        EXPECT_EQ(amount("slSoulCount"), 120) << c.what;
        EXPECT_EQ(amount("slGameMoney"), 248500) << c.what;
    }
    // The two flags still differ as they did at the start: 201 claimed, 202 not.
    EXPECT_EQ(row(201)["ucRewardAchieve"].asInt(), 1);
    EXPECT_EQ(row(202)["ucRewardAchieve"].asInt(), 0);
    // Without the session's key nothing is claimed.
    EXPECT_EQ(post("qap_competition.php", "cmd=achievement_reward&slPlayerUniqueNumber=10001&slAchievementID=202")["errcode"].asInt(),
              GameWorld::kSignInAgain);
}

TEST_F(AchievementScriptsTest, AResetChargesItsPriceAndTheAchievementMustBeGatheredAgain) {
    // changeAmount() takes a difference, not a new total: 248500 + 651500 makes 900000, so a reset
    // that charges the full price leaves exactly 0.
    ASSERT_TRUE(world->changeAmount(kTester, "slGameMoney", 900000 - 248500));  // exactly the price
    Json::Value reply = reset(201);
    EXPECT_EQ(reply["slResult"].asInt(), 1);
    EXPECT_EQ(amount("slGameMoney"), 0);
    const Json::Value progress = row(201);
    EXPECT_EQ(progress["ucRewardAchieve"].asInt(), 0);
    EXPECT_EQ(progress["ucCompleteAchieve"].asInt(), 0);
    EXPECT_EQ(progress["ucCheckAvatar1"].asInt(), 0);
    // Started again, it is no longer complete: neither claimed nor reset a second time.
    EXPECT_EQ(claim(201)["errcode"].asInt(), AchievementCodes::kNotComplete);
    // The two refusals have different causes. The claim fails because the achievement is no longer
    // complete, the reset because its claimed flag was cleared by the first reset.
    EXPECT_EQ(reset(201)["errcode"].asInt(), AchievementCodes::kNotClaimed);
}

}  // namespace
