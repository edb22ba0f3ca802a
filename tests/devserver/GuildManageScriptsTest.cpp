// The development world's guild management, which the client only checks: who may give which
// position (by rank and capacity), expel or hand the guild over, what a distribution may spend
// (amounts and their 64-bit total against the goods, once per cool time) and who keeps which gate.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <memory>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildManageScripts.h"

namespace {

using devserver::GameWorld;
namespace manage = devserver::guildmanage;

constexpr int kMaster = 9001;  // position 1 of the sample guild 1
constexpr int kMember = 9002;  // position 6 of it
constexpr int kTester = 10001;  // in no guild
// Well after the sample guild's last distribution and its three-day cool time.
constexpr std::time_t kStart = 1768300000;
// The goods the sample guild starts with. The world's goods calls take it as an argument too, so
// it has to agree with the sample.
constexpr std::int64_t kSampleGoods = 8400;

// The tests steer the world's time through now_: writing to it moves the clock the running world
// reads, so a cool time of three days passes without waiting.
class GuildManageScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // The clock holds its own share of the time value. now_ belongs to this class and is
        // destroyed before the WorldServer base, so a plain reference could dangle while the world
        // still runs.
        config.clock = [now = now_] { return *now; };
        ASSERT_TRUE(startWorld(config));
    }
    std::string signIn(int player) { return "&slGuildUniqueNumber=1" + signInFields(player); }
    Json::Value guild(const std::string& cmd, const std::string& session, const std::string& fields = "") {
        return post("qap_guild.php", "cmd=" + cmd + session + fields);
    }
    // Sends the six amounts as ssGoods1 to ssGoods6, one for each position. They are text, not
    // numbers, so that a test can send a sign, letters or a value past 32 bits.
    Json::Value distribute(const std::string& session, const std::string (&amounts)[6]) {
        std::string fields;
        for (int i = 0; i < 6; ++i) fields += "&ssGoods" + std::to_string(i + 1) + "=" + amounts[i];
        return guild("guild_manage_distribution", session, fields);
    }
    void setGoods(std::int64_t goods) {
        // The world changes goods by a difference, so the wanted amount is turned into one: from
        // 8400 to 1000 is a change of -7600.
        ASSERT_TRUE(world->changeGuildGoods(1, goods - world->guildGoods(1, kSampleGoods), kSampleGoods));
    }
    // Reads the position from the member list the client would see. No member has position 0, so 0
    // means the player is not in the list.
    int positionOf(const std::string& session, int player) {
        const Json::Value list = guild("guild_member_list", session);
        for (const Json::Value& m : list["member"])
            if (m["slPlayerUniqueNumber"].asInt() == player) return m["ucPosition"].asInt();
        return 0;
    }
    // Returns -1 when the position has no entry, to keep that apart from an entry that counts 0
    // members.
    int countOf(const std::string& session, int position) {
        const Json::Value counts = guild("guild_position_count", session);
        for (const Json::Value& e : counts["position"])
            if (e["ucPosition"].asInt() == position) return e["slCount"].asInt();
        return -1;
    }
    std::shared_ptr<std::time_t> now_ = std::make_shared<std::time_t>(kStart);
};

// An amount is paid to each member of its position, so the cost is the sum of amount times
// members. The sums below rest on the two counts checked first.
TEST_F(GuildManageScriptsTest, ADistributionSpendsAt64BitsWithinTheGoodsOncePerCoolTime) {
    const std::string master = signIn(kMaster);
    // The sample guild: 2 members in position 3, 6 in position 6.
    ASSERT_EQ(countOf(master, 3), 2);
    ASSERT_EQ(countOf(master, 6), 6);
    // With 2 members in position 3 and 6 in position 6, "all the goods" costs 5*2 + 165*6 = 1000,
    // and "two past the goods" costs 6*2 + 165*6 = 1002. 300000000*8 is 2400000000, which would
    // wrap to a negative number in 32 bits and slip under the goods. The largest amount,
    // 2147483647*6, would wrap to -6.
    const struct {
        const char* name;
        std::string amounts[6];
        int errcode;  // 0: accepted
    } cases[] = {
        {"a sign", {"0", "0", "0", "0", "0", "-1"}, GameWorld::kBadField},
        {"letters", {"0", "0", "abc", "0", "0", "0"}, GameWorld::kBadField},
        {"past 32 bits", {"0", "0", "0", "0", "0", "2147483648"}, GameWorld::kBadField},
        {"nothing", {"0", "0", "0", "0", "0", "0"}, manage::kNothingToDistribute},
        {"a 32-bit total would wrap", {"0", "0", "300000000", "0", "0", "300000000"}, manage::kNotEnoughGoods},
        {"the largest amount", {"0", "0", "0", "0", "0", "2147483647"}, manage::kNotEnoughGoods},
        {"two past the goods", {"0", "0", "6", "0", "0", "165"}, manage::kNotEnoughGoods},
        {"all the goods", {"0", "0", "5", "0", "0", "165"}, 0},
    };
    setGoods(1000);
    // The accepted case must stay last: it empties the goods and starts the cool time. That it is
    // accepted also shows that none of the refusals before it started the cool time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json::Value reply = distribute(master, c.amounts);
        EXPECT_EQ(reply["errcode"].asInt(), c.errcode);
        // The goods are read from the world itself, so a refusal that spent something would be
        // noticed even if the answer looked right.
        EXPECT_EQ(world->guildGoods(1, 0), c.errcode == 0 ? 0 : 1000) << "a refusal spends nothing";
        if (c.errcode == 0) {
            EXPECT_EQ(reply["slUseGoods"].asInt64(), 1000);
            EXPECT_EQ(reply["slGuildGoodsNow"].asInt64(), 0);
        }
    }
    // The base information shows the goods and the new date; the next waits for the cool time.
    const Json::Value info = guild("guild_info_base", master)["info"];
    EXPECT_EQ(info["slGuildGoodsNow"].asInt64(), 0);
    EXPECT_EQ(info["dtLastDistributionDate"].asString(), GameWorld::timeText(kStart));
    // The goods are filled up again so that the next refusal can come only from the cool time, not
    // from an empty store.
    setGoods(1000);
    const std::string one[6] = {"0", "0", "0", "0", "0", "1"};
    *now_ = kStart + 3 * 86400 - 1;
    // The cool time is 3*86400 = 259200 seconds. One second before its end is still refused, and
    // the exact second is accepted. The refused try must not start the wait anew.
    EXPECT_EQ(distribute(master, one)["errcode"].asInt(), manage::kCoolingDown);
    *now_ = kStart + 3 * 86400;
    EXPECT_EQ(distribute(master, one)["success"].asString(), "true");
}

// Each request here would be fine if it came from the master in time of peace, so what gets
// refused is the caller or the target, not the form of the request.
TEST_F(GuildManageScriptsTest, AForgedManagementRequestIsRefused) {
    const std::string member = signIn(kMember);
    const std::string tester = "&slGuildUniqueNumber=1" + signInFields(kTester);
    // 100 for each of the 6 members in position 6 costs 600, well within the 8400 goods, so a lack
    // of goods cannot be the reason for the refusals.
    const std::string hundred[6] = {"0", "0", "0", "0", "0", "100"};
    EXPECT_EQ(distribute(member, hundred)["errcode"].asInt(), GameWorld::kGuildPosition) << "a position-6 member";
    EXPECT_EQ(distribute(tester, hundred)["errcode"].asInt(), GameWorld::kGuildMembership) << "no member";
    // Knowing the master's number is not enough: without the session's key the server asks for a
    // new sign-in before it looks at the position.
    EXPECT_EQ(distribute("&slGuildUniqueNumber=1&slPlayerUniqueNumber=9001", hundred)["errcode"].asInt(),
              GameWorld::kSignInAgain)
        << "the master's number without the session's key";
    // One set of fields serves all three commands, since they use different names for their
    // targets. These commands report the reason in slResult, while the distribution uses errcode.
    for (const char* cmd : {"guild_manage_member_deport", "guild_position_setting", "guild_manage_tactics_setting"})
        EXPECT_EQ(guild(cmd, member, "&slDeportUniqueNumber=20106&slMemberUniqueNumber=20106&ucPositionID=5"
                                      "&slKeeperUniqueNumber=9002&ucGateNumber=2")["slResult"].asInt(),
                  GameWorld::kGuildPosition)
            << cmd;
    EXPECT_EQ(guild("guild_manage_delegation_master", signIn(kMaster), "&slTargetUniqueNumber=9001")["errcode"].asInt(),
              manage::kNoSuchMember)
        << "to oneself";
    EXPECT_EQ(world->guildGoods(1, kSampleGoods), kSampleGoods) << "nothing spent";

    // At war nothing is managed.
    ASSERT_TRUE(world->registerWar(1, 3));
    EXPECT_EQ(distribute(signIn(kMaster), hundred)["errcode"].asInt(), manage::kAtWar);
}

TEST_F(GuildManageScriptsTest, PositionsGoByRankAndCapacity) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    // The order matters. Moving 20104 from position 4 to 3 fills the last of three places there,
    // so 20105 finds it full, and repeating the move is refused as the same position. It also
    // frees the place in position 4 that kMember takes in the last case.
    const struct {
        int target;
        int position;
        int result;
    } cases[] = {
        {20104, 3, 1},                      // position 4 to 3: 3 of 3
        {20105, 3, manage::kPositionFull},  // a fourth in position 3
        {20104, 3, manage::kSamePosition},
        {kMember, 2, manage::kPositionFull},  // the one sub-master there is
        {20106, 1, manage::kRankTooLow},      // nobody gives the master's position
        {555, 5, manage::kNoSuchMember},
        {kMember, 7, GameWorld::kBadField},
        {kMember, 4, 1},  // a world player: 4 is free again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " to " + std::to_string(c.position));
        EXPECT_EQ(guild("guild_position_setting", master,
                        "&slMemberUniqueNumber=" + std::to_string(c.target) + "&ucPositionID=" + std::to_string(c.position))
                      ["slResult"].asInt(),
                  c.result);
    }
    // The changes are checked in the member list, in the world's own record and in the counts,
    // which must all agree. 20104 comes from the sample data, while kMember is a player who can
    // sign in.
    EXPECT_EQ(positionOf(master, 20104), 3);
    EXPECT_EQ(positionOf(master, kMember), 4);
    EXPECT_EQ(world->guildPositionOf(kMember), 4);
    // Two members held position 3 and 20104 made it three; the refused 20105 must not be counted.
    EXPECT_EQ(countOf(master, 3), 3);
    EXPECT_EQ(countOf(member, 6), 5) << "9002 left position 6";
}

TEST_F(GuildManageScriptsTest, ExpellingAndHandingOverChangeTheMembers) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    EXPECT_EQ(guild("guild_manage_member_deport", master, "&slDeportUniqueNumber=9001")["slResult"].asInt(),
              manage::kCannotDeport)
        << "oneself";
    // 20101 is expelled because this member keeps gate 1 in the sample, so the test can also see
    // the gate being cleared.
    EXPECT_EQ(guild("guild_manage_member_deport", master, "&slDeportUniqueNumber=20101")["slResult"].asInt(), 1);
    EXPECT_EQ(positionOf(master, 20101), 0) << "gone from the list";
    const Json::Value tactics = guild("guild_info_tactics", master);
    EXPECT_EQ(tactics["ucResult"].asInt(), 1);
    // The sample has a keeper on one gate only, so the list is empty once that member is gone.
    EXPECT_EQ(tactics["tactics"].size(), 0u) << "the expelled keeper keeps no gate";

    // The two players swap places: 9002 had position 6 and becomes master, and the old master gets
    // 6.
    const Json::Value handed = guild("guild_manage_delegation_master", master, "&slTargetUniqueNumber=9002");
    EXPECT_EQ(handed["success"].asString(), "true");
    EXPECT_EQ(handed["ucPosition"].asInt(), 6) << "the old master takes the member's position";
    EXPECT_EQ(world->guildPositionOf(kMember), GameWorld::kMaster);
    EXPECT_EQ(guild("guild_info_base", member)["info"]["ucPosition"].asInt(), GameWorld::kMaster);
    const std::string one[6] = {"0", "0", "0", "0", "0", "1"};
    // Both sessions were opened before the guild was handed over, so rights follow the position at
    // the time of the request, not at sign-in. The refused try spends nothing and leaves the new
    // master free to distribute.
    EXPECT_EQ(distribute(master, one)["errcode"].asInt(), GameWorld::kGuildPosition);
    EXPECT_EQ(distribute(member, one)["success"].asString(), "true");
}

TEST_F(GuildManageScriptsTest, KeepersStandOnTheCastlesGatesOneGateEach) {
    const std::string master = signIn(kMaster);
    // Gives 1 when the gate was set, or else the reason for the refusal.
    auto keep = [&](int keeper, int gate) {
        return guild("guild_manage_tactics_setting", master,
                     "&slKeeperUniqueNumber=" + std::to_string(keeper) + "&ucGateNumber=" + std::to_string(gate))
            ["slResult"].asInt();
    };
    // Fetches the tactics anew on each call, so it sees the latest setting. 0 means that no keeper
    // stands on the gate.
    auto keeperOf = [&](int gate) {
        const Json::Value tactics = guild("guild_info_tactics", master);
        for (const Json::Value& t : tactics["tactics"])
            if (t["ucGateNumber"].asInt() == gate) return t["slPlayerUniqueNumber"].asInt();
        return 0;
    };
    EXPECT_EQ(keeperOf(1), 20101) << "the sample's keeper";
    const Json::Value tactics = guild("guild_info_tactics", master);
    ASSERT_GT(tactics["member"].size(), 0u);
    EXPECT_TRUE(tactics["member"][0]["Avatar"]["1"].isMember("slAvatarXmlUnique")) << "members come with their cards";
    EXPECT_EQ(keep(20102, 2), 1);
    // Gates run from 1 to the castle's number of gates, so with two gates both 3 and 0 are out of
    // range. These refusals leave 20102 on gate 2.
    EXPECT_EQ(keep(20102, 3), GameWorld::kBadField) << "a castle of level 2 has two gates";
    EXPECT_EQ(keep(20102, 0), GameWorld::kBadField);
    EXPECT_EQ(keep(555, 1), GameWorld::kBadField) << "no member";
    // One request changes two gates: 20102 takes gate 1 from 20101 and leaves gate 2 empty.
    EXPECT_EQ(keep(20102, 1), 1);
    EXPECT_EQ(keeperOf(1), 20102);
    EXPECT_EQ(keeperOf(2), 0) << "a member keeps one gate";
    // Keeper 0 is the one number accepted that belongs to no member, unlike 555 above. It empties
    // the gate.
    EXPECT_EQ(keep(0, 1), 1);
    EXPECT_EQ(keeperOf(1), 0) << "keeper 0 clears";
}

}  // namespace
