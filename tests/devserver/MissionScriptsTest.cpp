// The development world's daily missions: the sample day each status answers, the claims it pays
// once per player, and the codes of a claim too early or made twice.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/value.h>

#include <ctime>
#include <memory>
#include <string>

#include "common/JsonParse.h"
#include "common/WorldServer.h"
#include "devserver/GameServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/MissionScripts.h"
#include "devserver/world/WorldScripts.h"

namespace {

using devserver::MissionCodes;
using testing_support::parseJson;

constexpr int kTester = 10001;

// The session's key is kept as a number and added only on request, so the same helper serves the
// status commands, which need no key, and the claims, which do.
class MissionScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The clock stands still, so the day that counts as today is the same for each request of
        // a test, whatever the real date.
        config.clock = [] { return std::time_t{1798300800}; };  // 2026-12-26 16:00 UTC
        ASSERT_TRUE(startWorld(config));
        Json::Value login =
            post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass");
        key = login["ssSecurityKey"].asInt();
    }

    // withKey is false by default: a claim has to ask for the key, and leaving it out is how the
    // refusal at the end of the claims test is made.
    Json::Value shop(const std::string& fields, bool withKey = false) {
        std::string body = fields + "&slPlayerUniqueNumber=" + std::to_string(kTester);
        if (withKey) body += "&ssSecurityKey=" + std::to_string(key);
        return post("qap_shop.php", body);
    }

    int key = 0;
};

}  // namespace

TEST_F(MissionScriptsTest, StatusAnswersTheSampleDayOfEveryKind) {
    const Json::Value today = shop("cmd=QuestStatusGet&ucQuestKind=1");
    ASSERT_EQ(today["QuestStatusGet"].size(), 3u);
    EXPECT_FALSE(today["QuestStatusGet"][0]["dtEndDate"].asString().empty());
    // The world's own table, grouped by kind, must not be copied into the reply.
    EXPECT_FALSE(today.isMember("byKind"));

    const Json::Value attend = shop("cmd=GoalStatusGet&ssGoalType=3");
    // Fourteen attendance days in order: index 2 is today and index 3 the first day to come. The
    // claims below name the same days by number, 7000302 for today and 7000301 for yesterday.
    ASSERT_EQ(attend["GoalStatusGet"].size(), 14u);
    EXPECT_TRUE(attend["GoalStatusGet"][2].isMember("dtDate")) << "today's record is dated";
    EXPECT_FALSE(attend["GoalStatusGet"][3].isMember("dtDate")) << "the days to come are not";
    EXPECT_EQ(shop("cmd=GoalStatusGet&ssGoalType=4")["GoalStatusGet"].size(), 3u);

    const Json::Value combined = shop("cmd=Quest_Goal_StatusGet");
    // The combined answer nests its arrays. Goal type 3 is at index 2, with the same fourteen days
    // as its own query gives; for quests the index is not the kind, as index 1 holds kind 4.
    ASSERT_EQ(combined["GoalStatusGet"].size(), 4u) << "one inner array a goal type";
    EXPECT_EQ(combined["GoalStatusGet"][2].size(), 14u);
    EXPECT_EQ(combined["QuestStatusGet"][1][0]["ucQuestKind"].asInt(), 4);
    EXPECT_EQ(combined["ucRewarded"].size(), 2u);
}

TEST_F(MissionScriptsTest, ClaimsPayOnceAndRefuseWhatIsNotDone) {
    struct Case {
        const char* what;
        std::string fields;
        int result;
    };
    // The rows run in order in one world, so a claim that pays must stand before its repeat.
    // Yesterday's attendance needs no earlier row: the sample day already has it received. An
    // unknown goal answers the same code as one not done.
    const Case cases[] = {
        {"today's quests, all done", "cmd=QuestComplete_Reward_Receive&ucQuestKind=1", 1},
        {"today's quests again", "cmd=QuestComplete_Reward_Receive&ucQuestKind=1", MissionCodes::kAlreadyReceived},
        {"the one-on-one quest, 1 of 3", "cmd=QuestComplete_Reward_Receive&ucQuestKind=4", MissionCodes::kNotDone},
        {"attendance, today", "cmd=Goal_Reward_Receive&ssGoalType=3&sl64GoalParam=7000302", 1},
        {"attendance, today again", "cmd=Goal_Reward_Receive&ssGoalType=3&sl64GoalParam=7000302",
         MissionCodes::kAlreadyReceived},
        {"attendance, yesterday's (received)", "cmd=Goal_Reward_Receive&ssGoalType=3&sl64GoalParam=7000301",
         MissionCodes::kAlreadyReceived},
        {"attendance, a day to come", "cmd=Goal_Reward_Receive&ssGoalType=3&sl64GoalParam=7000305",
         MissionCodes::kNotDone},
        {"an unknown goal", "cmd=Goal_Reward_Receive&ssGoalType=1&sl64GoalParam=42", MissionCodes::kNotDone},
    };
    for (const Case& c : cases) {
        const Json::Value reply = shop(c.fields, true);
        EXPECT_EQ(reply["slResult"].asInt(), c.result) << c.what;
        // slResult 1 means paid, and just then is a reward looked for.
        if (c.result == 1) {
            EXPECT_EQ(reply["Reward"].size(), 1u) << c.what;
        }
    }
    // Asks again after the loop, to show that the claims were stored and not only answered.
    EXPECT_EQ(shop("cmd=QuestStatusGet&ucQuestKind=1")["ucRewarded"].asInt(), 1) << "the status shows the claim";
    EXPECT_EQ(shop("cmd=GoalStatusGet&ssGoalType=3")["GoalStatusGet"][2]["ucReceived"].asInt(), 1);
    // A missing key is refused through errcode, before any slResult of the claim is looked at.
    EXPECT_EQ(shop("cmd=Goal_Reward_Receive&ssGoalType=1&sl64GoalParam=7000101")["errcode"].asInt(),
              devserver::GameWorld::kSignInAgain)
        << "a claim needs the session's key";
}
