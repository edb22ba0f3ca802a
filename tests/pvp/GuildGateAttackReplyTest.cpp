// The accepted answer of a guild war gate attack read into the PVP data: the teams' slots, where
// the rounds end and who won them on the cards' 64-bit numbers, the opponent and the result's
// kinds, and the undefended gate that is no fight at all.

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "cards/CardTablesFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/GuildGateAttackReply.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

// Cards 2 and 3 are in the table; every other id is unknown.
class GuildGateAttackReplyTest : public cards_test::CardTablesTest {
 protected:
    // The order matters: the base fixture is set up, the pack with the card table is written, and
    // then the table is read from it. If it were read before the pack was there, cards 2 and 3
    // would be unknown and the expected picture lists would come out empty.
    void SetUp() override {
        CardTablesTest::SetUp();
        writePack({{"ZQ/data/AvatarInfo.xml",
                    "<AvatarInfo><Info><Card slAvatarXmlUnique=\"2\" ssAvatarRank=\"3\" ssAvatarElement=\"2\"/>"
                    "<Card slAvatarXmlUnique=\"3\" ssAvatarRank=\"5\" ssAvatarElement=\"4\"/></Info></AvatarInfo>"}});
        cards_.initXmData();
    }

    // Parses the text and lets the reader fill the fixture's own objects. The returned Fight tells
    // whether there was a defender and which pictures to fetch; teams, rounds, opponent and
    // stamina are looked up in pvp_, result_ and profile_. These last for a whole test, so a
    // second read starts from what the first one left.
    GuildGateAttackReply::Fight read(const std::string& reply) {
        return GuildGateAttackReply::read(testing_support::parseJson(reply), cards_, profile_, pvp_, result_);
    }
    // Reads the empty slots too, which show as 0, so a member left over from an earlier reply
    // would be noticed.
    std::vector<std::int64_t> enemyTeam() const {
        std::vector<std::int64_t> team;
        for (int i = 0; i < ZQUserPVPData::kMembers; ++i) team.push_back(pvp_.GetPVPEnemyMember(i).avatar.uniqueNumber);
        return team;
    }
    std::vector<std::int64_t> myTeam() const {
        std::vector<std::int64_t> team;
        for (int i = 0; i < ZQUserPVPData::kMembers; ++i) team.push_back(pvp_.GetPVPMember(i).avatar.uniqueNumber);
        return team;
    }

    ZQcardInfoData cards_;
    ZQUserCommonData profile_;
    ZQUserPVPData pvp_;
    ZQPVPResultData result_;
};

// A defender 9021 with one known card whose number needs 64 bits, my one card, then history.
std::string fightWith(const std::string& history) {
    // 4294967297 is 2^32 + 1 and 8589934593 is 2^33 + 1, so in 32 bits both shrink to 1 and the
    // two sides' cards would look the same. The history is pasted in as raw JSON, so a case can
    // hold a null or leave out fields.
    return R"({"win":"true","enemylist":[{"slPlayerUniqueNumber":9021,"wstrNickName":"Wren","slPVPExp":1400,
               "slAvatarXmlUnique":3,"slAvatarExp":520,"sl64AvatarUniqueNumber":"4294967297"}],
               "mypartylist":[{"sl64AvatarUniqueNumber":"8589934593","slAvatarXmlUnique":2}],
               "battlehistory":)" +
           history + "}";
}

TEST_F(GuildGateAttackReplyTest, RoundsCloseWhereAnAttackFellsTheDefenderAndAreJudgedOnSixtyFourBits) {
    // A round runs up to and including an action with an ID below 1000 that leaves DHP 0.
    // roundSizes counts the actions in the closed rounds; won is false where that last action's DN
    // is one of my cards and true otherwise.
    const struct {
        const char* name;
        const char* history;
        std::vector<std::size_t> roundSizes;
        std::vector<bool> won;
    } cases[] = {
        {"an action below 1000 leaving 0 closes a round", R"([{"ID":0,"DHP":900},{"ID":10,"DN":4294967297,"DHP":0}])",
         {2}, {true}},
        {"an action of 1000 or more leaving 0 does not", R"([{"ID":1001,"DN":4294967297,"DHP":0}])", {}, {}},
        {"trailing actions are dropped", R"([{"ID":10,"DN":4294967297,"DHP":0},{"ID":0,"DHP":50},{"ID":10,"DHP":20}])",
         {1}, {true}},
        // 8589934593 cut to 32 bits is 1: only the whole number names my member.
        {"my member felled loses the round", R"([{"ID":10,"DN":8589934593,"DHP":0}])", {1}, {false}},
        {"a defender that is none of my members wins it", R"([{"ID":10,"DN":1,"DHP":0}])", {1}, {true}},
        {"a null action ends the list", R"([{"ID":10,"DN":1,"DHP":0},null,{"ID":10,"DN":1,"DHP":0}])", {1}, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GuildGateAttackReply::Fight fight = read(fightWith(c.history));
        ASSERT_TRUE(fight.defended);
        // The cases share pvp_, so this also shows that a reply replaces the rounds before it: the
        // second case must end with none although the first left one.
        const auto rounds = pvp_.GetPVPBattleHistories();
        std::vector<std::size_t> sizes;
        std::vector<bool> won;
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            sizes.push_back(rounds[r].size());
            won.push_back(pvp_.GetPVPRoundResult(static_cast<int>(r)));
        }
        EXPECT_EQ(sizes, c.roundSizes);
        // The case with DN 1 tells the widths apart: in 32 bits it would equal my card 8589934593
        // and the round would be lost, but as whole numbers they differ and it is won.
        EXPECT_EQ(won, c.won);
    }
}

TEST_F(GuildGateAttackReplyTest, TeamsFillFromTheLastEntryAndOnlyKnownCardsAreFetched) {
    const struct {
        const char* name;
        const char* enemies;
        const char* mine;
        std::vector<std::int64_t> enemyTeam;
        std::vector<std::int64_t> myTeam;
        std::vector<int> pictures;
    } cases[] = {
        {"enemies A, B, C make the team C, B, A",
         R"([{"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"11","slAvatarXmlUnique":2},
             {"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"12","slAvatarXmlUnique":3},
             {"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"13","slAvatarXmlUnique":2}])",
         "[]", {13, 12, 11, 0}, {0, 0, 0, 0}, {2, 3, 2}},
        {"my entry without a card takes no slot",
         R"([{"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"11","slAvatarXmlUnique":2}])",
         R"([{"sl64AvatarUniqueNumber":"21","slAvatarXmlUnique":3},{"sl64AvatarUniqueNumber":"22","slAvatarXmlUnique":0},
             {"sl64AvatarUniqueNumber":"23","slAvatarXmlUnique":2}])",
         {11, 0, 0, 0}, {23, 21, 0, 0}, {2, 2, 3}},
        {"an unknown card is placed but not fetched",
         R"([{"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"11","slAvatarXmlUnique":999}])", "[]",
         {11, 0, 0, 0}, {0, 0, 0, 0}, {}},
        {"a null entry ends the enemy list",
         R"([{"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"11","slAvatarXmlUnique":2},null,
             {"slPlayerUniqueNumber":7,"sl64AvatarUniqueNumber":"13","slAvatarXmlUnique":3}])",
         "[]", {13, 0, 0, 0}, {0, 0, 0, 0}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GuildGateAttackReply::Fight fight = read(std::string(R"({"enemylist":)") + c.enemies +
                                                       R"(,"mypartylist":)" + c.mine + R"(,"battlehistory":[]})");
        EXPECT_TRUE(fight.defended);
        // Filling from the end explains the null case: 13 is placed first, the null stops the
        // walk, and 11 is not reached.
        EXPECT_EQ(enemyTeam(), c.enemyTeam);
        // Entry 22 has card 0 and leaves no gap: 23 and 21 take the first two slots.
        EXPECT_EQ(myTeam(), c.myTeam);
        // The enemy's cards come first, then mine, in slot order and with repeats kept: enemy card
        // 2, then my 23 and 21 with cards 2 and 3, give {2, 2, 3}.
        EXPECT_EQ(fight.pictures, c.pictures);
    }
}

TEST_F(GuildGateAttackReplyTest, TheOpponentAndTheResultsKindsComeFromTheAnswer) {
    // The win value comes once as a string and once as a bare false, so both JSON forms have to be
    // understood.
    for (const auto& [win, action] : {std::make_pair("\"true\"", 1), std::make_pair("false", 2)}) {
        SCOPED_TRACE(win);
        // With an empty history there are no rounds, so the action kind has to follow from win.
        std::string reply = fightWith("[]");
        // Six characters are the word true with its two quotes; the first match is the value of
        // win at the start of the reply.
        reply.replace(reply.find("\"true\""), 6, win);
        // Puts the stamina in front: the new text brings its own opening brace, and substr(1)
        // drops the old one.
        read(R"({"ssPVPStaminaNow":2,)" + reply.substr(1));
        EXPECT_EQ(result_.GetPVPBattleType(), 1);
        EXPECT_EQ(static_cast<int>(result_.GetPVPBattleActionType()), action);
        EXPECT_EQ(result_.GetEnemy().playerUniqueNumber, 9021);
        EXPECT_EQ(result_.GetEnemy().nickName, "Wren");
        EXPECT_EQ(result_.GetEnemy().leaderCardId, 3);
        EXPECT_EQ(result_.GetEnemy().pvpExp, 1400);
        EXPECT_EQ(profile_.GetPVPStaminaNow(), 2);
    }
}

TEST_F(GuildGateAttackReplyTest, AGateWithoutADefenderIsNoFight) {
    // A fight read before: an undefended gate leaves the teams and rounds alone.
    read(fightWith(R"([{"ID":10,"DN":1,"DHP":0}])"));
    // Three forms of no defender: an empty list, a null entry, and an entry with a name and a card
    // but no player number. The last one shows that the number decides.
    for (const char* enemies : {"[]", "[null]", R"([{"wstrNickName":"nobody","slAvatarXmlUnique":2}])"}) {
        SCOPED_TRACE(enemies);
        const GuildGateAttackReply::Fight fight =
            read(std::string(R"({"win":"true","ssPVPStaminaNow":4,"enemylist":)") + enemies + "}");
        EXPECT_FALSE(fight.defended);
        EXPECT_TRUE(fight.pictures.empty());
        // Stamina is taken from the reply even when there is no fight, so it has to be stored
        // before the reader turns back.
        EXPECT_EQ(profile_.GetPVPStaminaNow(), 4);
        EXPECT_EQ(result_.GetEnemy().playerUniqueNumber, 0) << "the result was emptied";
        // The one round is from the fight read at the start; these replies bring no history and
        // must not clear it.
        EXPECT_EQ(pvp_.GetPVPBattleHistories().size(), 1u);
    }
}

}  // namespace
