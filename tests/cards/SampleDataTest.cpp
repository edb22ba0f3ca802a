// The sample tables shipped in resources/ load without a message box and hang together: every
// card's level table covers its levels, every reference names a row that exists.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CardTablesFixture.h"
#include "game/zq/data/ZQPlayerData.h"
#include "game/zq/data/ZQTheOtherCardData.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace cards_test {
namespace {

// Loads the tables from the resources folder through the same pack and localised files as the
// other card tests, then walks them to find references that lead nowhere. SetUp() copies the files
// before each test, and the tests load the tables and first check that no message box appeared.
// Lookups that miss give a placeholder, so most checks compare the returned id with the one asked
// for, or a text with its placeholder. Tables are checked to be non-empty before several of the
// loops, as a loop over nothing would pass.
const std::filesystem::path kResources = std::filesystem::path(ZQ_SOURCE_DIR) / "resources";

// Binary mode keeps the bytes as they are in the file, line ends included. A file that can't be
// opened gives an empty string and no error here, so the trouble shows only when the tables are
// loaded.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SampleDataTest : public CardTablesTest {
 protected:
    // The base SetUp() has to be called by hand, since this override replaces it, and it must run
    // before the files are written.
    void SetUp() override {
        CardTablesTest::SetUp();
        // All files are gathered first and written in one call, because a later writePack()
        // replaces the pack instead of adding to it.
        std::map<std::string, std::string> pack;
        // Takes the XML files directly in this folder and doesn't enter subfolders. A new table
        // placed there is picked up without a change here.
        for (const auto& file : std::filesystem::directory_iterator(kResources / "pack" / "ZQ" / "data")) {
            if (file.path().extension() == ".xml")
                pack["ZQ/data/" + file.path().filename().string()] = readWhole(file);
        }
        writePack(pack);
        // The localised files are listed by name, so a new one must be added here before the
        // tables can see it.
        for (const char* name : {"CardInfoText.xml", "AvatarSkillName.xml", "ZQEnemySkillName.xml",
                                 "ZQ_Card_Script.xml", "ZQ_BattleLevel_Script.xml"}) {
            writeLocalised(name, readWhole(kResources / "archive" / "en" / "ZQ" / "en" / "data" / name));
        }
    }
};

TEST_F(SampleDataTest, CardTablesLoadAndEveryReferenceResolves) {
    ZQcardInfoData cards;
    cards.initXmData();
    // Checked first, because a table that failed to load would make the later checks fail for a
    // less obvious reason.
    EXPECT_TRUE(takeMessageBoxTexts().empty());
    ASSERT_GE(cards.cardInfoTable().size(), 30u);

    // Collects the rank groups met in the loop, so that the check after it can demand exactly the
    // groups 0 to 6.
    std::set<int> groups;
    for (const auto& [id, card] : cards.cardInfoTable()) {
        groups.insert(card.rankGroup);
        EXPECT_EQ(ZQcardInfoData::getCardTypebyID(id), ZQcardInfoData::kCardKindCharacter) << id;
        EXPECT_NE(ZQcardInfoData::getCardRank(card.rank), "") << id;
        EXPECT_GE(card.levelTable, 1) << id;
        EXPECT_LE(card.levelTable, 7) << id;
        // Asks the card's level table for the card's top level. A table that ends too early can't
        // return a row with that level, so this shows that it reaches far enough.
        EXPECT_EQ(cards.getCardLevelInfobyLevel(card.levelMax, card.levelTable).level, card.levelMax) << id;
        EXPECT_NE(cards.getwstrCardNamebyID(id), "?") << id;
        // Each card must have a first normal skill with a name, whereas a leader skill of 0 means
        // none and is skipped below.
        EXPECT_NE(cards.getAvatarSkillNamebyID(card.normalSkills[0]).name, "No skill") << id;
        if (card.leaderSkill) {
            EXPECT_NE(cards.getAvatarSkillNamebyID(card.leaderSkill).name, "No skill") << id;
        }
        // The comparison is strict, so a card whose top level is 1 would fail, as both sides would
        // be equal.
        EXPECT_GT(cards.getCardStatusHP(id, card.levelMax, 0), cards.getCardStatusHP(id, 1, 0)) << id;
        EXPECT_GT(cards.getCardSellMoney(id, 1), 0) << id;
    }
    EXPECT_EQ(groups, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "cards in every rank group";
    // Experience at the top of a table gives its top level.
    EXPECT_EQ(cards.getCardLevelbyEXP(100000000, 1), 99);

    ASSERT_FALSE(cards.enemyTable().empty());
    for (const auto& [id, enemy] : cards.enemyTable()) {
        // Compares the id in the row with the one asked for, so a lookup that comes back with some
        // other row fails.
        EXPECT_EQ(cards.getZQcardInfobyID(enemy.cardId).cardId, enemy.cardId) << "enemy " << id;
        if (enemy.skillId) {
            EXPECT_NE(cards.getEnemySkillNamebyID(enemy.skillId).name, "No skill") << "enemy " << id;
        }
    }
    for (const auto& [id, card] : cards.cardInfoTable()) {
        const _ST_ZQ_AVATAR_EVOLUTION rule = cards.getEnchantInfobyID(id);
        // A key of -1 means that no evolution rule was found for the card, which is allowed. Where
        // there is a rule, its result must be a card in the table.
        if (rule.key != -1) {
            EXPECT_EQ(cards.getZQcardInfobyID(rule.resultCardId).cardId, rule.resultCardId) << id;
        }
    }
    ASSERT_FALSE(cards.systemFriendList().empty());
    for (int id : cards.systemFriendList()) EXPECT_EQ(cards.getZQcardInfobyID(id).cardId, id);
    // Countries are numbered from 0 to 4, and each must have at least one history card.
    for (int country = 0; country < 5; ++country) {
        EXPECT_FALSE(cards.getHistoryCardbyCountry(country).empty()) << country;
        for (const auto& [entry, card] : cards.getHistoryCardbyCountry(country))
            EXPECT_EQ(cards.getZQcardInfobyID(card.cardId).cardId, card.cardId) << "history entry " << entry;
    }
    EXPECT_GE(cards.getGambleInfoList().size(), 10u);
    EXPECT_EQ(cards.getGambleInfo(GACHA_N_GAMEMONEY, 0).price, 10);
}

TEST_F(SampleDataTest, OtherCardAndPlayerTablesLoadAndHangTogether) {
    ZQTheOtherCardData others;
    others.initXmlData();
    ZQPlayerData player;
    player.initXmData();
    // Both loaders have run by now, so this one check covers the tables of both.
    EXPECT_TRUE(takeMessageBoxTexts().empty());

    ASSERT_FALSE(others.secretPlanCardTable().empty());
    for (const auto& [id, card] : others.secretPlanCardTable()) {
        EXPECT_EQ(ZQcardInfoData::getCardTypebyID(id), ZQcardInfoData::kCardKindStrategy) << id;
        EXPECT_NE(others.getZQCardScriptbyID(card.scriptId).name, "") << id;
    }
    ASSERT_FALSE(others.treasureCardTable().empty());
    for (const auto& [id, card] : others.treasureCardTable()) {
        EXPECT_EQ(ZQcardInfoData::getCardTypebyID(id), ZQcardInfoData::kCardKindTreasure) << id;
        // The card's own row counts for its map, so the count can't be below 1 if the rows were
        // counted properly.
        EXPECT_GE(others.getTreasureCountbyMap(card.openMap), 1) << id;
        for (int material : card.materials) {
            // A 0 is an unused material slot. The slots need not be filled from the front, so the
            // loop goes on after one.
            if (material) {
                // The link must hold in both directions: the material has to name the treasure
                // that lists it. A material listed by two treasures would therefore fail for one
                // of them.
                EXPECT_EQ(others.getZQMaterialCardInfobyID(material).treasureId, id) << id;
            }
        }
    }
    for (const auto& [id, card] : others.materialCardTable()) {
        EXPECT_EQ(ZQcardInfoData::getCardTypebyID(id), ZQcardInfoData::kCardKindMaterial) << id;
        EXPECT_NE(others.getZQCardScriptbyID(card.scriptId).name, "") << id;
    }

    EXPECT_EQ(player.getPlayerLevelbyEXP(0), 1);
    EXPECT_GT(player.getPlayerLevelbyEXP(100000), 10);
    EXPECT_EQ(player.getPlayerBttleLevelInfobyEXP(0).name, "Recruit");
    // With no ranks loaded this would be an empty text, so F shows that the rank table was read.
    EXPECT_EQ(player.getPlayerTeamRankbyPoint(0), "F");
    EXPECT_EQ(player.getPlayerTeamRankbyPoint(50000), "S");
}

}  // namespace
}  // namespace cards_test
