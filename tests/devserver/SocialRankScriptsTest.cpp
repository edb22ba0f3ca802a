// The development world's world-map social answers: the player's social friends on their maps,
// highest first and only those the world places, following the relation commands; the ranking
// category's rows (a code without rows of its own taking its kind's), the count asked for, and
// the reset seconds on running periods only.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

#include "common/WorldServer.h"

namespace {

constexpr int kTester = 10001;

class SocialRankScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        key = login["ssSecurityKey"].asInt();
    }

    Json::Value friendMaps() {
        return post("qap_loaddata.php",
                    "cmd=snsfriend_maplist_get&slPlayerUniqueNumber=" + std::to_string(kTester) + "&ssLoginType=3");
    }

    Json::Value ranks(int code, int count) {
        return post("qap_competition.php", "cmd=get_ranks_type&slPlayerUniqueNumber=" + std::to_string(kTester) +
                                               "&ucRankType=" + std::to_string(code) +
                                               "&ucRankOption=1&slPage=0&ssCount=" + std::to_string(count));
    }

    int key = 0;
};

std::vector<int> numbers(const Json::Value& rows, const char* key) {
    std::vector<int> out;
    for (const Json::Value& row : rows) out.push_back(row[key].asInt());
    return out;
}

}  // namespace

TEST_F(SocialRankScriptsTest, FriendsStandOnTheirMapsHighestFirstAsTheRelationsChange) {
    // The sample player's file names 10101, 10201 and 10999; the world places 10101 and 10201.
    Json::Value reply = friendMaps();
    EXPECT_EQ(reply["success"].asString(), "true");
    EXPECT_EQ(numbers(reply["aSNSFriendMapList"], "slPlayerUniqueNumber"), (std::vector<int>{10101, 10201}));
    EXPECT_EQ(numbers(reply["aSNSFriendMapList"], "slMapXmlUnique"), (std::vector<int>{10, 9}));
    EXPECT_EQ(reply["aSNSFriendMapList"][0]["sl64UID"].asString(), "88000101");
    EXPECT_FALSE(reply.isMember("friendMaps"));

    post("qap_social.php", "cmd=snsfriend_relation_connect&slPlayerUniqueNumber=10001&str64UIDList=88000102%3A88000103"
                           "&ssLoginType=3&ssSecurityKey=" + std::to_string(key));
    post("qap_social.php", "cmd=snsfriend_relation_disconnect&slPlayerUniqueNumber=10001&strFriendUniqueNumberList=10201"
                           "&ssLoginType=3&ssSecurityKey=" + std::to_string(key));
    reply = friendMaps();
    EXPECT_EQ(numbers(reply["aSNSFriendMapList"], "slPlayerUniqueNumber"), (std::vector<int>{10101, 10102, 10103}));
    EXPECT_EQ(numbers(reply["aSNSFriendMapList"], "slMapXmlUnique"), (std::vector<int>{10, 8, 7}));
}

TEST_F(SocialRankScriptsTest, EachCategoryAnswersItsRowsAndRunningPeriodsTheirReset) {
    const struct {
        int code;
        unsigned rows;     // with a count of 10
        int firstPlayer;   // the first row's number
        bool second;       // "second" given
    } cases[] = {
        {0, 4, 10101, false},    // its own rows
        {10, 2, 10101, true},    // this week: its own rows, the week's reset
        {11, 4, 10101, false},   // the previous week: the kind's rows, no reset
        {100, 2, 10101, false},
        {210, 4, 10102, true},   // no rows of its own: the achievements'
        {322, 2, 10101, false},  // yesterday: no reset
        {320, 2, 10101, true},
        {522, 0, 0, false},      // the reward tables list no players
    };
    for (const auto& c : cases) {
        const Json::Value reply = ranks(c.code, 10);
        EXPECT_EQ(reply["success"].asString(), "true") << c.code;
        EXPECT_EQ(reply["list"].size(), c.rows) << c.code;
        if (c.rows > 0) {
            EXPECT_EQ(reply["list"][0]["slPlayerUniqueNumber"].asInt(), c.firstPlayer) << c.code;
        }
        EXPECT_EQ(reply.isMember("second"), c.second) << c.code;
        EXPECT_TRUE(reply["myinfo"].isObject()) << c.code;
        EXPECT_FALSE(reply.isMember("lists")) << c.code;
    }
    EXPECT_EQ(ranks(0, 2)["list"].size(), 2u) << "the count asked for";
    EXPECT_EQ(ranks(10, 0)["second"].asInt(), 266400);
    EXPECT_EQ(ranks(320, 0)["second"].asInt(), 43200);
}

TEST_F(SocialRankScriptsTest, BothNeedTheNamedPlayersSession) {
    for (const std::string& body : {std::string("cmd=snsfriend_maplist_get&slPlayerUniqueNumber=9002&ssLoginType=3"),
                                    std::string("cmd=get_ranks_type&slPlayerUniqueNumber=9002&ucRankType=0")}) {
        const std::string script = body.find("ranks") != std::string::npos ? "qap_competition.php" : "qap_loaddata.php";
        const Json::Value reply = post(script, body);
        EXPECT_NE(reply["success"].asString(), "true") << body;
        EXPECT_FALSE(reply.isMember("list")) << body;
        EXPECT_FALSE(reply.isMember("aSNSFriendMapList")) << body;
    }
}
