// The plain battle records: the PVE battle data, the result data, the board cell packing and
// the PVP data with its bond skill.

#include <gtest/gtest.h>

#include <json/json.h>

#include "BattleDataFixture.h"
#include "game/zq/data/BattleSnapshot.h"
#include "game/zq/data/ZQBackUpGameData.h"
#include "game/zq/data/ZQResultData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQUserPVPData.h"
#include "platform/JsonRead.h"

namespace battledata_test {
namespace {

// Nothing but the card id is set here. An empty slot reads card 0 through cardId(), so a nonzero
// id is enough to tell a filled slot from an empty one.
_ST_BATTLE_AVATAR withCard(int cardId) {
    _ST_BATTLE_AVATAR member;
    member.avatar.cardId = cardId;
    return member;
}

// Member slots run from 0 to 4. Writes to 5 and -1 are dropped and must not spill into a valid
// slot, so the loop reads the whole list back.
TEST(BattleRecords, BattleDataIgnoresSlotsAndStagesOutsideItsLists) {
    ZQUserBattleData battle;
    battle.SetBattleMember(5, withCard(9));
    battle.SetBattleMember(-1, withCard(9));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(battle.GetBattleMember(i).cardId(), 0) << i;
    // An index outside the list still yields a writable record. The next request for slot 7 reads
    // card 0 again, so nothing can be kept there.
    battle.GetBattleMember(7).avatar.cardId = 3;  // the spare record, never a member
    EXPECT_EQ(battle.GetBattleMember(7).cardId(), 0);

    // The list is longer than the count can express: 300 - 256 = 44.
    battle.SetBattleStageList(std::vector<_ST_BATTLE_STAGE>(300));
    EXPECT_EQ(battle.GetMaxStage(), 44) << "the stage count is an 8-bit value";
    battle.SetBattleStageList(std::vector<_ST_BATTLE_STAGE>(2));
    _ST_BATTLE_STAGE boss;
    boss.boss = 2;
    // With two stages, 0 and 1 are the valid indexes. Index 2 is one past the end and must not
    // grow the list, and reading stage 5 gives a record with boss 0. The same boss record is
    // accepted at index 1.
    battle.SetBattleStage(2, boss);
    EXPECT_EQ(battle.GetMaxStage(), 2);
    EXPECT_EQ(battle.GetBattleStage(5).boss, 0);
    battle.SetBattleStage(1, boss);
    EXPECT_EQ(battle.GetBattleStage(1).boss, 2);
}

// Each value is first set away from its cleared state, so a field that Clear skips cannot pass by
// chance. Total defence, total recovery and the strategy card threshold survive, so code that
// reuses a cleared record must set them again when they change.
TEST(BattleRecords, ClearKeepsTheTotalsTheCampaignSetsOnce) {
    ZQUserBattleData battle;
    battle.SetTotalHealPoint(10);
    battle.SetCurrentHealPoint(8);
    battle.SetTotalDefense(20);
    battle.SetTotalRecover(30);
    battle.SetMinSecretPlan(7);
    battle.SetTotalSecretPlan(5);
    battle.SetSecretPlanAddMore(1);
    battle.SetBattleMember(0, withCard(4));
    battle.SetBattleStageList(std::vector<_ST_BATTLE_STAGE>(3));
    battle.SetShowRank(true);
    battle.setGiftPoint(9);
    battle.Clear();
    EXPECT_EQ(battle.GetTotalHealPoint(), 0);
    EXPECT_EQ(battle.GetCurrentHealPoint(), 0);
    EXPECT_EQ(battle.GetTotalSecretPlan(), 0);
    EXPECT_EQ(battle.GetSecretPlanAddMore(), 0);
    EXPECT_EQ(battle.GetBattleMember(0).cardId(), 0);
    EXPECT_EQ(battle.GetMaxStage(), 0);
    EXPECT_FALSE(battle.GetShowRank());
    EXPECT_EQ(battle.getGiftPoint(), 0);
    EXPECT_EQ(battle.GetTotalDefense(), 20);
    EXPECT_EQ(battle.GetTotalRecover(), 30);
    EXPECT_EQ(battle.GetMinSecretPlan(), 7);
}

// CalcMinSecretPlan asks the callback for the costs and keeps the largest, in spite of its name:
// {3, 7, 5} gives 7 and replaces the 4 set by hand. With no costs the threshold drops to 0, and
// the earlier 7 does not linger.
TEST(BattleRecords, StrategyCardThresholdIsTheHighestCost) {
    ZQUserBattleData battle;
    battle.SetMinSecretPlan(4);
    battle.setStrategyCardCosts([] { return std::vector<int>{3, 7, 5}; });
    battle.CalcMinSecretPlan();
    EXPECT_EQ(battle.GetMinSecretPlan(), 7);
    battle.setStrategyCardCosts([] { return std::vector<int>{}; });
    battle.CalcMinSecretPlan();
    EXPECT_EQ(battle.GetMinSecretPlan(), 0);
}

// Init puts the event type back to -1, not 0, so a check for an unset event must compare with -1.
// The three mission rewards pass through Init untouched, and a caller that wants them gone has to
// set them itself.
TEST(BattleRecords, ResultInitKeepsTheGuildMissionRewards) {
    ZQResultData result;
    result.setMissionRewardGuildGoods(5);
    result.setMissionRewardPlayerGoods(6);
    result.setMissionRewardPlayerContribution(7);
    result.setRewardFriendPoint(8);
    result.SetEventType(2);
    result.SetSoulStar(3);
    result.SetRewardItemURL("https://example.invalid/a.png");
    result.SetVecAvatar(_ST_AVATAR());
    result.SetVecNewAvatar(_ST_AVATAR());
    result.Init();
    EXPECT_EQ(result.GetEventType(), -1);
    EXPECT_EQ(result.GetSoulStar(), 0);
    EXPECT_TRUE(result.GetRewardItemURL().empty());
    EXPECT_TRUE(result.GetVecAvatar().empty());
    EXPECT_TRUE(result.GetVecNewAvatar().empty());
    EXPECT_EQ(result.getRewardFriendPoint(), 0);
    EXPECT_EQ(result.getMissionRewardGuildGoods(), 5);
    EXPECT_EQ(result.getMissionRewardPlayerGoods(), 6);
    EXPECT_EQ(result.getMissionRewardPlayerContribution(), 7);
}

// A block packs as kind * 6 + colour for colours 1 to 6 and kinds 0 to 3, so (4, 3) gives 3 * 6 +
// 4 = 22. The colours 0, 7 and -1 pack to 0, the empty cell. Kind 4 counts as kind 0, so (3, 4)
// gives 3.
TEST(BattleRecords, BoardCellsPackAndUnpack) {
    const struct {
        int colour;
        int kind;
        int packed;
    } packing[] = {{1, 1, 7}, {4, 3, 22}, {6, 0, 6}, {4, 2, 16}, {3, 4, 3}, {0, 2, 0}, {7, 1, 0}, {-1, 0, 0}};
    for (const auto& c : packing) {
        ZQBackUpGameData::PuzzleCell cell;
        cell.colour = c.colour;
        cell.kind = c.kind;
        EXPECT_EQ(ZQBackUpGameData::BackupPuzzleDataBySL32(cell), c.packed) << c.colour << "/" << c.kind;
    }
    // The reverse is kind = (code - 1) / 6 and colour = (code - 1) % 6 + 1. Code 12 gives 11 / 6 =
    // 1 and 11 % 6 + 1 = 6; without first taking 1 off, it would come out as kind 2 with colour 0.
    const struct {
        int packed;
        int colour;
        int kind;
    } unpacking[] = {{16, 4, 2}, {6, 6, 0}, {24, 6, 3}, {7, 1, 1}, {12, 6, 1}, {13, 1, 2}, {19, 1, 3},
                     // An empty cell stays empty; codes outside 0 to 24 are no block.
                     {0, 0, 0}, {-6, 0, 0}, {25, 0, 0}};
    for (const auto& c : unpacking) {
        const ZQBackUpGameData::PuzzleCell cell = ZQBackUpGameData::SL32ByPuzzleData(c.packed);
        EXPECT_EQ(cell.colour, c.colour) << c.packed;
        EXPECT_EQ(cell.kind, c.kind) << c.packed;
        // The packed code has no room for a square's position, so both square fields come back as
        // -1, also for an empty cell.
        EXPECT_EQ(cell.squareColumn, -1) << c.packed;
        EXPECT_EQ(cell.squareRow, -1) << c.packed;
    }
    // A saved board goes through both directions, so a code that did not return to itself would
    // change a cell on resume. The loop covers the whole valid range, 0 included.
    for (int code = 0; code <= 24; ++code) {
        const BattleSnapshot::Cell cell = BattleSnapshot::unpackCell(code);
        EXPECT_EQ(BattleSnapshot::packCell(cell.colour, cell.kind), code) << code;
    }
}

TEST(BattleRecords, BackupSlotsOutsideTheirRangeChangeNothing) {
    ZQBackUpGameData backup;
    backup.SetLimitBlockIndex(6, 9);
    backup.SetLimitBlockIndex(-1, 9);
    backup.SetLimitSpecailBlockIndex(6, 9);
    // The two lists differ in their unset value: -1 for the limit blocks and 0 for the special
    // ones. Slots run from 0 to 5 in both.
    EXPECT_EQ(backup.GetLimitBlock(), (std::array<std::int32_t, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(backup.GetLimitSpecailBlock(), (std::array<std::int32_t, 6>{}));
    backup.SetLimitBlockIndex(5, 9);
    EXPECT_EQ(backup.GetLimitBlock()[5], 9);
    // Slot 5 is valid for the limits above but not for members, whose last slot is 4.
    backup.SetBattleMember(5, withCard(3));
    EXPECT_EQ(backup.GetBattleMember(5).cardId(), 0);
}

TEST(PvpRecords, TeamsRoundsAndHistories) {
    ZQUserPVPData pvp;
    // A PVP team has slots 0 to 3. The write to slot 4 is dropped, so slot 1 alone makes the count
    // 1, and the enemy team is counted apart.
    pvp.SetPVPMember(4, withCard(3));
    pvp.SetPVPMember(1, withCard(3));
    pvp.SetPVPEnemyMember(0, withCard(8));
    EXPECT_EQ(pvp.GetPVPMemberCount(), 1);
    EXPECT_EQ(pvp.GetPVPEnemyMemberCount(), 1);
    EXPECT_EQ(pvp.GetPVPMember(4).cardId(), 0);

    // This getter changes the record: asking about round 3 appends a single lost round, so the
    // count reads 1 and not 3. A caller that loops up to GetMaxStage while asking must allow for
    // that.
    EXPECT_FALSE(pvp.GetPVPRoundResult(3));
    EXPECT_EQ(pvp.GetMaxStage(), 1) << "asking a round adds it as lost";
    pvp.SetPVPRoundResult(1, true);
    EXPECT_TRUE(pvp.GetPVPRoundResult(1));

    // Round histories are indexed from 0. Two rounds make 1 the last valid index, and 2 and -1
    // both give an empty list.
    pvp.SetPVPBattleHistories(std::vector<ZQUserPVPData::RoundHistory>(2, ZQUserPVPData::RoundHistory(1)));
    EXPECT_EQ(pvp.GetPVPBattleRoundHistories(1).size(), 1u);
    EXPECT_TRUE(pvp.GetPVPBattleRoundHistories(2).empty());
    EXPECT_TRUE(pvp.GetPVPBattleRoundHistories(-1).empty());

    pvp.SetShowResult(true);
    pvp.SetClearPVPMoney(4);
    pvp.Clear();
    EXPECT_EQ(pvp.GetMaxStage(), 0);
    EXPECT_FALSE(pvp.GetShowResult());
    EXPECT_EQ(pvp.GetClearPVPMoney(), 0);
    EXPECT_EQ(pvp.GetPVPMemberCount(), 0);
    EXPECT_TRUE(pvp.GetPVPBattleHistories().empty());
}

// Both unique numbers are past 32 bits (5000000001 is above 4294967296), one given as text and the
// other as a number, and both forms must be read. Negative hit points are kept as they are. The
// round is the second argument of SetJson, not a key of the item.
TEST(PvpRecords, HistoryKeepsSixtyFourBitUniqueNumbers) {
    std::optional<Json::Value> item = JsonRead::parseObject(
        R"({"ID": 3, "AN": "5000000001", "AHP": 120, "DN": 9000000000123, "DHP": -5,
            "SID": 77, "SF": 2, "SA": 30, "SI": 1, "SE": "burn"})");
    ASSERT_TRUE(item);
    _ST_PVP_BATTLE_HISTORY history;
    history.SetJson(*item, 2);
    EXPECT_EQ(history.actionId, 3);
    EXPECT_EQ(history.attackerUnique, 5000000001LL);
    EXPECT_EQ(history.defenderUnique, 9000000000123LL);
    EXPECT_EQ(history.attackerHP, 120);
    EXPECT_EQ(history.defenderHP, -5);
    EXPECT_EQ(history.round, 2);
    EXPECT_EQ(history.effect, "burn");
}

TEST(PvpRecords, EnemyListItemsKeepWhatTheyDoNotSay) {
    std::optional<Json::Value> item = JsonRead::parseObject(
        R"({"slPlayerUniqueNumber": 12, "wstrNickName": "Rival", "ssWinCount": 4, "ssLoseCount": 1,
            "ssSinglecombatWinCount": 99, "slPVPRank": 30, "slRank": 3, "ucUserPictureOpen": 0,
            "wstrUserURL": "https://example.invalid/p.png", "bOldEnemy": 1})");
    ASSERT_TRUE(item);
    _ST_PVP_ENEMY ranked;
    // The item has no money key. Starting from 55 shows the difference between a field left alone
    // and one reset to 0.
    ranked.gameMoney = 55;
    ranked.SetJson(*item, PvpEnemyList::Ranking, false);
    EXPECT_EQ(ranked.playerUniqueNumber, 12);
    EXPECT_EQ(ranked.nickName, "Rival");
    EXPECT_EQ(ranked.wins, 4);
    EXPECT_EQ(ranked.losses, 1);
    EXPECT_EQ(ranked.pvpRank, 3) << "the ranking list's own rank";
    EXPECT_TRUE(ranked.rival);
    EXPECT_FALSE(ranked.pictureOpen);
    EXPECT_TRUE(ranked.pictureURL.empty()) << "a closed picture of a stranger is not taken";
    EXPECT_EQ(ranked.gameMoney, 55) << "an absent key leaves the field";

    _ST_PVP_ENEMY single;
    // The same item read for the other list takes its wins from ssSinglecombatWinCount (99, not 4)
    // and its rank from slPVPRank (30, not 3). The last argument marks a friend, which lets the
    // picture through although ucUserPictureOpen is 0.
    single.SetJson(*item, PvpEnemyList::SingleCombat, true);
    EXPECT_EQ(single.wins, 99);
    EXPECT_EQ(single.pvpRank, 30);
    EXPECT_EQ(single.pictureURL, "https://example.invalid/p.png") << "a friend's picture is taken";
}

TEST(PvpRecords, ResultRewardsAndInit) {
    ZQPVPResultData result;
    // The flag selects one of two separate amounts, so the second call must not overwrite the
    // first.
    result.SetRedBall(10, true);
    result.SetRedBall(20, false);
    EXPECT_EQ(result.GetRedBall(true), 10);
    EXPECT_EQ(result.GetRedBall(false), 20);
    result.SetStraightWinCount(3);
    result.SetPVPBattleType(E_PVP_BATTLE_TYPE_TOURNAMENT);
    _ST_AVATAR card;
    // Both fields are filled because Init treats them differently. After it, an experience value
    // is no sign of a reward card; the card id is what tells.
    card.cardId = 5;
    card.exp = 9;
    result.SetRewardCard(card);
    result.Init();
    EXPECT_EQ(result.GetRedBall(false), 0);
    EXPECT_EQ(result.GetStraightWinCount(), 0);
    EXPECT_EQ(result.GetPVPBattleType(), E_PVP_BATTLE_TYPE_NONE);
    EXPECT_EQ(result.GetRewardCard().cardId, 0);
    EXPECT_EQ(result.GetRewardCard().exp, 9) << "only the card's id and unique number are cleared";
}

// The bond skill over a small card table: card 1 leads with partners 1 to 4.
class BondSkillTest : public BattleDataTest {};

// Slot 0 holds the leader. With p different partners beside it, my skill is entry p of the
// leader's skill array, counted from 0, and the enemy's is entry p - 1, or 0 when p is 0. Team {1,
// 2, 9, 3} has p = 2, giving 503 and 502. Repeated partners count once, so {1, 2, 2, 2} has p = 1.
TEST_F(BondSkillTest, BondSkillCountsEachPartnerOnce) {
    // The small card table goes into the pack before start() creates the game data. Card 1 also
    // appears in its own partner list.
    writePack({{"ZQ/data/AvatarInfo.xml",
                "<AvatarInfo><Info>"
                "<Card slAvatarXmlUnique=\"1\" slSkillLeaderAvatar=\"1:2:3:4\" "
                "slLeaderSkillArray=\"501:502:503:504:505\"/>"
                "<Card slAvatarXmlUnique=\"2\"/><Card slAvatarXmlUnique=\"3\"/><Card slAvatarXmlUnique=\"4\"/>"
                "</Info></AvatarInfo>"}});
    ZQUserGameData& data = start();
    ZQUserPVPData& pvp = *data.getZQUserPVPData();
    const struct {
        const char* name;
        std::array<int, 4> team;
        int mine;
        int enemy;
    } cases[] = {
        {"every partner", {1, 2, 3, 4}, 504, 503},
        {"two partners", {1, 2, 9, 3}, 503, 502},
        {"one partner three times", {1, 2, 2, 2}, 502, 501},
        {"no partner", {1, 9, 9, 9}, 501, 0},
        {"a leader without a leader skill", {2, 1, 3, 4}, 0, 0},
        {"no leader", {0, 1, 2, 3}, 0, 0},
    };
    for (const auto& c : cases) {
        // Both sides get the same four cards, so a difference between the two results comes from
        // the side alone. All four slots are rewritten, which leaves nothing over from the case
        // before.
        for (int i = 0; i < 4; ++i) {
            pvp.SetPVPMember(i, withCard(c.team[i]));
            pvp.SetPVPEnemyMember(i, withCard(c.team[i]));
        }
        EXPECT_EQ(pvp.GetMyBondSkill(), c.mine) << c.name;
        EXPECT_EQ(pvp.GetEnemyBondSkill(), c.enemy) << c.name;
    }
}

}  // namespace
}  // namespace battledata_test
