// The enter reply both PVP entries share: how the teams fill their slots, where the rounds are
// cut and who won each one (on the cards' 64-bit unique numbers), the rewards of each kind of
// fight, the stamina a reply carries and the texts of the refusals.

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "cards/CardTablesFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/PvpEnterReply.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/pvp/ZQPVPSingleCombatEnemyListMiddleDialog.h"

namespace {

// Cards 2 and 3 are in the table; every other id is unknown.
class PvpEnterReplyTest : public cards_test::CardTablesTest {
 protected:
    // The base SetUp runs first, then the pack is written, and only then does initXmData load the
    // table from it. Loading before the write would leave cards 2 and 3 as unknown as every other
    // id, and the rank, element and picture checks would fail.
    void SetUp() override {
        CardTablesTest::SetUp();
        writePack({{"ZQ/data/AvatarInfo.xml",
                    "<AvatarInfo><Info><Card slAvatarXmlUnique=\"2\" ssAvatarRank=\"3\" ssAvatarElement=\"2\"/>"
                    "<Card slAvatarXmlUnique=\"3\" ssAvatarRank=\"5\" ssAvatarElement=\"4\"/></Info></AvatarInfo>"}});
        cards_.initXmData();
    }

    // Reads the reply into pvp_ and returns the card ids whose pictures the fight needs. pvp_ is
    // the same object for every call within one test, so a second call also shows whether the
    // first fight was cleared.
    std::vector<int> fight(const std::string& reply) {
        return PvpEnterReply::readFight(testing_support::parseJson(reply), cards_, pvp_);
    }

    ZQcardInfoData cards_;
    ZQUserPVPData pvp_;
};

// The player's team of one card, 3000000001, then the history given.
std::string withHistory(const std::string& history) {
    // The history is pasted in as raw JSON, so a case can pass an array or the bare word null.
    // Both unique numbers exceed 2147483647, the largest signed 32-bit value, so a cut to 32 bits
    // would change them.
    return R"({"mypartylist":[{"sl64AvatarUniqueNumber":"3000000001","slAvatarXmlUnique":2}],
               "enemylist":[{"sl64AvatarUniqueNumber":"3000000002","slAvatarXmlUnique":3}],
               "battlehistory":)" + history + "}";
}

// A round closes when an attack leaves DHP at exactly 0, and DN then decides the result: the
// player's 3000000001 means a loss, anything else a win. The two look-alike numbers are 3000000001
// plus and minus 4294967296, equal to it in the low 32 bits, so a narrowed comparison would report
// losses where wins are expected.
TEST_F(PvpEnterReplyTest, RoundsEndWhereADefenderFallsToAnAttackAndEachResultNamesTheFallenSide) {
    const struct {
        const char* name;
        const char* history;
        std::vector<std::size_t> roundSizes;
        std::vector<bool> won;
    } cases[] = {
        {"an attack leaving the defender at 0 closes the round", R"([{"ID":0,"DHP":900},{"ID":5,"DN":3000000002,"DHP":0}])",
         {2}, {true}},
        {"a bond skill leaving 0 does not close it", R"([{"ID":1001,"DN":3000000002,"DHP":0}])", {}, {}},
        {"actions after the last close are dropped",
         R"([{"ID":1,"DN":3000000002,"DHP":0},{"ID":0,"DHP":50},{"ID":1,"DHP":20}])", {1}, {true}},
        {"my member falling loses the round, compared on 64 bits",
         R"([{"ID":1,"DN":3000000001,"DHP":0},{"ID":1,"DN":"3000000001","DHP":0}])", {1, 1}, {false, false}},
        {"a number sharing my member's low 32 bits is another card",
         R"([{"ID":1,"DN":7294967297,"DHP":0},{"ID":1,"DN":-1294967295,"DHP":0}])", {1, 1}, {true, true}},
        {"a defender of neither team wins the round", R"([{"ID":2,"DN":55,"DHP":0}])", {1}, {true}},
        {"HP just above 0 is still standing", R"([{"ID":2,"DN":3000000001,"DHP":0.4},{"ID":2,"DHP":"0"}])", {2},
         {true}},
        {"the walk stops at a null action", R"([{"ID":2,"DHP":5},null,{"ID":2,"DHP":0}])", {}, {}},
        {"no history, no rounds", "null", {}, {}},
    };
    // All cases read into the same pvp_, so the order matters: the bond skill case expects no
    // rounds right after a case that stored one, which fails if old rounds survive a new read.
    for (const auto& c : cases) {
        fight(withHistory(c.history));
        const std::vector<ZQUserPVPData::RoundHistory> rounds = pvp_.GetPVPBattleHistories();
        // Has to be an ASSERT, because the loop below indexes roundSizes and won by r. A surplus
        // round would read past the end of both vectors.
        ASSERT_EQ(rounds.size(), c.roundSizes.size()) << c.name;
        EXPECT_EQ(pvp_.GetMaxStage(), c.won.size()) << c.name;
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            EXPECT_EQ(rounds[r].size(), c.roundSizes[r]) << c.name << " round " << r;
            // Rounds are numbered from 0 and each action carries the number of the round it was
            // put in. In the cases with sizes {1, 1} the second action must therefore say 1.
            for (const _ST_PVP_BATTLE_HISTORY& action : rounds[r]) EXPECT_EQ(action.round, static_cast<int>(r)) << c.name;
            EXPECT_EQ(pvp_.GetPVPRoundResult(static_cast<int>(r)), c.won[r]) << c.name << " round " << r;
        }
    }
}

// The numbers arrive in both forms, AN and AHP quoted and DN bare, and must read alike. Held in 32
// signed bits, 3000000002 would turn into -1294967294.
TEST_F(PvpEnterReplyTest, ActionsKeepTheirUniqueNumbersWhole) {
    fight(withHistory(R"([{"ID":1,"AN":"3000000002","AHP":"812","DN":3000000001,"DHP":0,"SID":7,"SE":"x"}])"));
    const ZQUserPVPData::RoundHistory round = pvp_.GetPVPBattleRoundHistories(0);
    // Stops the test before round[0] is touched if the single action was not stored.
    ASSERT_EQ(round.size(), 1u);
    EXPECT_EQ(round[0].attackerUnique, 3000000002LL);
    EXPECT_EQ(round[0].defenderUnique, 3000000001LL);
    EXPECT_EQ(round[0].attackerHP, 812);
    EXPECT_EQ(round[0].skillId, 7);
    EXPECT_EQ(round[0].effect, "x");
}

// Both lists are walked backwards, so the last element takes slot 0. The returned pictures follow
// the same walk, all opponents before the player's own cards.
TEST_F(PvpEnterReplyTest, TeamsFillTheirSlotsFromTheLastElementAndNameTheOpponentsPicturesFirst) {
    const std::vector<int> pictures = fight(R"({
        "enemylist":[{"sl64AvatarUniqueNumber":"11","slAvatarXmlUnique":2},
                     {"sl64AvatarUniqueNumber":"12","slAvatarXmlUnique":3},
                     {"sl64AvatarUniqueNumber":"13","slAvatarXmlUnique":99},
                     {"sl64AvatarUniqueNumber":"14","slAvatarXmlUnique":2},
                     {"sl64AvatarUniqueNumber":"15","slAvatarXmlUnique":3}],
        "mypartylist":[{"sl64AvatarUniqueNumber":"21","slAvatarXmlUnique":2},
                       {"sl64AvatarUniqueNumber":"22","slAvatarXmlUnique":0},
                       {"sl64AvatarUniqueNumber":"4000000023","slAvatarXmlUnique":3}]})");
    // Five opponents: the last four take slots 0 to 3, the first none (its picture still comes).
    const std::int64_t enemySlots[] = {15, 14, 13, 12};
    // Opponent 11 comes last in the backward walk, when 15, 14, 13 and 12 already hold the four
    // slots.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pvp_.GetPVPEnemyMember(i).avatar.uniqueNumber, enemySlots[i]) << i;
    // The member with card id 0 takes no slot: the next one moves up.
    EXPECT_EQ(pvp_.GetPVPMember(0).avatar.uniqueNumber, 4000000023LL);
    // Walking back from 4000000023, the member with card id 0 is passed over without using up slot
    // 1, so 21 lands there and slot 2 stays empty.
    EXPECT_EQ(pvp_.GetPVPMember(1).avatar.uniqueNumber, 21);
    EXPECT_EQ(pvp_.GetPVPMember(2).avatar.cardId, 0);
    // Unknown card 99 keeps its identity only and names no picture.
    EXPECT_EQ(pvp_.GetPVPEnemyMember(2).avatar.cardId, 99);
    // HP is worked out from the card table, so a card missing from it has none, although it still
    // occupies its slot.
    EXPECT_EQ(pvp_.GetPVPEnemyMember(2).HP, 0);
    // Opponents 15 to 11 give 3, 2, (99 skipped), 3, 2, and the player's cards give 3, (0
    // skipped), 2. Repeated ids stay in the list; nothing removes duplicates.
    EXPECT_EQ(pictures, (std::vector<int>{3, 2, 3, 2, 3, 2}));
}

// Because the walk starts at the end, a null hides the elements before it, not those after it:
// opponent 3 is read and opponent 1 is never reached. The closed round in this reply gives the
// second read something to clear.
TEST_F(PvpEnterReplyTest, AWalkStopsAtANullMemberAndAReadAgainStartsFromEmptyTeams) {
    fight(R"({"enemylist":[{"sl64AvatarUniqueNumber":"1","slAvatarXmlUnique":2},null,
                           {"sl64AvatarUniqueNumber":"3","slAvatarXmlUnique":3}],
              "mypartylist":[{"sl64AvatarUniqueNumber":"5","slAvatarXmlUnique":2},
                             {"sl64AvatarUniqueNumber":"6","slAvatarXmlUnique":3}],
              "battlehistory":[{"ID":1,"DHP":0}]})");
    EXPECT_EQ(pvp_.GetPVPEnemyMember(0).avatar.uniqueNumber, 3);
    EXPECT_EQ(pvp_.GetPVPEnemyMemberCount(), 1);
    EXPECT_EQ(pvp_.GetPVPMemberCount(), 2);
    // A reply without teams leaves none of the last fight's members or rounds behind.
    fight("{}");
    // An absent key must count as an empty team. If the read skipped missing lists without
    // clearing first, the counts would still be 1 and 2.
    EXPECT_EQ(pvp_.GetPVPEnemyMemberCount(), 0);
    EXPECT_EQ(pvp_.GetPVPMemberCount(), 0);
    EXPECT_EQ(pvp_.GetMaxStage(), 0);
    EXPECT_TRUE(pvp_.GetPVPBattleHistories().empty());
}

// Both sides field the same card with the same exp and over level, so any difference in stats
// comes from how the library bonuses are applied.
TEST_F(PvpEnterReplyTest, KnownCardsTakeTheirStatsAndOnlyTheOpponentTheReplysLibraryBonuses) {
    fight(R"({"enemylist":[{"sl64AvatarUniqueNumber":"1","slAvatarXmlUnique":3,"slAvatarExp":500,"ucOverLevelAvatar":2,
                            "slHistoryLibraryAvatarHP":7,"slHistoryLibraryAvatarAttack":"5","slHistoryLibraryAvatarAgility":3}],
              "mypartylist":[{"sl64AvatarUniqueNumber":"2","slAvatarXmlUnique":3,"slAvatarExp":500,"ucOverLevelAvatar":2,
                              "slHistoryLibraryAvatarHP":1000}]})");
    // The level is taken from card 3's own level table instead of being written as a number, so
    // the expected stats below follow the table that the reader uses.
    const int level = cards_.getCardLevelbyEXP(500, cards_.getZQcardStatusbyID(3).levelTable);
    const _ST_BATTLE_AVATAR enemy = pvp_.GetPVPEnemyMember(0);
    EXPECT_EQ(enemy.level, level);
    EXPECT_EQ(enemy.rank, 5);
    EXPECT_EQ(enemy.avatar.element, 4);
    EXPECT_EQ(enemy.avatar.overLevel, 2);
    // The opponent's stats start from the value without library and add the bonus in the reply: 7
    // HP, 5 attack (sent as a string) and 3 agility. Defence has no bonus key here, so it must
    // equal the plain value.
    EXPECT_EQ(enemy.HP, cards_.getCardStatusHPwithoutLibrary(3, level, 2, 0) + 7);
    EXPECT_EQ(enemy.maxHP, enemy.HP);
    EXPECT_EQ(enemy.attack, cards_.getCardStatusATTwithoutLibrary(3, level, 2, 0) + 5);
    EXPECT_EQ(enemy.agility, cards_.getCardStatusAGIwithoutLibrary(3, level, 2, 0) + 3);
    EXPECT_EQ(enemy.defence, cards_.getCardStatusDFFwithoutLibrary(3, level, 2, 0));
    const _ST_BATTLE_AVATAR mine = pvp_.GetPVPMember(0);
    // The player's own card goes through the getters that do not leave the library out, and the
    // 1000 in the reply must not show up in its HP.
    EXPECT_EQ(mine.HP, cards_.getCardStatusHP(3, level, 2, 0));
    EXPECT_EQ(mine.attack, cards_.getCardStatusATT(3, level, 2, 0));
}

// One reply is read twice, once for each kind of fight. It carries the streak and money keys both
// times, so the tournament's zeros come from the kind of fight and not from missing data.
TEST_F(PvpEnterReplyTest, RewardsOfASingleCombatAndOfATournament) {
    const Json::Value reply = testing_support::parseJson(R"({"win":true,"RewardPVPExp":30,"RewardPVPPoint":"12",
        "RewardMoney":900,"RewardSoulStar":1,"RewardCardXmlUnique":3,"sl64RewardCardUniqueNumber":"5000000009",
        "StraightWinCount":4,"StraightWinRewardPVPExp":6,"StraightWinRewardMoney":70,"StraightWinRewardPVPPoint":8,
        "StraightWinRewardSoulstar":2,"slChangeRewardGameMoney":950,"slChangePVPSystemMoney":-40})");
    ZQPVPResultData single;
    // Leaves a value that the reply does not carry, so that reading 0 afterwards proves the result
    // was reset before it was filled.
    single.SetTargetMaterialCardID(77);
    PvpEnterReply::readRewards(reply, E_PVP_BATTLE_TYPE_SINGLECOMBAT, cards_, single);
    EXPECT_EQ(single.GetTargetMaterialCardID(), 0) << "the result data starts empty";
    EXPECT_EQ(single.GetPVPBattleType(), E_PVP_BATTLE_TYPE_SINGLECOMBAT);
    EXPECT_EQ(static_cast<int>(single.GetPVPBattleActionType()), 1);
    // The flag picks the set of rewards: true gives the fight's own (30 exp), false the winning
    // streak's (6 exp).
    EXPECT_EQ(single.GetPVPExp(true), 30);
    EXPECT_EQ(single.GetRedBall(true), 12);
    EXPECT_EQ(single.GetGameMoney(true), 900);
    EXPECT_EQ(single.GetRazideRade(true), 1);
    EXPECT_EQ(single.GetRewardCard().cardId, 3);
    EXPECT_EQ(single.GetRewardCard().uniqueNumber, 5000000009LL);
    // The element is not in the reply. It comes from the card table, where card 3 has element 4.
    EXPECT_EQ(single.GetRewardCard().element, 4);
    EXPECT_EQ(single.GetStraightWinCount(), 4);
    EXPECT_EQ(single.GetPVPExp(false), 6);
    EXPECT_EQ(single.GetGameMoney(false), 70);
    EXPECT_EQ(single.GetRedBall(false), 8);
    EXPECT_EQ(single.GetRazideRade(false), 2);
    EXPECT_EQ(single.GetRewardGameMoney(), 950);
    EXPECT_EQ(single.GetChangePVPSystemMoney(), -40);

    // A tournament has no winning streak and no money changes of its own.
    ZQPVPResultData tournament;
    PvpEnterReply::readRewards(reply, E_PVP_BATTLE_TYPE_TOURNAMENT, cards_, tournament);
    EXPECT_EQ(tournament.GetPVPBattleType(), E_PVP_BATTLE_TYPE_TOURNAMENT);
    EXPECT_EQ(tournament.GetGameMoney(true), 900);
    EXPECT_EQ(tournament.GetStraightWinCount(), 0);
    EXPECT_EQ(tournament.GetGameMoney(false), 0);
    EXPECT_EQ(tournament.GetRewardGameMoney(), 0);
    EXPECT_EQ(tournament.GetChangePVPSystemMoney(), 0);
}

// The action type has three states: 1 for a win, 2 for a loss and 0 when the reply has no win key.
// won() has only two, so a missing key counts as not won. Strings and the number 1 are accepted as
// well as booleans.
TEST_F(PvpEnterReplyTest, TheActionTypeAndTheResultReadWinAlike) {
    const struct {
        const char* reply;
        int actionType;
        bool won;
    } cases[] = {
        {R"({"win":true})", 1, true},   {R"({"win":"true"})", 1, true}, {R"({"win":false})", 2, false},
        {R"({"win":"false"})", 2, false}, {R"({"win":1})", 1, true},   {"{}", 0, false},
    };
    for (const auto& c : cases) {
        const Json::Value reply = testing_support::parseJson(c.reply);
        ZQPVPResultData result;
        PvpEnterReply::readRewards(reply, E_PVP_BATTLE_TYPE_SINGLECOMBAT, cards_, result);
        EXPECT_EQ(static_cast<int>(result.GetPVPBattleActionType()), c.actionType) << c.reply;
        EXPECT_EQ(PvpEnterReply::won(reply), c.won) << c.reply;
        EXPECT_EQ(result.GetRewardCard().cardId, 0) << c.reply;
    }
}

// An empty key means the code has no text of its own here. 21010 and 21019 sit right beside listed
// codes, so they catch a range check that reaches one too far.
TEST(PvpEnterReplyRefusals, EachRefusalHasItsText) {
    const struct {
        std::int64_t code;
        const char* key;
    } cases[] = {
        {20004, "strEnterErrorPVP"},      {21011, "strPVPEnterError21011"}, {21015, "strPVPEnterError21015"},
        {21018, "strPVPEnterError21018"}, {21010, ""},                      {21019, ""},
        {0, ""},                          {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PvpEnterReply::refusalKey(c.code), c.key) << c.code;
}

// The profile is seeded first, so a key missing from the reply can be told from one that was read:
// the maximum stays 5 because only the current stamina and the exp were sent.
TEST(PvpEnterReplyStamina, ARefusalAndAFightTakeOnlyTheValuesTheyCarry) {
    ZQUserCommonData profile;
    profile.SetPVPStaminaNow(4);
    profile.SetPVPStaminaMax(5);
    profile.SetPVPExp(100);
    PvpEnterReply::readStaminaRefusal(testing_support::parseJson(R"({"ssPVPStaminaNow":2,"slPVPExp":"240"})"), profile);
    EXPECT_EQ(profile.GetPVPStaminaNow(), 2);
    EXPECT_EQ(profile.GetPVPStaminaMax(), 5);
    EXPECT_EQ(profile.GetPVPExp(), 240);

    // 77 is a marker that survives a reply without a date. The later check only asks that it
    // changed, without fixing which number the date text becomes.
    profile.SetPVPStaminaUseDate(77);
    PvpEnterReply::readStamina(testing_support::parseJson(R"({"ssPVPStaminaNow":0})"), profile);
    EXPECT_EQ(profile.GetPVPStaminaNow(), 0);
    EXPECT_EQ(profile.GetPVPStaminaUseDate(), 77);
    PvpEnterReply::readStamina(testing_support::parseJson(R"({"dtPVPStaminaUseDate":"2026-01-05 09:00:00"})"), profile);
    EXPECT_NE(profile.GetPVPStaminaUseDate(), 77);
    EXPECT_EQ(profile.GetPVPStaminaNow(), 0);
}

// Exactly 100 points either way keeps the deck; 101 turns it. Left (negative) goes up and right
// goes down, by one deck however long the swipe: from deck 3, 500 points lead to 2, not 1. At 1
// and 3 the deck stays put instead of wrapping round.
TEST(PvpTeamConfirm, ASwipeOfMoreThanAHundredPointsTurnsTheDeckWithinOneToThree) {
    using Screen = ZQPVPSingleCombatEnemyListMiddleDialog;
    const struct {
        int deck, dx, shown;
    } cases[] = {
        {1, -100, 1}, {1, -101, 2}, {2, -101, 3}, {3, -101, 3}, {2, 100, 2}, {2, 101, 1},
        {1, 101, 1},  {3, 500, 2},  {2, 0, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Screen::deckAfterSwipe(c.deck, c.dx), c.shown) << c.deck << " by " << c.dx;
    // The stamina held comes first and the stamina needed second; having exactly enough is enough.
    EXPECT_TRUE(Screen::enoughStamina(5, 5));
    EXPECT_FALSE(Screen::enoughStamina(4, 5));
    EXPECT_TRUE(Screen::enoughStamina(6, 5));
}

}  // namespace
