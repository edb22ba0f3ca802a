// The development world's guild lists keep what their commands change: an invitation is used up by
// joining the inviter's guild, whose member list then shows the new member; a join request shows
// among the guild's applicants until the master or the sub-master answers it; invited friends are
// marked; the search finds names by any case.

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildListScripts.h"

namespace {

using devserver::GameWorld;

constexpr int kInvited = 9006;  // no guild; invited by the sample guild's master and by a full guild
constexpr int kTester = 10001;  // no guild, no invitation
constexpr int kMaster = 9001;   // the master of the sample guild 1
constexpr int kMember = 9002;   // a plain member of it

// Each test starts a world of its own, so invitations used up or requests answered in one test are
// there again in the next.
class GuildListScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        ASSERT_TRUE(startWorld(config));
    }
    std::string signIn(int player) { return signInFields(player); }
    // The session is a separate argument because the tests switch between players in the middle of
    // a scenario. Both strings must start with "&".
    Json::Value guild(const std::string& cmd, const std::string& session, const std::string& fields = "") {
        return post("qap_guild.php", "cmd=" + cmd + session + fields);
    }
    // Asks the server for the list again on each call, so the count reflects the joins made so
    // far. A missing list counts as 0.
    int members(const std::string& session) {
        return static_cast<int>(guild("guild_member_list", session, "&slGuildUniqueNumber=1")["member"].size());
    }
};

// The refusals come before the successful join on purpose: once the player is in a guild, they
// could be refused for that reason instead of the one under test.
TEST_F(GuildListScriptsTest, AnInvitationJoinsTheInvitersGuildOnce) {
    const std::string tester = signIn(kInvited);
    Json::Value invitations = guild("guild_invite_message", tester, "&slStartCount=0&slCount=51");
    ASSERT_EQ(invitations["invite"].size(), 2u);
    EXPECT_EQ(invitations["invite"][0]["slFromPlayerUniqueNumber"].asInt(), kMaster);
    // Two invitations exist. Were the start an offset, a start of 1 would still return the second
    // one; as a page of 51 entries, page 1 is empty.
    EXPECT_EQ(guild("guild_invite_message", tester, "&slStartCount=1&slCount=51")["invite"].size(), 0u)
        << "the start is a page";

    // The inviter's number is taken from the list, so the test does not depend on which player
    // leads the full guild.
    const std::string full = invitations["invite"][1]["slFromPlayerUniqueNumber"].asString();
    EXPECT_EQ(guild("guild_join_accept_invite", tester, "&slGuildUniqueNumber=" + full)["errcode"].asInt(),
              GameWorld::kGuildMembership)
        << "a full guild";
    // For this command slGuildUniqueNumber carries the inviting player's number, not a guild's. So
    // 1 is refused although guild 1 did invite the player, while 9001, its master, is accepted
    // below and leads to guild 1.
    EXPECT_EQ(guild("guild_join_accept_invite", tester, "&slGuildUniqueNumber=1")["errcode"].asInt(),
              GameWorld::kGuildMembership)
        << "nobody of that number invited the player";
    Json::Value joined = guild("guild_join_accept_invite", tester, "&slGuildUniqueNumber=9001");
    ASSERT_EQ(joined["success"].asString(), "true");
    EXPECT_EQ(joined["info"]["slGuildUniqueNumber"].asInt(), 1);
    EXPECT_EQ(world->guildOf(kInvited), 1);
    // The sample guild has 12 members at the start, and the new one makes 13.
    EXPECT_EQ(members(tester), 13);
    // Only the accepted invitation disappears; the one from the full guild stays in the mail.
    EXPECT_EQ(guild("guild_invite_message", tester, "&slStartCount=0&slCount=51")["invite"].size(), 1u)
        << "the invitation is used up";
    // Accepting the same invitation again gets 2627, the code a repeated join request also gets in
    // the next test.
    EXPECT_EQ(guild("guild_join_accept_invite", tester, "&slGuildUniqueNumber=9001")["errcode"].asInt(), 2627);
}

TEST_F(GuildListScriptsTest, AJoinRequestWaitsForTheMasterOrTheSubMaster) {
    const std::string tester = signIn(kTester);
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    // A player who is already in a guild gets 10008, whichever other guild they ask for.
    EXPECT_EQ(guild("guild_join_request", member, "&slGuildUniqueNumber=101")["errcode"].asInt(), 10008);
    EXPECT_EQ(guild("guild_join_request", tester, "&slGuildUniqueNumber=105")["errcode"].asInt(),
              GameWorld::kGuildMembership)
        << "a full guild";
    ASSERT_EQ(guild("guild_join_request", tester, "&slGuildUniqueNumber=1")["success"].asString(), "true");
    // A second request to the same guild is refused and must not add a second entry; the count of
    // three applicants below would show it.
    EXPECT_EQ(guild("guild_join_request", tester, "&slGuildUniqueNumber=1")["errcode"].asInt(), 2627);
    Json::Value listed = guild("guild_info_base_list", tester);
    ASSERT_GT(listed["list"].size(), 0u);
    // The mark belongs to the player who asks, which is why the list is fetched with the tester's
    // session.
    EXPECT_EQ(listed["list"][0]["ucJoinRequest"].asInt(), 1);

    Json::Value applicants = guild("guild_join_request_list", master, "&slGuildUniqueNumber=1");
    // The sample guild already has two applicants, 20201 and 20202. The tester asked last and
    // stands third.
    ASSERT_EQ(applicants["list"].size(), 3u);
    EXPECT_EQ(applicants["list"][2]["slPlayerUniqueNumber"].asInt(), kTester);
    const std::string accept = "&slGuildUniqueNumber=1&slMemberUniqueNumber=10001";
    // The plain member tries first, while the request is still open. The master's success right
    // after shows that the refused attempt left the request in place.
    EXPECT_EQ(guild("guild_join_accept", member, accept)["errcode"].asInt(), GameWorld::kGuildPosition);
    EXPECT_EQ(guild("guild_join_accept", master, accept)["success"].asString(), "true");
    EXPECT_EQ(world->guildOf(kTester), 1);
    // Accepting the same player again answers 10004, as they now have a guild.
    EXPECT_EQ(guild("guild_join_accept", master, accept)["errcode"].asInt(), 10004) << "in a guild now";
    EXPECT_EQ(guild("guild_join_refuse", master, "&slGuildUniqueNumber=1&slMemberUniqueNumber=20201")["success"].asString(),
              "true");
    // Of the three applicants one was accepted and one refused, and both answers take the entry
    // off the list. Only 20202 is left.
    Json::Value left = guild("guild_join_request_list", master, "&slGuildUniqueNumber=1");
    ASSERT_EQ(left["list"].size(), 1u);
    EXPECT_EQ(left["list"][0]["slPlayerUniqueNumber"].asInt(), 20202);
}

TEST_F(GuildListScriptsTest, InvitedFriendsAreMarkedAndTheSearchIgnoresCase) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    EXPECT_EQ(guild("guild_invite_list", member, "&slGuildUniqueNumber=1&slStartCount=0&slCount=6")["errcode"].asInt(),
              GameWorld::kGuildPosition);
    // The list is paged by 6 from page 0. Its 8 entries give 6 on the first page and 2 on page 1.
    Json::Value first = guild("guild_invite_list", master, "&slGuildUniqueNumber=1&slStartCount=0&slCount=6");
    ASSERT_EQ(first["list"].size(), 6u);
    EXPECT_EQ(guild("guild_invite_list", master, "&slGuildUniqueNumber=1&slStartCount=1&slCount=6")["list"].size(), 2u);
    // The second entry is invited, and the same index is read again afterwards, so the list must
    // keep its order between the two requests.
    const std::string friendNumber = std::to_string(first["list"][1]["slPlayerUniqueNumber"].asInt());
    const Json::Value sent =
        guild("guild_invite_friend", master, "&slGuildUniqueNumber=1&slFriendUniqueNumber=" + friendNumber);
    ASSERT_EQ(sent["success"].asString(), "true") << sent.toStyledString();
    Json::Value again = guild("guild_invite_list", master, "&slGuildUniqueNumber=1&slStartCount=0&slCount=6");
    EXPECT_EQ(again["list"][1]["ucCheck"].asInt(), 1);
    // The invited world player finds the invitation in the mail.
    const std::string invitee = signIn(std::stoi(friendNumber));
    Json::Value mail = guild("guild_invite_message", invitee, "&slStartCount=0&slCount=51");
    ASSERT_EQ(mail["invite"].size(), 1u);
    EXPECT_EQ(mail["invite"][0]["slFromPlayerUniqueNumber"].asInt(), kMaster);

    // The same letters in capitals and in small ones both match. "OWL" finds more than "owls"
    // because the shorter word also fits names without the s. The count is unsigned to compare
    // cleanly with JsonCpp's size().
    const struct {
        const char* word;
        unsigned found;
    } searches[] = {{"OWL", 4}, {"owls", 2}, {"zzz", 0}};
    for (const auto& s : searches)
        EXPECT_EQ(guild("guild_info_search_list", member, std::string("&wstrSearchWord=") + s.word)["list"].size(), s.found)
            << s.word;
    // Two letters are refused as a bad field, while the three letters "zzz" above are a valid
    // search that finds nothing. The minimum therefore lies at three.
    EXPECT_EQ(guild("guild_info_search_list", member, "&wstrSearchWord=ow")["errcode"].asInt(), GameWorld::kBadField);
}

// The request goes to another script, qap_pvp.php, with just the player's number and no sign-in.
// It covers a player who can sign in and one known only from the guild's list.
TEST_F(GuildListScriptsTest, AnyonesCardsAreFourWithoutASession) {
    for (int player : {kMember, 20101}) {
        Json::Value cards = post("qap_pvp.php", "cmd=pvp_avatar_get&slPlayerUniqueNumber=" + std::to_string(player));
        EXPECT_EQ(cards["success"].asString(), "true");
        // The cards are keyed "0" to "3" in the answer itself. A missing key reads as 0 and fails
        // the comparison.
        for (const char* key : {"0", "1", "2", "3"}) EXPECT_GT(cards[key]["slAvatarXmlUnique"].asInt(), 0) << player << key;
    }
}

}  // namespace
