// The development world's single combat: the opponents a page at a time (the start being the page
// counted from 1), the fight it computes for the player's deck (its rounds, cut where a defender
// falls, over unique numbers above 2^31), what a fight costs and pays, and its refusals. And its
// tournament: the holders of a material (start and count as the game gives them), the card that
// is no material, the shield that stops an entry without spending anything, the fight that
// protects a beaten holder, and the entry's refusals.

#include <gtest/gtest.h>
#include <json/value.h>

#include <ctime>
#include <set>
#include <string>

#include "common/JsonParse.h"
#include "common/WorldServer.h"
#include "devserver/world/GameWorld.h"
#include "devserver/world/PvpScripts.h"

namespace {

using devserver::PvpCodes;

constexpr int kTester = 10001;
// A sample opponent whose team carries unique numbers above 2^31; holds materials 6001 and 6002.
constexpr int kAster = 9001;
// Holds 6001 and 6012, shield up.
constexpr int kBram = 9002;
// Holds 6001 only.
constexpr int kDax = 20052;

// Reads a unique number sent either as a JSON number or as text, in 64 bits both ways, since the
// numbers of some teams do not fit an int. Text that does not start with a number makes std::stoll
// throw, which fails the test.
std::int64_t numberOf(const Json::Value& v) {
    return v.isString() ? std::stoll(v.asString()) : v.asInt64();
}

// Each test starts with the tester signed in and five stamina points, which is the price of
// exactly one fight. A test that needs a second fight to be refused for tiredness can therefore
// simply fight once first.
class PvpScriptsTest : public ::testing::Test, protected devserver_test::WorldServer {
 protected:
    void SetUp() override {
        devserver::GameWorldConfig config;
        config.seed = 7;
        // A constant time, so nothing that depends on the clock changes between two requests of a
        // test.
        config.clock = [] { return std::time_t{1798300800}; };
        ASSERT_TRUE(startWorld(config));
        key = post("qap_login.php", "cmd=login&ssLoginType=2&wstrPlayerID=zqtester&wstrPlayerPW=zqtester-pass")
                  ["ssSecurityKey"].asInt();
    }

    // Adds the player's number but not the key: enter and tournamentEnter add that themselves, so
    // a test can call this directly to send an entry without one.
    Json::Value pvp(const std::string& fields) {
        return post("qap_pvp.php", fields + "&slPlayerUniqueNumber=" + std::to_string(kTester));
    }
    // start is a page number counted from 1 here, unlike the start of tournamentList, which is an
    // offset into the holders.
    Json::Value list(int start, int count) {
        return pvp("cmd=pvp_singlecombatenemylist&slStartCount=" + std::to_string(start) +
                   "&slCount=" + std::to_string(count));
    }
    Json::Value enter(int enemy, int deck) {
        return pvp("cmd=pvp_entersinglecombat&slEnemyPlayerUniqueNumber=" + std::to_string(enemy) +
                   "&ssActiveSlotID=" + std::to_string(deck) + "&ssSecurityKey=" + std::to_string(key));
    }

    Json::Value tournamentList(int material, int start, int count) {
        return pvp("cmd=pvp_tournamentenemylist&slMaterialXmlUnique=" + std::to_string(material) +
                   "&slStartCount=" + std::to_string(start) + "&slCount=" + std::to_string(count));
    }
    // The push title and message are constant texts that no test looks at; deck 1 is the default
    // because it holds a full team.
    Json::Value tournamentEnter(int enemy, int material, int deck = 1) {
        return pvp("cmd=pvp_entertournament&slEnemyPlayerUniqueNumber=" + std::to_string(enemy) +
                   "&slMaterialXmlUnique=" + std::to_string(material) + "&wstrPushTitle=T&wstrPushMsg=M" +
                   "&ssActiveSlotID=" + std::to_string(deck) + "&ssSecurityKey=" + std::to_string(key));
    }
    // Read from the world, so it shows what was really spent even when a reply carries no stamina.
    std::int64_t stamina() const { return world->amountOf(kTester, "ssPVPStaminaNow"); }

    int key = 0;
};

}  // namespace

TEST_F(PvpScriptsTest, TheListPagesFromOneAndAnswersOneMoreThanAPageWhenThereIsMore) {
    const struct {
        int start, count;
        // The pool has 55 opponents. A count of 51 means pages of fifty plus one more row that
        // tells there is a next page: page 1 lists 51, page 2 starts after fifty and lists the 5
        // left, page 3 is empty. A start of 0 is taken as page 1.
        unsigned listed;
    } cases[] = {{1, 51, 51}, {2, 51, 5}, {3, 51, 0}, {0, 51, 51}, {1, 10, 10}};
    for (const auto& c : cases) {
        const Json::Value answer = list(c.start, c.count);
        EXPECT_EQ(answer["enemylist"].size(), c.listed) << c.start << "/" << c.count;
        EXPECT_EQ(answer["NeedPvpStamina"].asInt(), 5);
    }
    const Json::Value first = list(1, 51);
    EXPECT_EQ(first["enemylist"][0]["wstrNickName"].asString(), "Aster");
    EXPECT_FALSE(first["enemylist"][0].isMember("party")) << "a team is not listed";
    // Page 2 goes on where page 1's fifty ended.
    EXPECT_EQ(list(2, 51)["enemylist"][0]["wstrNickName"], first["enemylist"][50]["wstrNickName"]);
}

TEST_F(PvpScriptsTest, AFightIsCutIntoRoundsOverTheTeamsUniqueNumbers) {
    const Json::Value fight = enter(kAster, 1);
    ASSERT_EQ(fight["success"].asString(), "true") << fight.toStyledString();
    ASSERT_EQ(fight["mypartylist"].size(), 4u);
    ASSERT_EQ(fight["enemylist"].size(), 4u);
    // The numbers of both teams, used below to tell which side an entry of the history belongs to.
    // The check that follows needs a set, since it is sorted.
    std::set<std::int64_t> mine, theirs;
    for (const Json::Value& m : fight["mypartylist"]) mine.insert(numberOf(m["sl64AvatarUniqueNumber"]));
    for (const Json::Value& m : fight["enemylist"]) theirs.insert(numberOf(m["sl64AvatarUniqueNumber"]));
    // The smallest enemy number is above 2^31, so all four are. The shift is done in 64 bits
    // because the value does not fit an int.
    EXPECT_GT(*theirs.begin(), std::int64_t{1} << 31);

    int rounds = 0, won = 0;
    const Json::Value& history = fight["battlehistory"];
    for (Json::ArrayIndex i = 0; i < history.size(); ++i) {
        const Json::Value& a = history[i];
        EXPECT_TRUE(mine.count(a["AN"].asInt64()) || theirs.count(a["AN"].asInt64())) << i;
        // An entry closes a round only when its ID is below 1000 and its DHP is 0; the others are
        // passed over. The round counts as won when the DN of that entry is a number of the
        // enemy's team.
        if (a["ID"].asInt() >= 1000 || a["DHP"].asInt64() != 0) continue;
        ++rounds;
        if (theirs.count(a["DN"].asInt64())) ++won;
    }
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(history[history.size() - 1]["DHP"].asInt(), 0) << "the last action closes the last round";
    // A win takes more than half of the rounds: 3 of 4 gives 3 > 1, while 2 of 4 gives 2 > 2 and
    // is no win.
    EXPECT_EQ(fight["win"].asBool(), won > rounds - won);
    EXPECT_EQ(fight["ssPVPStaminaNow"].asInt(), 0) << "the fight cost the five points the tester had";
    EXPECT_FALSE(fight["dtPVPStaminaUseDate"].asString().empty());
}

TEST_F(PvpScriptsTest, RefusalsChangeNothing) {
    // In single combat an unknown player and the player itself get the same code; the tournament
    // has a separate one for the player itself.
    EXPECT_EQ(enter(424242, 1)["errcode"].asInt(), PvpCodes::kUnknownEnemy);
    EXPECT_EQ(enter(kTester, 1)["errcode"].asInt(), PvpCodes::kUnknownEnemy);
    // A deck number out of range and a deck without cards are answered alike.
    EXPECT_EQ(enter(kAster, 4)["errcode"].asInt(), PvpCodes::kEmptyDeck);
    EXPECT_EQ(enter(kAster, 3)["errcode"].asInt(), PvpCodes::kEmptyDeck) << "the tester's third PVP deck is empty";
    // None of the four refusals took stamina, so the full five points are still there for the one
    // fight that follows.
    EXPECT_EQ(world->amountOf(kTester, "ssPVPStaminaNow"), 5);
    ASSERT_EQ(enter(kAster, 2)["success"].asString(), "true");
    // The fight above used up the five points. This refusal carries more than a code: the present
    // stamina, its maximum and the PVP experience.
    const Json::Value tired = enter(kAster, 1);
    EXPECT_EQ(tired["errcode"].asInt(), PvpCodes::kNoStamina);
    EXPECT_EQ(tired["ssPVPStaminaNow"].asInt(), 0);
    EXPECT_EQ(tired["ssPVPStaminaMax"].asInt(), 5);
    EXPECT_TRUE(tired.isMember("slPVPExp"));
    // Without the session's key the fight is not fought.
    EXPECT_NE(pvp("cmd=pvp_entersinglecombat&slEnemyPlayerUniqueNumber=9001&ssActiveSlotID=1")["success"].asString(),
              "true");
}

TEST_F(PvpScriptsTest, TheTournamentListsTheHoldersOfAMaterialFromTheStartAndCountGiven) {
    // With 55 holders of 6001, a start of 50 leaves 5. Material 6003 succeeds with an empty list,
    // because it is a material that nobody holds, while 7777 and 0 are refused as no material at
    // all. An absent errcode reads as 0, so the successful rows need none in the reply.
    const struct {
        int material, start, count;
        const char* success;
        int errcode;
        unsigned listed;
    } cases[] = {
        {6001, 0, 100, "true", 0, 55},  // every holder of the pool
        {6001, 50, 100, "true", 0, 5},  // the start as given, not a page
        {6001, 0, 10, "true", 0, 10},
        {6001, 0, 500, "true", 0, 55},  // at most 100 asked
        {6002, 0, 100, "true", 0, 4},
        {6003, 0, 100, "true", 0, 0},   // a material nobody holds
        {7777, 0, 100, "false", PvpCodes::kNotAMaterial, 0},
        {0, 0, 100, "false", PvpCodes::kNotAMaterial, 0},
    };
    for (const auto& c : cases) {
        const Json::Value answer = tournamentList(c.material, c.start, c.count);
        EXPECT_EQ(answer["success"].asString(), c.success) << c.material << " from " << c.start;
        EXPECT_EQ(answer["errcode"].asInt(), c.errcode) << c.material;
        EXPECT_EQ(answer["enemylist"].size(), c.listed) << c.material << " from " << c.start << " count " << c.count;
        EXPECT_FALSE(answer.isMember("holders")) << "the world's tables stay on the server";
        EXPECT_FALSE(answer.isMember("shielded"));
    }
    const Json::Value first = tournamentList(6001, 0, 100)["enemylist"][0];
    EXPECT_EQ(first["slPlayerUniqueNumber"].asInt(), kAster);
    EXPECT_TRUE(first.isMember("ssTournamentWinCount"));
    EXPECT_FALSE(first.isMember("party")) << "a team is not listed";
    // The tournament shows its own win count and leaves out the one of single combat.
    EXPECT_FALSE(first.isMember("ssSinglecombatWinCount"));
}

TEST_F(PvpScriptsTest, AShieldStopsATournamentEntryWithoutAFightOrSpendingStamina) {
    const std::int64_t before = stamina();
    // Bram holds 6001 with his shield up. The entry is accepted, but the shield ends it: success
    // with shielditem 1, no history and no win.
    const Json::Value hit = tournamentEnter(kBram, 6001);
    ASSERT_EQ(hit["success"].asString(), "true") << hit.toStyledString();
    EXPECT_EQ(hit["shielditem"].asInt(), 1);
    EXPECT_FALSE(hit.isMember("battlehistory"));
    EXPECT_FALSE(hit["win"].asBool());
    EXPECT_EQ(stamina(), before);
    // The reply repeats the unspent stamina, so it must agree with what the world holds.
    EXPECT_EQ(hit["ssPVPStaminaNow"].asInt64(), before);
}

TEST_F(PvpScriptsTest, ATournamentFightSpendsTheStaminaAndABeatenHolderIsThenProtected) {
    const std::int64_t before = stamina();
    const Json::Value fight = tournamentEnter(kAster, 6001);
    ASSERT_EQ(fight["success"].asString(), "true") << fight.toStyledString();
    EXPECT_EQ(fight["shielditem"].asInt(), 0);
    EXPECT_EQ(fight["mypartylist"].size(), 4u);
    EXPECT_EQ(fight["enemylist"].size(), 4u);
    EXPECT_FALSE(fight["battlehistory"].empty());
    EXPECT_EQ(stamina(), before - 5);
    EXPECT_FALSE(fight.isMember("StraightWinCount")) << "no winning streak in the tournament";
    // The rest depends on this win, since only a beaten holder is protected; hence a fatal
    // assertion.
    ASSERT_TRUE(fight["win"].asBool()) << "the sample deck beats Aster";
    // The stamina is at 0 by now, yet this answers kProtected: protection is looked at before
    // stamina. The same holder for 6002 gets as far as kNoStamina, which shows that the protection
    // does not reach that material.
    EXPECT_EQ(tournamentEnter(kAster, 6001)["errcode"].asInt(), PvpCodes::kProtected);
    EXPECT_EQ(tournamentEnter(kAster, 6002)["errcode"].asInt(), PvpCodes::kNoStamina)
        << "protected for the material fought for only";
}

TEST_F(PvpScriptsTest, TournamentEntriesTheServerRefusesChangeNothing) {
    // Each row has one thing wrong in an entry that is otherwise valid. Dax holds 6001 only, so
    // asking him for 6002 is answered like asking for a player who does not exist.
    const struct {
        const char* why;
        int enemy, material, deck, errcode;
    } cases[] = {
        {"not a material", kAster, 7777, 1, PvpCodes::kNotAMaterial},
        {"the player itself", kTester, 6001, 1, PvpCodes::kSelf},
        {"not a holder of the material", kDax, 6002, 1, PvpCodes::kUnknownEnemy},
        {"nobody", 0, 6001, 1, PvpCodes::kUnknownEnemy},
        {"a deck out of range", kAster, 6001, 4, PvpCodes::kEmptyDeck},
    };
    const std::int64_t before = stamina();
    for (const auto& c : cases) {
        const Json::Value refusal = tournamentEnter(c.enemy, c.material, c.deck);
        EXPECT_EQ(refusal["errcode"].asInt(), c.errcode) << c.why;
        EXPECT_NE(refusal["success"].asString(), "true") << c.why;
    }
    // One comparison after the loop covers all the rows, because stamina spent by any of them
    // would still be missing here.
    EXPECT_EQ(stamina(), before);
}
