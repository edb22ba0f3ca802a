// The development world's invitations: the reward is paid once per invited friend, the invite
// list names the friends rewarded, a request without a friend or without the session's key
// changes nothing, and the recommend info names the most gifts.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/InviteScripts.h"

namespace {

using devserver::GameWorld;
using devserver::InviteCodes;

constexpr int kTester = 10001;  // the id-and-password sample account

// SetUp starts a world and signs the tester in before each test body, so the counts and the
// balance a test reads begin from the sample state and not from what an earlier test paid.
class InviteScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // A fatal assertion in SetUp keeps the test body from running, so no test works on a world
        // that did not start.
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        ASSERT_EQ(login["success"].asString(), "true");
        // The key is kept as a ready piece of request body with its leading &, so accrue can add
        // it or leave it out whole.
        key = "&ssSecurityKey=" + std::to_string(login["ssSecurityKey"].asInt());
    }
    // An empty friendId still sends the wstrUserUID field, only without a value; withKey = false
    // drops the key field and changes nothing else.
    Json::Value accrue(const std::string& friendId, bool withKey = true) {
        return post("qap_loaddata.php", "cmd=publisher_invite_accrue&slPlayerUniqueNumber=10001" +
                                            (withKey ? key : std::string()) + "&wstrUserUID=" + friendId);
    }
    Json::Value list() {
        return post("qap_loaddata.php", "cmd=publisher_invite_list&slPlayerUniqueNumber=10001");
    }
    // Reads the balance from the world itself, so a test compares what was stored and not what a
    // reply claims.
    long long money() const { return world->amountOf(kTester, "slGameMoney"); }

    std::string key;
};

TEST_F(InviteScriptsTest, TheRewardIsPaidOncePerInvitedFriend) {
    const long long before = money();
    // The rows share one world and their order matters: invited and paid are running totals since
    // before. The second row repeats the first friend, so both stay as they were; the third brings
    // a new friend and raises them to 2 and two rewards.
    const struct {
        const char* friendId;
        const char* rewarded;
        int invited;
        long long paid;
    } steps[] = {
        {"88000201", "true", 1, InviteCodes::kRewardMoney},
        {"88000201", "false", 1, InviteCodes::kRewardMoney},
        {"88000301", "true", 2, 2LL * InviteCodes::kRewardMoney},
    };
    for (const auto& s : steps) {
        Json::Value reply = accrue(s.friendId);
        // A repeated invitation still answers success; ucReward alone tells whether this request
        // paid.
        ASSERT_EQ(reply["success"].asString(), "true") << s.friendId;
        EXPECT_EQ(reply["ucReward"].asString(), s.rewarded) << s.friendId;
        EXPECT_EQ(reply["ssUserInviteFriend"].asInt(), s.invited) << s.friendId;
        EXPECT_EQ(money() - before, s.paid) << s.friendId;
        EXPECT_TRUE(reply["slGiftNotReceiveCounter"].isIntegral());
    }
    // A third new friend, which makes the list below three long: the repeated 88000201 is counted
    // once.
    Json::Value first = accrue("88000401");
    EXPECT_EQ(first["ucParamType"].asInt(), InviteCodes::kRewardType);
    EXPECT_EQ(first["ssRewardCount"].asInt(), InviteCodes::kRewardMoney);

    Json::Value invited = list();
    ASSERT_EQ(invited["success"].asString(), "true");
    EXPECT_EQ(invited["slInviteCount"].asInt(), 3);
    ASSERT_EQ(invited["list"].size(), 3u);
    // The list keeps the order in which the friends were rewarded.
    EXPECT_EQ(invited["list"][0]["wstrUserUID"].asString(), "88000201");
    EXPECT_EQ(invited["list"][2]["wstrUserUID"].asString(), "88000401");
}

TEST_F(InviteScriptsTest, RefusedRewardsChangeNothing) {
    const long long before = money();
    EXPECT_EQ(accrue("")["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(accrue("88000201", false)["errcode"].asInt(), GameWorld::kSignInAgain);
    EXPECT_EQ(money(), before);
    // The list is asked for without a key, so it can be read here after the refusals to show that
    // neither friend was recorded.
    Json::Value invited = list();
    EXPECT_EQ(invited["slInviteCount"].asInt(), 0);
    EXPECT_EQ(invited["list"].size(), 0u);
}

}  // namespace

namespace {

TEST_F(InviteScriptsTest, TheRecommendInfoNamesTheMostGifts) {
    Json::Value info = post("qap_loaddata.php", "cmd=get_recommend_info_for_HVJ&slPlayerUniqueNumber=10001");
    EXPECT_EQ(info["success"].asString(), "true");
    EXPECT_EQ(info["ssReceivedRecommendGift"].asInt(), 0);
    EXPECT_EQ(info["ssMaxRecommendGift"].asInt(), InviteCodes::kMostRecommendGifts);
}

}  // namespace
