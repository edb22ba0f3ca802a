// The battle set-up of a map entry: which enemy of a boss stage is the boss, how the entry reply's
// stages are read (where reading stops, what an unknown enemy keeps), the level and turn draws,
// the map's wait entry and the exchange trade's material lists.

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>
#include <vector>

#include "cards/CardTablesFixture.h"
#include "common/JsonParse.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQTeamData.h"
#include "game/zq/data/ZQTutorialData.h"
#include "game/zq/data/ZQUserBattleData.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "game/zq/ui/campaign/DungeonEntry.h"

namespace {

// Sets just the three values the boss choice compares. The other fields keep what the struct's own
// construction gives them, so the bossMark tests below can start from unmarked enemies.
_ST_BATTLE_ENEMY enemy(int id, int rank, int hp) {
    _ST_BATTLE_ENEMY e;
    e.enemyId = id;
    e.rank = static_cast<std::int16_t>(rank);
    e.HP = hp;
    return e;
}

TEST(DungeonEntryBoss, TheMarkGoesWhereTheWalkEnds) {
    // Each row gives the enemies, the boss id and the index that has to come back. In the second
    // row the walk starts at enemy 2 (rank 3, 500 HP) and moves on to enemy 3, which shares rank 3
    // and has 600 HP, so index 2 is marked. In the third row enemy 4 has 900 HP but rank 4, so the
    // mark stays at index 0.
    const struct {
        const char* name;
        std::vector<_ST_BATTLE_ENEMY> enemies;
        int bossId;
        std::size_t marked;
    } cases[] = {
        {"the named boss", {enemy(1, 5, 900), enemy(2, 1, 100), enemy(3, 5, 100)}, 2, 1},
        {"a later enemy of the boss's rank with more HP", {enemy(1, 1, 100), enemy(2, 3, 500), enemy(3, 3, 600)}, 2, 2},
        {"a later enemy of another rank stays behind the boss", {enemy(2, 3, 500), enemy(3, 4, 900)}, 2, 0},
        {"no named boss: the highest rank", {enemy(1, 2, 900), enemy(2, 4, 100), enemy(3, 3, 800)}, 0, 1},
        {"no named boss: a tie goes to more HP", {enemy(1, 4, 100), enemy(2, 4, 300), enemy(3, 2, 900)}, 0, 1},
        {"no named boss: a full tie keeps the earliest", {enemy(1, 4, 300), enemy(2, 4, 300)}, 0, 0},
        {"a negative id counts as none", {enemy(1, 1, 100), enemy(2, 2, 100)}, -1, 1},
        {"an absent boss and a higher rank later: the first", {enemy(1, 1, 500), enemy(2, 6, 100)}, 9, 0},
        {"one enemy", {enemy(7, 1, 1)}, 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DungeonEntry::bossOf(c.enemies, c.bossId), c.marked) << c.name;
    // An empty list also gives 0, the same value as a mark on the first enemy, so the result is an
    // index only when the list has enemies.
    EXPECT_EQ(DungeonEntry::bossOf({}, 3), 0u);
}

TEST(DungeonEntryDraws, ADrawStaysInItsRangeAndNeverReachesTheTop) {
    engine::Rand48 random(11);
    // The upper bound is exclusive: 3..6 can give 3, 4 or 5, and -2..1 can give -2, -1 or 0. 1..2
    // leaves only 1. The equal pair 5..5 and the reversed pair 7..3 have no values to choose from
    // and give their minimum.
    const struct {
        int min, max;
    } ranges[] = {{5, 5}, {3, 6}, {1, 2}, {7, 3}, {-2, 1}};
    for (const auto& r : ranges) {
        // One draw could fall inside the range by luck, so each range is drawn many times from the
        // one running stream.
        for (int i = 0; i < 200; ++i) {
            const int drawn = DungeonEntry::drawBetween(random, r.min, r.max);
            if (r.max <= r.min) {
                EXPECT_EQ(drawn, r.min) << r.min << ".." << r.max;
            } else {
                EXPECT_GE(drawn, r.min);
                EXPECT_LT(drawn, r.max);
            }
        }
    }
    // The same seed draws the same values: min + next mod (max - min), as the game's stream has it.
    engine::Rand48 a(4), b(4);
    // Two generators are needed because next() advances its stream: the raw value read from b is
    // the one a has just used up inside drawBetween. The divisor 3 is 6 - 3.
    EXPECT_EQ(DungeonEntry::drawBetween(a, 3, 6), 3 + static_cast<int>(b.next() % 3));
}

TEST(DungeonEntryWait, ATimedMapWaitsItsCoolTimeFromTheEntry) {
    // The list is const and serves all the calls below, so each result has to be a list of its own
    // and starts from these two entries.
    const std::vector<_ST_MAPUSED> list = {{7, 100}, {1005, 200}};
    const std::int64_t t = 1709287200;
    // Map 1005 already has an entry, so its end time is replaced where it stands and the list
    // keeps its length: 200 becomes the entry time plus 600. The entry of map 7 beside it must not
    // move.
    const std::vector<_ST_MAPUSED> replaced = DungeonEntry::withMapWait(list, 1005, 600, t);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[1].waitEndTime, t + 600);
    EXPECT_EQ(replaced[0].waitEndTime, 100);
    // Map 1006 has no entry yet, so one is added behind the existing two.
    const std::vector<_ST_MAPUSED> appended = DungeonEntry::withMapWait(list, 1006, 600, t);
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_EQ(appended[2].mapId, 1006);
    EXPECT_EQ(appended[2].waitEndTime, t + 600);
    // Two separate reasons leave the list alone. Maps 999 and 1000 get no wait even with a cool
    // time of 600, while map 1005, which did wait above, gets none from a cool time of zero or
    // less.
    const struct {
        int map, coolTime;
    } untouched[] = {{999, 600}, {1000, 600}, {1005, 0}, {1005, -5}};
    for (const auto& c : untouched) {
        const std::vector<_ST_MAPUSED> same = DungeonEntry::withMapWait(list, c.map, c.coolTime, t);
        // The length shows that maps 999 and 1000 were not appended. The end time checked next
        // shows that map 1005 kept its old wait of 200 and was not reset to the entry time.
        ASSERT_EQ(same.size(), 2u) << c.map;
        EXPECT_EQ(same[1].waitEndTime, 200) << c.map;
    }
}

TEST(DungeonEntryMaterials, EachMaterialSendsAtMostFiveCardsAndType75None) {
    nsExchangeHouse::_TRADE trade;
    // Materials and selections are parallel arrays: the cards chosen for material i stand in
    // selections[i]. The fourth material is left as constructed to show what an unused one sends.
    trade.materials[0].type = 3;
    trade.selections[0].uniques = {11, 12};
    // A card is selected here on purpose. Type 75 has to send nothing even then, so lists[1]
    // begins with -1 and not with 21.
    trade.materials[1].type = 75;
    trade.selections[1].uniques = {21};
    trade.materials[2].type = 71;
    // Seven cards are chosen and a list carries five, so 31 to 35 go out while 36 and 37 are left
    // behind.
    trade.selections[2].uniques = {31, 32, 33, 34, 35, 36, 37};
    const DungeonEntry::MaterialLists lists = DungeonEntry::materialLists(&trade);
    EXPECT_EQ(lists[0][0], 11);
    EXPECT_EQ(lists[0][1], 12);
    // Places after the last chosen card hold -1, so a reader can tell an unused place from a
    // card's unique number.
    EXPECT_EQ(lists[0][2], -1);
    EXPECT_EQ(lists[1][0], -1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(lists[2][k], 31 + k);
    EXPECT_EQ(lists[3][0], -1);
    // Without a trade the lists still come back in full size, filled with -1, so a caller can send
    // them without a case of its own.
    for (const auto& list : DungeonEntry::materialLists(nullptr))
        for (long long entry : list) EXPECT_EQ(entry, -1);
}

TEST(DungeonEntryZones, ExchangeZonesSendAndMaterialZonesSpend) {
    // The rows sit on the edges of the ranges. 2014 and 2021 to 2030 are both exchange and
    // material zones, 2015 and 2031 to 2040 are exchange zones only, and the neighbours 2013, 2020
    // and 2041 are neither.
    const struct {
        int zone;
        bool exchange, material;
    } cases[] = {{1, false, false},    {2013, false, false}, {2014, true, true},  {2015, true, false},
                 {2020, false, false}, {2021, true, true},   {2030, true, true},  {2031, true, false},
                 {2040, true, false},  {2041, false, false}, {4001, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(DungeonEntry::isExchangeZone(c.zone), c.exchange) << c.zone;
        EXPECT_EQ(DungeonEntry::isMaterialExchangeZone(c.zone), c.material) << c.zone;
    }
}

// The entry reply read against small tables: enemies 1 and 2 are known (cards 2 and 3), map 5
// plays stages 21 and 22, stage 22 names enemy 2 its boss.
class DungeonEntryStages : public cards_test::CardTablesTest {
 protected:
    // The order matters: the base class is set up first, then the pack is written, and only then
    // are the tables loaded from it. The map table is handed the card table before its own load.
    void SetUp() override {
        CardTablesTest::SetUp();
        // Several values are chosen for one test each. Enemy 1 has a turn range of 2 to 4 and so a
        // real draw, while enemy 2 has 3 to 3 and so a fixed one. Stage 21 names no boss (0). Team
        // 50001 names card 99, which the card table lacks, and leaves its last slot at 0.
        writePack({{"ZQ/data/AvatarInfo.xml",
                    "<AvatarInfo><Info><Card slAvatarXmlUnique=\"2\" ssAvatarRank=\"3\" ssAvatarElement=\"2\"/>"
                    "<Card slAvatarXmlUnique=\"3\" ssAvatarRank=\"5\" ssAvatarElement=\"4\"/></Info></AvatarInfo>"},
                   {"ZQ/data/ZQ_EnemyInfo.xml",
                    "<ZQ_EnemyInfo><Info>"
                    "<Enemy EnemyID=\"1\" slAvatarXmlUnique=\"2\" ZQEnemyLv=\"4\" slEnemyHp=\"800\" slEnemyAttack=\"90\""
                    " slEnemyDefence=\"30\" slAvatarBattleMinTurn=\"2\" slAvatarBattleMaxTurn=\"4\" slEnemySkill=\"7\"/>"
                    "<Enemy EnemyID=\"2\" slAvatarXmlUnique=\"3\" ZQEnemyLv=\"6\" slEnemyHp=\"1600\" slEnemyAttack=\"180\""
                    " slEnemyDefence=\"60\" slAvatarBattleMinTurn=\"3\" slAvatarBattleMaxTurn=\"3\"/>"
                    "</Info></ZQ_EnemyInfo>"},
                   {"ZQ/data/ZQ_MapInfo.xml",
                    "<ZQ_MapInfo><Info><Map slMapXmlUnique=\"5\" slBattleFieldNum=\"1\" slBattleZoneNum=\"1\""
                    " Stage1=\"21\" Stage2=\"22\"/></Info></ZQ_MapInfo>"},
                   {"ZQ/data/ZQ_StageInfo.xml",
                    "<ZQ_StageInfo><Info><Achievement StageID=\"21\" slBossEnemy=\"0\" EnemyMinLv=\"1\" EnemyMaxLv=\"3\""
                    " slBattleEnemy1=\"1\"/><Achievement StageID=\"22\" slBossEnemy=\"2\" EnemyMinLv=\"2\""
                    " EnemyMaxLv=\"2\" slBattleEnemy1=\"2\"/></Info></ZQ_StageInfo>"},
                   {"ZQ/data/ZQ_TutorialTeamInfo.xml",
                    "<ZQ_TutorialTeamInfo><Team ID=\"50001\" TeamSlot1=\"3\" TeamSlot2=\"2\" TeamSlot3=\"99\""
                    " TeamSlot4=\"2\" TeamSlot5=\"0\"/></ZQ_TutorialTeamInfo>"}});
        cards_.initXmData();
        maps_.setCardTable(&cards_);
        maps_.initMapData();
        engine::MessageBox::clearHistory();
        // The sources hold plain pointers into this fixture. The objects they point to are members
        // too, so they live as long as any read of the test.
        sources_.cards = &cards_;
        sources_.maps = &maps_;
        // With map 5, the first stage of a reply is matched with record 21 and the second with
        // record 22, by position in the list.
        sources_.mapId = 5;
        sources_.random = &random_;
    }

    // Both outputs are emptied first, so a test can read several replies in a row and see only
    // what the last one gave. The result tells whether the reply held a stage list at all, even an
    // empty one.
    bool read(const std::string& reply) {
        stages_.clear();
        pictures_.clear();
        return DungeonEntry::readStages(testing_support::parseJson(reply), sources_, stages_, pictures_);
    }

    ZQcardInfoData cards_;
    ZQMapInfoData maps_;
    // A fixed seed repeats the same turn draws on each run.
    engine::Rand48 random_{3};
    DungeonEntry::StageSources sources_;
    std::vector<_ST_BATTLE_STAGE> stages_;
    std::vector<std::string> pictures_;
};

TEST_F(DungeonEntryStages, AKnownEnemyTakesItsTableValuesAndItsPicture) {
    // The reply mixes numbers and text on purpose: the money comes as "40" and must still be read
    // as 40. The enemy's level, HP, attack and turns are not in the reply, so they can come only
    // from the enemy table.
    ASSERT_TRUE(read(R"({"enemylist":[{"ucBoss":0,"0":{"EnemyID":1,"slClearGameMoney":"40","ucGetAvatarSoul":1,
        "ssAvatarRank":2,"slClearXmlUnique":9,"ucGetHiddenCard":1,"ucGetMaterial":0}}]})"));
    ASSERT_EQ(stages_.size(), 1u);
    ASSERT_EQ(stages_[0].enemies.size(), 1u);
    const _ST_BATTLE_ENEMY& e = stages_[0].enemies[0];
    EXPECT_EQ(e.enemyId, 1);
    EXPECT_EQ(e.clearGameMoney, 40);
    EXPECT_EQ(e.soulDrop, 1);
    // This rank is the reply's ssAvatarRank, which belongs to the drop. The enemy's own rank, 3,
    // is checked further down and comes from the card table through card 2.
    EXPECT_EQ(e.dropRank, 2);
    EXPECT_EQ(e.dropCardId, 9);
    EXPECT_EQ(e.hiddenCardDrop, 1);
    EXPECT_EQ(e.level, 4);
    EXPECT_EQ(e.maxHP, 800);
    EXPECT_EQ(e.HP, 800);
    EXPECT_EQ(e.attack, 90);
    EXPECT_EQ(e.defence, 30);
    // The table's maximum of 4 turns is exclusive, so only 2 or 3 can be drawn.
    EXPECT_GE(e.attackTurns, 2);
    EXPECT_LT(e.attackTurns, 4);
    EXPECT_EQ(e.rank, 3);
    EXPECT_EQ(e.element, 2);
    EXPECT_EQ(e.skillId, 7);
    EXPECT_EQ(e.bossMark, 0);
    // The picture is named after the enemy's card, 2, and not after its enemy id, 1.
    EXPECT_EQ(pictures_, std::vector<std::string>{"ZQ_UI_cardImage_2.jpg"});
}

TEST_F(DungeonEntryStages, ReadingStopsAtTheFirstMissingKey) {
    // The enemies are numbered keys counted up from "0". Key "1" is absent here, so the count ends
    // there and the enemy under "2" is never reached.
    ASSERT_TRUE(read(R"({"enemylist":[{"ucBoss":1,"0":{"EnemyID":1},"2":{"EnemyID":2}}]})"));
    ASSERT_EQ(stages_.size(), 1u);
    EXPECT_EQ(stages_[0].boss, 1);
    ASSERT_EQ(stages_[0].enemies.size(), 1u);
    EXPECT_EQ(stages_[0].enemies[0].enemyId, 1);
    // Record 21 names no boss, so in a boss stage the choice falls back to rank and HP, and the
    // only enemy gets the mark.
    EXPECT_EQ(stages_[0].enemies[0].bossMark, 1);
}

TEST_F(DungeonEntryStages, AnUnknownEnemyKeepsOnlyItsReplyValues) {
    // Enemy 77 is missing from the enemy table. It still takes its place in the stage, and reading
    // goes on to the known enemy behind it.
    ASSERT_TRUE(read(R"({"enemylist":[{"ucBoss":0,"0":{"EnemyID":77,"slClearGameMoney":5,"ucGetAvatarSoul":0,
        "ssAvatarRank":4},"1":{"EnemyID":2}}]})"));
    ASSERT_EQ(stages_[0].enemies.size(), 2u);
    const _ST_BATTLE_ENEMY& unknown = stages_[0].enemies[0];
    EXPECT_EQ(unknown.enemyId, 77);
    EXPECT_EQ(unknown.clearGameMoney, 5);
    EXPECT_EQ(unknown.dropRank, 0);  // read only with a soul drop
    EXPECT_EQ(unknown.level, 0);
    EXPECT_EQ(unknown.maxHP, 0);
    EXPECT_EQ(unknown.attackTurns, 0);
    EXPECT_EQ(stages_[0].enemies[1].attackTurns, 3);  // min = max gives min
    // Only enemy 2 adds a picture: without a table row there is no card to name one after.
    EXPECT_EQ(pictures_, std::vector<std::string>{"ZQ_UI_cardImage_3.jpg"});
}

TEST_F(DungeonEntryStages, TheStageRecordNamesTheBossOfItsPlace) {
    // The second stage is matched with record 22, whose boss is enemy 2. Its ucBoss of 2 shows
    // that values other than 1 also make a boss stage.
    ASSERT_TRUE(read(R"({"enemylist":[{"ucBoss":0,"0":{"EnemyID":1}},
        {"ucBoss":2,"0":{"EnemyID":2},"1":{"EnemyID":1},"2":{"EnemyID":1}}]})"));
    ASSERT_EQ(stages_.size(), 2u);
    for (const _ST_BATTLE_ENEMY& e : stages_[0].enemies) EXPECT_EQ(e.bossMark, 0);  // no boss stage
    std::vector<int> marks;
    for (const _ST_BATTLE_ENEMY& e : stages_[1].enemies) marks.push_back(e.bossMark);
    // The named enemy has rank 5 and the two behind it rank 3, so neither can take the mark over
    // and it stays at the first place.
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 0}));
}

TEST_F(DungeonEntryStages, NoListOrABadOneReadsAsNoStages) {
    // A missing, null or non-array list fails the read, while an empty array succeeds with no
    // stages. Inside an array, an entry that is no object still counts as a stage, so the stages
    // after it keep their position and with it their record.
    const struct {
        const char* reply;
        bool read;
        std::size_t stages;
    } cases[] = {
        {R"({})", false, 0},
        {R"({"enemylist":null})", false, 0},
        {R"({"enemylist":"x"})", false, 0},
        {R"({"enemylist":[]})", true, 0},
        {R"({"enemylist":[5,{"0":"no enemy"}]})", true, 2},
        {R"({"enemylist":[{"ucBoss":3}]})", true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.reply), c.read) << c.reply;
        EXPECT_EQ(stages_.size(), c.stages) << c.reply;
        // None of these replies holds a usable enemy. The last one is a boss stage without
        // enemies, where there is nobody to mark.
        for (const _ST_BATTLE_STAGE& s : stages_) EXPECT_TRUE(s.enemies.empty()) << c.reply;
    }
}

TEST_F(DungeonEntryStages, ATutorialPartyIsTheMapsCardsFromTheirIdsAloneInTheirPlaces) {
    ZQTutorialData tutorial;
    tutorial.initXmlData();
    ZQTeamData team;
    team.setCardTable(&cards_);
    // A party of the player's own stands in the team: the tutorial's members replace it.
    _ST_AVATAR own;
    own.cardId = 2;
    own.uniqueNumber = 777;
    own.exp = 5000;
    // All places are filled with the same card, number and experience, so a value left over from
    // the player's party would show up in the checks below.
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) team.SetTeamMember(i, own, -1);
    ZQUserBattleData battle;
    std::vector<std::string> pictures;
    DungeonEntry::setTutorialMembers(battle, team, tutorial, cards_, 50001, pictures);

    const int cards[] = {3, 2, 0, 2, 0};  // 99 is no card of the table: its place stays empty
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) {
        const _ST_BATTLE_AVATAR& member = battle.GetBattleMember(i);
        EXPECT_EQ(member.cardId(), cards[i]) << i;
        // An empty place has no avatar values to compare.
        if (cards[i] == 0) continue;
        EXPECT_EQ(member.avatar.uniqueNumber, 0) << i;
        EXPECT_EQ(member.avatar.exp, 0) << i;
        // The party place counts from 1 and follows the slot, not the number of members found: the
        // card in the fourth slot gets 4 although the third slot is empty.
        EXPECT_EQ(member.avatar.pveParty[0], i + 1) << i;
    }
    // The pictures follow the slot order, and card 2 is listed twice because two members use it.
    // The empty places add nothing.
    EXPECT_EQ(pictures, (std::vector<std::string>{"ZQ_UI_cardImage_3.jpg", "ZQ_UI_cardImage_2.jpg",
                                                  "ZQ_UI_cardImage_2.jpg"}));
    // A map without a tutorial team fields nobody.
    pictures.clear();
    // The battle still holds the members of the call before, so this also shows that they are
    // cleared and not just left unset.
    DungeonEntry::setTutorialMembers(battle, team, tutorial, cards_, 50003, pictures);
    for (int i = 0; i < ZQUserBattleData::kMembers; ++i) EXPECT_EQ(battle.GetBattleMember(i).cardId(), 0) << i;
    EXPECT_TRUE(pictures.empty());
}

TEST(DungeonEntryBoss, ByRankTheMarkMovesOffTheNamedBossAndOnlyBossStagesChange) {
    _ST_BATTLE_STAGE boss;
    boss.boss = 1;
    // Enemies 2 and 3 share the highest rank, 4, and 300 HP beats 100, so the mark has to go from
    // index 0 to index 2.
    boss.enemies = {enemy(1, 2, 900), enemy(2, 4, 100), enemy(3, 4, 300)};
    boss.enemies[0].bossMark = 1;  // the record's boss
    _ST_BATTLE_STAGE plain;
    // Enemy 5 would win by rank, but this stage is not set as a boss stage and must stay unmarked.
    plain.enemies = {enemy(4, 1, 100), enemy(5, 6, 100)};
    _ST_BATTLE_STAGE empty;
    empty.boss = 1;
    // The vector holds copies, so the results have to be read from it and not from the three
    // stages above.
    std::vector<_ST_BATTLE_STAGE> stages = {boss, plain, empty};
    DungeonEntry::markBossesByRank(stages);
    std::vector<int> marks;
    for (const _ST_BATTLE_ENEMY& e : stages[0].enemies) marks.push_back(e.bossMark);
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 1}));  // the highest rank, its tie to more HP
    for (const _ST_BATTLE_ENEMY& e : stages[1].enemies) EXPECT_EQ(e.bossMark, 0);
    EXPECT_TRUE(stages[2].enemies.empty());
}

}  // namespace
