// The development world's guild rules that the client only checks: founding needs the level and
// the premium price, which is taken only when the guild is made; nobody leaves a guild at war and
// a master does not leave a guild with members.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"

namespace {

using devserver::GameWorld;

constexpr int kTester = 10001;  // no guild, level 30 or above, 120 soul stars
constexpr int kMaster = 9001;   // the master of the sample guild 1
constexpr int kMember = 9002;   // a plain member of it

// Each test starts with a fresh world, because founding, leaving and spending change players that
// the other tests use too.
class GuildScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
    }
    // Signs player in (the id-and-password tester, or a sample guest) and returns its session fields.
    std::string signIn(int player) { return signInFields(player); }
    Json::Value guild(const std::string& cmd, const std::string& session, const std::string& fields = "") {
        return post("qap_guild.php", "cmd=" + cmd + session + fields);
    }
    // Sends a complete and valid founding request, so that a refusal comes from the player's state
    // and not from the fields. The name decodes to "Iron Owls".
    Json::Value create(const std::string& session) {
        return guild("guild_create", session,
                     "&wstrGuildName=Iron%20Owls&ucGuildAreaCode=2&ucGuildActionType=1&wstrGuildIntroduce=Hi");
    }
    void setAmount(int player, const char* field, long long amount) {
        // The world takes a difference, so the wanted amount is turned into one: from 120 to 49 is
        // a change of -71.
        ASSERT_TRUE(world->changeAmount(player, field, amount - world->amountOf(player, field)));
    }
};

// The checks answer 1 when the step is allowed and a reason otherwise. Being in a guild already
// has two codes: 10004 when founding and 10008 when joining.
TEST_F(GuildScriptsTest, TheChecksAnswerWhyAPlayerMayNotFoundOrJoin) {
    const std::string tester = signIn(kTester);
    const std::string member = signIn(kMember);
    EXPECT_EQ(guild("guild_create_check", tester)["slResult"].asInt(), 1);
    EXPECT_EQ(guild("guild_join_check", tester)["slResult"].asInt(), 1);
    EXPECT_EQ(guild("guild_create_check", member)["slResult"].asInt(), 10004) << "already in a guild";
    EXPECT_EQ(guild("guild_join_check", member)["slResult"].asInt(), 10008);
    // The price is 50, and the two amounts stand on either side of the limit: 49 is refused and 50
    // is enough.
    setAmount(kTester, "slSoulCount", 49);
    EXPECT_EQ(guild("guild_create_check", tester)["slResult"].asInt(), 10003) << "one below the price";
    setAmount(kTester, "slSoulCount", 50);
    EXPECT_EQ(guild("guild_create_check", tester)["slResult"].asInt(), 1) << "the price exactly";
}

// After each refusal the amount is read from the world, so a price taken too early would show even
// though the answer is an error.
TEST_F(GuildScriptsTest, FoundingTakesThePriceOnlyWhenTheGuildIsMade) {
    const std::string tester = signIn(kTester);
    setAmount(kTester, "slSoulCount", 49);
    EXPECT_EQ(create(tester)["errcode"].asInt(), 10003);
    EXPECT_EQ(world->amountOf(kTester, "slSoulCount"), 49);
    // Guild 0 means that the player is in none.
    EXPECT_EQ(world->guildOf(kTester), 0);

    // With 120 the price is covered, so the empty name is the only reason left for the refusal
    // below.
    setAmount(kTester, "slSoulCount", 120);
    EXPECT_EQ(guild("guild_create", tester, "&wstrGuildName=&ucGuildAreaCode=2")["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(world->amountOf(kTester, "slSoulCount"), 120) << "a refused name costs nothing";

    Json::Value made = create(tester);
    ASSERT_EQ(made["success"].asString(), "true");
    EXPECT_EQ(made["info"]["wstrGuildName"].asString(), "Iron Owls");
    // 120 less the price of 50 leaves 70. The answer and the world must name the same amount.
    EXPECT_EQ(made["slSoulCount"].asInt64(), 70);
    EXPECT_EQ(world->amountOf(kTester, "slSoulCount"), 70);
    const int number = made["slGuildUniqueNumber"].asInt();
    EXPECT_EQ(world->guildOf(kTester), number);
    // The base information is the new guild's own.
    Json::Value base = guild("guild_info_base", tester);
    EXPECT_EQ(base["info"]["wstrGuildName"].asString(), "Iron Owls");
    EXPECT_EQ(base["info"]["ucGuildActionType"].asInt(), 1);
    EXPECT_EQ(base["info"]["ucPosition"].asInt(), GameWorld::kMaster);

    // The 70 left would pay for another guild, so the refusal comes from the membership, and the
    // amount stays at 70.
    EXPECT_EQ(create(tester)["errcode"].asInt(), GameWorld::kGuildMembership) << "a second guild";
    EXPECT_EQ(world->amountOf(kTester, "slSoulCount"), 70);
}

// The steps share one world and their order counts: the master is refused while the member is
// still there, the war is tried before the member leaves, and the master's second try comes last.
TEST_F(GuildScriptsTest, LeavingIsRefusedAtWarAndForAMasterWithMembers) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    const std::string own = "&slGuildUniqueNumber=1";
    EXPECT_EQ(guild("guild_leave", master, own)["errcode"].asInt(), GameWorld::kGuildPosition);
    // Entered directly in the world, as the test needs the state of war and not the way it comes
    // about.
    ASSERT_TRUE(world->registerWar(1, 2));
    EXPECT_EQ(guild("guild_info_base", member)["info"]["ucIsBattleStatus"].asInt(), 1);
    EXPECT_EQ(guild("guild_leave", member, own)["errcode"].asInt(), 10001);
    EXPECT_EQ(world->guildOf(kMember), 1);
    // The war must end before the next tries, or they would be refused for it and not for the
    // guild number.
    ASSERT_TRUE(world->endWar(1, 2));
    // The number sent must be the player's own guild. A wrong one is refused and leaves the
    // membership as it was, so the correct request after it succeeds.
    EXPECT_EQ(guild("guild_leave", member, "&slGuildUniqueNumber=2")["errcode"].asInt(), GameWorld::kGuildMembership);
    EXPECT_EQ(guild("guild_leave", member, own)["success"].asString(), "true");
    EXPECT_EQ(world->guildOf(kMember), 0);
    // The base information must follow the world: ucJoinGuild falls to 0 once the player has left.
    EXPECT_EQ(guild("guild_info_base", member)["info"]["ucJoinGuild"].asInt(), 0);
    // The master, alone now, may leave.
    EXPECT_EQ(guild("guild_leave", master, own)["success"].asString(), "true");
}

// Other tests count from this sample: joining raises the 12 members to 13, and the master is
// expected at the head of the list.
TEST_F(GuildScriptsTest, TheSampleGuildListsTwelveMembersWithTheirPositions) {
    const std::string member = signIn(kMember);
    Json::Value list = guild("guild_member_list", member, "&slGuildUniqueNumber=1");
    ASSERT_EQ(list["member"].size(), 12u);
    EXPECT_EQ(list["member"][0]["slPlayerUniqueNumber"].asInt(), kMaster);
    EXPECT_EQ(list["member"][0]["ucPosition"].asInt(), 1);
    // The position is also read through the base information, which looks at the signed-in player
    // and not at a place in the list.
    EXPECT_EQ(guild("guild_info_base", member)["info"]["ucPosition"].asInt(), 6);
}

}  // namespace
