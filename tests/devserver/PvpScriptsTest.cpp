// The development world's single combat: the opponents a page at a time (the start being the page
// counted from 1), the fight it computes for the player's deck (its rounds, cut where a defender
// falls, over unique numbers above 2^31), what a fight costs and pays, and its refusals.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <set>
#include <string>

#include "common/JsonParse.h"
#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/PvpScripts.h"

namespace {

using devserver::PvpCodes;

constexpr int kTester = 10001;
// A sample opponent whose team carries unique numbers above 2^31.
constexpr int kAster = 9001;

std::int64_t numberOf(const Json::Value& v) {
    return v.isString() ? std::stoll(v.asString()) : v.asInt64();
}

class PvpScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.clock = [] { return std::time_t{1798300800}; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                  ["ssSecurityKey"].asInt();
    }

    Json::Value pvp(const std::string& fields) {
        return post("qap_pvp.php", fields + "&slPlayerUniqueNumber=" + std::to_string(kTester));
    }
    Json::Value list(int start, int count) {
        return pvp("cmd=pvp_singlecombatenemylist&slStartCount=" + std::to_string(start) +
                   "&slCount=" + std::to_string(count));
    }
    Json::Value enter(int enemy, int deck) {
        return pvp("cmd=pvp_entersinglecombat&slEnemyPlayerUniqueNumber=" + std::to_string(enemy) +
                   "&ssActiveSlotID=" + std::to_string(deck) + "&ssSecurityKey=" + std::to_string(key));
    }

    int key = 0;
};

}  // namespace

TEST_F(PvpScriptsTest, TheListPagesFromOneAndAnswersOneMoreThanAPageWhenThereIsMore) {
    const struct {
        int start, count;
        unsigned listed;
    } cases[] = {{1, 51, 51}, {2, 51, 5}, {3, 51, 0}, {0, 51, 51}, {1, 10, 10}};
    for (const auto& c : cases) {
        const Json::Value answer = list(c.start, c.count);
        EXPECT_EQ(answer["enemylist"].size(), c.listed) << c.start << "/" << c.count;
        EXPECT_EQ(answer["NeedPvpStamina"].asInt(), 5);
    }
    const Json::Value first = list(1, 51);
    EXPECT_EQ(first["enemylist"][0]["wstrNickName"].asString(), "Aster");
    EXPECT_FALSE(first["enemylist"][0].isMember("party")) << "a team is not listed";
    // Page 2 goes on where page 1's fifty ended.
    EXPECT_EQ(list(2, 51)["enemylist"][0]["wstrNickName"], first["enemylist"][50]["wstrNickName"]);
}

TEST_F(PvpScriptsTest, AFightIsCutIntoRoundsOverTheTeamsUniqueNumbers) {
    const Json::Value fight = enter(kAster, 1);
    ASSERT_EQ(fight["success"].asString(), "true") << fight.toStyledString();
    ASSERT_EQ(fight["mypartylist"].size(), 4u);
    ASSERT_EQ(fight["enemylist"].size(), 4u);
    std::set<std::int64_t> mine, theirs;
    for (const Json::Value& m : fight["mypartylist"]) mine.insert(numberOf(m["sl64AvatarUniqueNumber"]));
    for (const Json::Value& m : fight["enemylist"]) theirs.insert(numberOf(m["sl64AvatarUniqueNumber"]));
    EXPECT_GT(*theirs.begin(), std::int64_t{1} << 31);

    int rounds = 0, won = 0;
    const Json::Value& history = fight["battlehistory"];
    for (Json::ArrayIndex i = 0; i < history.size(); ++i) {
        const Json::Value& a = history[i];
        EXPECT_TRUE(mine.count(a["AN"].asInt64()) || theirs.count(a["AN"].asInt64())) << i;
        if (a["ID"].asInt() >= 1000 || a["DHP"].asInt64() != 0) continue;
        ++rounds;
        if (theirs.count(a["DN"].asInt64())) ++won;
    }
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(history[history.size() - 1]["DHP"].asInt(), 0) << "the last action closes the last round";
    EXPECT_EQ(fight["win"].asBool(), won > rounds - won);
    EXPECT_EQ(fight["ssPVPStaminaNow"].asInt(), 0) << "the fight cost the five points the tester had";
    EXPECT_FALSE(fight["dtPVPStaminaUseDate"].asString().empty());
}

TEST_F(PvpScriptsTest, RefusalsChangeNothing) {
    EXPECT_EQ(enter(424242, 1)["errcode"].asInt(), PvpCodes::kUnknownEnemy);
    EXPECT_EQ(enter(kTester, 1)["errcode"].asInt(), PvpCodes::kUnknownEnemy);
    EXPECT_EQ(enter(kAster, 4)["errcode"].asInt(), PvpCodes::kEmptyDeck);
    EXPECT_EQ(enter(kAster, 3)["errcode"].asInt(), PvpCodes::kEmptyDeck) << "the tester's third PVP deck is empty";
    EXPECT_EQ(world->amountOf(kTester, "ssPVPStaminaNow"), 5);
    ASSERT_EQ(enter(kAster, 2)["success"].asString(), "true");
    const Json::Value tired = enter(kAster, 1);
    EXPECT_EQ(tired["errcode"].asInt(), PvpCodes::kNoStamina);
    EXPECT_EQ(tired["ssPVPStaminaNow"].asInt(), 0);
    EXPECT_EQ(tired["ssPVPStaminaMax"].asInt(), 5);
    EXPECT_TRUE(tired.isMember("slPVPExp"));
    // Without the session's key the fight is not fought.
    EXPECT_NE(pvp("cmd=pvp_entersinglecombat&slEnemyPlayerUniqueNumber=9001&ssActiveSlotID=1")["success"].asString(),
              "true");
}
