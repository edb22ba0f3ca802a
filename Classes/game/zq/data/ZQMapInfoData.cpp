/*
 * Turns the map data tables and the player's clears into the tree of fields, zones and maps that
 * the campaign shows, and serves lookups into it. initXmData fills the block and skill name tables
 * on its own; initMapData does the rest as a chain in which each step reads what the one before it
 * left in the members. Stages and names feed the maps, the clears pick the newest map, that sets
 * the map states, and the states decide what zones and then fields list. Zones and fields hold
 * copies, so a change to a map's state shows in them only after another initMapData.
 */
#include "game/zq/data/ZQMapInfoData.h"

#include <limits>
#include <set>
#include <string>

#include "engine/Trace.h"
#include "game/zq/data/CollectionRecord.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "game/zq/data/ZQMapPlayerSource.h"
#include "game/zq/data/ZQcardInfoData.h"
#include "manager/StringManager.h"

namespace {

using X = MasterTableXml;

// Clears of these maps (event and special maps) never move the campaign on.
constexpr int kFirstSkippedClear = 10001;
constexpr int kLastSkippedClear = 50000;
// Map rows up to this id are placeholders of the file, not maps.
constexpr int kLastPlaceholderMapId = 4;

// The place in this array is the index into totals, so a new order would shift the running sums.
// The strings are the keys looked up in the data rows and have to be spelled as the file spells
// them.
constexpr const char* kBlockWeights[_ST_BLOCK_RANDOM_TABLE::kColours] = {
    "slRedBlock", "slGreenBlock", "slYellowBlock", "slBuleBlock", "slHPBlock", "slStrategyBlock"};

// Stores running totals instead of single weights: 10, 20, 30, 0, 5, 5 becomes 10, 30, 60, 60, 65,
// 70. A weight of 0 repeats the total before it, which leaves that colour no range of its own.
_ST_BLOCK_RANDOM_TABLE readBlockRow(pugi::xml_node row) {
    _ST_BLOCK_RANDOM_TABLE table;
    // Weights come from a data file: the sum saturates instead of overflowing.
    std::int64_t total = 0;
    for (int k = 0; k < _ST_BLOCK_RANDOM_TABLE::kColours; ++k) {
        total += X::integer(row, kBlockWeights[k]);
        // Clamped at each step because each total is stored in 32 bits: 2000000000 plus 500000000
        // is stored as 2147483647, and the next weight is added to that clamped value.
        if (total > std::numeric_limits<std::int32_t>::max())
            total = std::numeric_limits<std::int32_t>::max();
        if (total < std::numeric_limits<std::int32_t>::min())
            total = std::numeric_limits<std::int32_t>::min();
        table.totals[k] = static_cast<std::int32_t>(total);
    }
    return table;
}

_ST_STAGEINFO readStage(pugi::xml_node row) {
    _ST_STAGEINFO stage;
    stage.bossEnemyId = X::integer(row, "slBossEnemy");
    stage.stageId = X::integer(row, "StageID");
    stage.stageType = X::integer(row, "StageType");
    stage.minEnemyLevel = X::integer(row, "EnemyMinLv");
    stage.maxEnemyLevel = X::integer(row, "EnemyMaxLv");
    stage.stageSkill = X::integer(row, "StageSkillNum");
    for (int i = 1; i <= _ST_STAGEINFO::kMaxEnemies; ++i) {
        const int enemy = X::integer(row, ("slBattleEnemy" + std::to_string(i)).c_str());
        // The first 0 ends the wave, so the enemy columns must be filled without gaps: 7, 9, 0, 12
        // gives only 7 and 9.
        if (enemy == 0) break;
        stage.enemyIds.push_back(enemy);
    }
    return stage;
}

// Fills only what the row itself holds. The name, text and collection share are added by loadMaps
// and the state by setMapStates.
_ST_BATTLEMAP_INFO readMap(pugi::xml_node row) {
    _ST_BATTLEMAP_INFO map;
    map.mapId = X::integer(row, "slMapXmlUnique");
    map.previousMapId = X::integer(row, "slPreBattleZoneNum");
    map.nextMapId = X::integer(row, "slNextBattleZoneNum");
    map.perfectClearMoney = X::integer(row, "MapRewardMoney_Perfect");
    map.enemyGroup = X::integer(row, "BattleZoneEnemyGroupNum");
    map.bossEnemyGroup = X::integer(row, "BattleZoneBossEnemyGroupNum");
    map.minEnterLevel = X::integer(row, "slMapEnterMinLv");
    map.maxEnterLevel = X::integer(row, "slMapEnterMaxLv");
    map.stepCount = X::integer(row, "BattleZoneMaxStep");
    map.enterEnergy = X::integer(row, "slMapEnterEnergy");
    map.enterCoolTime = X::integer(row, "slMapEnterCoolTime");
    map.fieldNumber = X::integer(row, "slBattleFieldNum");
    map.zoneNumber = X::integer(row, "slBattleZoneNum");
    map.enemyLevelUpRate = X::realNumber(row, "rlBattleEnemyLvUp");
    map.premiumReward = X::integer(row, "RewordRazideRade");
    map.premiumRewardFlag = map.premiumReward >= 1 ? 1 : 0;
    map.image = X::text(row, "MapImage");
    map.positionType = X::integer(row, "slMapPosType");
    for (int i = 1; i <= _ST_BATTLEMAP_INFO::kMaxStages; ++i) {
        const int stage = X::integer(row, ("Stage" + std::to_string(i)).c_str());
        // As with the enemies of a stage, the first 0 ends the list and later stage columns are
        // not read.
        if (stage == 0) break;
        map.stageIds.push_back(stage);
    }
    return map;
}

bool isOpenField(int field) {
    return field == ZQMapInfoData::kOpenFieldA || field == ZQMapInfoData::kOpenFieldB;
}

}  // namespace

ZQMapInfoData::ZQMapInfoData() = default;
ZQMapInfoData::~ZQMapInfoData() = default;

// Reads neither the player nor the card table, so it does not depend on setPlayerSource,
// setCardTable or initMapData.
void ZQMapInfoData::initXmData() {
    loadBlockTables();
    loadMapSkillNames();
}

void ZQMapInfoData::loadBlockTables() {
    m_mapBlockRandomTable.clear();
    auto document = X::open(DataTableFiles::kMapBlockRandomTable);
    X::forEachRowFrom(
        X::element(document.get(), "NormalMapInfo", "Info"), "Achievement", [&](pugi::xml_node row) {
            const int mapId = X::integer(row, "ID");
            // Tested before the [] below creates the entry. A first row without any "Stage" child
            // still claims its id with an empty list, and a later row of that id is ignored.
            if (m_mapBlockRandomTable.count(mapId)) return;
            std::vector<_ST_BLOCK_RANDOM_TABLE>& rows = m_mapBlockRandomTable[mapId];
            for (pugi::xml_node stage = row.child("Stage"); stage; stage = stage.next_sibling("Stage"))
                rows.push_back(readBlockRow(stage));
        });
    DataTableFiles::reportLoaded("map_block_random", DataTableFiles::kMapBlockRandomTable,
                                 m_mapBlockRandomTable.size());
}

void ZQMapInfoData::loadMapSkillNames() {
    m_mapMapSkillName.clear();
    auto document = X::open(DataTableFiles::kMapSkillName);
    X::forEachRowFrom(X::element(document.get(), "MapSkillName"), "Achievement", [&](pugi::xml_node row) {
        _ST_SKILL_NAME name;
        name.name = X::text(row, "slSkillName");
        name.script = X::text(row, "slSkillScript");
        // emplace leaves an existing entry alone, which is what makes the first row of an id win.
        m_mapMapSkillName.emplace(X::integer(row, "ID"), std::move(name));
    });
    DataTableFiles::reportLoaded("map_skill_name", DataTableFiles::kMapSkillName, m_mapMapSkillName.size());
}

// The order of the steps matters. loadMaps needs the stages for the collection share and the map
// names for the texts; findNewestMap needs the maps; setMapStates needs the newest map and the
// kept clears; buildZones copies maps with their final state, and buildFields copies finished
// zones.
void ZQMapInfoData::initMapData() {
    loadStages();

    m_fieldNames.clear();
    m_zoneNames.clear();
    m_mapNames.clear();
    auto fields = X::open(DataTableFiles::kFieldName);
    X::forEachRow(X::element(fields.get(), "ZQ_FieldName", "Name"), [&](pugi::xml_node row) {
        m_fieldNames.emplace(X::integer(row, "ID"), X::text(row, "wstrBattleFieldName"));
    });
    auto zones = X::open(DataTableFiles::kZoneName);
    X::forEachRow(X::firstChildOfRoot(zones.get()), [&](pugi::xml_node row) {
        m_zoneNames.emplace(X::integer(row, "ID"), X::text(row, "wstrBattleZoneName"));
    });
    auto maps = X::open(DataTableFiles::kMapName);
    X::forEachRow(X::firstChildOfRoot(maps.get()), [&](pugi::xml_node row) {
        m_mapNames.emplace(X::integer(row, "ID"),
                           MapName{X::text(row, "wstrBattleZoneName"), X::text(row, "Text")});
    });

    // The map table is sorted by id, so the sequence of the rows is kept apart here; zones and
    // fields list their content in this order.
    std::vector<int> fileOrder;
    loadMaps(fileOrder);
    findNewestMap();
    setMapStates();
    buildZones(fileOrder);
    buildFields(fileOrder);

    engine::trace::emit("map_data_built", {{"newest", m_nNewMapID},
                                           {"maps", m_mapBattleMap.size()},
                                           {"zones", m_mapBattleZone.size()},
                                           {"fields", m_mapBattleField.size()},
                                           {"last_view_zone", m_nLastViewZoneID}});
}

void ZQMapInfoData::loadStages() {
    m_mapStageInfo.clear();
    auto document = X::open(DataTableFiles::kStageInfo);
    X::forEachRowFrom(X::element(document.get(), "ZQ_StageInfo", "Info"), "Achievement",
                      [&](pugi::xml_node row) {
                          _ST_STAGEINFO stage = readStage(row);
                          // Assignment, not emplace: the last row of a stage id wins here, unlike
                          // in the block and skill name tables.
                          m_mapStageInfo[stage.stageId] = std::move(stage);
                      });
    DataTableFiles::reportLoaded("stage_info", DataTableFiles::kStageInfo, m_mapStageInfo.size());
}

void ZQMapInfoData::loadMaps(std::vector<int>& fileOrder) {
    m_mapBattleMap.clear();
    auto document = X::open(DataTableFiles::kMapInfo);
    X::forEachRow(X::firstChildOfRoot(document.get()), [&](pugi::xml_node row) {
        _ST_BATTLEMAP_INFO map = readMap(row);
        // Ids up to 4 are dropped here and 5, kFirstZoneMapId, is the first one kept. No kept map
        // can therefore have the id 0, which findNewestMap may leave as the newest map when the
        // campaign has no next one.
        if (map.mapId <= kLastPlaceholderMapId) return;
        // A snapshot of the collection at load time: cards obtained later change the share, and
        // the states drawn from it, only at the next initMapData.
        map.enemyCollectionShare = getEnemyAchiveByMapInfo(map);
        auto name = m_mapNames.find(map.mapId);
        if (name != m_mapNames.end()) {
            map.name = name->second.name;
            map.text = name->second.text;
        }
        // The walks over the file order read the table, so a later row of an id stands for both.
        fileOrder.push_back(map.mapId);
        m_mapBattleMap[map.mapId] = std::move(map);
    });
    DataTableFiles::reportLoaded("map_info", DataTableFiles::kMapInfo, m_mapBattleMap.size());
}

// Picks the newest map in three steps: 50001 until it is cleared, then 5 until it is cleared, then
// the map that follows the highest cleared one. With 50001, 5 and 6 cleared and 7 as the next map
// of 6, the newest is 7.
void ZQMapInfoData::findNewestMap() {
    // This value stands when both starting maps are cleared but the map table holds none of the
    // clears that could count as the highest.
    m_nNewMapID = kFirstZoneMapId;
    m_nHighestClearMapID = -1;
    m_mapMapClear.clear();
    if (m_pPlayer) {
        for (const _ST_MAPCLEAR& clear : m_pPlayer->mapClears()) {
            const int id = clear.mapId;
            // Both ends are included, so 50001 lies just outside the range. Its clear is kept for
            // the test of the first map below, while the upper bound in the next condition keeps
            // it from becoming the highest clear.
            if (id >= kFirstSkippedClear && id <= kLastSkippedClear) continue;
            m_mapMapClear[id] = clear;
            // The campaign goes on after the highest cleared map it knows: a clear of a map the
            // table does not hold (an old or a newer data file) must not send the player back.
            if (id >= m_nHighestClearMapID && id <= kLastSkippedClear && m_mapBattleMap.count(id))
                m_nHighestClearMapID = id;
        }
    }
    if (!m_mapMapClear.count(kFirstMapId)) {
        m_nNewMapID = kFirstMapId;
    } else if (!m_mapMapClear.count(kFirstZoneMapId)) {
        m_nNewMapID = kFirstZoneMapId;
    } else if (m_nHighestClearMapID > 0) {
        // The [] cannot add an empty map here, because only ids found in the table become the
        // highest clear. A next map of 0 makes the newest map 0, a case buildZones handles.
        m_nNewMapID = m_mapBattleMap[m_nHighestClearMapID].nextMapId;
    }
}

// The checks run from strongest to weakest: being the newest map wins over any clear of it, and a
// missing clear wins over the collection share. With 3 of 4 cards obtained the share is 0.75 and a
// cleared map stays at kMapStateCleared; only a full share lets perfectRewardTaken decide.
void ZQMapInfoData::setMapStates() {
    for (auto& [id, map] : m_mapBattleMap) {
        if (id == m_nNewMapID) {
            map.state = kMapStateNewest;
        } else if (id == kFirstMapId || map.zoneNumber != 0) {
            // The first map is let through by its id, so it gets a clear state even if its zone
            // number is 0. Other maps with zone 0 that are not the newest end up as
            // kMapStateOutsideZones.
            auto clear = m_mapMapClear.find(id);
            if (clear == m_mapMapClear.end()) {
                map.state = kMapStateNotCleared;
            } else if (map.enemyCollectionShare < 1.0f) {
                map.state = kMapStateCleared;
            } else if (clear->second.perfectRewardTaken) {
                map.state = kMapStatePerfectTaken;
            } else {
                map.state = kMapStateAllCollected;
            }
        } else {
            map.state = kMapStateOutsideZones;
        }
    }
}

// Walks the maps in file order and sums up each zone's state while copying the maps to be listed.
// A map that is not listed still counts towards the state of its zone.
void ZQMapInfoData::buildZones(const std::vector<int>& fileOrder) {
    m_mapBattleZone.clear();
    int currentZone = -1;
    int position = 0;
    _ST_BATTLEZONE_INFO* zone = nullptr;
    for (int mapId : fileOrder) {
        const _ST_BATTLEMAP_INFO& map = m_mapBattleMap[mapId];
        if (!zone || map.zoneNumber != currentZone) {
            currentZone = map.zoneNumber;
            // A zone whose rows are not together in the file goes on where it left off, so none
            // of its maps is lost.
            auto [it, created] = m_mapBattleZone.try_emplace(currentZone);
            zone = &it->second;
            if (created) {
                zone->zoneNumber = currentZone;
                auto name = m_zoneNames.find(currentZone);
                if (name != m_zoneNames.end()) zone->name = name->second;
            }
            // Listed maps have the positions 0 to size - 1 without gaps, so the size is the next
            // free one: a zone met again with 3 maps listed goes on at 3.
            position = static_cast<int>(zone->maps.size());
        }

        // Once a zone holds the newest map it keeps that state, whatever its later maps are. This
        // also makes it the zone the world map shows last.
        if (map.state == kMapStateNewest || zone->state == kZoneStateNewest) {
            zone->state = kZoneStateNewest;
            m_nLastViewZoneID = zone->zoneNumber;
        } else {
            // Zone states 2 to 4 use the numbers of the map states they come from.
            if (map.state == kMapStateNotCleared) {
                // Replaces what earlier maps of the zone gave, and a cleared map further on can
                // replace it in turn, so the result depends on the order of the rows.
                zone->state = kZoneStateClosed;
            } else if (zone->state == kMapStateCleared || map.state == kMapStateCleared) {
                zone->state = kMapStateCleared;
            } else if (map.state == kMapStateAllCollected) {
                zone->state = kMapStateAllCollected;
            } else if (map.state == kMapStatePerfectTaken) {
                // Among cleared maps the least complete one decides: perfect taken, all collected,
                // perfect taken leaves the zone at all collected, and one map that is merely
                // cleared brings it down to cleared.
                if (zone->state != kMapStateAllCollected) zone->state = kMapStatePerfectTaken;
            }
            // With a newest map of 0 no map has the newest state, so this runs for every row and
            // the zone of the last row in the file remains.
            if (m_nNewMapID == 0) m_nLastViewZoneID = zone->zoneNumber;
        }
        zone->fieldNumber = map.fieldNumber;

        // While the player still has to clear the first map, maps outside the zones stay hidden;
        // afterwards they are listed. The open fields ignore both conditions and list all their
        // maps.
        const bool hiddenOutsideMap = m_nNewMapID == kFirstMapId && map.state == kMapStateOutsideZones;
        if (isOpenField(map.fieldNumber) || (map.state != kMapStateNotCleared && !hiddenOutsideMap))
            zone->maps[position++] = map;
    }
}

// Has to run after buildZones, since it copies whole zones with their state and listed maps.
// Fields resume at their next free position just as zones do.
void ZQMapInfoData::buildFields(const std::vector<int>& fileOrder) {
    m_mapBattleField.clear();
    int currentField = -1;
    int currentZone = -1;
    int position = 0;
    _ST_BATTLEFIELD_INFO* field = nullptr;
    // The zones each field lists already: a zone met again later is not listed twice.
    std::map<int, std::set<int>> listed;
    for (int mapId : fileOrder) {
        const _ST_BATTLEMAP_INFO& map = m_mapBattleMap[mapId];
        if (!field || map.fieldNumber != currentField) {
            currentField = map.fieldNumber;
            auto [it, created] = m_mapBattleField.try_emplace(currentField);
            field = &it->second;
            if (created) {
                field->fieldNumber = currentField;
                auto name = m_fieldNames.find(currentField);
                if (name != m_fieldNames.end()) field->name = name->second;
            }
            position = static_cast<int>(field->zones.size());
        }
        // A zone counts once per run of rows: for rows of zones 1, 1, 1, 2 only the first and the
        // fourth get past this line.
        if (map.zoneNumber == currentZone) continue;
        currentZone = map.zoneNumber;

        const _ST_BATTLEZONE_INFO& zone = getBattleZoneInfobyKey(currentZone);
        // Newest sticks to the field as it does to a zone. Without it each zone overwrites the
        // state, so the last zone visited decides between open and closed.
        if (zone.state == kZoneStateNewest || field->state == kFieldStateNewest) {
            field->state = kFieldStateNewest;
        } else if (zone.state == kZoneStateClosed) {
            field->state = kFieldStateClosed;
        } else {
            field->state = kFieldStateOpen;
        }
        // insert gives true only the first time a zone is added to the field's set, so position
        // moves on only for zones that are really listed and the positions stay without gaps.
        if ((isOpenField(currentField) || zone.state != kZoneStateClosed) &&
            listed[currentField].insert(currentZone).second)
            field->zones[position++] = zone;
    }
}

// The reference points into the table, which initMapData empties and fills again; fetch it anew
// after a rebuild instead of keeping it. The same goes for the zone, field and stage lookups.
const _ST_BATTLEMAP_INFO& ZQMapInfoData::getBattleMapInfobyKey(int mapId) const {
    auto it = m_mapBattleMap.find(mapId);
    return it != m_mapBattleMap.end() ? it->second : m_emptyMap;
}

const _ST_BATTLEZONE_INFO& ZQMapInfoData::getBattleZoneInfobyKey(int zone) const {
    auto it = m_mapBattleZone.find(zone);
    return it != m_mapBattleZone.end() ? it->second : m_emptyZone;
}

const _ST_BATTLEFIELD_INFO& ZQMapInfoData::getBattleFieldInfobyKey(int field) const {
    auto it = m_mapBattleField.find(field);
    return it != m_mapBattleField.end() ? it->second : m_emptyField;
}

const _ST_STAGEINFO& ZQMapInfoData::getStageInfobyKey(int stageId) const {
    auto it = m_mapStageInfo.find(stageId);
    return it != m_mapStageInfo.end() ? it->second : m_emptyStage;
}

int ZQMapInfoData::getBattleZoneInfoSizebyKey(int zone) const {
    auto it = m_mapBattleZone.find(zone);
    return it != m_mapBattleZone.end() ? static_cast<int>(it->second.maps.size()) : 0;
}

int ZQMapInfoData::getBattleFieldInfoSizebyKey(int field) const {
    auto it = m_mapBattleField.find(field);
    return it != m_mapBattleField.end() ? static_cast<int>(it->second.zones.size()) : 0;
}

// Returns by value because the fallback record is built locally.
_ST_SKILL_NAME ZQMapInfoData::getMapSkillNamebyID(int skillId) const {
    auto it = m_mapMapSkillName.find(skillId);
    if (it != m_mapMapSkillName.end()) return it->second;
    const std::string& none = StringManager::getStringManager()->getStringValue("NoSkill");
    _ST_SKILL_NAME name;
    name.name = none;
    name.script = none;
    return name;
}

// Nothing tells the caller whether out was written, so it should hold usable totals before the
// call.
void ZQMapInfoData::getBlockRandomTable(_ST_BLOCK_RANDOM_TABLE& out, int mapId, bool second) const {
    auto it = m_mapBlockRandomTable.find(mapId);
    if (it == m_mapBlockRandomTable.end()) return;
    const std::size_t row = second ? 1 : 0;
    if (row < it->second.size()) out = it->second[row];
}

// Goes from stages to enemies to cards, so the stage table has to be loaded first. The set counts
// a card shared by several enemies once: enemies with cards 8, 8, 9 and 12 make 3 cards, and 2 of
// them obtained give about 0.67.
float ZQMapInfoData::getEnemyAchiveByMapInfo(const _ST_BATTLEMAP_INFO& map) const {
    if (!m_pCards) return 0.0f;
    std::set<int> cards;
    for (int stageId : map.stageIds) {
        for (int enemyId : getStageInfobyKey(stageId).enemyIds) {
            auto enemy = m_pCards->enemyTable().find(enemyId);
            if (enemy != m_pCards->enemyTable().end()) cards.insert(enemy->second.cardId);
        }
    }
    // Also keeps the division below from having 0 as its divisor.
    if (cards.empty() || !m_pPlayer) return 0.0f;
    int obtained = 0;
    for (int card : cards)
        if (m_pPlayer->collectionKind(card) == _ST_COLLECTION::kObtained) ++obtained;
    if (obtained == 0) return 0.0f;
    // Equal counts divide to exactly 1.0, which setMapStates relies on when it tests for a share
    // below 1.
    return static_cast<float>(obtained) / static_cast<float>(cards.size());
}
