// The development world's attacking side of a guild war: the candidates it lists, who may declare
// and what a declaration costs, the order books bought with soul stars, and a gate attack fought
// with the player's own deck against the gate's holder, who then changes.

#include <gtest/gtest.h>
#include <json/value.h>

#include <atomic>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/WorldServer.h"
#include "devserver/world/GuildWarAttackScripts.h"
#include "devserver/world/GuildWarScripts.h"

namespace {

using devserver::GameWorld;
using Codes = devserver::GuildWarAttackCodes;

constexpr int kMaster = 9001;  // master of the sample guild 1 (one order book)
constexpr int kMember = 9002;  // a plain member of it
constexpr int kEnemy = 5;      // a candidate whose gates 1 and 2 have defenders in the data

class GuildWarAttackScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        config.clock = [this] { return now.load(); };
        ASSERT_TRUE(startWorld(config));
        master_ = signInFields(kMaster);
    }
    Json::Value guild(const std::string& cmd, const std::string& session, const std::string& fields) {
        return post("qap_guild.php", "cmd=" + cmd + session + fields);
    }
    Json::Value declare(const std::string& session, int defense = kEnemy) {
        return guild("guild_battle_regist", session,
                     "&slAttackGuildUniqueNumber=1&slDefenseGuildUniqueNumber=" + std::to_string(defense));
    }
    Json::Value buy(const std::string& session) { return guild("guild_buy_orderbook", session, "&slGuildUniqueNumber=1"); }
    Json::Value attack(const std::string& session, int gate, int deck = 1) {
        return post("qap_pvp.php", "cmd=pvp_enterguildbattle_attackgate" + session + "&ucGateNumber=" +
                                       std::to_string(gate) + "&ssActiveSlotID=" + std::to_string(deck));
    }
    std::vector<int> listed(int asking) {
        std::vector<int> numbers;
        const Json::Value reply =
            guild("guild_battle_enemy_list", master_, "&slGuildUniqueNumber=" + std::to_string(asking));
        for (const Json::Value& g : reply["list"]) numbers.push_back(g["slGuildUniqueNumber"].asInt());
        return numbers;
    }
    void setAmount(int player, const char* field, long long amount) {
        ASSERT_TRUE(world->changeAmount(player, field, amount - world->amountOf(player, field)));
    }

    std::string master_;
    std::atomic<std::time_t> now{1'800'000'000};
};

TEST_F(GuildWarAttackScriptsTest, TheListLeavesOutTheAskingGuildAndGuildsAtWar) {
    EXPECT_EQ(listed(1), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(listed(6), (std::vector<int>{5, 7, 8, 9}));
    ASSERT_TRUE(world->registerWar(7, 8));
    EXPECT_EQ(listed(1), (std::vector<int>{5, 6, 9}));
}

TEST_F(GuildWarAttackScriptsTest, OnlyTheMastersDeclareAndADeclarationSpendsAnOrderBook) {
    const std::string member = signInFields(kMember);
    EXPECT_EQ(declare(member)["slResult"].asInt(), Codes::kNoPermission);
    EXPECT_EQ(world->guildWarSide(1), 0);

    const Json::Value declared = declare(master_);
    EXPECT_EQ(declared["slResult"].asInt(), Codes::kDeclared);
    EXPECT_FALSE(declared["sl64GuildBattleLogUniqueNumber"].asString().empty());
    EXPECT_EQ(declared["slGuildGoodsUse"].asInt(), 300);
    EXPECT_EQ(world->guildWarSide(1), 1);
    EXPECT_EQ(world->guildWarSide(kEnemy), 2);
    EXPECT_EQ(declare(master_, 6)["slResult"].asInt(), Codes::kGuildUnavailable) << "one war at a time";

    // The guild's one book is spent: the next declaration needs another.
    ASSERT_TRUE(world->endWar(1, kEnemy));
    EXPECT_EQ(declare(master_, 6)["slResult"].asInt(), Codes::kNoOrderBook);
    EXPECT_EQ(world->guildWarSide(1), 0);
}

TEST_F(GuildWarAttackScriptsTest, AnOrderBookCostsSoulStarsUpToTheGuildsMaximum) {
    setAmount(kMaster, "slSoulCount", 25);
    const struct {
        long long soulStarsAfter;
        int result;
        int books;
    } steps[] = {{15, 1, 2}, {5, 1, 3}, {5, Codes::kOrderBooksFull, -1}};
    for (const auto& step : steps) {
        const Json::Value bought = buy(master_);
        EXPECT_EQ(bought["slResult"].asInt(), step.result);
        if (step.books >= 0) {
            EXPECT_EQ(bought["ssOrderBook"].asInt(), step.books);
            EXPECT_EQ(bought["ucRazideRade"].asInt64(), step.soulStarsAfter);
        }
        EXPECT_EQ(world->amountOf(kMaster, "slSoulCount"), step.soulStarsAfter);
    }
    // Spent down to a book below the maximum, too few soul stars buy none.
    ASSERT_EQ(declare(master_)["slResult"].asInt(), Codes::kDeclared);
    setAmount(kMaster, "slSoulCount", Codes::kOrderBookPrice - 1);
    EXPECT_EQ(buy(master_)["slResult"].asInt(), Codes::kNoSoulStars);
    EXPECT_EQ(world->amountOf(kMaster, "slSoulCount"), Codes::kOrderBookPrice - 1);
}

TEST_F(GuildWarAttackScriptsTest, AGateIsFoughtForWithTheOwnDeckAndItsWinnerHoldsIt) {
    using devserver::GuildWarBook;
    EXPECT_EQ(attack(master_, 2)["errcode"].asInt(), GameWorld::kNoSuchWar) << "no war yet";
    ASSERT_EQ(declare(master_)["slResult"].asInt(), Codes::kDeclared);
    EXPECT_EQ(attack(master_, 2)["errcode"].asInt(), GameWorld::kNoSuchWar) << "before the war's start";
    now += GuildWarBook::kLeadSeconds;
    setAmount(kMaster, "ssPVPStaminaNow", 3);

    // Refusals change nothing.
    EXPECT_EQ(attack(master_, 0)["errcode"].asInt(), GameWorld::kBadField);
    EXPECT_EQ(attack(master_, 6)["errcode"].asInt(), GameWorld::kBadField) << "five gates";
    EXPECT_EQ(attack(master_, 2, 3)["errcode"].asInt(), Codes::kEmptyDeck) << "the sample master's deck 3 is empty";
    EXPECT_EQ(attack(master_, 2, 4)["errcode"].asInt(), Codes::kEmptyDeck) << "three decks";
    setAmount(kMaster, "ssPVPStaminaNow", 0);
    const Json::Value tired = attack(master_, 2);
    EXPECT_EQ(tired["errcode"].asInt(), 20004);
    EXPECT_EQ(tired["ssPVPStaminaNow"].asInt(), 0);
    setAmount(kMaster, "ssPVPStaminaNow", 3);

    // A held gate is a fight against its defender's team; the answer names the defender first.
    const Json::Value fought = attack(master_, 2, 2);
    ASSERT_EQ(fought["success"].asString(), "true") << fought.toStyledString();
    ASSERT_EQ(fought["enemylist"].size(), 3u);
    EXPECT_EQ(fought["enemylist"][0]["slPlayerUniqueNumber"].asInt(), 9021);
    EXPECT_EQ(fought["enemylist"][0]["wstrNickName"].asString(), "Brisa");
    EXPECT_EQ(fought["mypartylist"].size(), 2u);
    EXPECT_GT(fought["battlehistory"].size(), 0u);
    EXPECT_EQ(fought["ssPVPStaminaNow"].asInt(), 2);
    EXPECT_EQ(world->amountOf(kMaster, "ssPVPStaminaNow"), 2);
    const bool won = fought["win"].asBool();

    // A gate held by a guild mate is refused; an empty gate is taken without a fight.
    const std::string member = signInFields(kMember);
    if (won) {
        EXPECT_EQ(attack(member, 2)["errcode"].asInt(), Codes::kHeldByGuildMate);
    }
    const Json::Value empty = attack(member, 3);
    ASSERT_EQ(empty["success"].asString(), "true");
    EXPECT_EQ(empty["enemylist"].size(), 0u);
    EXPECT_TRUE(empty["win"].asBool());
    EXPECT_EQ(attack(member, 5)["errcode"].asInt(), GameWorld::kBadField) << "one gate held at a time";

    // The battle info shows the gates as the attacks left them.
    const Json::Value info = guild("guild_battle_info", member, "&slGuildUniqueNumber=1");
    std::map<int, int> holders;
    for (const Json::Value& t : info["tactics"]) holders[t["ucGateNumber"].asInt()] = t["slPlayerUniqueNumber"].asInt();
    EXPECT_EQ(holders[1], 9020);
    EXPECT_EQ(holders[2], won ? kMaster : 9021);
    EXPECT_EQ(holders[3], kMember);

    now += GuildWarBook::kWarSeconds;
    EXPECT_EQ(attack(master_, 4)["errcode"].asInt(), GameWorld::kNoSuchWar) << "after the war's end";
}

}  // namespace
