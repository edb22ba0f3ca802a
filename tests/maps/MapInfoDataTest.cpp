// The map table: which map is the newest after a set of clears, the map, zone and field states
// built from them, what the world map lists, the block colour tables, the enemy collection share,
// and the behaviour with unreadable or odd data files.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapsFixture.h"
#include "engine/Trace.h"
#include "game/zq/data/CollectionRecord.h"
#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/data/ZQMapPlayerSource.h"
#include "game/zq/data/ZQcardInfoData.h"

namespace {

namespace fs = std::filesystem;
using maps_test::TablesTest;

// One row of the map file, reduced to the attributes these tests vary. An empty stages list writes
// no Stage attributes, which gives a map without enemies.
struct MapRow {
    int id;
    int field;
    int zone;
    int next;
    std::vector<int> stages;
};

// Builds the map file text, keeping the rows in the order given and keeping repeated ids, because
// some tests depend on the row order and on duplicates.
std::string mapInfoXml(const std::vector<MapRow>& rows) {
    std::string xml = "<ZQ_MapInfo><Info>";
    for (const MapRow& row : rows) {
        xml += "<Map slMapXmlUnique=\"" + std::to_string(row.id) + "\" slBattleFieldNum=\"" +
               std::to_string(row.field) + "\" slBattleZoneNum=\"" + std::to_string(row.zone) +
               "\" slNextBattleZoneNum=\"" + std::to_string(row.next) + "\"";
        // Stage attributes are numbered from 1 without gaps: stages {1, 2, 3} become Stage1="1"
        // Stage2="2" Stage3="3".
        for (std::size_t i = 0; i < row.stages.size(); ++i)
            xml += " Stage" + std::to_string(i + 1) + "=\"" + std::to_string(row.stages[i]) + "\"";
        xml += "/>";
    }
    return xml + "</Info></ZQ_MapInfo>";
}

// stage id → enemy ids
std::string stageXml(const std::map<int, std::vector<int>>& stages) {
    // The std::map parameter writes stages in ascending id order and cannot hold an id twice, so a
    // test of repeated stage rows has to write its XML by hand.
    std::string xml = "<ZQ_StageInfo><Info>";
    for (const auto& [id, enemies] : stages) {
        xml += "<Achievement StageID=\"" + std::to_string(id) + "\"";
        for (std::size_t i = 0; i < enemies.size(); ++i)
            xml += " slBattleEnemy" + std::to_string(i + 1) + "=\"" + std::to_string(enemies[i]) + "\"";
        xml += "/>";
    }
    return xml + "</Info></ZQ_StageInfo>";
}

// enemy id → card id
std::string enemyXml(const std::map<int, int>& enemies) {
    std::string xml = "<ZQ_EnemyInfo><Info>";
    for (const auto& [enemy, card] : enemies)
        xml += "<E EnemyID=\"" + std::to_string(enemy) + "\" slAvatarXmlUnique=\"" + std::to_string(card) +
               "\"/>";
    return xml + "</Info></ZQ_EnemyInfo>";
}

// Stands in for the player's saved progress. A test fills it before load(), since the map states
// are worked out from it while the table is built.
class FakePlayer : public ZQMapPlayerSource {
 public:
    std::vector<_ST_MAPCLEAR> clears;
    std::map<int, std::uint8_t> collection;

    // Appends a clear without looking for an earlier one, so the order of calls is the order the
    // table sees. A perfect value of 1 marks the perfect reward as already taken.
    void clear(int mapId, std::uint8_t perfect = 0) {
        _ST_MAPCLEAR record;
        record.mapId = mapId;
        record.clearCount = 1;
        record.perfectRewardTaken = perfect;
        clears.push_back(record);
    }
    std::vector<_ST_MAPCLEAR> mapClears() const override { return clears; }
    std::uint8_t collectionKind(int cardId) const override {
        auto it = collection.find(cardId);
        // A card with no entry reports 0, which counts as not obtained.
        return it != collection.end() ? it->second : 0;
    }
};

// The campaign used by most tests: map 50001 outside the zones, zones 1 and 2 of field 1, zone 3
// of field 2, an always-open field 101, a second map outside the zones, a placeholder row.
const std::vector<MapRow> kWorld = {
    {3, 1, 1, 5, {}},  // placeholder: ids up to 4 are no maps
    {50001, 1, 0, 5, {}}, {5, 1, 1, 6, {}}, {6, 1, 1, 7, {}},       {7, 1, 2, 8, {}},
    {8, 1, 2, 9, {}},     {9, 2, 3, 0, {}}, {60001, 101, 4, 0, {}}, {70001, 1, 0, 0, {}},
};

// Joins the fake player, the card table and the map table under test. SetUp writes the localised
// name files and load() the packed ones, so a test picks its clears, calls load() and then reads
// table_.
class MapTable : public TablesTest {
 protected:
    void SetUp() override {
        // The base set-up comes first because it resets the process and points the file system at
        // the test folder that the files below are written to.
        TablesTest::SetUp();
        // ID 1 appears twice on purpose: "Plains" must win over "Second".
        writeFile("ZQ/en/data/ZQ_FieldName.xml",
                  "<ZQ_FieldName><Name><F ID=\"1\" wstrBattleFieldName=\"Plains\"/>"
                  "<F ID=\"1\" wstrBattleFieldName=\"Second\"/></Name></ZQ_FieldName>");
        writeFile("ZQ/en/data/ZQ_ZoneName.xml",
                  "<ZQ_ZoneName><Info><Z ID=\"1\" wstrBattleZoneName=\"Gate\"/>"
                  "<Z ID=\"2\" wstrBattleZoneName=\"Ford\"/></Info></ZQ_ZoneName>");
        writeFile("ZQ/en/data/NormalMapName.xml",
                  "<NormalMapName><Info><M ID=\"5\" wstrBattleZoneName=\"Old Road\" Text=\"Dust.\"/>"
                  "<M ID=\"5\" wstrBattleZoneName=\"Later\" Text=\"No.\"/></Info></NormalMapName>");
        // The source is set once, before a test has recorded its clears. Later changes to player_
        // take effect at the next load().
        table_.setPlayerSource(&player_);
    }

    // Writes the three packed tables and rebuilds the map table, and may be called repeatedly in
    // one test. It does not call table_.initXmData(), so tests of the block and skill tables do
    // that themselves.
    void load(const std::vector<MapRow>& maps, const std::map<int, std::vector<int>>& stages = {},
              const std::map<int, int>& enemies = {}) {
        writePack({{"ZQ/data/ZQ_MapInfo.xml", mapInfoXml(maps)},
                   {"ZQ/data/ZQ_StageInfo.xml", stageXml(stages)},
                   {"ZQ/data/ZQ_EnemyInfo.xml", enemyXml(enemies)}});
        // The card table has to be filled before the map data is built, because the enemy share of
        // a map is worked out from enemy cards.
        cards_.initXmData();
        // Clearing here, before initMapData(), means that message boxes found after load() come
        // from the map table's own files.
        engine::MessageBox::clearHistory();  // the card tables this test does not write
        table_.setCardTable(&cards_);
        table_.initMapData();
    }

    // Returns the ids of the maps listed in a zone, in position order. An uncleared, unopened map
    // is missing here even though the full map table holds it.
    std::vector<int> listedMaps(int zone) const {
        std::vector<int> ids;
        for (const auto& [position, map] : table_.getBattleZoneInfobyKey(zone).maps) ids.push_back(map.mapId);
        return ids;
    }
    std::vector<int> listedZones(int field) const {
        std::vector<int> ids;
        for (const auto& [position, zone] : table_.getBattleFieldInfobyKey(field).zones)
            ids.push_back(zone.zoneNumber);
        return ids;
    }

    FakePlayer player_;
    ZQcardInfoData cards_;
    ZQMapInfoData table_;
};

// Walks a series of progress states through the same campaign and checks the newest map, chosen
// map states and the zone to show. State 0 is closed, 1 the newest map, 2 cleared, and 5 an
// uncleared extra map outside the zones.
TEST_F(MapTable, ClearsDecideTheNewestMapAndEveryMapState) {
    struct Case {
        const char* name;
        std::vector<int> clears;
        int newest;
        std::map<int, int> states;  // map id → state
        int lastViewZone;
    };
    // The newest map follows the next links from 50001 through the cleared maps. With 50001, 5, 6
    // and 7 cleared, the link of 7 leads to 8, which is not cleared, so 8 is newest. With 5 alone
    // cleared, the walk stops at 50001. After 9 the link is 0, so there is no newest map.
    const Case cases[] = {
        {"no clears: the first map",
         {},
         50001,
         {{50001, 1}, {5, 0}, {7, 0}, {9, 0}, {60001, 0}, {70001, 5}},
         0},
        {"first map cleared: the first zone map", {50001}, 5, {{50001, 2}, {5, 1}, {6, 0}}, 1},
        {"a chain of clears opens the next map",
         {50001, 5, 6, 7},
         8,
         {{5, 2}, {6, 2}, {7, 2}, {8, 1}, {9, 0}},
         2},
        {"an event-map clear changes nothing", {50001, 5, 6, 7, 20000}, 8, {{7, 2}, {8, 1}}, 2},
        {"a clear of an unknown map changes nothing", {50001, 5, 6, 7, 999}, 8, {{7, 2}, {8, 1}}, 2},
        {"clears out of order", {7, 6, 50001, 5}, 8, {{8, 1}}, 2},
        {"5 cleared before 50001", {5}, 50001, {{50001, 1}, {5, 2}}, 0},
        // Without a newest map the last zone walked is the one shown.
        {"the last map cleared: no newest map", {50001, 5, 6, 7, 8, 9}, 0, {{9, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives across the loop, so clears left from the previous case would add to
        // this one.
        player_.clears.clear();
        for (int id : c.clears) player_.clear(id);
        load(kWorld);
        EXPECT_EQ(table_.getNewMapID(), c.newest);
        for (const auto& [id, state] : c.states)
            EXPECT_EQ(table_.getBattleMapInfobyKey(id).state, state) << id;
        EXPECT_EQ(table_.getLastViewZoneID(), c.lastViewZone);
    }
}

TEST_F(MapTable, WithoutClearsOnlyTheFirstMapAndTheOpenFieldsAreListed) {
    load(kWorld);
    EXPECT_EQ(listedMaps(0), (std::vector<int>{50001})) << "70001 (state 5) is hidden while 50001 is newest";
    EXPECT_EQ(listedMaps(1), std::vector<int>{});
    EXPECT_EQ(listedMaps(4), (std::vector<int>{60001})) << "field 101 is always listed";
    EXPECT_EQ(table_.getBattleZoneInfobyKey(0).state, 1);
    // Field 1 holds zones 0, 1 and 2, but with 50001 as the newest map zone 0 alone is open.
    EXPECT_EQ(listedZones(1), (std::vector<int>{0})) << "zones with state 0 are not listed";
    EXPECT_EQ(listedZones(101), (std::vector<int>{4}));
    EXPECT_EQ(table_.getBattleFieldInfobyKey(1).state, 1);
    EXPECT_EQ(table_.getBattleFieldInfobyKey(2).state, 0);
    // The size functions count listed entries, not file rows: field 1 has three zones and zone 0
    // has two maps, yet both give 1.
    EXPECT_EQ(table_.getBattleFieldInfoSizebyKey(1), 1);
    EXPECT_EQ(table_.getBattleZoneInfoSizebyKey(0), 1);
}

TEST_F(MapTable, ClearedMapsAreListedAndTheirZonesAndFieldsOpen) {
    for (int id : {50001, 5, 6, 7}) player_.clear(id);
    load(kWorld);
    EXPECT_EQ(listedMaps(0), (std::vector<int>{50001, 70001})) << "state 5 maps show once 50001 is done";
    EXPECT_EQ(listedMaps(1), (std::vector<int>{5, 6}));
    EXPECT_EQ(listedMaps(2), (std::vector<int>{7, 8}));
    EXPECT_EQ(listedMaps(3), std::vector<int>{});
    // Maps 5 and 6 are both cleared, so zone 1 has state 2. Zone 2 holds the newest map, 8, next
    // to the cleared 7 and so has state 1.
    EXPECT_EQ(table_.getBattleZoneInfobyKey(1).state, 2);
    EXPECT_EQ(table_.getBattleZoneInfobyKey(2).state, 1);
    EXPECT_EQ(listedZones(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(table_.getBattleFieldInfobyKey(1).state, 1);
    // Positions count from 0, so position 1 of zone 2 is map 8, the newest, and position 0 is the
    // cleared map 7.
    EXPECT_EQ(table_.getBattleZoneInfobyKey(2).maps.at(1).state, 1) << "listed maps carry their state";
}

TEST_F(MapTable, NamesComeFromTheLocalisedTablesAndTheFirstRowOfAnIdWins) {
    load(kWorld);
    EXPECT_EQ(table_.getBattleMapInfobyKey(5).name, "Old Road");
    EXPECT_EQ(table_.getBattleMapInfobyKey(5).text, "Dust.");
    // The blank is one space, not an empty string, and code testing for a missing name has to
    // allow for that.
    EXPECT_EQ(table_.getBattleMapInfobyKey(6).name, " ") << "a map without a name keeps the blank";
    EXPECT_EQ(table_.getBattleZoneInfobyKey(2).name, "Ford");
    EXPECT_EQ(table_.getBattleFieldInfobyKey(1).name, "Plains");
    // Row 3 is in the file, but looking it up gives the empty record with map id 0.
    EXPECT_EQ(table_.getBattleMapInfobyKey(3).mapId, 0) << "placeholder rows are no maps";
    EXPECT_TRUE(engine::MessageBox::history().empty());
}

TEST_F(MapTable, ZoneStateFollowsItsMapsInFileOrder) {
    // Maps 11, 12, 13 form zone 7; "N" is the newest map, other letters the cleared states
    // 2 (enemies missing), 3 (all collected), 4 (all collected, perfect reward taken), and 0.
    struct Case {
        std::string maps;
        int zoneState;
    };
    // Order matters: "30" gives 0 while "03" gives 3, so the zone state is not simply the lowest
    // map state. The newest map outweighs closed maps after it, as "2N0" gives 1, and among
    // cleared maps the lowest state wins, as "423" gives 2.
    const Case cases[] = {
        {"34", 3}, {"43", 3},  {"30", 0},  {"03", 3},  {"24", 2},  {"42", 2},
        {"44", 4}, {"2N0", 1}, {"N00", 1}, {"000", 0}, {"320", 0}, {"423", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maps " + c.maps);
        player_.clears.clear();
        player_.collection.clear();
        // Both clears are needed to reach the maps under test: without 50001 that map would stay
        // newest, and without 5 the chain would stop at 5.
        player_.clear(50001);
        player_.clear(5);
        // When the case has no "N", the newest map is 20, which lies in zone 8 and so cannot
        // affect zone 7.
        int newest = 20;
        for (std::size_t i = 0; i < c.maps.size(); ++i)
            if (c.maps[i] == 'N') newest = 11 + static_cast<int>(i);
        // Map 5 links straight to the chosen newest map. For "2N0" that is 12, because the "N"
        // stands at index 1.
        std::vector<MapRow> maps = {{5, 1, 6, newest, {}}};
        std::map<int, std::vector<int>> stages;
        std::map<int, int> enemies;
        for (std::size_t i = 0; i < c.maps.size(); ++i) {
            // Ids derive from the map id so that maps never share an enemy or card: map 11 has
            // stage 110, enemy 1100 and card 11000.
            const int id = 11 + static_cast<int>(i);
            // One stage per map with one enemy of its own card.
            maps.push_back({id, 1, 7, newest, {id * 10}});
            stages[id * 10] = {id * 100};
            enemies[id * 100] = id * 1000;
            const char state = c.maps[i];
            // A clear alone does not give state 3 or 4. The map's one enemy card must also be
            // obtained, and state 4 needs the perfect reward taken as well. For state 2 the card
            // is merely seen, so the enemy still counts as missing.
            if (state == '2' || state == '3' || state == '4') player_.clear(id, state == '4' ? 1 : 0);
            if (state == '3' || state == '4') player_.collection[id * 1000] = _ST_COLLECTION::kObtained;
            if (state == '2') player_.collection[id * 1000] = _ST_COLLECTION::kSeen;
        }
        maps.push_back({20, 1, 8, 0, {}});
        load(maps, stages, enemies);
        for (std::size_t i = 0; i < c.maps.size(); ++i) {
            // Checks the map states first, so that a wrong zone state can be told apart from wrong
            // inputs. A digit is turned into its value, '3' - '0' being 3.
            const int expected = c.maps[i] == 'N' ? 1 : c.maps[i] - '0';
            EXPECT_EQ(table_.getBattleMapInfobyKey(11 + static_cast<int>(i)).state, expected) << i;
        }
        EXPECT_EQ(table_.getBattleZoneInfobyKey(7).state, c.zoneState);
    }
}

TEST_F(MapTable, ZoneRowsThatAreNotTogetherKeepEveryMapOfTheZone) {
    for (int id : {50001, 5, 6, 7}) player_.clear(id);
    // The rows alternate between zones 1 and 2, so a build that closed a zone at the first change
    // of zone number would lose map 6 or 8.
    load({{50001, 1, 0, 5, {}}, {5, 1, 1, 6, {}}, {7, 1, 2, 8, {}}, {6, 1, 1, 7, {}}, {8, 1, 2, 0, {}}});
    EXPECT_EQ(listedMaps(1), (std::vector<int>{5, 6}));
    EXPECT_EQ(listedMaps(2), (std::vector<int>{7, 8}));
    EXPECT_EQ(table_.getBattleZoneInfobyKey(2).state, 1);
    EXPECT_EQ(listedZones(1), (std::vector<int>{0, 1, 2})) << "each zone listed once";
    EXPECT_EQ(table_.getLastViewZoneID(), 2);
}

TEST_F(MapTable, AMapRowRepeatedLaterReplacesTheEarlierOne) {
    load({{50001, 1, 0, 5, {}}, {5, 1, 1, 6, {}}, {5, 1, 1, 9, {}}});
    EXPECT_EQ(table_.getBattleMapInfobyKey(5).nextMapId, 9);
    // Three rows leave two entries, since both rows of map 5 share one key. Unlike the name
    // tables, the map table lets the last row win.
    EXPECT_EQ(table_.mapTable().size(), 2u);
}

TEST_F(MapTable, MapAndStageRowsReadEveryAttributeAndStopAtTheFirstMissingStageOrEnemy) {
    // The XML is written by hand because the helpers write just a few attributes. The root and row
    // tags also differ from the helper's, so the row must be found without relying on those names.
    writePack(
        {{"ZQ/data/ZQ_MapInfo.xml",
          "<R><Info><M slMapXmlUnique=\"5\" slPreBattleZoneNum=\"50001\" slNextBattleZoneNum=\"6\""
          " MapRewardMoney_Perfect=\"300\" BattleZoneEnemyGroupNum=\"2\" BattleZoneBossEnemyGroupNum=\"3\""
          " slMapEnterMinLv=\"4\" slMapEnterMaxLv=\"-1\" BattleZoneMaxStep=\"3\" slMapEnterEnergy=\"5\""
          " slMapEnterCoolTime=\"60\" slBattleFieldNum=\"1\" slBattleZoneNum=\"1\""
          " rlBattleEnemyLvUp=\"1.25\" RewordRazideRade=\"2\" MapImage=\"map5.png\" slMapPosType=\"1\""
          " Stage1=\"51\" Stage2=\"52\" Stage3=\"0\" Stage4=\"54\"/></Info></R>"},
         {"ZQ/data/ZQ_StageInfo.xml",
          "<ZQ_StageInfo><Info><Achievement StageID=\"51\" slBossEnemy=\"7\" StageType=\"1\" EnemyMinLv=\"2\""
          " EnemyMaxLv=\"4\" StageSkillNum=\"9\" slBattleEnemy1=\"100\" slBattleEnemy2=\"101\""
          " slBattleEnemy4=\"103\"/><Other StageID=\"51\" StageType=\"2\"/></Info></ZQ_StageInfo>"}});
    table_.initMapData();
    const _ST_BATTLEMAP_INFO& map = table_.getBattleMapInfobyKey(5);
    EXPECT_EQ(map.previousMapId, 50001);
    EXPECT_EQ(map.perfectClearMoney, 300);
    EXPECT_EQ(map.bossEnemyGroup, 3);
    EXPECT_EQ(map.maxEnterLevel, -1);
    EXPECT_EQ(map.enterCoolTime, 60);
    EXPECT_DOUBLE_EQ(map.enemyLevelUpRate, 1.25);
    EXPECT_EQ(map.premiumReward, 2);
    EXPECT_EQ(map.premiumRewardFlag, 1);
    EXPECT_EQ(map.image, "map5.png");
    // Stage3 is 0, which ends the list, so Stage4="54" is never reached.
    EXPECT_EQ(map.stageIds, (std::vector<int>{51, 52}));

    const _ST_STAGEINFO& stage = table_.getStageInfobyKey(51);
    EXPECT_EQ(stage.stageType, 2) << "the later row of a stage id replaces the earlier one";
    // The later row replaces the whole record instead of merging with it: boss 7 and enemies 100
    // and 101 of the first row are gone.
    EXPECT_EQ(stage.bossEnemyId, 0);
    EXPECT_EQ(stage.enemyIds, std::vector<int>{}) << "the later row has no enemies";

    // Stage 52 is named by the map but has no row, so the lookup gives the empty record. Its boss
    // id is -1, whereas a row that lacks the attribute, as stage 51 ends up, has 0.
    const _ST_STAGEINFO& missing = table_.getStageInfobyKey(52);
    EXPECT_EQ(missing.bossEnemyId, -1);
    EXPECT_EQ(missing.minEnemyLevel, 1);
    EXPECT_EQ(missing.maxEnemyLevel, 1);
}

TEST_F(MapTable, EnemyShareCountsDistinctKnownEnemyCardsThePlayerObtained) {
    // Stage 1: enemies 100 (card 1000) and 101 (card 1000 again); stage 2: 102 (card 1002) and
    // 999 (not in the enemy table); stage 3 is not in the stage table.
    const std::map<int, std::vector<int>> stages = {{1, {100, 101}}, {2, {102, 999}}};
    const std::map<int, int> enemies = {{100, 1000}, {101, 1000}, {102, 1002}};
    struct Case {
        std::map<int, std::uint8_t> collection;
        float share;
    };
    // The share is taken over two cards, 1000 and 1002. Obtaining 1000 gives 1 / 2 = 0.5. Counting
    // enemies 100 and 101 separately would give 2 / 3, and counting the unknown enemy 999 would
    // give 1 / 3.
    const Case cases[] = {
        {{}, 0.0f},
        {{{1000, _ST_COLLECTION::kSeen}}, 0.0f},
        {{{1000, _ST_COLLECTION::kObtained}}, 0.5f},
        {{{1000, _ST_COLLECTION::kObtained}, {1002, _ST_COLLECTION::kObtained}}, 1.0f},
    };
    for (const Case& c : cases) {
        player_.collection = c.collection;
        load({{5, 1, 1, 0, {1, 2, 3}}}, stages, enemies);
        EXPECT_FLOAT_EQ(table_.getBattleMapInfobyKey(5).enemyCollectionShare, c.share);
        // The share stored while building and the one worked out on request must agree.
        EXPECT_FLOAT_EQ(table_.getEnemyAchiveByMapInfo(table_.getBattleMapInfobyKey(5)), c.share);
    }
    EXPECT_FLOAT_EQ(table_.getEnemyAchiveByMapInfo(_ST_BATTLEMAP_INFO()), 0.0f) << "no stages, no division";
}

TEST_F(MapTable, UnreadableFilesLeaveEmptyTablesAndLookupsGiveTheEmptyRecords) {
    // SetUp wrote these three name files, so they have to be removed again before the table reads
    // them.
    fs::remove_all(root_ / "ZQ/en/data/ZQ_FieldName.xml");
    fs::remove_all(root_ / "ZQ/en/data/ZQ_ZoneName.xml");
    fs::remove_all(root_ / "ZQ/en/data/NormalMapName.xml");
    writePack({{"ZQ/data/ZQ_MapInfo.xml", "<ZQ_MapInfo><Info><M slMapXmlUnique=\"5\""}});  // cut short
    // The two calls read different files: initXmData() the block and skill tables, initMapData()
    // the stages, names and maps. Together they give the 7 message boxes expected below, the
    // cut-short map file included.
    table_.initXmData();
    table_.initMapData();

    EXPECT_EQ(unreadableFiles().size(), 7u) << "block table, skill names, stages, three name tables, maps";
    EXPECT_TRUE(table_.mapTable().empty());
    // The first map id is given even with an empty table, so a caller cannot assume that the
    // newest map has a row.
    EXPECT_EQ(table_.getNewMapID(), 50001);
    EXPECT_EQ(table_.getBattleMapInfobyKey(5).name, " ");
    // The empty records differ: an unknown zone has number -1, an unknown field has number 0.
    EXPECT_EQ(table_.getBattleZoneInfobyKey(1).zoneNumber, -1);
    EXPECT_EQ(table_.getBattleFieldInfobyKey(1).fieldNumber, 0);
    EXPECT_EQ(table_.getStageInfobyKey(1).bossEnemyId, -1);
    EXPECT_EQ(table_.getBattleZoneInfoSizebyKey(1), 0);
    EXPECT_EQ(table_.getBattleFieldInfoSizebyKey(1), 0);
    const _ST_SKILL_NAME skill = table_.getMapSkillNamebyID(3);
    // The fallback text comes from the "NoSkill" entry that the fixture puts in the string table.
    EXPECT_EQ(skill.name, "No skill");
    EXPECT_EQ(skill.script, "No skill");
    _ST_BLOCK_RANDOM_TABLE out;
    // A marker value: if the call wrote zeros instead of leaving the output alone, 77 would be
    // lost.
    out.totals[0] = 77;
    table_.getBlockRandomTable(out, 5, false);
    EXPECT_EQ(out.totals[0], 77) << "nothing copied for a map without rows";
}

TEST_F(MapTable, BlockTablesGiveRunningTotalsOfTheFirstOrSecondStageRow) {
    writePack({{"ZQ/data/MapBlockRandomTable.xml",
                "<NormalMapInfo><Info>"
                "<Achievement ID=\"5\">"
                "<Stage slRedBlock=\"10\" slGreenBlock=\"20\" slYellowBlock=\"30\" slBuleBlock=\"40\""
                " slHPBlock=\"50\" slStrategyBlock=\"60\"/>"
                "<Stage slRedBlock=\"1\" slHPBlock=\"5\"/></Achievement>"
                "<Map ID=\"6\"><Stage slRedBlock=\"7\"/></Map>"
                "<Achievement ID=\"5\"><Stage slRedBlock=\"99\"/></Achievement>"
                "<Achievement ID=\"7\"><Stage slRedBlock=\"2147483647\" slGreenBlock=\"5\"/></Achievement>"
                "</Info></NormalMapInfo>"}});
    writeFile("ZQ/en/data/MapSkillName.xml",
              "<MapSkillName><Achievement ID=\"3\" slSkillName=\"Fog\" slSkillScript=\"Blocks hide.\"/>"
              "<Achievement ID=\"3\" slSkillName=\"Other\"/></MapSkillName>");
    table_.initXmData();

    struct Case {
        int map;
        bool second;
        std::vector<int> totals;
    };
    // Each total adds its own block count to the one before, in the order red, green, yellow,
    // blue, HP, strategy: 10, 10 + 20 = 30, 30 + 30 = 60. A missing attribute adds 0. For map 7
    // the sum stays at the largest int instead of overflowing. The second entry for map 5, with
    // red 99, is ignored.
    const Case cases[] = {
        {5, false, {10, 30, 60, 100, 150, 210}},
        {5, true, {1, 1, 1, 1, 6, 6}},
        {6, false, {7, 7, 7, 7, 7, 7}},  // rows run over siblings of any name
        {6, true, {0, 0, 0, 0, 0, 0}},   // only one row: nothing copied
        {7, false, {2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 2147483647}},
        {8, false, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh output per case starts at zero, so the rows expecting zeros show that nothing
        // was copied.
        _ST_BLOCK_RANDOM_TABLE out;
        table_.getBlockRandomTable(out, c.map, c.second);
        EXPECT_EQ(std::vector<int>(out.totals, out.totals + 6), c.totals)
            << c.map << (c.second ? " second" : "");
    }
    EXPECT_EQ(table_.getMapSkillNamebyID(3).name, "Fog");
    EXPECT_EQ(table_.getMapSkillNamebyID(3).script, "Blocks hide.");
}

TEST_F(MapTable, ViewStateSurvivesARebuildExceptTheLastViewZone) {
    // The field, zone, map and zoom values differ from those of a new table, so a rebuild that
    // reset them would be noticed.
    table_.setCurBattleFieldNum(2);
    table_.setCurBattleZoneNum(3);
    table_.setCurMapID(9);
    table_.setMapViewZoomRate(1.5f);
    table_.setMapSkillTriggerCount(4);
    table_.setMapSkillRemainTriggerTurn(2);
    // Zone 3 must not survive: with 50001 and 5 cleared the newest map is 6, and the rebuild sets
    // the last view zone to its zone, 1.
    table_.setLastViewZoneID(3);
    for (int id : {50001, 5}) player_.clear(id);
    // The capture has to exist before load() to record the event sent during the build.
    engine::trace::Capture capture;
    load(kWorld);
    EXPECT_EQ(table_.getCurBattleFieldNum(), 2);
    EXPECT_EQ(table_.getCurBattleZoneNum(), 3);
    EXPECT_EQ(table_.getCurMapID(), 9);
    EXPECT_FLOAT_EQ(table_.getMapViewZoomRate(), 1.5f);
    EXPECT_EQ(table_.getMapSkillTriggerCount(), 4);
    EXPECT_EQ(table_.getMapSkillRemainTriggerTurn(), 2);
    EXPECT_EQ(table_.getLastViewZoneID(), 1);
    EXPECT_EQ(table_.getCurBattleMapInfo().mapId, 9);
    const auto built = capture.named("map_data_built");
    // An assertion that ends the test here, because built[0] below would be out of range if no
    // event had been recorded.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].integer("newest"), 6);
}

// Uses no fixture, since the initial view state must hold before a file is read or a player source
// is set.
TEST(MapTableDefaults, ANewTableHoldsTheInitialViewState) {
    ZQMapInfoData table;
    EXPECT_EQ(table.getCurBattleFieldNum(), 1);
    EXPECT_EQ(table.getCurBattleZoneNum(), 1);
    EXPECT_EQ(table.getCurMapID(), 0);
    EXPECT_FLOAT_EQ(table.getMapViewZoomRate(), 1.0f);
}

}  // namespace
