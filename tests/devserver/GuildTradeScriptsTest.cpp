// The development world's guild upgrades, barter and guild exchange houses: an upgrade is the
// master's or the sub-master's, one level at a time for the priced cost and never during a war,
// and the guild's information then shows it; a barter grants the card of its kind; a guild
// exchange takes its one material from the right balance, refuses buffs at war and a second war
// buff of a kind, and dates the trade in the list it was made from.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <memory>
#include <string>

#include "common/WorldServer.h"
#include "devserver/world/GuildTradeScripts.h"

namespace {

using devserver::GameWorld;
namespace trade = devserver::guildtrade;

constexpr int kMaster = 9001;  // position 1 of the sample guild 1
constexpr int kMember = 9002;  // position 6 of it
constexpr std::time_t kStart = 1767600000;

class GuildTradeScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.clock = [] { return kStart; };
        ASSERT_TRUE(startWorld(config));
    }
    std::string signIn(int player) { return "&slGuildUniqueNumber=1" + signInFields(player); }
    Json::Value info(const std::string& session) {
        return post("qap_guild.php", "cmd=guild_info_base" + session)["info"];
    }
    Json::Value upgrade(const std::string& session, int item, int level) {
        return post("qap_guild.php", "cmd=guild_upgrade_status" + session + "&ucUpgradeItem=" + std::to_string(item) +
                                         "&ucUpgradeLevel=" + std::to_string(level));
    }
    Json::Value exchange(const std::string& session, int type, int unique) {
        return post("qap_shop.php", "cmd=exchange_items" + session + "&ucExchangeType=" + std::to_string(type) +
                                        "&slUniqueNumber=" + std::to_string(unique) + "&sl64MaterialParam1=1");
    }
};

TEST_F(GuildTradeScriptsTest, AnUpgradeIsOneLevelAtATimeForItsCostByTheMastersOnly) {
    const std::string master = signIn(kMaster);
    EXPECT_EQ(upgrade(signIn(kMember), 3, 2)["errcode"].asInt(), GameWorld::kGuildPosition);
    const struct {
        const char* what;
        int item, level, result;
    } refusals[] = {{"two levels at once", 3, 3, trade::kBadStep},
                    {"the level it has", 3, 1, trade::kBadStep},
                    {"no such facility", 9, 1, trade::kBadStep},
                    {"the guild's next level costs 15000 of its 8400", 1, 3, trade::kGoodsShort}};
    for (const auto& refusal : refusals)
        EXPECT_EQ(upgrade(master, refusal.item, refusal.level)["slResult"].asInt(), refusal.result) << refusal.what;
    EXPECT_EQ(info(master)["ucMissionLevel"].asInt(), 1) << "refusals change nothing";

    EXPECT_EQ(upgrade(master, 3, 2)["slResult"].asInt(), 1);
    const Json::Value after = info(master);
    EXPECT_EQ(after["ucMissionLevel"].asInt(), 2);
    EXPECT_EQ(after["slGuildGoodsNow"].asInt(), 8400 - 6000);
    EXPECT_EQ(upgrade(master, 3, 2)["slResult"].asInt(), trade::kBadStep) << "not twice";

    world->registerWar(1, 5);
    EXPECT_EQ(upgrade(master, 4, 2)["slResult"].asInt(), trade::kAtWar);
}

TEST_F(GuildTradeScriptsTest, ABarterGrantsTheCardOfItsKind) {
    const std::string master = signIn(kMaster);
    const Json::Value won = post("qap_guild.php", "cmd=guild_barter_avatar" + master + "&ucGachaType=2");
    EXPECT_EQ(won["success"].asString(), "true");
    EXPECT_EQ(won["avatar"]["slAvatarXmlUnique"].asInt(), 6);
    EXPECT_NE(won["avatar"]["sl64AvatarUniqueNumber"].asString(), "0");
    EXPECT_EQ(post("qap_guild.php", "cmd=guild_barter_avatar" + master + "&ucGachaType=9")["errcode"].asInt(),
              trade::kBadStep);
}

TEST_F(GuildTradeScriptsTest, AGuildExchangeTakesItsMaterialAndRefusesWhatCannotServe) {
    const std::string master = signIn(kMaster);
    info(master);
    // Trade 201 takes 200 of the player's goods; 301 (war attack buff) 2000 of the guild's.
    EXPECT_EQ(exchange(master, 2, 201)["slResult"].asInt(), 1);
    EXPECT_EQ(exchange(master, 3, 301)["slResult"].asInt(), 1);
    const Json::Value after = info(master);
    EXPECT_EQ(after["slPlayerGoodsNow"].asInt(), 320 - 200);
    EXPECT_EQ(after["slGuildGoodsNow"].asInt(), 8400 - 2000);
    EXPECT_EQ(after["ucGuildBattleAttackBuffCount"].asInt(), 1);
    EXPECT_EQ(exchange(master, 3, 301)["slResult"].asInt(), trade::kBuffRunning) << "one war buff of a kind";

    const Json::Value list = post("qap_shop.php", "cmd=get_exchange_list" + master + "&ucExchangeType=3");
    ASSERT_TRUE(list["rows"].isArray());
    EXPECT_EQ(list["rows"][0]["slUniqueNumber"].asInt(), 301);
    EXPECT_EQ(list["rows"][0]["dtDate"].asString(), GameWorld::timeText(kStart)) << "its cool time runs from now";
    EXPECT_FALSE(list["rows"][1].isMember("dtDate")) << "a trade not made has no date";

    world->registerWar(1, 5);
    EXPECT_EQ(exchange(master, 3, 302)["slResult"].asInt(), trade::kAtWar) << "no buff during a war";
    EXPECT_EQ(exchange(master, 2, 201)["slResult"].asInt(), trade::kGoodsShort)
        << "goods are not refused for the war, only for the 120 left";
    EXPECT_EQ(exchange(master, 2, 999)["slResult"].asInt(), 10710);
}

}  // namespace
