// The development world's ranking zone: the board of 250 ranked players with friends among them,
// its pages, the friends' ranks and the nickname search, the best score kept, and the map's cool
// time with its paid reset and refusals.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <string>

#include "common/JsonParse.h"
#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/RankingScripts.h"

namespace {

using devserver::RankingCodes;

constexpr int kTester = 10001;
// 2026-12-16 12:00 UTC, a Wednesday.
constexpr std::time_t kStart = 1797422400;

// The world's time is a field of the fixture, so a test can let a cool time run out without
// waiting. Each test starts at kStart, with no score reported yet.
class RankingScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The clock reads now at each call and not once at the start, so changing the field moves
        // the running world's time.
        config.clock = [this] { return now; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                  ["ssSecurityKey"].asInt();
    }

    std::string player() const { return "&slPlayerUniqueNumber=" + std::to_string(kTester); }
    // The two identity pieces differ only in the key; reset takes either one, so a test can choose
    // to send a request without it.
    std::string withKey() const { return player() + "&ssSecurityKey=" + std::to_string(key); }

    Json::Value competition(const std::string& fields) { return post("qap_competition.php", fields); }
    // The map is passed as text, so a test can send an id too large for an int.
    Json::Value rankList(int start, int count, const std::string& map = "1001") {
        return competition("cmd=get_ranklist&slMapInfoID=" + map + "&slStartCount=" + std::to_string(start) +
                           "&slCount=" + std::to_string(count));
    }
    Json::Value myRank(const std::string& map = "1001") {
        return competition("cmd=get_myrank" + player() + "&slMapInfoID=" + map);
    }
    // Map and stages stay the same, so between two reports only the score differs.
    Json::Value report(int score) {
        return competition("cmd=update_score" + withKey() + "&slMapInfoID=1001&slCurBattleStage=1&slMaxBattleStage=2&slScore=" +
                           std::to_string(score));
    }
    Json::Value reset(const std::string& map, const std::string& identity) {
        return post("qap_dungeon.php", "cmd=dungeon_cooltime_reset" + identity + "&slMapInfoID=" + map);
    }
    Json::Value mapInfo() { return post("qap_loaddata.php", "cmd=loadmapinfo" + player()); }
    std::int64_t balance() const { return world->amountOf(kTester, "slSoulCount"); }

    std::time_t now = kStart;
    int key = 0;
};

// Finds the first object whose idField equals map, or nullptr. The pointer leads into list, so the
// caller must keep list alive while using it; a mere comparison with nullptr may take a temporary.
// Entries that are no objects are passed over, as they cannot be read by field name.
const Json::Value* entryOf(const Json::Value& list, const char* idField, int map) {
    for (const Json::Value& e : list)
        if (e.isObject() && e[idField].asInt() == map) return &e;
    return nullptr;
}

}  // namespace

TEST_F(RankingScriptsTest, TheBoardPagesItsTwoHundredAndFiftyPlayers) {
    // start is an offset counted from 0, so 100 begins at rank 101. From 200 only 50 of the 250
    // are left, a count of 500 is cut to 200, a start past the end gives an empty page, and -5 is
    // taken as 0.
    const struct {
        int start, count;
        unsigned rows;
        int firstRank;
    } cases[] = {{0, 101, 101, 1}, {100, 101, 101, 101}, {200, 101, 50, 201}, {0, 500, 200, 1}, {300, 10, 0, 0}, {-5, 3, 3, 1}};
    for (const auto& c : cases) {
        const Json::Value answer = rankList(c.start, c.count);
        ASSERT_EQ(answer["success"].asString(), "true");
        ASSERT_EQ(answer["totalRank"].size(), c.rows) << c.start << "/" << c.count;
        // An empty page has no first row whose rank could be read.
        if (c.rows) {
            EXPECT_EQ(answer["totalRank"][0]["slRank"].asInt(), c.firstRank) << c.start;
        }
    }
    const Json::Value page = rankList(0, 101)["totalRank"];
    // Starts at 1 because each row is compared with the one before it; equal scores are allowed.
    for (Json::ArrayIndex i = 1; i < page.size(); ++i)
        EXPECT_GE(page[i - 1]["slScore"].asInt64(), page[i]["slScore"].asInt64()) << "best first";
    EXPECT_FALSE(rankList(0, 1).isMember("board")) << "the board's set-up stays on the server";
}

TEST_F(RankingScriptsTest, FriendsStandAmongTheRankedAndAreFoundByNickname) {
    const Json::Value friends = competition("cmd=get_friendrank" + player() + "&slMapInfoID=1001")["friendRank"];
    ASSERT_GE(friends.size(), 20u);
    EXPECT_EQ(friends[0]["wstrNickName"].asString(), "Aren");
    EXPECT_EQ(friends[0]["slRank"].asInt(), 9) << "every ninth rank is a friend's";
    EXPECT_LT(friends[0]["slRank"].asInt(), friends[1]["slRank"].asInt());

    const Json::Value found = competition("cmd=search_friendrank&slMapInfoID=1001&wstrNickName=Aren")["result"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["slRank"].asInt(), 9);
    EXPECT_EQ(found[0]["slPlayerUniqueNumber"].asInt(), 20001);
    // A search without a match answers one null element and not an empty list. The lower-case aren
    // shows that the nickname must match in case as well.
    for (const char* name : {"Nobody", "", "aren"}) {
        const Json::Value none = competition(std::string("cmd=search_friendrank&slMapInfoID=1001&wstrNickName=") + name);
        ASSERT_EQ(none["result"].size(), 1u) << name;
        EXPECT_TRUE(none["result"][0].isNull()) << name;
    }
}

TEST_F(RankingScriptsTest, TheBestScoreIsKeptAndRanked) {
    // Without a score myrank holds one null element, the same form as a search that finds nobody,
    // while the top three are answered anyway.
    EXPECT_TRUE(myRank()["myrank"][0].isNull()) << "no score yet";
    EXPECT_EQ(myRank()["toprank"].size(), 3u);
    const Json::Value first = report(97000);
    EXPECT_EQ(first["MyInfo"]["rows"][0]["slScore"].asInt(), 97000);
    EXPECT_EQ(first["MyInfo"]["rows"][0]["slRank"].asInt(), 4) << "after the three at 98000, 97630 and 97260";
    // The reply to a lower score shows the kept best and not the score just sent.
    const Json::Value lower = report(1000);
    EXPECT_EQ(lower["MyInfo"]["rows"][0]["slScore"].asInt(), 97000) << "a lower score leaves the best";
    const Json::Value mine = myRank()["myrank"][0];
    EXPECT_EQ(mine["slRank"].asInt(), 4);
    EXPECT_EQ(mine["slScore"].asInt(), 97000);
    EXPECT_EQ(rankList(0, 101)["totalRank"].size(), 101u);
    // From 200 there were 50 rows; the tester's score makes 251 players, so 51 are left. The first
    // page stays full at 101.
    EXPECT_EQ(rankList(200, 101)["totalRank"].size(), 51u) << "the player joins the board";
}

TEST_F(RankingScriptsTest, TheCoolTimeRunsFromTheFirstLoadAndItsResetIsPaidOnce) {
    // This first load starts the waits. It is kept in a variable because wait and open below point
    // into it.
    const Json::Value info = mapInfo();
    const Json::Value* wait = entryOf(info["mapusedinfo"], "slMapXmlID", 1001);
    ASSERT_NE(wait, nullptr);
    // The first 17 characters of the time text reach up to the seconds. The clock stands at a full
    // minute, so putting 45 there gives the end of a wait of 45 seconds.
    EXPECT_EQ((*wait)["dtMapUseWaitEndDate"].asString(), world->serverTimeText().substr(0, 17) + "45");
    EXPECT_NE(entryOf(info["mapusedinfo"], "slMapXmlID", 7), nullptr) << "the player's other waits stay";
    const Json::Value* open = entryOf(info["mapopeninfo"], "slMapXmlUnique", 1001);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ((*open)["ucEnable"].asInt(), 1);
    // The dates are compared as text, which gives their order in time because the parts have a
    // constant width and run from the year down to the second.
    EXPECT_LT((*open)["dtStartDate"].asString(), world->serverTimeText());
    EXPECT_GT((*open)["dtEndDate"].asString(), world->serverTimeText());

    const std::int64_t before = balance();
    const Json::Value paid = reset("1002", withKey());
    ASSERT_EQ(paid["success"].asString(), "true") << paid.toStyledString();
    EXPECT_EQ(paid["slMapInfoID"].asInt(), 1002);
    EXPECT_EQ(paid["ssUsedSoulStar"].asInt(), 10);
    EXPECT_EQ(balance(), before - 10);
    EXPECT_EQ(entryOf(mapInfo()["mapusedinfo"], "slMapXmlID", 1002), nullptr) << "the wait is over";
    // The first reset ended the wait, so a second one has nothing to pay for: it is refused and
    // the ten are not taken twice.
    EXPECT_EQ(reset("1002", withKey())["errcode"].asInt(), RankingCodes::kNoCoolTime);
    EXPECT_EQ(balance(), before - 10) << "nothing more is taken";

    // One second past the 45 of map 1001, whose wait was not reset, so it ends by time alone. A
    // reset is then refused just as after a paid one.
    now += 46;
    EXPECT_EQ(entryOf(mapInfo()["mapusedinfo"], "slMapXmlID", 1001), nullptr) << "waited out";
    EXPECT_EQ(reset("1001", withKey())["errcode"].asInt(), RankingCodes::kNoCoolTime);
}

TEST_F(RankingScriptsTest, RefusedResetsAndRequestsChangeNothing) {
    // Called for its effect: the first load starts the waits, so the resets below are about a wait
    // that is really running.
    mapInfo();
    // changeAmount takes a difference, so this leaves 9 whatever the balance was: from 100 it
    // would take 91. Nine is one short of the price of ten.
    world->changeAmount(kTester, "slSoulCount", -(balance() - 9));
    // An empty identity stands for the tester with the key. The long map id is 2^32 + 1001: cut to
    // 32 bits it would become 1001, a real ranking map, so it must be refused before any
    // narrowing.
    const struct {
        const char* name;
        std::string map;
        std::string identity;
        int code;
    } cases[] = {
        {"a short balance", "1002", "", RankingCodes::kNotEnough},
        {"no key", "1002", "&slPlayerUniqueNumber=10001", devserver::GameWorld::kSignInAgain},
        {"not a ranking map", "5", "", devserver::GameWorld::kBadField},
        {"a map id past 32 bits", "4294968297", "", devserver::GameWorld::kBadField},
    };
    for (const auto& c : cases) {
        const Json::Value answer = reset(c.map, c.identity.empty() ? withKey() : c.identity);
        EXPECT_EQ(answer["errcode"].asInt(), c.code) << c.name;
        // Checked in each round, so a charge shows up under the name of the case that made it.
        EXPECT_EQ(balance(), 9) << c.name;
    }
    // The wait of map 1002 outlived all four refusals, so none of them ended it without payment.
    EXPECT_NE(entryOf(mapInfo()["mapusedinfo"], "slMapXmlID", 1002), nullptr) << "the wait still runs";
    // The rank and list commands refuse the same two kinds of map id as the reset does.
    EXPECT_EQ(myRank("5")["errcode"].asInt(), devserver::GameWorld::kBadField);
    EXPECT_EQ(rankList(0, 10, "4294968297")["errcode"].asInt(), devserver::GameWorld::kBadField);
}
