// The development world's guild war records and rewards: the sample guild's history and the logs
// of its wars, answered to either side and no other guild; the contributions list; and a reward
// handed out only by the master or the sub-master, only as whole amounts within the guild's goods,
// taking the goods from the guild and giving each member its share, as the guild home shows next.

#include <gtest/gtest.h>
#include <json/value.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/TempFolder.h"
#include "common/WorldServer.h"
#include "devserver/world/GuildWarScripts.h"

namespace {

using devserver::GameWorld;
using devserver::GuildWarBook;

// These tests post form-encoded guild commands to a development world started afresh for each
// test, then compare the JSON replies with the sample data's numbers. Records and contributions
// are asked for without signing in, while a reward carries its sender's session. Reward tests read
// balances back through a separate guild home request, so they check what the world kept and not
// just what the reply said. A second fixture adds a clock the test advances, because a war becomes
// a record only after it has run its time and been ended.
constexpr int kMaster = 9001;  // position 1 of the sample guild 1
constexpr int kMember = 9002;  // position 6 of it
// The expected balances below are worked out from this opening amount, so it has to match the
// guild's goods in the sample data.
constexpr int kSampleGoods = 8400;
constexpr int kPlayerGoods = 320;  // every sample member's own guild goods

// No clock is configured here, so nothing in these tests may depend on a particular time.
class GuildWarRecordScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
    }
    // The fields are joined directly to the command, so each must bring its own leading ampersand.
    // No session is added: a test that needs one passes it in the fields.
    Json::Value guild(const std::string& cmd, const std::string& fields) {
        return post("qap_guild.php", "cmd=" + cmd + fields);
    }
    // The data is a list of member:amount pairs joined by dots, so "9001:100.9002:50" pays 100 to
    // one member and 50 to another. The guild number is separate from the session, which lets a
    // test name a guild the sender does not belong to.
    Json::Value reward(const std::string& session, const std::string& data, int guildNumber = 1) {
        return guild("guild_battle_reward",
                     "&slGuildUniqueNumber=" + std::to_string(guildNumber) + session + "&wstrManualData=" + data);
    }
    // Guild goods and the signed-in player's own goods come back together, so the session chosen
    // decides whose personal balance is seen.
    Json::Value info(const std::string& session) { return guild("guild_info_base", session)["info"]; }
};

TEST_F(GuildWarRecordScriptsTest, TheSampleGuildsHistoryListsItsWarsWithoutTheirLogs) {
    const Json::Value history = guild("guild_battle_history", "&slGuildUniqueNumber=1");
    ASSERT_EQ(history["list"].size(), 3u);
    EXPECT_EQ(history["list"][0]["sl64UniqueNumber"].asString(), "710000000003");
    EXPECT_FALSE(history.isMember("logs"));
    EXPECT_EQ(guild("guild_battle_history", "&slGuildUniqueNumber=3")["list"].size(), 0u) << "another guild";
    EXPECT_EQ(guild("guild_battle_history", "")["list"].size(), 0u) << "no guild named";
}

TEST_F(GuildWarRecordScriptsTest, AWarsLogIsAnsweredToEitherSideOnly) {
    // Each row pairs an asking guild with a war id. The two rows for guild 104 show that the right
    // belongs to the particular war: it may read the one ending in 2 but not the one ending in 3.
    const struct {
        int guild;
        const char* id;
        bool answered;
    } cases[] = {
        {1, "710000000003", true},    // the attacker
        {102, "710000000003", true},  // its defender
        {104, "710000000002", true},  // the attacker of a war guild 1 defended
        {104, "710000000003", false}, // no side of it
        {1, "710000000099", false},   // no such war
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.guild) + " " + c.id);
        const Json::Value log = guild("guild_battle_log", "&slGuildUniqueNumber=" + std::to_string(c.guild) +
                                                              "&sl64GuildBattleLogUniqueNumber=" + c.id);
        // A guild without a part in the war and an unknown id still get a successful reply, so
        // only the presence of BattleLog tells the cases apart.
        EXPECT_EQ(log["success"].asString(), "true");
        EXPECT_EQ(log.isMember("BattleLog"), c.answered);
        if (c.answered) {
            EXPECT_GT(log["BattlePlayersLog"].size(), 0u);
        }
    }
    // Contrast with the unknown id above: a well-formed number that matches nothing succeeds
    // without a log, while malformed text is an error.
    EXPECT_EQ(guild("guild_battle_log", "&slGuildUniqueNumber=1&sl64GuildBattleLogUniqueNumber=12abc")["errcode"].asInt(),
              GameWorld::kBadField)
        << "an id that is no number is still refused";
}

TEST_F(GuildWarRecordScriptsTest, TheContributionsListTheSampleGuildsMembersWithTheirProposedRewards) {
    const Json::Value list = guild("guild_battle_contributions", "&slGuildUniqueNumber=1");
    ASSERT_EQ(list["list"].size(), 12u);
    EXPECT_EQ(list["list"][0]["slPlayerUniqueNumber"].asInt(), kMaster);
    EXPECT_EQ(list["list"][0]["slRewardGoods"].asInt(), 100);
    // The total is 0 although the first row proposes 100, so proposals do not count towards it.
    EXPECT_EQ(list["total"].asInt(), 0);
    EXPECT_FALSE(list.isMember("slGuildUniqueNumber"));
    // Another guild lists its world members, with nothing contributed or proposed.
    const Json::Value other = guild("guild_battle_contributions", "&slGuildUniqueNumber=3");
    ASSERT_EQ(other["list"].size(), 1u);
    EXPECT_EQ(other["list"][0]["slPlayerUniqueNumber"].asInt(), 9010);
    EXPECT_EQ(other["list"][0]["slRewardGoods"].asInt(), 0);
    // A guild number the world does not know gives no rows.
    EXPECT_EQ(guild("guild_battle_contributions", "&slGuildUniqueNumber=77")["list"].size(), 0u);
}

TEST_F(GuildWarRecordScriptsTest, ARewardIsRefusedUnlessItsSenderAndItsAmountsAreSound) {
    const std::string master = signInFields(kMaster);
    const std::string member = signInFields(kMember);
    // Each row spoils a request in one respect, so its code can be traced to one rule. 2147483648
    // is one more than a signed 32-bit integer holds, and 99999999999 would wrap to 1215752191 if
    // cut to 32 bits. In the last row each amount fits the guild's 8400 alone, but 8000 + 401 =
    // 8401 does not, so the sum has to be checked.
    const struct {
        const char* what;
        std::string session;
        std::string data;
        int guild;
        int code;
    } cases[] = {
        {"a plain member", member, "9001:10", 1, GameWorld::kGuildPosition},
        {"another guild", master, "9001:10", 3, GameWorld::kGuildMembership},
        {"no key", "&slPlayerUniqueNumber=9001", "9001:10", 1, GameWorld::kSignInAgain},
        {"nothing", master, "", 1, GameWorld::kBadField},
        {"a negative amount", master, "9001:-5", 1, GameWorld::kBadField},
        {"a wrapping amount", master, "9001:99999999999", 1, GameWorld::kBadField},
        {"past 32 bits", master, "9001:2147483648", 1, GameWorld::kBadField},
        {"no amount", master, "9001", 1, GameWorld::kBadField},
        {"a text", master, "9001:abc", 1, GameWorld::kBadField},
        {"a trailing dot", master, "9001:10.", 1, GameWorld::kBadField},
        {"a member twice", master, "9001:10.9001:20", 1, GameWorld::kBadField},
        {"no member of the list", master, "77:10", 1, GameWorld::kBadField},
        {"more than the guild's goods", master, "9001:8000.9002:401", 1, GameWorld::kBadField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reward(c.session, c.data, c.guild)["errcode"].asInt(), c.code);
    }
    // One look after the loop covers every row, since a payment by any of them would have lowered
    // the balance.
    EXPECT_EQ(info(master)["slGuildGoodsNow"].asInt(), kSampleGoods) << "nothing was paid";
}

TEST_F(GuildWarRecordScriptsTest, AHandedOutRewardLeavesTheGuildAndJoinsTheMembersGoods) {
    const std::string master = signInFields(kMaster);
    const std::string member = signInFields(kMember);
    // The master is both sender and recipient, so the reply's player balance shows the master's
    // own share, 320 + 100 = 420, while slRewardGoods is the whole sum handed out, 150.
    const Json::Value paid = reward(master, "9001:100.9002:50");
    ASSERT_EQ(paid["success"].asString(), "true") << paid["errcode"].asInt();
    EXPECT_EQ(paid["slGuildGoodsNow"].asInt(), kSampleGoods - 150);
    EXPECT_EQ(paid["slPlayerGoodsNow"].asInt(), kPlayerGoods + 100);
    EXPECT_EQ(paid["slRewardGoods"].asInt(), 150);
    EXPECT_EQ(info(master)["slGuildGoodsNow"].asInt(), kSampleGoods - 150);
    EXPECT_EQ(info(member)["slPlayerGoodsNow"].asInt(), kPlayerGoods + 50);
    // What is left bounds the next one.
    EXPECT_EQ(reward(master, "9001:8251")["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(reward(master, "9001:8250")["slGuildGoodsNow"].asInt(), 0);
}

TEST_F(GuildWarRecordScriptsTest, TheSubMasterMayHandOutRewardsToo) {
    testing_support::TempFolder folder("zq-war-reward-world");
    const std::filesystem::path data = folder.path() / "data";
    // The position is changed in a copy, so the sample files other tests load stay as they are.
    // The copy creates the target folder itself.
    std::filesystem::copy(GameWorld::defaultDataDir(), data);
    std::string player = testing_support::TempFolder::readAll(data / "player-9002.json");
    const std::string member = "\"ucPosition\": 6";
    // The search text must match the file's spelling, space included. Without this stop, a missing
    // match would make the replace below throw.
    ASSERT_NE(player.find(member), std::string::npos);
    player.replace(player.find(member), member.size(), "\"ucPosition\": 2");
    testing_support::TempFolder::writeAll(data / "player-9002.json", player);
    devserver::GameWorldConfig config;
    config.seed = 7;
    config.dataDir = data.string();
    std::string error;
    // This load puts the edited data in place of what SetUp started with, so the member signs in
    // only after it.
    ASSERT_TRUE(world->load(config, &error)) << error;
    EXPECT_EQ(reward(signInFields(kMember), "9001:10.9002:10")["success"].asString(), "true");
}

// Kept apart from the fixture above because its test must move time past the end of a war.
class GuildWarHistoryTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.clock = [this] { return now.load(); };
        ASSERT_TRUE(startWorld(config));
    }
    Json::Value history(int guildNumber) {
        return post("qap_guild.php", "cmd=guild_battle_history&slGuildUniqueNumber=" + std::to_string(guildNumber))["list"];
    }
    // The clock callback reads this on each call, so adding to it moves the world's time at once;
    // being atomic, it may be read from another thread.
    std::atomic<std::time_t> now{1'800'000'000};
};

TEST_F(GuildWarHistoryTest, AWarEndedInTheWorldJoinsBothGuildsHistories) {
    const std::string member = signInFields(GuildWarBook::kSampleMember);
    // This ask also sets the sample war's start, so it has to come before the clock moves. The log
    // number is kept to recognise the record later.
    const std::string log =
        post("qap_guild.php", "cmd=guild_battle_info&slGuildUniqueNumber=3" + member)["info"]["sl64GuildBattleLogUniqueNumber"]
            .asString();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(history(3).size(), 0u) << "a running war is no record yet";
    // The start lies kLeadSeconds after the ask and the end kWarSeconds after that, so this lands
    // exactly on the end, which already counts as over.
    now += GuildWarBook::kLeadSeconds + GuildWarBook::kWarSeconds;
    ASSERT_EQ(post("qap_guild.php", "cmd=guild_battle_end_call&slAttackGuildUniqueNumber=3&slDefenseGuildUniqueNumber=4" +
                                        member)["slResult"]
                  .asInt(),
              GuildWarBook::kEnded);
    // Both guilds get the same row, with attacker and defender unchanged whichever side asks.
    for (int side : {3, 4}) {
        SCOPED_TRACE(side);
        const Json::Value rows = history(side);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["sl64UniqueNumber"].asString(), log);
        EXPECT_EQ(rows[0]["slAttackGuildUniqueNumber"].asInt(), 3);
        EXPECT_EQ(rows[0]["slDefenseGuildUniqueNumber"].asInt(), 4);
        EXPECT_EQ(rows[0]["ucIsAttackGuildWin"].asInt(), 1);
        EXPECT_EQ(rows[0]["strAttackGuildName"].asString(), "Ember Vanguard");
    }
    EXPECT_EQ(history(1).size(), 3u) << "the sample guild keeps its own";
}

}  // namespace
