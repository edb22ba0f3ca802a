// What the PVP result books and shows: the rewards booked once (the show-result flag), the reward
// card put where its kind belongs, the PVP level-up's data, and the battle log's lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardTablesFixture.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQUserCommonData.h"
#include "game/zq/data/ZQUserGameData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "game/zq/ui/pvp/PvpLevelUp.h"
#include "game/zq/ui/pvp/ZQPVPBattleLogMiddleDialog.h"
#include "game/zq/ui/pvp/ZQPVPResultMiddleDialog.h"

namespace {

using Booking = ZQPVPResultMiddleDialog::Booking;
using Line = ZQPVPBattleLogMiddleDialog::_ST_PVP_BATTLELOG;

// Fixture for booking rewards without a screen. The four starting balances (90, 1000, 10 and 50)
// differ from each other, so an amount added to the wrong one shows up in the totals.
class PvpResultBooking : public ::testing::Test {
 protected:
    // Also called by hand inside a loop of cases, so it must put back everything a booking changes
    // that the loop checks: the four balances and the show-result flag. It does not touch the
    // result data or the card lists.
    void SetUp() override {
        profile().SetPVPExp(90);
        profile().SetGameMoney(1000);
        profile().SetRazideRadeCount(10);
        profile().SetPVPPoint(50);
        pvp().SetShowResult(true);
    }

    ZQUserCommonData& profile() { return *game->getZQUserCommonData(); }
    ZQUserPVPData& pvp() { return *game->getZQUserPVPData(); }
    ZQPVPResultData& result() { return *game->getZQPVPResultData(); }
    // Books through the class itself, with no dialog built. The three objects are the ones the
    // accessors return, so a test reads the effect of the booking back through profile() and
    // pvp().
    Booking book() { return ZQPVPResultMiddleDialog::bookRewards(pvp(), result(), profile()); }

    // The accessors go through this pointer at each call, so a test can swap in a new game and
    // profile(), pvp() and result() follow. References taken before the swap would dangle.
    std::unique_ptr<ZQUserGameData> game = std::make_unique<ZQUserGameData>();
};

// Traced from 1000 money: a loss with reward money 100 ends at 900, a loss with -40 ends at 960,
// and the win ends at 1000 + 100 + 30 + 20 = 1150. The win also takes experience from 90 to 130,
// points from 50 to 60 and stars from 10 to 13.
TEST_F(PvpResultBooking, EachCaseBooksItsBalances) {
    const struct {
        const char* what;
        int action;        // 1 won, 2 lost
        int rewardMoney;   // "slChangeRewardGameMoney"
        int battleMoney;   // the battle reward's money
        int streakMoney;   // the winning streak's
        int exp, streakExp, points, streakPoints, stars, streakStars;
        int money;         // the money booked
    } cases[] = {
        {"a loss's reward money counts against the player", 2, 100, 0, 0, 5, 0, 0, 0, 0, 0, -100},
        {"a negative reward money is not negated again", 2, -40, 0, 0, 5, 0, 0, 0, 0, 0, -40},
        {"a win adds the reward, battle and streak money", 1, 100, 30, 20, 30, 10, 7, 3, 2, 1, 150},
    };
    for (const auto& c : cases) {
        // The framework runs SetUp once per test, not once per case. Without this call the second
        // case would start from 900 money and with the show-result flag already lowered, so it
        // would book nothing.
        SetUp();
        result().Init();
        result().SetPVPBattleActionType(static_cast<E_PVP_BATTLE_ACTIONTYPE>(c.action));
        result().SetRewardGameMoney(c.rewardMoney);
        // The second argument picks the part: true sets the battle's own amount, false the winning
        // streak's. The experience, point and star setters below follow the same pattern, and the
        // booking adds both parts.
        result().SetGameMoney(c.battleMoney, true);
        result().SetGameMoney(c.streakMoney, false);
        result().SetPVPExp(c.exp, true);
        result().SetPVPExp(c.streakExp, false);
        result().SetRedBall(c.points, true);
        result().SetRedBall(c.streakPoints, false);
        result().SetRazideRade(c.stars, true);
        result().SetRazideRade(c.streakStars, false);
        const Booking booking = book();
        EXPECT_TRUE(booking.booked) << c.what;
        // Booking lowers the flag SetUp raised. That is what stops a screen built again from
        // paying the same rewards twice.
        EXPECT_FALSE(pvp().GetShowResult()) << c.what;
        EXPECT_EQ(profile().GetGameMoney(), 1000 + c.money) << c.what;
        EXPECT_EQ(booking.oldMoney, 1000) << c.what;
        EXPECT_EQ(booking.newMoney, 1000 + c.money) << c.what;
        EXPECT_EQ(profile().GetPVPExp(), 90 + c.exp + c.streakExp) << c.what;
        EXPECT_EQ(booking.newExp, 90 + c.exp + c.streakExp) << c.what;
        EXPECT_EQ(profile().GetPVPPoint(), 50 + c.points + c.streakPoints) << c.what;
        EXPECT_EQ(profile().GetRazideRadeCount(), 10 + c.stars + c.streakStars) << c.what;
    }
}

// The result data stays filled between the two calls, so the lowered flag is what separates them.
// The first booking takes money to 1030 and experience to 120, and the second must leave both
// there.
TEST_F(PvpResultBooking, ASecondBuildOfTheScreenBooksNothing) {
    result().SetPVPBattleActionType(static_cast<E_PVP_BATTLE_ACTIONTYPE>(1));
    result().SetGameMoney(30, true);
    result().SetPVPExp(30, true);
    _ST_AVATAR card;
    card.cardId = 6001;
    result().SetRewardCard(card);
    // Stops the test here if nothing was booked, because the comparisons below would then hold
    // without proving anything.
    ASSERT_TRUE(book().booked);
    // The balances and the material count are taken after the first booking, so a difference
    // further down can come from the second call alone.
    const int money = profile().GetGameMoney();
    const int exp = profile().GetPVPExp();
    const std::size_t materials = profile().GetListTreasureMaterialCard().size();

    const Booking again = book();
    EXPECT_FALSE(again.booked);
    EXPECT_EQ(again.newExp, again.oldExp) << "no level-up can follow a booking that booked nothing";
    EXPECT_EQ(profile().GetGameMoney(), money);
    EXPECT_EQ(profile().GetPVPExp(), exp);
    EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), materials) << "the card is not added twice";
}

// Each card goes straight to inputMyInventory, without a booking around it. The three counts are
// the sizes expected afterwards, so a card put in a wrong list fails twice: once for the list it
// missed and once for the list it entered.
TEST_F(PvpResultBooking, TheRewardCardJoinsTheListOfItsKindAndTheCollectionAsOwned) {
    const struct {
        int cardId;
        std::size_t characters, strategies, materials;
        bool collected;  // in one of the collections, as owned
    } cases[] = {
        {12, 1, 0, 0, true},     // a character card
        {2001, 0, 1, 0, true},   // a strategy card
        {6001, 0, 0, 1, false},  // a material card (no collection holds materials)
        {4001, 0, 0, 0, true},   // a treasure card: no list here
        {10001, 0, 0, 0, false},  // a shop item: a kind without a list
        {0, 0, 0, 0, false},     // no card
    };
    for (const auto& c : cases) {
        // A new game for each card keeps the lists and collections empty at the start. The
        // expected sizes are therefore plain 0 or 1 and do not add up from case to case.
        game = std::make_unique<ZQUserGameData>();
        _ST_AVATAR card;
        card.cardId = c.cardId;
        // This value needs more than 32 bits. If it passed through a 32-bit integer on its way to
        // the list, 0x23456789 would be left and the check below would fail.
        card.uniqueNumber = 0x123456789LL;
        ZQPVPResultMiddleDialog::inputMyInventory(card, profile());
        const auto characters = profile().GetMapCard();
        EXPECT_EQ(characters.size(), c.characters) << c.cardId;
        EXPECT_EQ(profile().GetListSecretPlan().size(), c.strategies) << c.cardId;
        EXPECT_EQ(profile().GetListTreasureMaterialCard().size(), c.materials) << c.cardId;
        // Element 0 exists just for the character card; in the other cases the list is empty and
        // reading it would be out of range.
        if (!characters.empty()) {
            EXPECT_EQ(characters[0].uniqueNumber, 0x123456789LL) << "64-bit unique number kept";
        }
        // Looks the card up with find, which adds no entry, and gives 0 when the collection does
        // not hold the card.
        const auto kindOf = [&](const ZQUserCommonData::CollectionMap& m) {
            const auto it = m.find(c.cardId);
            return it == m.end() ? 0 : static_cast<int>(it->second.kind);
        };
        // A collection without the card gives 0, so the maximum is the kind from whichever
        // collection holds it. Owned is 3, and 0 means that none of the three has the card.
        const int kind = std::max({kindOf(profile().GetmapCollection()), kindOf(profile().GetmapSecretPlanCollection()),
                                   kindOf(profile().GetmapTreasureCollection())});
        EXPECT_EQ(kind, c.collected ? 3 : 0) << c.cardId;
    }
}

// Battle levels 1 (0..99), 2 (100..299), 3 (300..).
class PvpLevelUpData : public cards_test::CardTablesTest {
 protected:
    // The order matters: the base fixture is set up first, then the table is written, and
    // initXmData comes last because it loads the levels the tests look up. Each row's slAccrueExp
    // is the previous row's slAccrueExp plus its slNeedExp: 0 + 100 = 100, then 100 + 200 = 300.
    void SetUp() override {
        CardTablesTest::SetUp();
        writePack({{"ZQ/data/ZQ_BattleLevel.xml", R"(<ZQ_BattleLevel>
  <Row ID="1" slLevel="1" Grade="1" slAccrueExp="0" slNeedExp="100" ZQ_BATTLE_StaminaMax="3" Rival="3"/>
  <Row ID="2" slLevel="2" Grade="1" slAccrueExp="100" slNeedExp="200" ZQ_BATTLE_StaminaMax="5" Rival="4"/>
  <Row ID="3" slLevel="3" Grade="2" slAccrueExp="300" slNeedExp="300" ZQ_BATTLE_StaminaMax="6" Rival="6"/>
</ZQ_BattleLevel>)"}});
        levels.initXmData();
    }
    ZQPlayerData levels;
};

// Experience 90 and 95 both lie in level 1, 105 lies in level 2 and 320 in level 3. A new level
// lifts stamina to its maximum, but a player who already holds 9 against a maximum of 5 keeps the
// 9.
TEST_F(PvpLevelUpData, ALevelCrossedRefillsStaminaAndRaisesTheRivalMaximum) {
    const struct {
        int oldExp, newExp;
        bool changes;
        int staminaBefore;
        int stamina, staminaMax, rivals;  // after applying the new level
    } cases[] = {
        {90, 95, false, 1, 1, 3, 3},   // the same level: nothing to apply
        {90, 105, true, 1, 5, 5, 4},   // one level: refilled to the new maximum
        {90, 320, true, 2, 6, 6, 6},   // two levels at once: the last level's row
        {90, 105, true, 9, 9, 5, 4},   // stamina above the maximum is never lowered
    };
    for (const auto& c : cases) {
        // Starts with the maxima of level 1 (3 stamina, 3 rivals), so the case that stays in level
        // 1 expects these same values back.
        ZQUserCommonData common;
        common.SetPVPStaminaMax(3);
        common.SetPVPStaminaNow(static_cast<std::int16_t>(c.staminaBefore));
        common.SetOldEnemyMax(3);
        EXPECT_EQ(PvpLevelUp::levelChanges(levels, c.oldExp, c.newExp), c.changes) << c.newExp;
        // The row is looked up by the new experience alone. Going from 90 to 320 takes level 3's 6
        // and 6 at once and does not stop at level 2's 5 and 4.
        if (c.changes) PvpLevelUp::applyLevel(common, levels.getPlayerBttleLevelInfobyEXP(c.newExp), c.newExp);
        EXPECT_EQ(common.GetPVPStaminaNow(), c.stamina) << c.newExp;
        EXPECT_EQ(common.GetPVPStaminaMax(), c.staminaMax) << c.newExp;
        EXPECT_EQ(common.GetOldEnemyMax(), c.rivals) << c.newExp;
        // Applying a level also stores the new experience. Without a level change nothing is
        // applied and this object was given no experience, so there is nothing to compare.
        if (c.changes) {
            EXPECT_EQ(common.GetPVPExp(), c.newExp);
        }
    }
}

// The battle log of a hand-made fight: my cards 11 and 12, the opponent's 21 and 22.
class PvpBattleLog : public ::testing::Test {
 protected:
    void SetUp() override {
        member(true, 0, 11);
        member(true, 1, 12);
        member(false, 0, 21);
        member(false, 1, 22);
    }

    // Puts a card in a slot of either team. Card 11 gets the unique number 1099511627787, while
    // its card id stays 11. record() adds the same 2^40, and without that match no actor would be
    // found in a team.
    void member(bool mine, int slot, std::int64_t unique) {
        _ST_BATTLE_AVATAR m;
        m.avatar.uniqueNumber = unique + (std::int64_t{1} << 40);  // beyond 32 bits on purpose
        m.avatar.cardId = static_cast<int>(unique);
        mine ? pvp().SetPVPMember(slot, m) : pvp().SetPVPEnemyMember(slot, m);
    }

    // Builds one blow from the short card numbers. defenderHP is what the defender has left after
    // it, so 0 marks the record that decides the round.
    static _ST_PVP_BATTLE_HISTORY record(int id, std::int64_t attacker, std::int64_t defender, int defenderHP) {
        _ST_PVP_BATTLE_HISTORY r;
        r.actionId = id;
        r.attackerUnique = attacker + (std::int64_t{1} << 40);
        r.defenderUnique = defender + (std::int64_t{1} << 40);
        r.defenderHP = defenderHP;
        return r;
    }

    // Stores the rounds, then builds the lines from that data with no dialog open. The teams must
    // already be in place, because the side of a line depends on which team holds the acting card.
    std::vector<Line> log(const std::vector<ZQUserPVPData::RoundHistory>& rounds) {
        pvp().SetPVPBattleHistories(rounds);
        return ZQPVPBattleLogMiddleDialog::buildLog(pvp(), *game->getZQcardInfoData());
    }

    // Flattens each line to its text key and a sign, + for my side and - for the opponent's, so
    // one comparison covers texts, sides and order together.
    static std::vector<std::string> keys(const std::vector<Line>& lines) {
        std::vector<std::string> out;
        for (const Line& l : lines) out.push_back(l.key + (l.kind ? "+" : "-"));
        return out;
    }

    ZQUserPVPData& pvp() { return *game->getZQUserPVPData(); }
    std::unique_ptr<ZQUserGameData> game = std::make_unique<ZQUserGameData>();
};

TEST_F(PvpBattleLog, RoundsOpenMeetAndEndWithTheRightLinesAndSides) {
    // Round 1: a bond skill before the opener, I hit, the opponent hits, I end it.
    // Round 2: the opponent's new card opens (the acting side changed), it ends it with a cut-in.
    const std::vector<ZQUserPVPData::RoundHistory> rounds = {
        {record(1001, 11, 21, 500), record(0, 11, 21, 500), record(10, 11, 21, 200), record(10, 21, 11, 300),
         record(10, 11, 21, 0)},
        {record(0, 22, 11, 300), record(1, 22, 11, 0)},
    };
    const std::vector<std::string> expected = {
        "strPVPActionID1001+",
        "strPVPActionID0_CardInfo+", "strPVPActionID0_CardInfo-", "strPVPActionID0_Start+",
        "strPVPActionID10+", "strPVPActionID10-", "strPVPActionID10+", "strPVPActionIDWin+",
        // The opponent's card is new: the line names the opponent's side, in my colour.
        "strPVPActionID0_NextCard+",
        "strPVPActionID0_CardInfo+", "strPVPActionID0_CardInfo-", "strPVPActionID0_Start+",
        "strPVPActionID1-", "strPVPActionIDLastWin-",
    };
    EXPECT_EQ(keys(log(rounds)), expected);
}

TEST_F(PvpBattleLog, OnlyTheLastRecordOfTheLastRoundWinsTheFight) {
    // A round decided before its last record, and a last round ending on a skill record.
    const std::vector<ZQUserPVPData::RoundHistory> rounds = {
        {record(0, 11, 21, 500), record(10, 11, 21, 0), record(1011, 11, 21, 0)},
        {record(0, 11, 22, 500), record(10, 11, 22, 0), record(1011, 11, 22, 0)},
    };
    int lastWins = 0, wins = 0;
    for (const Line& l : log(rounds)) {
        lastWins += l.key == "strPVPActionIDLastWin";
        wins += l.key == "strPVPActionIDWin";
    }
    EXPECT_EQ(lastWins, 0) << "the deciding record is not the last record of the last round";
    EXPECT_EQ(wins, 2);
}

TEST_F(PvpBattleLog, AnActorOfNeitherTeamCountsAsMineAndTheLogGoesOn) {
    // Cards 99 and 98 belong to no team: one acts, the other is hit. The final hit closes the
    // single round as its last record, so it gives the last-win line and not the plain one.
    const std::vector<ZQUserPVPData::RoundHistory> rounds = {
        {record(0, 11, 21, 500), record(10, 99, 21, 200), record(10, 21, 98, 100), record(10, 11, 21, 0)},
    };
    const std::vector<std::string> expected = {
        "strPVPActionID0_CardInfo+", "strPVPActionID0_CardInfo-", "strPVPActionID0_Start+",
        "strPVPActionID10+",  // no one's card: my side
        "strPVPActionID10-",  // the opponent hits a card of no one: written to the log, goes on
        "strPVPActionID10+", "strPVPActionIDLastWin+",
    };
    EXPECT_EQ(keys(log(rounds)), expected);
}

}  // namespace
