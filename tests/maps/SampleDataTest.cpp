// The sample resources of these tables load without a missing file and hang together: every
// stage and enemy a map names exists, the campaign chain is whole, achievements name real cards,
// and the notification file has every type the game asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MapsFixture.h"
#include "game/zq/data/ZQAchievementChronicleData.h"
#include "game/zq/data/ZQAchievementIdiomData.h"
#include "game/zq/data/ZQAchievementPairedCardData.h"
#include "game/zq/data/ZQAchievementStoryData.h"
#include "game/zq/data/ZQCommunityURLData.h"
#include "game/zq/data/ZQCouponEventData.h"
#include "game/zq/data/ZQDailyLoginBonusInfoData.h"
#include "game/zq/data/ZQGuildData.h"
#include "game/zq/data/ZQItemData.h"
#include "game/zq/data/ZQLocaleData.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQMapPlayerSource.h"
#include "game/zq/data/ZQMessageInfoData.h"
#include "game/zq/data/ZQOptionZipFileDownloadListData.h"
#include "game/zq/data/ZQPushNotificationData.h"
#include "game/zq/data/ZQSoulStarPriceTableData.h"
#include "game/zq/data/ZQStoryInfoData.h"
#include "game/zq/data/ZQZipFileDownloadListData.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

namespace fs = std::filesystem;
using maps_test::TablesTest;

// Loads the resources shipped under the source folder with the game's own table classes and checks
// that they agree with one another. The fixture rebuilds the state after a first run: the packed
// tables go into a pack, and the loose and English files into the writable folder. Each test then
// loads the tables it needs and follows ids from one table to the next, such as map to stage to
// enemy. A lookup that fails returns a default record, so the tests compare the id or text that
// comes back. The check on unreadableFiles shows that no table was missing or broken.
const fs::path kResources = fs::path(ZQ_SOURCE_DIR) / "resources";

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
// string.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A player who has cleared no map, so that the map table has to offer the first one as the new
// map.
class NoClears : public ZQMapPlayerSource {
 public:
    std::vector<_ST_MAPCLEAR> mapClears() const override { return {}; }
    std::uint8_t collectionKind(int) const override { return 0; }
};

class SampleData : public TablesTest {
 protected:
    void SetUp() override {
        TablesTest::SetUp();
        // The pack is collected in full and written once, with each file under the path by which
        // the game asks for it.
        std::map<std::string, std::string> pack;
        for (const auto& file : fs::directory_iterator(kResources / "pack" / "ZQ" / "data"))
            if (file.path().extension() == ".xml")
                pack["ZQ/data/" + file.path().filename().string()] = readWhole(file);
        writePack(pack);
        // What the first run installs into the writable folder: the loose assets and the language
        // archive's files (the string table comes from the fixture).
        for (const auto& file : fs::directory_iterator(kResources / "assets" / "ZQ" / "data"))
            writeFile("ZQ/data/" + file.path().filename().string(), readWhole(file));
        // ZQStringData.xml is skipped because writing it would replace the strings that the
        // fixture has set up.
        for (const auto& file : fs::directory_iterator(kResources / "archive" / "en" / "ZQ" / "en" / "data"))
            if (file.path().filename() != "ZQStringData.xml")
                writeFile("ZQ/en/data/" + file.path().filename().string(), readWhole(file));
    }
};

TEST_F(SampleData, MapTablesLoadAndEveryStageAndEnemyExists) {
    ZQcardInfoData cards;
    cards.initXmData();
    NoClears player;
    ZQMapInfoData maps;
    // The map table gets its card table and player source before it loads anything, and
    // initMapData follows initXmData.
    maps.setCardTable(&cards);
    maps.setPlayerSource(&player);
    maps.initXmData();
    maps.initMapData();
    EXPECT_TRUE(unreadableFiles().empty());

    // Eight campaign maps, the ranking field's two, the special map, the guild missions' map and the
    // material dungeon's.
    EXPECT_EQ(maps.mapTable().size(), 13u);
    EXPECT_EQ(maps.fieldTable().size(), 5u);
    std::set<int> zones;
    for (const auto& [id, map] : maps.mapTable()) {
        // Maps with zone number 0 are left out, which is why 0 is missing from the expected set
        // below.
        if (map.zoneNumber) zones.insert(map.zoneNumber);
        EXPECT_NE(map.name, " ") << id;
        // Fatal, because the loop over an empty stage list would pass without checking anything.
        ASSERT_FALSE(map.stageIds.empty()) << id;
        for (int stage : map.stageIds) {
            // Fatal too: a stage of another number would have its enemies checked in place of the
            // one the map names.
            ASSERT_EQ(maps.getStageInfobyKey(stage).stageId, stage) << "map " << id;
            for (int enemy : maps.getStageInfobyKey(stage).enemyIds)
                EXPECT_EQ(cards.enemyTable().count(enemy), 1u) << "stage " << stage;
        }
        _ST_BLOCK_RANDOM_TABLE normal, boss;
        maps.getBlockRandomTable(normal, id, false);
        maps.getBlockRandomTable(boss, id, true);
        EXPECT_EQ(normal.totals[5], 100) << id;
        EXPECT_EQ(boss.totals[5], 100) << id;
    }
    EXPECT_EQ(zones, (std::set<int>{1, 2, 3, 1001, 2001, 2014, 4001}));

    // The chain from the first map reaches every campaign map once (the ranking maps, the
    // special map, the guild missions' map and the material dungeon's stand apart).
    std::set<int> reached;
    // Follows nextMapId until it is 0. The insert fails on a map already seen, so a chain that
    // runs in a circle ends the loop instead of hanging the test.
    for (int id = ZQMapInfoData::kFirstMapId; id != 0 && reached.insert(id).second;)
        id = maps.getBattleMapInfobyKey(id).nextMapId;
    // 13 maps less the 5 that stand apart leaves 8. A chain that breaks off early reaches fewer.
    EXPECT_EQ(reached.size(), maps.mapTable().size() - 5);
    EXPECT_EQ(maps.getNewMapID(), ZQMapInfoData::kFirstMapId);
    // "No skill" is the text for a skill that is not found, so any other name means that row 1 was
    // read.
    EXPECT_NE(maps.getMapSkillNamebyID(1).name, "No skill");
}

TEST_F(SampleData, AchievementsNameRealCardsAndCarryTheirTexts) {
    ZQcardInfoData cards;
    cards.initXmData();
    ZQAchievementChronicleData chronicle;
    ZQAchievementIdiomData idiom;
    ZQAchievementStoryData story;
    ZQAchievementPairedCardData paired;
    // The four families are handled through their common base. The list type is spelled out
    // because the four pointers have different types and none could be deduced from the braces.
    for (ZQAchievementData* family :
         std::initializer_list<ZQAchievementData*>{&chronicle, &idiom, &story, &paired}) {
        family->initXmlData();
        EXPECT_GE(family->getAchievement().size(), 3u);
        for (const auto& [id, achievement] : family->getAchievement()) {
            EXPECT_GT(achievement.requiredCount, 0) << id;
            EXPECT_FALSE(achievement.description.empty()) << id;
            // Looks at the first requiredCount entries of requiredCards. A card that does not
            // exist would come back with a different cardId.
            for (int i = 0; i < achievement.requiredCount; ++i)
                EXPECT_EQ(cards.getZQcardInfobyID(achievement.requiredCards[i]).cardId,
                          achievement.requiredCards[i])
                    << id;
        }
    }
    EXPECT_FALSE(chronicle.getAchievement().begin()->second.narration.empty());
    EXPECT_TRUE(unreadableFiles().empty());
}

TEST_F(SampleData, GuildTablesLoadWithTextsForEveryRow) {
    ZQGuildData guild;
    guild.initXmlData();
    EXPECT_TRUE(unreadableFiles().empty());
    EXPECT_GE(guild.getAreaCodeNameListSize(), 2);
    for (const auto& [id, politics] : guild.getGuildPolitics()) {
        EXPECT_NE(politics.title, " ") << id;
        // The lines are looked up by the type of the politics row, not by its id.
        EXPECT_NE(guild.getGuildPoliticsLine(politics.type).text, " ") << "politics " << id << " has lines";
    }
    for (const auto& [id, mission] : guild.getGuildMissions()) EXPECT_NE(mission.title, " ") << id;
    const auto upgrades = guild.getGuildUpgrade();
    ASSERT_EQ(upgrades.size(), 5u) << "one upgrade per upgrade kind";
    for (const auto& [id, upgrade] : upgrades) {
        EXPECT_NE(upgrade.title, " ") << id;
        for (const _ST_GUILDUPGRADEITEM& level : upgrade.levels) EXPECT_NE(level.effect, " ") << id;
    }
    // The level is set before the count is asked for: 15 members is the figure at level 2.
    guild.setGuildLevel(2);
    EXPECT_EQ(guild.getCountOfPosition(kGuildPositionMember), 15);
}

TEST_F(SampleData, SmallTablesStoriesListsAndNotificationTypesLoad) {
    // The language table is grouped by publisher, so the publisher has to be chosen before
    // locales.initData.
    GameContext::getCtx()->setPublisher(1);
    ZQItemData items;
    items.initXmData();
    // An unknown item has a count of 0, so this also proves that the item's name is present in the
    // file.
    EXPECT_GT(items.getItemPurchaseMaxCount("expansionslot"), 0);
    EXPECT_GT(items.getItemPurchaseMaxCount("gamemoney"), 0);
    ZQLocaleData locales;
    locales.initData();
    EXPECT_FALSE(locales.getCurDefaultFont().empty());
    ZQMessageInfoData messages;
    messages.initXmlData();
    EXPECT_FALSE(messages.getMessageInfoList().empty());
    ZQDailyLoginBonusInfoData bonus;
    bonus.initXmlData();
    EXPECT_EQ(bonus.getDailyLoginBonusInfolist().size(), 7u);
    ZQCouponEventData coupons;
    coupons.initXmlData();
    EXPECT_FALSE(coupons.getCouponEventNameList().empty());
    ZQCommunityURLData links;
    links.initXmlData();
    for (int id : {0, 1, 2, 3, 7, 8, 9, 102, 103, 108, 110})
        EXPECT_EQ(links.getURLbyKey(id).rfind("https://", 0), 0u) << id;
    ZQSoulStarPriceTableData prices;
    prices.initXmlData();
    EXPECT_GT(prices.getSoulStarPricebyID(5), 0);

    ZQStoryInfoData stories;
    stories.initXmlData();
    EXPECT_FALSE(stories.getStoryInfoList().empty());
    // The archive lists read their files on construction and need no init call. cardArchives is
    // not queried; a missing file of its own would show in the last check on unreadableFiles.
    ZQZipFileDownloadListData cardArchives;
    ZQOptionZipFileDownloadListData optionArchives;
    // The option screen's full download offers the two sample archives.
    EXPECT_TRUE(optionArchives.IsEnableZipDownload());
    EXPECT_EQ(optionArchives.getDownloadFilenameList(),
              (std::vector<std::string>{"ZQ_Option_Voice_en.zip", "ZQ_Option_Art_en.zip"}));

    ZQPushNotificationData notifications;
    notifications.initXmlData();
    // Compares the number in the row with the number asked for, so a missing or misplaced row is
    // noticed.
    for (int type = 1; type <= 7; ++type) EXPECT_EQ(notifications.getPNsTypeInfo(type).type, type);
    // The delay of 600 seconds lies ahead, so 0 here would mean that the file does not offer type
    // 5.
    EXPECT_NE(notifications.checkPNs(5, 0, 600, 0, true), 0) << "the stamina notification";
    EXPECT_TRUE(unreadableFiles().empty());
}

}  // namespace
