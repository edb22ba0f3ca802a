// The development world's guild homework and missions: a work raises the task and pays the goods
// once per cool time, on the world's clock; only positions 1 to 3 reset, within the limit and the
// price, and every other member is asked once to acknowledge; the world counts a registered
// member's clears of a mission's map itself and pays the clear that meets the mission.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <memory>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildAffairsScripts.h"

namespace {

using devserver::GameWorld;
namespace affairs = devserver::guildaffairs;

constexpr int kMaster = 9001;  // position 1 of the sample guild 1
constexpr int kMember = 9002;  // position 6 of it
constexpr std::time_t kStart = 1767600000;

// Each test gets a freshly started world with a clock of its own, so what one test spends, resets
// or registers doesn't reach the next. Requests go through post() as form fields, and the answers
// are read back as JSON.
class GuildAffairsScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        // The seed and the clock have to be in the config before startWorld, which takes it as its
        // argument. A failed ASSERT_TRUE in SetUp keeps the test body from running.
        config.seed = 7;
        // The lambda copies the shared pointer, not the time, so a later write to *now_ moves the
        // world's clock. The copy also keeps the time alive while the base class, destroyed after
        // now_, still holds the world.
        config.clock = [now = now_] { return *now; };
        ASSERT_TRUE(startWorld(config));
    }
    // The guild field comes first and is exactly 22 characters long. The reset test cuts it off by
    // that length, so changing it here means changing the substr there.
    std::string signIn(int player) { return "&slGuildUniqueNumber=1" + signInFields(player); }
    Json::Value guild(const std::string& cmd, const std::string& session, const std::string& fields = "") {
        return post("qap_guild.php", "cmd=" + cmd + session + fields);
    }
    // Without a match this gives a null value, whose fields read as 0. An absent entry therefore
    // fails a check for a nonzero number instead of throwing.
    static Json::Value entryOf(const Json::Value& list, const char* key, int id) {
        for (const Json::Value& entry : list["list"])
            if (entry[key].asInt() == id) return entry;
        return Json::Value();
    }
    std::shared_ptr<std::time_t> now_ = std::make_shared<std::time_t>(kStart);
};

TEST_F(GuildAffairsScriptsTest, AWorkPaysOncePerCoolTimeUntilTheTaskIsComplete) {
    const std::string member = signIn(kMember);
    const Json::Value list = guild("guild_politics_list", member);
    EXPECT_EQ(entryOf(list, "slPoliticsID", 1)["ucPoliticsProgress"].asInt(), 90);
    const Json::Value cooling = entryOf(list, "slPoliticsID", 2);
    EXPECT_EQ(cooling["ucPoliticsProgress"].asInt(), 40);
    EXPECT_EQ(cooling["slWorkCoolTime"].asInt(), 900);
    // The date is that of the last work, reckoned back from the time still to wait. With 300
    // seconds left of 900, for example, it would be 600 seconds before kStart.
    EXPECT_EQ(cooling["dtPoliticsDate"].asString(), GameWorld::timeText(kStart - 900 + affairs::kSampleCoolSecondsLeft));

    const Json::Value worked = guild("guild_politics_work", member, "&slPoliticsID=1")["politics"];
    EXPECT_EQ(worked["ucPoliticsProgress"].asInt(), 100);
    EXPECT_EQ(worked["slPlayerGoodsNow"].asInt(), 320 + 20);
    EXPECT_EQ(worked["slGuildGoodsNow"].asInt(), 8400 + 100);
    EXPECT_EQ(worked["slContributions"].asInt(), 540 + 10);
    EXPECT_EQ(worked["dtPoliticsDate"].asString(), GameWorld::timeText(kStart));
    // Asking through another command shows that the 320 + 20 was stored and not merely put in the
    // work's reply.
    EXPECT_EQ(guild("guild_info_base", member)["info"]["slPlayerGoodsNow"].asInt(), 340) << "the home shows them too";

    // Each row sets the clock itself, so the rows don't depend on the time the one before left
    // behind. The first row runs at the very second of the last work on task 1, and expects
    // completeness to be the reason given.
    const struct {
        const char* what;
        std::time_t at;
        const char* task;
        int code;
    } refusals[] = {{"complete", kStart, "1", affairs::kTaskComplete},
                    {"cooling, one second left", kStart + affairs::kSampleCoolSecondsLeft - 1, "2", affairs::kCoolingDown},
                    {"politics level 2 below task 3", kStart, "3", affairs::kLevelTooLow},
                    {"no such task", kStart, "99", GameWorld::kBadField}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        *now_ = refusal.at;
        EXPECT_EQ(guild("guild_politics_work", member, std::string("&slPoliticsID=") + refusal.task)["errcode"].asInt(),
                  refusal.code);
    }
    *now_ = kStart + affairs::kSampleCoolSecondsLeft;
    // The limit is inclusive: one second earlier was refused above, and this second is accepted,
    // taking the task from 40 to 50.
    EXPECT_EQ(guild("guild_politics_work", member, "&slPoliticsID=2")["politics"]["ucPoliticsProgress"].asInt(), 50)
        << "the cool time is over";
    // The clock hasn't moved since the accepted work, so that work must have started a new cool
    // time.
    EXPECT_EQ(guild("guild_politics_work", member, "&slPoliticsID=2")["errcode"].asInt(), affairs::kCoolingDown);
}

TEST_F(GuildAffairsScriptsTest, OnlyTheHighPositionsResetWithinTheLimitAndThePrice) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    for (const char* reset : {"guild_politics_reset", "guild_mission_reset"}) {
        SCOPED_TRACE(reset);
        EXPECT_EQ(guild(reset, member)["errcode"].asInt(), GameWorld::kGuildPosition) << "position 6";
        // Dropping the first 22 characters removes the master's own guild field, so guild 2 is the
        // only guild named while the sign-in stays valid.
        EXPECT_EQ(post("qap_guild.php", std::string("cmd=") + reset + "&slGuildUniqueNumber=2" + master.substr(22))["errcode"].asInt(),
                  GameWorld::kGuildMembership)
            << "another guild";
    }
    // changeAmount adds a difference, so the present balance is subtracted to land exactly one
    // below the price, whatever the sample started with.
    ASSERT_TRUE(world->changeAmount(kMaster, "slSoulCount", affairs::kResetPrice - 1 - world->amountOf(kMaster, "slSoulCount")));
    EXPECT_EQ(guild("guild_politics_reset", master)["errcode"].asInt(), affairs::kNotEnoughSoulStars);
    EXPECT_EQ(world->amountOf(kMaster, "slSoulCount"), affairs::kResetPrice - 1) << "nothing taken";
    // The refused reset must leave the tasks alone as well as the balance.
    EXPECT_EQ(entryOf(guild("guild_politics_list", member), "slPoliticsID", 1)["ucPoliticsProgress"].asInt(), 90);

    // This has to cover kResetLimit resets in a row, or the loop stops on the price before it
    // reaches the limit.
    ASSERT_TRUE(world->changeAmount(kMaster, "slSoulCount", 1000));
    // No work is done between the resets, so resetting an already empty set still succeeds and
    // still uses up one of the allowed resets.
    for (int used = 0; used < affairs::kResetLimit; ++used) {
        const Json::Value reply = guild("guild_politics_reset", master);
        ASSERT_EQ(reply["success"].asString(), "true") << used;
        EXPECT_EQ(reply["slSoulCount"].asInt64(), world->amountOf(kMaster, "slSoulCount")) << "the balance after";
    }
    EXPECT_EQ(guild("guild_politics_reset", master)["errcode"].asInt(), affairs::kNoResetLeft);
    const Json::Value list = guild("guild_politics_list", master);
    EXPECT_EQ(list["list"].size(), 0u) << "every task starts again";
    EXPECT_EQ(list["politicsinitializeinfo"]["ucResult"].asInt(), 2);
    EXPECT_EQ(list["ucPoliticsInitializeNeed"].asInt(), 0) << "who reset it is not asked";
}

TEST_F(GuildAffairsScriptsTest, EveryOtherMemberAcknowledgesAResetOnce) {
    const std::string master = signIn(kMaster);
    const std::string member = signIn(kMember);
    ASSERT_EQ(guild("guild_mission_reset", master)["success"].asString(), "true");
    Json::Value list = guild("guild_mission_list", member);
    EXPECT_EQ(list["ucMissionInitializeNeed"].asInt(), 1);
    EXPECT_FALSE(list["wstrInitializePlayerNickName"].asString().empty());
    EXPECT_EQ(list["missioninitializeinfo"]["ucCount"].asInt(), 1);
    EXPECT_EQ(guild("guild_politics_list", member)["ucPoliticsInitializeNeed"].asInt(), 0) << "the other set";
    // The member in position 6 may not reset, yet may acknowledge, so the two commands must not
    // share one position check.
    EXPECT_EQ(guild("guild_mission_reset_allow", member)["success"].asString(), "true") << "any member acknowledges";
    EXPECT_EQ(guild("guild_mission_list", member)["ucMissionInitializeNeed"].asInt(), 0);
}

TEST_F(GuildAffairsScriptsTest, TheWorldCountsARegisteredMembersClearsAndPaysTheOneThatMeetsTheMission) {
    const std::string member = signIn(kMember);
    EXPECT_EQ(guild("guild_mission_list", member)["list"].size(), 0u) << "nothing registered";
    // The clear goes to the dungeon script and names only a player and a map, so the world has to
    // find the mission itself. The sign-in is cut from the security key on, leaving out the guild
    // field and whatever else precedes the key.
    const auto clear = [&](int map) {
        return post("qap_dungeon.php", "cmd=dungeon_clear&slPlayerUniqueNumber=9002&slMapInfoID=" + std::to_string(map) +
                                           member.substr(member.find("&ssSecurityKey")));
    };
    EXPECT_EQ(clear(3001)["slGuildGoods"].asInt(), 0) << "not registered: not counted";
    ASSERT_EQ(guild("guild_mission_regist", member, "&slMissionID=1")["success"].asString(), "true");
    EXPECT_EQ(guild("guild_mission_regist", member, "&slMissionID=77")["errcode"].asInt(), GameWorld::kBadField);
    // ucConditionCheck is 2 while the mission is registered but unmet, and 3 after the clear that
    // meets it.
    EXPECT_EQ(entryOf(guild("guild_mission_list", member), "slMissionID", 1)["ucConditionCheck"].asInt(), 2);
    EXPECT_EQ(clear(5)["slGuildGoods"].asInt(), 0) << "another map";
    // One clear of map 3001 after registering is enough for mission 1, and the rewards come back
    // in the reply to that same clear.
    const Json::Value met = clear(3001);
    EXPECT_EQ(met["slGuildGoods"].asInt(), 200);
    EXPECT_EQ(met["slGuildPlayerGoods"].asInt(), 30);
    EXPECT_EQ(met["slGuildPlayerContribution"].asInt(), 20);
    EXPECT_EQ(clear(3001)["slGuildGoods"].asInt(), 0) << "met once";
    EXPECT_EQ(entryOf(guild("guild_mission_list", member), "slMissionID", 1)["ucConditionCheck"].asInt(), 3);
}

}  // namespace
