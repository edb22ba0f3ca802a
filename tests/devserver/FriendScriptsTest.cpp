// The development world's reinforcement friends: the friend list answered a part at a time by its
// start and count (never more than a page and a look at the next), the recommended players only
// when asked for, and the help request's refusals.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/FriendScripts.h"
#include "devserver/world/GameWorld.h"

namespace {

using devserver::FriendCodes;

constexpr int kTester = 10001;

class FriendScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        key = login["ssSecurityKey"].asInt();
    }

    Json::Value friends(const std::string& fields) {
        return post("qap_loaddata.php", "cmd=getfriendlist&slPlayerUniqueNumber=" + std::to_string(kTester) + fields);
    }

    Json::Value ask(int target) {
        return post("qap_social.php", "cmd=request_connect&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                          "&slTargetPlayerUniqueNumber=" + std::to_string(target) +
                                          "&ssSecurityKey=" + std::to_string(key) +
                                          "&title=t&message_iOS=i&message_Android=a&needPushSend=1");
    }

    int key = 0;
};

}  // namespace

TEST_F(FriendScriptsTest, ThePartAskedForIsAnsweredAndNoMoreThanAPageAndOne) {
    const struct {
        const char* name;
        std::string fields;
        unsigned friends;
        int first;  // the first friend's number (0: none)
        unsigned recommended;
    } cases[] = {
        {"the first page", "&slStartCount=0&slCount=51&ucRecommendFriend=1", 51, 20001, 2},
        {"the second page", "&slStartCount=50&slCount=51&ucRecommendFriend=0", 6, 20051, 0},
        {"past the end", "&slStartCount=200&slCount=51", 0, 0, 0},
        {"more than a page and one asked", "&slStartCount=0&slCount=500", FriendCodes::kMostFriends, 20001, 0},
        {"a negative start", "&slStartCount=-5&slCount=2", 2, 20001, 0},
        {"no count", "&slStartCount=0", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Json::Value reply = friends(c.fields);
        EXPECT_EQ(reply["success"].asString(), "true") << c.name;
        EXPECT_EQ(reply["friend"].size(), c.friends) << c.name;
        if (c.first) {
            EXPECT_EQ(reply["friend"][0]["slPlayerUniqueNumber"].asInt(), c.first) << c.name;
        }
        EXPECT_EQ(reply["recommend"].size(), c.recommended) << c.name;
        EXPECT_FALSE(reply.isMember("friends")) << c.name << ": the whole list stays with the world";
    }
}

TEST_F(FriendScriptsTest, AHelpRequestGoesToAFriendOnce) {
    EXPECT_EQ(ask(20008)["success"].asString(), "true");
    EXPECT_EQ(ask(20008)["errcode"].asInt(), FriendCodes::kAskedAlready);
    EXPECT_EQ(ask(20009)["success"].asString(), "true");
    EXPECT_EQ(ask(30001)["errcode"].asInt(), FriendCodes::kNotAFriend) << "a recommended player is no friend";
    EXPECT_EQ(ask(0)["errcode"].asInt(), FriendCodes::kNotAFriend);
    // Without the session's key nothing is asked.
    const Json::Value unsigned_ = post("qap_social.php", "cmd=request_connect&slPlayerUniqueNumber=10001"
                                                          "&slTargetPlayerUniqueNumber=20010&needPushSend=1");
    EXPECT_EQ(unsigned_["errcode"].asInt(), devserver::GameWorld::kSignInAgain);
}
