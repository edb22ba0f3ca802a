// The development world's sample guild war on a clock the test moves: guild 3's member 9010 finds
// its war on guild 4 starting kLeadSeconds after the first ask, with its two gates held since the
// start; guild 1 stays at peace; the enter check follows the war's clock; the end call ends the
// war only once it is over, and once; the war's log number answers its final state.

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildWarScripts.h"

namespace {

using devserver::GuildWarBook;

// A sample war is followed from its first request to its final log, with the test moving the clock
// the world reads. The helpers sign in and post one guild command each, returning either the whole
// reply or just its result code. Order matters in these tests: the first ask fixes the war's
// start, each clock step moves it into its next phase, and the log number must be read before the
// war is ended. The last test skips the requests and works on the war book directly.
class GuildWarScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.clock = [this] { return now.load(); };
        ASSERT_TRUE(startWorld(config));
    }
    Json::Value guild(const std::string& cmd, const std::string& fields) {
        return post("qap_guild.php", "cmd=" + cmd + fields);
    }
    Json::Value info(int player, int guildNumber) {
        return guild("guild_battle_info", signInFields(player) + "&slGuildUniqueNumber=" + std::to_string(guildNumber));
    }
    // The answer is 2 while the war is still to start, 1 while it runs, and 0 when there is no war
    // or it is over.
    int enterCheck(int player, int guildNumber) {
        return guild("guild_battle_enter_check", signInFields(player) + "&slGuildUniqueNumber=" + std::to_string(guildNumber))
            ["ucResult"]
                .asInt();
    }
    // The caller is always the sample member, so only the two guild numbers and the clock vary the
    // result.
    int endCall(int attack, int defense) {
        return guild("guild_battle_end_call", signInFields(GuildWarBook::kSampleMember) + "&slAttackGuildUniqueNumber=" +
                                                  std::to_string(attack) + "&slDefenseGuildUniqueNumber=" +
                                                  std::to_string(defense))["slResult"]
            .asInt();
    }
    std::atomic<std::time_t> now{1'800'000'000};
};

TEST_F(GuildWarScriptsTest, TheSampleMemberFindsItsWarOnTheWorldsClock) {
    const Json::Value reply = info(GuildWarBook::kSampleMember, GuildWarBook::kSampleAttack);
    ASSERT_EQ(reply["slResult"].asInt(), 1) << reply.toStyledString();
    const Json::Value& war = reply["info"];
    EXPECT_EQ(war["slAttackGuildUniqueNumber"].asInt(), 3);
    EXPECT_EQ(war["slDefenseGuildUniqueNumber"].asInt(), 4);
    EXPECT_EQ(war["strDefenseGuildName"].asString(), "Tidewatch");
    EXPECT_EQ(war["dtBattleStartDate"].asString(), devserver::GameWorld::timeText(now + GuildWarBook::kLeadSeconds));
    EXPECT_EQ(war["dtBattleEndDate"].asString(),
              devserver::GameWorld::timeText(now + GuildWarBook::kLeadSeconds + GuildWarBook::kWarSeconds));
    ASSERT_EQ(reply["tactics"].size(), 2u);
    EXPECT_EQ(reply["tactics"][0]["slPlayerUniqueNumber"].asInt(), GuildWarBook::kSampleMember);
    // The gate's holding time equals the war's start, which is still ahead of the clock at this
    // point.
    EXPECT_EQ(reply["tactics"][0]["dtOccupyDate"].asString(), war["dtBattleStartDate"].asString());
    // The clock is set once: a later ask sees the same war.
    now += 7;
    // Were the start worked out anew on each ask, it would now be 7 seconds later and this would
    // fail.
    EXPECT_EQ(info(GuildWarBook::kSampleMember, 3)["info"]["dtBattleStartDate"].asString(), war["dtBattleStartDate"].asString());
    // Another guild's number, and the guild at peace, find no war.
    EXPECT_EQ(info(GuildWarBook::kSampleMember, 1)["slResult"].asInt(), GuildWarBook::kNoWar);
    EXPECT_EQ(info(9002, 1)["slResult"].asInt(), GuildWarBook::kNoWar);
}

TEST_F(GuildWarScriptsTest, TheEnterCheckAndTheEndCallFollowTheWar) {
    // This is the test's first ask, so it sets the start that the clock steps below are measured
    // from.
    EXPECT_EQ(enterCheck(GuildWarBook::kSampleMember, 3), 2) << "before the start";
    EXPECT_EQ(enterCheck(9002, 1), 0) << "no war";
    now += GuildWarBook::kLeadSeconds;
    // The clock now stands exactly on the start, so the first second already allows entry.
    EXPECT_EQ(enterCheck(GuildWarBook::kSampleMember, 3), 1);
    EXPECT_EQ(endCall(3, 4), GuildWarBook::kNotOver);
    EXPECT_EQ(endCall(4, 3), 0) << "the sides are not interchangeable";
    now += GuildWarBook::kWarSeconds;
    // The end second itself is shut: entry is open from the start up to, but not including, start
    // + kWarSeconds.
    EXPECT_EQ(enterCheck(GuildWarBook::kSampleMember, 3), 0) << "over";
    // Passing the end time does not remove the war; the end call does. Its log number must
    // therefore be read here, because afterwards the same request answers kNoWar.
    const std::string log = info(GuildWarBook::kSampleMember, 3)["info"]["sl64GuildBattleLogUniqueNumber"].asString();
    EXPECT_EQ(endCall(3, 4), GuildWarBook::kEnded);
    EXPECT_EQ(world->guildWarSide(3), 0);
    EXPECT_EQ(endCall(3, 4), GuildWarBook::kAlreadyEnded);
    EXPECT_EQ(info(GuildWarBook::kSampleMember, 3)["slResult"].asInt(), GuildWarBook::kNoWar);

    // The final state stays available by log number although the guild no longer has a war.
    const Json::Value final = guild("guild_battle_log", signInFields(GuildWarBook::kSampleMember) +
                                                             "&slGuildUniqueNumber=3&sl64GuildBattleLogUniqueNumber=" + log);
    EXPECT_EQ(final["BattleLog"]["ucIsAttackGuildWin"].asInt(), 1) << final.toStyledString();
    EXPECT_EQ(final["BattleTacticsLog"].size(), 2u);
    EXPECT_EQ(final["BattlePlayersLog"][0]["slPlayerUniqueNumber"].asInt(), GuildWarBook::kSampleMember);
    // Another number is answered as before.
    EXPECT_EQ(guild("guild_battle_log", signInFields(9002) + "&slGuildUniqueNumber=1&sl64GuildBattleLogUniqueNumber=12x")
                  ["errcode"]
                      .asInt(),
              devserver::GameWorld::kBadField);
}

TEST_F(GuildWarScriptsTest, AnOccupationReplacesTheGatesHolderOnlyInAWar) {
    // A book built on the world finds the sample war without any request having been made first.
    GuildWarBook book(world);
    // Guild 1 is at peace, so there is no war to record the holder in and the call returns false.
    EXPECT_FALSE(book.occupy(1, {9002, 1, 1, 3, "Bram", now}));
    // Either side may take a gate: the defending guild 4 takes gate 1 here, and the attacking
    // guild 3 takes gate 3 next.
    EXPECT_TRUE(book.occupy(4, {20402, 4, 1, 9, "Fern", now + 5}));
    EXPECT_TRUE(book.occupy(3, {20310, 3, 3, 2, "Cinder", now + 6}));
    const std::optional<GuildWarBook::War> war = book.warOf(3);
    // The result is empty when the guild has no war, so this must hold before the occupants are
    // read.
    ASSERT_TRUE(war);
    // The war begins with two held gates. Taking gate 1 replaces its holder and keeps the count at
    // 2, while taking gate 3 adds one, giving 3.
    ASSERT_EQ(war->occupants.size(), 3u);
    EXPECT_EQ(war->occupants[0].player, 20402) << "gate 1 changed hands";
    EXPECT_EQ(war->occupants[0].since, now + 5);
    EXPECT_EQ(war->occupants[2].gate, 3);
}

}  // namespace
