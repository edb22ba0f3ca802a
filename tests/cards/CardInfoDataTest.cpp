// The card table: loading every table from the pack and the localised folder, lookups by id, the
// stat curves, levels, prices, the history library and the random reinforcement card.

#include <algorithm>
#include <string>
#include <vector>

#include "CardTablesFixture.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace cards_test {
namespace {

// Loads small XML tables into the card data object and checks what its lookups, stat curves, level
// searches, prices and random cards answer. loadAll writes the pack and the localised files and
// only then calls initXmData, which reads them; after that the tests query table_. The rows
// contain duplicates, gaps and values out of range, and the expected numbers are worked out from
// them, so changing one attribute can break several tests. The random stream and the player source
// are lent to table_ by pointer and have to outlive their use.
const char* kAvatarInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<AvatarInfo><Info>
  <Card slAvatarXmlUnique="1" slAvatarNormalImg="ZQ_Card_1.png" slAvatarSmallIcon="ZQ_Icon_1.png"
        ZQNameImg="ZQ_Name_1.png" ssAvatarLevelMin="1" ssAvatarLevelMax="10" OverLevel="5" OverSkill="3"
        slAvatarLevelTable="65538" ssAvatarRank="12" ZQRankGroup="3" ssAvatarElement="258" ZQCountry="2"
        ssAvatarCost="70000" ZQRelation="1" slAvatarGroup="7" slSkillLeaderAvatar="2:3"
        slLeaderSkillArray="5:0:9:0:0" slSkillLeader="11:12:13:14:15:16" slSkillNormal="101"
        slSkillActNum="x:2::4" slSkillGroup="4" slAvatarScript="301" ssAvatarGender="1"
        slAvatarSkillEffectType="2" ssAvatarType="3"
        slAvatarMinHP="100" slAvatarMaxHP="910" slAvatarGradientHP="0"
        slAvatarMinAttack="0" slAvatarMaxAttack="810" slAvatarGradientAttack="1"
        slAvatarMinRecovery="100" slAvatarMaxRecovery="910" slAvatarGradientRecovery="2"
        slAvatarMinAgility="5" slAvatarMaxAgility="5" slAvatarGradientAgility="0"
        slAvatarMinDefence="1000" slAvatarMaxDefence="100" slAvatarGradientDefence="0"
        slAvatarMinOverHP="10" slAvatarMaxOverHP="50" slAvatarGradientOverHP="0"
        slAvatarMinOverDefence="1" slAvatarMaxOverDefence="5" slAvatarGradientOverDefence="0"
        slAvatarGameMoney="1000" slConsolidateExp="25"/>
  <Card slAvatarXmlUnique="2" ssAvatarElement="3"/>
  <Card slAvatarXmlUnique="1" slAvatarNormalImg="ZQ_Card_1_again.png" ssAvatarLevelMax="99"/>
  <Card slAvatarXmlUnique="3" ssAvatarLevelMax="60" slLeaderSkillArray="0:-1" slAvatarLevelTable="0"
        slConsolidateExp="10"/>
</Info></AvatarInfo>)";

// Entries are filed by country and entry id together. Of six rows three remain: the second repeats
// id 1 of country 1, and the last two name countries 0 and 6, outside 1 to 5. Card 1 appears under
// two countries, so its bonuses add up.
const char* kHistory = R"(<HistoryLibraryInfo><Info>
  <Card id="1" ZQCountry="1" slAvatarXmlUnique="1" slNeedGameMoney="500" slAvatarHP="10" slAvatarAttack="20"
        slAvatarAgility="30" slAvatarRecovery="40"/>
  <Card id="1" ZQCountry="1" slAvatarXmlUnique="9" slAvatarHP="9999"/>
  <Card id="2" ZQCountry="2" slAvatarXmlUnique="1" slAvatarHP="1" slAvatarAttack="2" slAvatarAgility="3"
        slAvatarRecovery="4"/>
  <Card id="1" ZQCountry="3" slAvatarXmlUnique="2" slAvatarHP="100"/>
  <Card id="5" ZQCountry="0" slAvatarXmlUnique="5"/>
  <Card id="6" ZQCountry="6" slAvatarXmlUnique="6"/>
</Info></HistoryLibraryInfo>)";

// The repeated enemy 1 has 1 HP, so a table in which the last row wins would show at once. Enemy 2
// has nothing but HP.
const char* kEnemies = R"(<ZQ_EnemyInfo><Info>
  <Enemy EnemyID="1" slAvatarXmlUnique="2" ZQEnemyLv="7" slEnemyHp="5000" slEnemyAttack="300"
         ZQEnemyAgility="9" slEnemyDefence="50" slAvatarBattleMinTurn="1" slAvatarBattleMaxTurn="3"
         slEnemySkill="11001"/>
  <Enemy EnemyID="1" slEnemyHp="1"/>
  <Enemy EnemyID="2" slEnemyHp="800"/>
</Info></ZQ_EnemyInfo>)";

// slVictim3 is absent on purpose of position: the fourth material must stay fourth and leave a 0
// in front of it.
const char* kEvolutions = R"(<AvatarEvolution><Evolution>
  <Rule slAvatarXmlUnique="1" slEvolXmlUnique="2" slVictim1="6001" slVictim2="6002" slVictim4="6004"/>
  <Rule slAvatarXmlUnique="1" slEvolXmlUnique="3"/>
</Evolution></AvatarEvolution>)";

// Only ids of 1 or more are kept. Five rows give the list 1, 3, and the random card test depends
// on that order.
const char* kFriends = R"(<ZQ_SystemFriendList>
  <Friend slAvatarXmlID="1"/><Friend slAvatarXmlID="0"/><Friend/><Friend slAvatarXmlID="-3"/>
  <Friend slAvatarXmlID="3"/>
</ZQ_SystemFriendList>)";

// Table 2 has five levels; table 7 (read last) only two, so a count shared by all tables would
// cut table 2 short. Table 3 has a gap.
const char* kLevels2 = R"(<AvatarLevel><Lv>
  <Row ID="1" slAccrueExp="0" slNeedExp="10"/><Row ID="2" slAccrueExp="10" slNeedExp="20"/>
  <Row ID="3" slAccrueExp="30" slNeedExp="30"/><Row ID="4" slAccrueExp="60" slNeedExp="40"/>
  <Row ID="5" slAccrueExp="100" slNeedExp="0"/><Row ID="2" slAccrueExp="999" slNeedExp="1"/>
</Lv></AvatarLevel>)";
// Level 2 is missing, which makes a level search that passes it answer 0.
const char* kLevels3 = R"(<AvatarLevel><Lv>
  <Row ID="1" slAccrueExp="0" slNeedExp="10"/><Row ID="3" slAccrueExp="10" slNeedExp="10"/>
</Lv></AvatarLevel>)";
const char* kLevels7 = R"(<AvatarLevel><Lv>
  <Row ID="1" slAccrueExp="0" slNeedExp="5"/><Row ID="2" slAccrueExp="5" slNeedExp="5"/>
</Lv></AvatarLevel>)";

// Card 2 has a name but no title, which separates an empty text from the "?" of an unknown card.
const char* kCardTexts = R"(<CardInfoText>
  <Text ID="1" wstrCardName="Ember Knight" wstrCardTitle="The First" wstrCardHistory="Born in fire."/>
  <Text ID="1" wstrCardName="Other"/>
  <Text ID="2" wstrCardName="Frost"/>
</CardInfoText>)";
const char* kSkillNames = R"(<AvatarSkillName>
  <Skill ID="101" slSkillName="Flame Cut" slSkillScript="Strikes one foe."/>
</AvatarSkillName>)";
const char* kEnemySkillNames = R"(<AvatarSkillName>
  <Skill ID="11001" slSkillName="Bite" slSkillScript="A bite."/>
</AvatarSkillName>)";

// Stands in for the player's data. Tests fill cards directly, and the order of that list is the
// index the lookups return.
class FakePlayer : public ZQCardPlayerSource {
 public:
    std::vector<_ST_AVATAR> cards;
    std::int64_t gambleBalance(ZQGambleCurrency) const override { return 0; }
    std::vector<_ST_AVATAR> ownedCards() const override { return cards; }
};

class CardInfoDataTest : public CardTablesTest {
 protected:
    // Level tables 4 to 6 are present but without rows, so they test an empty table and not a
    // missing file. Everything must be written before initXmData, which does the reading.
    void loadAll() {
        writePack({{"ZQ/data/AvatarInfo.xml", kAvatarInfo},
                   {"ZQ/data/ZQ_HistoryLibraryInfo.xml", kHistory},
                   {"ZQ/data/ZQ_SystemFriendList.xml", kFriends},
                   {"ZQ/data/ZQ_EnemyInfo.xml", kEnemies},
                   {"ZQ/data/Avatar_Evolution.xml", kEvolutions},
                   {"ZQ/data/AvatarLevel_1.xml", "<AvatarLevel><Lv><Row ID=\"1\"/></Lv></AvatarLevel>"},
                   {"ZQ/data/AvatarLevel_2.xml", kLevels2},
                   {"ZQ/data/AvatarLevel_3.xml", kLevels3},
                   {"ZQ/data/AvatarLevel_4.xml", "<AvatarLevel><Lv/></AvatarLevel>"},
                   {"ZQ/data/AvatarLevel_5.xml", "<AvatarLevel><Lv/></AvatarLevel>"},
                   {"ZQ/data/AvatarLevel_6.xml", "<AvatarLevel><Lv/></AvatarLevel>"},
                   {"ZQ/data/AvatarLevel_7.xml", kLevels7},
                   {"ZQ/data/ZQ_ShopGambleList.xml", "<ZQ_ShopGambleList/>"},
                   {"ZQ/data/AvatarSkill.xml", "<SkillList><Skill id=\"10101\" sequence=\"2\"/></SkillList>"},
                   {"ZQ/data/EnemySkill.xml", "<SkillList><Skill ID=\"5\"/></SkillList>"}});
        writeLocalised("CardInfoText.xml", kCardTexts);
        writeLocalised("AvatarSkillName.xml", kSkillNames);
        writeLocalised("ZQEnemySkillName.xml", kEnemySkillNames);
        table_.initXmData();
    }

    // The framework builds a new fixture for each test, so no rows, collected states or pointers
    // carry over from one test to the next.
    ZQcardInfoData table_;
};

// The ranges are closed at the top: up to 2000 gives 3, up to 4000 gives 2, up to 6000 gives 1, up
// to 10000 gives 0, and anything higher gives 4. Zero and negative ids fall into the first range.
TEST(CardKinds, CardTypeFollowsTheIdRanges) {
    const struct {
        int id;
        int kind;
    } cases[] = {{2000, 3},  {2001, 2},  {4000, 2}, {4001, 1}, {6000, 1}, {6001, 0},
                 {10000, 0}, {10001, 4}, {1, 3},    {0, 3},    {-1, 3},   {-100000, 3}};
    for (const auto& c : cases) EXPECT_EQ(ZQcardInfoData::getCardTypebyID(c.id), c.kind) << c.id;
}

// Both sides of the range are tried, -1 and 30, and an index outside it gives an empty text.
TEST(CardKinds, RankLabelsCoverIndexesZeroToTwentyNineOnly) {
    EXPECT_EQ(ZQcardInfoData::getCardRank(0), "D");
    EXPECT_EQ(ZQcardInfoData::getCardRank(15), "SS");
    EXPECT_EQ(ZQcardInfoData::getCardRank(20), "DE");
    EXPECT_EQ(ZQcardInfoData::getCardRank(29), "AS");
    EXPECT_EQ(ZQcardInfoData::getCardRank(30), "");
    EXPECT_EQ(ZQcardInfoData::getCardRank(1000), "");
    EXPECT_EQ(ZQcardInfoData::getCardRank(-1), "");
}

TEST(StatCurve, EachKindAtTheEndsAndBetween) {
    // With a as level and b as highest level, the line is min + (max - min) * (a - 1) / (b - 1).
    // For 4 of 10 between 100 and 910 that is 100 + 810 * 3 / 9 = 370. Kind 1 squares the
    // fraction: 100 + 810 * 9 / 81 = 190. Kind 2 takes the squared remaining distance from the
    // top: 910 - 810 * 36 / 81 = 550.
    const struct {
        int a, b, min, max, kind, expected;
    } cases[] = {
        // No level or no highest level: nothing.
        {0, 10, 100, 1000, 0, 0},
        {5, 0, 100, 1000, 1, 0},
        {0, 0, 100, 1000, 2, 0},
        // A card that cannot level is at its minimum, whatever the curve.
        {1, 1, 100, 1000, 0, 100},
        {7, 1, 100, 1000, 1, 100},
        {3, 1, 100, 1000, 2, 100},
        // Straight line, rising and falling curves over nine steps of 90 (81 steps of 10).
        {10, 10, 100, 1000, 0, 1000},
        {4, 10, 100, 910, 0, 370},
        {1, 10, 100, 910, 1, 100},
        {4, 10, 100, 910, 1, 190},
        {10, 10, 100, 910, 1, 910},
        {4, 10, 100, 910, 2, 550},
        {1, 10, 100, 910, 7, 100},
        // Fractions: the falling curve drops only the rising value's fraction.
        {3, 4, 0, 100, 0, 66},
        {3, 4, 0, 100, 1, 44},
        {3, 4, 0, 100, 2, 89},
        // A stat that shrinks with the level.
        {10, 10, 1000, 100, 0, 100},
        // Beyond the highest level the line goes on; values past the int range stop at its limit.
        {20, 10, 100, 1000, 0, 2000},
        {2, 2, 0, 2147483647, 2, 2147483647},
    };
    // For 3 of 4 between 0 and 100, kind 1 cuts 44.4 to 44, but kind 2 cuts the 11.1 it subtracts
    // and so gives 100 - 11 = 89, not 88.
    for (const auto& c : cases) {
        EXPECT_EQ(ZQcardInfoData::getCardStatusValue(c.a, c.b, c.min, c.max, c.kind), c.expected)
            << "a=" << c.a << " b=" << c.b << " min=" << c.min << " max=" << c.max << " kind=" << c.kind;
    }
}

TEST_F(CardInfoDataTest, CardRowsTakeTheirAttributesDefaultsAndListsWithTheFirstRowOfAnIdWinning) {
    loadAll();
    const _ST_ZQ_CARD_INFO& card = table_.getZQcardInfobyID(1);
    EXPECT_EQ(card.cardId, 1);
    EXPECT_EQ(card.normalImage, "ZQ_Card_1.png") << "the first row of an id is the card";
    EXPECT_EQ(card.levelMax, 10);
    EXPECT_EQ(card.smallIcon, "ZQ_Icon_1.png");
    EXPECT_EQ(card.nameImage, "ZQ_Name_1.png");
    EXPECT_EQ(card.overLevelMax, 5);
    EXPECT_EQ(card.overSkillMax, 3);
    // 65538 is 65536 + 2, so the low 16 bits leave 2.
    EXPECT_EQ(card.levelTable, 2) << "read as a 16-bit value";
    EXPECT_EQ(card.cost, 70000 - 65536) << "read as a 16-bit value";
    EXPECT_EQ(card.rank, 12);
    EXPECT_EQ(card.rankGroup, 3);
    // 258 fits in 16 bits and is kept whole here; the random card later takes only its low byte.
    EXPECT_EQ(card.element, 258);
    EXPECT_EQ(card.country, 2);
    EXPECT_EQ(card.group, 7);
    // Lists are separated by colons and positions are fixed, so "2:3" fills two places and the
    // other three stay 0.
    EXPECT_EQ(std::vector<int>(card.leaderPartners, card.leaderPartners + 5),
              (std::vector<int>{2, 3, 0, 0, 0}));
    // The source list is 5:0:9:0:0. Both 5 and 9 qualify, the later one wins, and the zeros after
    // it do not reset it.
    EXPECT_EQ(card.leaderSkill, 9) << "the last leader skill of 1 or more";
    EXPECT_EQ(std::vector<int>(card.partnerSkills, card.partnerSkills + 5),
              (std::vector<int>{11, 12, 13, 14, 15}))
        << "at most five entries";
    // From "x:2::4" the bad item and the empty one each keep their place as 0, so 4 stays fourth
    // and does not slide forward.
    EXPECT_EQ(std::vector<int>(card.skillActivation, card.skillActivation + 5),
              (std::vector<int>{0, 2, 0, 4, 0}))
        << "malformed and empty items read 0";
    EXPECT_EQ(card.normalSkills[0], 101);
    EXPECT_EQ(card.scriptId, 301);
    EXPECT_EQ(card.gender, 1);
    EXPECT_EQ(card.skillEffectType, 2);

    // The status record comes from the same row as the card record but is looked up separately, so
    // the id and the level table are checked again.
    const _ST_ZQ_CARD_STATUS& status = table_.getZQcardStatusbyID(1);
    EXPECT_EQ(status.cardId, 1);
    EXPECT_EQ(status.levelTable, 2);
    EXPECT_EQ(status.cardType, 3);
    EXPECT_EQ(status.minimum[kStatHP], 100);
    // The maximum is below the minimum of 1000, and loading neither swaps nor corrects the two.
    EXPECT_EQ(status.maximum[kStatDefence], 100);
    EXPECT_EQ(status.curve[kStatRecovery], 2);
    EXPECT_EQ(status.overMaximum[kStatHP], 50);
    EXPECT_EQ(status.overMinimum[kStatAttack], 0);
    EXPECT_EQ(status.sellBase, 1000);
    EXPECT_EQ(status.combineExp, 25);

    // Card 2 has only an id and an element. Level limits and the level table default to 1, the
    // rank to 0 and names to empty.
    const _ST_ZQ_CARD_INFO& bare = table_.getZQcardInfobyID(2);
    EXPECT_EQ(bare.levelMin, 1);
    EXPECT_EQ(bare.levelMax, 1);
    EXPECT_EQ(bare.overLevelMax, 1);
    EXPECT_EQ(bare.overSkillMax, 1);
    EXPECT_EQ(bare.levelTable, 1);
    EXPECT_EQ(bare.rank, 0);
    EXPECT_EQ(bare.normalImage, "");
    EXPECT_EQ(table_.getZQcardInfobyID(3).leaderSkill, 0) << "no entry of 1 or more";
    // Four rows were read, but the second row of card 1 adds nothing.
    EXPECT_EQ(table_.cardInfoTable().size(), 3u);

    // 99 is passed as the second argument and the card's own skill still comes back, so that value
    // does not limit the answer.
    EXPECT_EQ(table_.getAvatarSkillIDbyID(1, 99), 101);
    EXPECT_EQ(table_.getCardCost(1, 0), 4464);
    // No box was raised, so the files written by loadAll were found and accepted.
    EXPECT_TRUE(takeMessageBoxTexts().empty());
}

TEST_F(CardInfoDataTest, UnknownAndNegativeIdsGiveTheSharedEmptyRecords) {
    loadAll();
    // 4242 is an ordinary positive id with no row. It has to answer exactly like zero and the
    // negative ids.
    for (int id : {0, -1, -7, 4242}) {
        EXPECT_EQ(table_.getZQcardInfobyID(id).cardId, -1) << id;
        // The empty record still names level table 1, while its highest level is 0; with that, the
        // curve gives 0 for each stat.
        EXPECT_EQ(table_.getZQcardInfobyID(id).levelTable, 1) << id;
        EXPECT_EQ(table_.getZQcardInfobyID(id).levelMax, 0) << id;
        EXPECT_EQ(table_.getZQcardStatusbyID(id).cardId, -1) << id;
        EXPECT_EQ(table_.getZQcardStatusbyID(id).levelTable, 1) << id;
        EXPECT_EQ(table_.getZQEnemyStatusbyID(id).enemyId, -1) << id;
        EXPECT_EQ(table_.getZQEnemyStatusbyID(id).cardId, -1) << id;
        const _ST_ZQ_AVATAR_EVOLUTION rule = table_.getEnchantInfobyID(id);
        EXPECT_EQ(rule.key, -1) << id;
        EXPECT_EQ(rule.cardId, -1) << id;
        EXPECT_EQ(rule.resultCardId, -1) << id;
        EXPECT_EQ(table_.getwstrCardNamebyID(id), "?") << id;
        EXPECT_EQ(table_.getwstrCardTitlebyID(id), "?") << id;
        EXPECT_EQ(table_.getwstrCardHistorybyID(id), "?") << id;
        EXPECT_EQ(table_.getAvatarSkillNamebyID(id).name, "No skill") << id;
        EXPECT_EQ(table_.getEnemySkillNamebyID(id).script, "No skill") << id;
        // The first argument is a level here, not a card: the id is used as a level that table 2
        // does not have.
        EXPECT_EQ(table_.getCardLevelInfobyLevel(id, 2).level, -1) << id;
        EXPECT_EQ(table_.getCardSellMoney(id, 10), 0) << id;
        EXPECT_EQ(table_.getCardStatusHP(id, 5, 0), 0) << id;
        // An unknown skill answers with id 0, whereas the card, enemy and rule records above use
        // -1.
        EXPECT_EQ(table_.getAvatarSkillbyID(id).id, 0) << id;
    }
}

TEST_F(CardInfoDataTest, EnemiesEvolutionsTextsAndSkillNamesByTheirIds) {
    loadAll();
    // The reference points into the table or to the empty record, so it should not be used after
    // another load.
    const _ST_ZQ_ENEMY_STATUS& enemy = table_.getZQEnemyStatusbyID(1);
    EXPECT_EQ(enemy.enemyId, 1);
    EXPECT_EQ(enemy.cardId, 2);
    EXPECT_EQ(enemy.kind, 1);
    EXPECT_EQ(enemy.level, 7);
    EXPECT_EQ(enemy.hp, 5000) << "the first row of an id is the enemy";
    EXPECT_EQ(enemy.attack, 300);
    EXPECT_EQ(enemy.agility, 9);
    EXPECT_EQ(enemy.defence, 50);
    EXPECT_EQ(enemy.minTurn, 1);
    EXPECT_EQ(enemy.maxTurn, 3);
    EXPECT_EQ(enemy.skillId, 11001);
    EXPECT_EQ(table_.enemyTable().size(), 2u);

    const _ST_ZQ_AVATAR_EVOLUTION rule = table_.getEnchantInfobyID(1);
    EXPECT_EQ(rule.key, 1);
    EXPECT_EQ(rule.resultCardId, 2) << "the first rule of a card wins";
    // The third place is 0 because the row has no third material; the fourth keeps its position.
    EXPECT_EQ(std::vector<int>(rule.materials, rule.materials + 4), (std::vector<int>{6001, 6002, 0, 6004}));

    EXPECT_EQ(table_.getwstrCardNamebyID(1), "Ember Knight");
    EXPECT_EQ(table_.getwstrCardTitlebyID(1), "The First");
    EXPECT_EQ(table_.getwstrCardHistorybyID(1), "Born in fire.");
    EXPECT_EQ(table_.getwstrCardTitlebyID(2), "") << "a missing text attribute is empty, not \"?\"";
    EXPECT_EQ(table_.getAvatarSkillNamebyID(101).name, "Flame Cut");
    EXPECT_EQ(table_.getAvatarSkillNamebyID(101).script, "Strikes one foe.");
    EXPECT_EQ(table_.getEnemySkillNamebyID(11001).name, "Bite");
    EXPECT_EQ(table_.getEnemySkillNamebyID(101).name, "No skill") << "card and enemy skill names are apart";

    EXPECT_EQ(table_.getAvatarSkillbyID(10101).id, 10101);
    EXPECT_EQ(table_.getAvatarSkillbyID(10101).sequence, 2);
    EXPECT_EQ(table_.getEnemySkillByID(5).id, 5);
    EXPECT_EQ(table_.getEnemySkillByID(10101).id, 0) << "each kind has its own skill table";
}

TEST_F(CardInfoDataTest, EachLevelTableKeepsItsOwnRowCount) {
    loadAll();
    // The answer is the last level whose accrued experience is reached. Table 2 starts level 4 at
    // 60, so 59 is still level 3 and 60 is level 4. Experience beyond the last row stays at the
    // top level, 5 here. A table without rows, or a number that names no table, gives level 1.
    const struct {
        int exp, table, level;
    } cases[] = {
        {0, 2, 1},
        {29, 2, 2},
        {30, 2, 3},
        {59, 2, 3},
        {60, 2, 4},
        // Beyond the seventh table's two rows: still found in table 2.
        {99, 2, 4},
        {100, 2, 5},
        {5000, 2, 5},
        {4, 7, 1},
        {5, 7, 2},
        {500, 7, 2},
        // A gap in the levels before the experience's row.
        {15, 3, 0},
        // Tables without rows, and numbers outside 1..7.
        {50, 4, 1},
        {50, 0, 1},
        {50, 8, 1},
        {50, -1, 1},
        // Experience below zero is no experience.
        {-5, 2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table_.getCardLevelbyEXP(c.exp, c.table), c.level)
            << "exp " << c.exp << " table " << c.table;
    }
    // Arguments are level, then table. The later row for level 2 holds 999, so 10 shows that it
    // was ignored.
    const _ST_ZQ_CARD_LEVEL row = table_.getCardLevelInfobyLevel(2, 2);
    EXPECT_EQ(row.level, 2);
    EXPECT_EQ(row.accruedExp, 10) << "the first row of a level wins";
    EXPECT_EQ(row.neededExp, 20);
    // Tables 0 and 8 lie just outside 1 to 7. A row lookup gives the empty record with level -1,
    // while the experience search above falls back to level 1.
    EXPECT_EQ(table_.getCardLevelInfobyLevel(1, 0).level, -1);
    EXPECT_EQ(table_.getCardLevelInfobyLevel(1, 8).level, -1);
}

TEST_F(CardInfoDataTest, CombineExperienceIsTheMaterialsLevelTimesItsCombineValue) {
    loadAll();
    _ST_AVATAR base;
    base.cardId = 3;
    // A large value on the base card, to show that its own experience has no part in the result.
    base.exp = 100000;
    _ST_AVATAR material;
    material.cardId = 1;
    // 30 experience is exactly where level 3 begins, so the result is 3 * 25 = 75.
    material.exp = 30;  // level 3 of table 2
    EXPECT_EQ(table_.getCardCombineEXP(base, material), 75);
    EXPECT_EQ(table_.getCardCombineEXP(material), 75);
    // No experience still counts as level 1, which gives 1 * 25.
    material.exp = 0;
    EXPECT_EQ(table_.getCardCombineEXP(base, material), 25);
    // Table 0 does not exist, so however much experience the card has, it counts as level 1 and
    // yields 1 * 10.
    _ST_AVATAR outOfRangeTable;
    outOfRangeTable.cardId = 3;  // level table 0
    outOfRangeTable.exp = 50;
    EXPECT_EQ(table_.getCardCombineEXP(base, outOfRangeTable), 10);
}

TEST_F(CardInfoDataTest, SellPriceScalesWithTheRankGroup) {
    std::string xml = "<AvatarInfo><Info>";
    // Groups 0 to 6 have factors of their own; 7 and -1 have none and sell at the plain price.
    const int groups[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (int i = 0; i < 9; ++i) {
        xml += "<Card slAvatarXmlUnique=\"" + std::to_string(100 + i) + "\" ZQRankGroup=\"" +
               std::to_string(groups[i]) + "\" slAvatarGameMoney=\"1000\"/>";
    }
    xml += "</Info></AvatarInfo>";
    writePack({{"ZQ/data/AvatarInfo.xml", xml}});
    table_.initXmData();
    // The price is base times level times the group's factor. At level 10 the plain price is 1000
    // * 10 = 10000, so group 0 takes 0.65 of it and group 6 takes 4.75 times it.
    const int expected[] = {6500, 7500, 12500, 17500, 28500, 37500, 47500, 10000, 10000};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(table_.getCardSellMoney(100 + i, 10), expected[i]) << "group " << groups[i];
    // 1000 * 3 * 0.65 = 1950.
    EXPECT_EQ(table_.getCardSellMoney(100, 3), 1950);
    EXPECT_EQ(table_.getCardSellMoney(100, 0), 0);
}

// The overloads differ by argument count. With three arguments the call gives the base stat from
// card, level and enemy id; with four it adds the over-level bonus and the library bonus, and the
// enemy id comes last.
TEST_F(CardInfoDataTest, StatsOfCardsEnemiesAndTheHistoryLibraryBonus) {
    loadAll();
    // Base stats at level 4 of 10, by each stat's own curve.
    EXPECT_EQ(table_.getCardStatusHP(1, 4, 0), 370);
    // Attack runs from 0 to 810 on curve 1: 810 * 9 / 81 = 90.
    EXPECT_EQ(table_.getCardStatusATT(1, 4, 0), 90);
    EXPECT_EQ(table_.getCardStatusREC(1, 4, 0), 550);
    // -1 as enemy id counts as no enemy, just like 0. Minimum and maximum are both 5, so the level
    // makes no difference.
    EXPECT_EQ(table_.getCardStatusAGI(1, 4, -1), 5);
    EXPECT_EQ(table_.getCardStatusDFF(1, 10, 0), 100);
    // Over-level bonus at 3 of 5.
    EXPECT_EQ(table_.getCardStatusOverHP(1, 3, 0), 30);
    EXPECT_EQ(table_.getCardStatusOverDFF(1, 5, 0), 5);
    // Card 1 has no over-level values for attack, so the bonus is 0 at any over-level.
    EXPECT_EQ(table_.getCardStatusOverATT(1, 3, 0), 0);

    // Nothing collected yet: full and library-free stats agree.
    EXPECT_EQ(table_.getCardStatusHP(1, 4, 3, 0), 400);
    // 370 for the level plus 30 for the over-level.
    EXPECT_EQ(table_.getCardStatusHPwithoutLibrary(1, 4, 3, 0), 400);

    // The state is set on every entry of the card, in country 1 and in country 2, so the sums
    // below are 10 + 1, 20 + 2, 30 + 3 and 40 + 4.
    table_.setHistoryCardType(1, 3);  // both entries of card 1 collected
    EXPECT_EQ(table_.getHistoryLibraryCardStatusHP(), 11);
    EXPECT_EQ(table_.getHistoryLibraryCardStatusATT(), 22);
    EXPECT_EQ(table_.getHistoryLibraryCardStatusAGI(), 33);
    EXPECT_EQ(table_.getHistoryLibraryCardStatusREC(), 44);
    // 370 base, 30 over-level and 11 from the library.
    EXPECT_EQ(table_.getCardStatusHP(1, 4, 3, 0), 411);
    EXPECT_EQ(table_.getCardStatusATT(1, 4, 3, 0), 112);
    // 550 base and 44 from the library; recovery has no over-level values on this card.
    EXPECT_EQ(table_.getCardStatusREC(1, 4, 3, 0), 594);
    EXPECT_EQ(table_.getCardStatusAGI(1, 4, 3, 0), 38);
    EXPECT_EQ(table_.getCardStatusDFF(1, 10, 5, 0), 105) << "defence has no library bonus";
    EXPECT_EQ(table_.getCardStatusHPwithoutLibrary(1, 4, 3, 0), 400);
    EXPECT_EQ(table_.getCardStatusATTwithoutLibrary(1, 4, 3, 0), 90);
    EXPECT_EQ(table_.getCardStatusRECwithoutLibrary(1, 4, 3, 0), 550);
    EXPECT_EQ(table_.getCardStatusAGIwithoutLibrary(1, 4, 3, 0), 5);
    EXPECT_EQ(table_.getCardStatusDFFwithoutLibrary(1, 10, 5, 0), 105);
    table_.setHistoryCardType(1, 2);  // new, not collected: no bonus
    // The bonus is gone as soon as the state changes, so the totals follow the current states and
    // not the highest one reached.
    EXPECT_EQ(table_.getHistoryLibraryCardStatusHP(), 0);

    // An enemy id of 1 or more: the enemy's fixed HP, attack and defence, whatever the card.
    EXPECT_EQ(table_.getCardStatusHP(0, 3, 1), 5000);
    EXPECT_EQ(table_.getCardStatusATT(0, 3, 1), 300);
    EXPECT_EQ(table_.getCardStatusDFF(1, 3, 1), 50);
    EXPECT_EQ(table_.getCardStatusREC(0, 3, 1), 0);
    // The enemy's row holds agility 9, but this lookup answers 0 for an enemy; the 9 is available
    // only from the enemy record.
    EXPECT_EQ(table_.getCardStatusAGI(0, 3, 1), 0);
    EXPECT_EQ(table_.getCardStatusHP(0, 3, 2), 800);
    // Card 1 exists and would have 370 here. An enemy id of 1 or more still takes precedence, even
    // if no such enemy is found.
    EXPECT_EQ(table_.getCardStatusHP(1, 4, 99), 0) << "unknown enemy";
}

TEST_F(CardInfoDataTest, HistoryLibraryIsFiledByCountryOneToFive) {
    loadAll();
    // The argument is an index from 0, so it is one less than the country: 0 reads country 1 and 2
    // reads country 3.
    const auto first = table_.getHistoryCardbyCountry(0);
    ASSERT_EQ(first.size(), 1u);
    const _ST_ZQ_HISTORYCARD_STATUS& entry = first.at(1);
    EXPECT_EQ(entry.cardId, 1) << "the first row of an entry id within a country wins";
    EXPECT_EQ(entry.country, 1);
    EXPECT_EQ(entry.price, 500);
    EXPECT_EQ(entry.state, 0);
    EXPECT_EQ(table_.getHistoryCardbyCountry(2).at(1).cardId, 2) << "entry ids are per country";
    // Country 4 has no entries, country 6 has no place, and -1 is below the first index. All three
    // give an empty map.
    EXPECT_TRUE(table_.getHistoryCardbyCountry(3).empty());
    EXPECT_TRUE(table_.getHistoryCardbyCountry(5).empty());
    EXPECT_TRUE(table_.getHistoryCardbyCountry(-1).empty());
    EXPECT_FALSE(table_.hasHistoryCardbyXmlunique(5)) << "country 0 has no library";
    EXPECT_FALSE(table_.hasHistoryCardbyXmlunique(6)) << "country 6 has no library";
    // Card 9 occurs only in the repeated row that was dropped.
    EXPECT_FALSE(table_.hasHistoryCardbyXmlunique(9));
    EXPECT_TRUE(table_.hasHistoryCardbyXmlunique(2));

    EXPECT_EQ(table_.getHistoryCardType(1), 0);
    table_.setHistoryCardType(2, 3);
    EXPECT_EQ(table_.getHistoryCardType(2), 3);
    // Card 2's single entry has 100 HP, and card 1 is not collected in this test, so it adds
    // nothing.
    EXPECT_EQ(table_.getHistoryLibraryCardStatusHP(), 100);
    EXPECT_EQ(table_.getHistoryCardType(77), 0);
}

TEST_F(CardInfoDataTest, RandomCardDrawsTheFriendThenTheLevelFromTheInjectedStream) {
    loadAll();
    ASSERT_EQ(table_.systemFriendList(), (std::vector<int>{1, 3}));
    for (long seed : {1L, 42L, 777L}) {
        // Two streams with one seed: the table draws from the first, and the test repeats the same
        // draws on the second to predict them.
        engine::Rand48 stream(seed), expected(seed);
        table_.setRandomStream(&stream);
        const _ST_AVATAR card = table_.GetRandomCard(4);
        // The drawn number modulo the list size picks the position, so an even number gives card 1
        // and an odd one card 3.
        const int friendId = expected.next() % 2 == 0 ? 1 : 3;
        EXPECT_EQ(card.cardId, friendId);
        // Both cards reach level 4: levels 1 .. 4, drawn as 1 + r mod 3.
        const int level = 1 + static_cast<int>(expected.next() % 3);
        // A remainder modulo 3 is 0 to 2, so the level used here is 1, 2 or 3. Card 1 then starts
        // with exactly the experience at which that level begins, for example 10 for level 2.
        if (friendId == 1) {
            EXPECT_EQ(card.exp, table_.getCardLevelInfobyLevel(level, 2).accruedExp) << "seed " << seed;
            // 258 is 256 + 2.
            EXPECT_EQ(card.element, 2) << "the low byte of element 258";
        } else {
            EXPECT_EQ(card.exp, 0) << "card 3's level table 0 has no rows";
        }
        EXPECT_EQ(card.uniqueNumber, 0);
        EXPECT_EQ(card.pveParty[0] + card.pvpParty[2] + card.leader, 0);
        // Equal states prove the number of draws as well as their values; one extra draw would
        // shift every later random result.
        EXPECT_EQ(stream.state(), expected.state()) << "one draw for the friend, one for the level";
    }
    // The streams live only inside the loop, so the table must let go of the last one.
    table_.setRandomStream(nullptr);
}

TEST_F(CardInfoDataTest, RandomCardWithOneFriendIsThatFriendAndNoneGivesAnAllZeroCard) {
    writePack({{"ZQ/data/AvatarInfo.xml", kAvatarInfo},
               {"ZQ/data/ZQ_SystemFriendList.xml",
                "<ZQ_SystemFriendList><F slAvatarXmlID=\"1\"/></ZQ_SystemFriendList>"},
               {"ZQ/data/AvatarLevel_2.xml", kLevels2}});
    table_.initXmData();
    engine::Rand48 stream(9);
    table_.setRandomStream(&stream);
    // 0 and negative team levels must still give a card and not break the draw.
    for (int n : {1, 3, 30, 0, -5}) EXPECT_EQ(table_.GetRandomCard(n).cardId, 1) << n;
    // Level 1 (hi <= lo) starts at 0 experience; a high team level is held to the card's top level.
    EXPECT_EQ(table_.GetRandomCard(1).exp, 0);
    EXPECT_EQ(table_.GetRandomCard(30).exp, table_.getCardLevelInfobyLevel(10, 2).accruedExp);

    // The new pack holds only an empty friend list, so the reload replaces the list of one card
    // with nothing.
    writePack({{"ZQ/data/ZQ_SystemFriendList.xml", "<ZQ_SystemFriendList/>"}});
    table_.initXmData();
    // Taken after the draws above, so any draw made for the empty list would change it.
    const std::uint64_t before = stream.state();
    const _ST_AVATAR none = table_.GetRandomCard(10);
    // The card id is 0 here, not the -1 of the empty card record, so a caller has to test for 0.
    EXPECT_EQ(none.cardId, 0);
    EXPECT_EQ(none.exp, 0);
    EXPECT_EQ(none.element, 0);
    EXPECT_EQ(stream.state(), before) << "nothing drawn from an empty list";
}

TEST_F(CardInfoDataTest, OwnedCardsComeFromThePlayerSource) {
    loadAll();
    EXPECT_EQ(table_.getCardbyUniqueID(5).cardId, 0) << "no source: no cards";
    // The index for a missing card is the size of the list, which is 0 without a source. A result
    // of 0 therefore does not prove that a card was found.
    EXPECT_EQ(table_.getCardIndexbyCardUniqueID(5), 0);
    FakePlayer player;
    _ST_AVATAR a, b;
    // Larger than 32 bits can hold, so a number cut short anywhere on the way would not be found
    // again.
    a.uniqueNumber = 9000000000LL;
    a.cardId = 1;
    b.uniqueNumber = 5;
    b.cardId = 2;
    player.cards = {a, b};
    table_.setPlayerSource(&player);
    EXPECT_EQ(table_.getCardbyUniqueID(9000000000LL).cardId, 1);
    EXPECT_EQ(table_.getCardIndexbyCardUniqueID(5), 1);
    // The list has two cards, so 2 lies one past the end. Callers must compare the index with the
    // size before using it.
    EXPECT_EQ(table_.getCardIndexbyCardUniqueID(6), 2) << "absent: the list size";
    EXPECT_EQ(table_.getCardbyUniqueID(6).uniqueNumber, 0);
    // The player is a local and is destroyed before table_, so the pointer is taken back first.
    table_.setPlayerSource(nullptr);
}

TEST_F(CardInfoDataTest, MissingTablesAreReportedAndLeaveEmptyTablesThatStillAnswer) {
    // The pack itself opens, but it has none of the tables, so each lookup in it fails separately.
    writePack({{"ZQ/data/Unrelated.xml", "<X/>"}});
    table_.initXmData();
    const std::vector<std::string> boxes = takeMessageBoxTexts();
    // loadAll writes eighteen files and only sixteen boxes appear, so two of the files do not
    // report when they are missing.
    ASSERT_EQ(boxes.size(), 16u) << "one box per table file (seven level tables)";
    EXPECT_EQ(boxes.front(), "can not get file data: ZQ/data/AvatarInfo.xml");
    // Localised files are looked up under the writable folder, not in the pack, so their message
    // carries the full path.
    EXPECT_EQ(boxes[5], "can not get file data: " + engine::FileSystem::instance().writableRoot() +
                            "ZQ/en/data/CardInfoText.xml");
    EXPECT_EQ(boxes.back(), "can not get file data: ZQ/data/ZQ_ShopGambleList.xml");

    EXPECT_EQ(table_.getZQcardInfobyID(1).cardId, -1);
    // Without rows the level is 1, however much experience is given.
    EXPECT_EQ(table_.getCardLevelbyEXP(100, 2), 1);
    EXPECT_EQ(table_.getwstrCardNamebyID(1), "?");
    EXPECT_EQ(table_.GetRandomCard(10).cardId, 0);
    EXPECT_EQ(table_.getHistoryLibraryCardStatusHP(), 0);
    EXPECT_EQ(table_.getCurGambleCountAll(), 0);
}

TEST_F(CardInfoDataTest, BrokenXmlCountsAsAnUnreadableTable) {
    // Two different faults: the first file is cut off and cannot be parsed, while the second is
    // well formed but has the wrong root.
    writePack({{"ZQ/data/AvatarInfo.xml", "<AvatarInfo><Info><Card slAvatarXmlUnique=\"1\""},
               {"ZQ/data/ZQ_EnemyInfo.xml", "<Wrong><Info><Enemy EnemyID=\"1\"/></Info></Wrong>"}});
    table_.initXmData();
    const std::vector<std::string> boxes = takeMessageBoxTexts();
    // A file that cannot be parsed gives the same message as one that is absent.
    EXPECT_EQ(boxes.front(), "can not get file data: ZQ/data/AvatarInfo.xml");
    EXPECT_EQ(table_.getZQcardInfobyID(1).cardId, -1);
    EXPECT_EQ(table_.getZQEnemyStatusbyID(1).enemyId, -1) << "rows only under the table's own root";
}

TEST_F(CardInfoDataTest, ReloadReplacesTablesAndKeepsTheOptionalOnesWhoseFileIsGone) {
    loadAll();
    // Gives a library bonus of 11 before the reload, so the 0 expected afterwards is a real
    // change.
    table_.setHistoryCardType(1, 3);
    writePack(
        {{"ZQ/data/AvatarInfo.xml", "<AvatarInfo><Info><C slAvatarXmlUnique=\"2\"/></Info></AvatarInfo>"}});
    writeLocalised("CardInfoText.xml", "<CardInfoText/>");
    table_.initXmData();
    EXPECT_EQ(table_.getZQcardInfobyID(1).cardId, -1) << "old cards never mix with new ones";
    EXPECT_EQ(table_.getZQcardInfobyID(2).cardId, 2);
    // The new pack has no enemy file, and the enemies are emptied all the same; the evolutions and
    // levels below behave differently.
    EXPECT_EQ(table_.getZQEnemyStatusbyID(1).enemyId, -1);
    EXPECT_EQ(table_.getHistoryLibraryCardStatusHP(), 0);
    EXPECT_TRUE(table_.systemFriendList().empty());
    EXPECT_EQ(table_.getwstrCardNamebyID(1), "?") << "a readable text file replaces the texts";
    // Evolutions, skill names and level tables whose files are missing keep their rows.
    EXPECT_EQ(table_.getEnchantInfobyID(1).resultCardId, 2);
    EXPECT_EQ(table_.getAvatarSkillNamebyID(101).name, "Flame Cut");
    // Table 2 still has its level 4 from 60 experience. Had its rows been lost, the answer would
    // be 1.
    EXPECT_EQ(table_.getCardLevelbyEXP(60, 2), 4);
}

TEST_F(CardInfoDataTest, LoadingReportsItsRowCounts) {
    // The capture has to exist before loading starts, or the event would pass unrecorded.
    engine::trace::Capture capture;
    loadAll();
    const auto events = capture.named("card_tables_loaded");
    ASSERT_EQ(events.size(), 1u);
    // The counts are of rows kept, not rows read: four card rows give 3 and three enemy rows give
    // 2.
    EXPECT_EQ(events[0].integer("cards"), 3);
    EXPECT_EQ(events[0].integer("enemies"), 2);
    EXPECT_EQ(events[0].integer("history"), 3);
    EXPECT_EQ(events[0].integer("systemFriends"), 2);
    // Tables 1, 2, 3 and 7 in that order. Table 2 has six rows, but one repeats level 2, so it
    // counts 5.
    EXPECT_EQ(events[0].integer("levelRows"), 1 + 5 + 2 + 2);
}

TEST_F(CardInfoDataTest, ALanguageNameThatLeavesItsFolderReadsNoLocalisedFile) {
    writeLocalised("CardInfoText.xml", kCardTexts);
    writeLocalised("Escape.xml",
                   "<String><GameString><String name=\"Locale\" value=\"..\"/></GameString></String>");
    // The locale name becomes the folder of the localised files, so this has to happen before the
    // tables are loaded.
    StringManager::getStringManager()->initData(std::string("ZQ/en/data/Escape.xml"), true);
    engine::MessageBox::clearHistory();
    writePack({});
    table_.initXmData();
    // The texts do exist under ZQ/en, so "?" shows that the search did not go back to that folder.
    EXPECT_EQ(table_.getwstrCardNamebyID(1), "?");
    const std::vector<std::string> boxes = takeMessageBoxTexts();
    // Searched for and not taken by position, because the empty pack raises many other boxes as
    // well.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "can not get file data: " + engine::FileSystem::instance().writableRoot() +
                            "ZQ/../data/CardInfoText.xml"),
              boxes.end());
}

}  // namespace
}  // namespace cards_test
