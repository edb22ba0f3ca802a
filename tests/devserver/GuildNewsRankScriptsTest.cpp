// The development world's guild news and rankings: both kinds of news, the distribution asked by
// its 64-bit number only, this week's ranking from a base rank, last week's result of the sample
// guild only, and last week's 60 guilds asked from any rank with the asking guild's rank as text.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildNewsRankScripts.h"

namespace {

using devserver::GameWorld;
namespace standing = devserver::guildstanding;

constexpr int kMember = 9002;  // of the sample guild 1
constexpr int kGuest = 9006;   // in no guild

class GuildNewsRankScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override { ASSERT_TRUE(startWorld(devserver::GameWorldConfig())); }
    Json::Value guild(const std::string& cmd, const std::string& fields) {
        return post("qap_guild.php", "cmd=" + cmd + fields);
    }
};

// Follows the client's path: the news list names the distribution, and its number is then used to
// ask for the breakdown.
TEST_F(GuildNewsRankScriptsTest, NewsOfBothKindsAndTheDistributionByItsNumber) {
    const Json::Value alliance = guild("guild_message_list", "&slGuildUniqueNumber=1&ucMessageType=0")["message"];
    const Json::Value war = guild("guild_message_list", "&slGuildUniqueNumber=1&ucMessageType=1")["message"];
    ASSERT_GT(alliance.size(), 0u);
    ASSERT_GT(war.size(), 0u);
    std::string number;
    // The news item of section 10 carries the distribution's number in sl64Param. It is kept as
    // text, so no digit is lost on the way into the next request. Without such an item the string
    // stays empty and the comparison below fails.
    for (const Json::Value& item : alliance)
        if (item["ucMessageSection"].asInt() == 10) number = item["sl64Param"].asString();
    EXPECT_EQ(number, std::to_string(standing::kSampleDistribution));
    const Json::Value breakdown = guild("guild_distribution_history", "&sl64UniqueNumber=" + number + "&slGuildUniqueNumber=1");
    EXPECT_EQ(breakdown["ucPosition6Count"].asInt(), 6);
    // The number must match as a whole: another number, a trailing letter and a value of 20
    // digits, too large for 64 bits, are all refused.
    for (const char* bad : {"9000000000124", "9000000000123x", "99999999999999999999"})
        EXPECT_EQ(guild("guild_distribution_history", std::string("&sl64UniqueNumber=") + bad + "&slGuildUniqueNumber=1")
                      ["errcode"].asInt(),
                  GameWorld::kBadField)
            << bad;
}

TEST_F(GuildNewsRankScriptsTest, RankingsOfSixtyGuildsFromAnyRank) {
    // Base rank 0 starts at the top and gives 20 entries. Ranks count from 1, so index 3 is the
    // fourth place.
    const Json::Value top = guild("guild_rank_list", "&slGuildUniqueNumber=1&slBaseRank=0")["list"];
    ASSERT_EQ(top.size(), 20u);
    EXPECT_EQ(top[3]["slGuildUniqueNumber"].asInt(), 1) << "the sample guild stands fourth this week";
    EXPECT_EQ(top[0]["slRank"].asInt(), 1);

    // Here slStartCount is a rank counted from 1, not a page: starting at 25 puts the guild of
    // rank 25 first.
    const Json::Value jumped = guild("guild_week_guild_rank_list", "&slGuildUniqueNumber=1&slStartCount=25&slCount=11");
    ASSERT_EQ(jumped["guild"].size(), 11u);
    EXPECT_EQ(jumped["guild"][0]["slGuildUniqueNumber"].asInt(), 1);
    EXPECT_EQ(jumped["guild"][0]["slRank"].asInt(), standing::kSampleWeekRank);
    EXPECT_EQ(jumped["slRank"].asString(), std::to_string(standing::kSampleWeekRank));
    // Starting at 55, only the ranks 55 to 60 are left, which is 60 - 54 = 6 entries instead of
    // 11. The asking guild 7 gets rank "0", still as text.
    const Json::Value last = guild("guild_week_guild_rank_list", "&slGuildUniqueNumber=7&slStartCount=55&slCount=11");
    EXPECT_EQ(last["guild"].size(), static_cast<unsigned>(standing::kRankedGuilds - 54));
    EXPECT_EQ(last["slRank"].asString(), "0");
    // Rank 61 is one past the end and gives an empty list.
    EXPECT_EQ(guild("guild_week_guild_rank_list", "&slGuildUniqueNumber=1&slStartCount=61&slCount=11")["guild"].size(), 0u);
}

TEST_F(GuildNewsRankScriptsTest, LastWeeksResultIsTheSampleGuildsMembersOnly) {
    const Json::Value member = guild("guild_week_rank_info", "&slGuildUniqueNumber=1" + signInFields(kMember));
    EXPECT_EQ(member["guild"]["slRank"].asInt(), standing::kSampleWeekRank);
    EXPECT_EQ(member["member"]["slPlayerUniqueNumber"].asInt(), kMember);
    // The guest sends the same guild number as the member, so it is the signed-in player's
    // membership that decides, not the number in the request.
    const Json::Value guest = guild("guild_week_rank_info", "&slGuildUniqueNumber=1" + signInFields(kGuest));
    // isMember tells an absent part from one filled with zeros, which would read the same through
    // asInt.
    EXPECT_FALSE(guest.isMember("guild"));
    EXPECT_FALSE(guest.isMember("member"));
}

}  // namespace
