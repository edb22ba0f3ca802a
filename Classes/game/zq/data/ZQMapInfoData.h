#pragma once
// The campaign's geography and the player's place in it. The campaign is a tree: battle fields
// hold zones, zones hold maps, a map is a run of stages and a stage is a wave of enemies.
//
// The static part comes from the data tables (maps, stages, names, the block colour tables, the
// map skill names); the dynamic part is rebuilt by initMapData from the player's cleared maps:
// which map is the newest open one, the state of every map, zone and field, and which of them the
// world map lists. The campaign screens keep their view state here (current field, zone and map,
// the last zone shown, the zoom rate); the battle reads the stages, the block colour tables and
// keeps the map skill counters here.
//
// Every lookup gives a usable value: an id that is not in a table gives that table's shared
// empty record, and a size of 0. Tables are rebuilt whole on each load; copies handed out earlier
// are not updated. Lives by value in the game data aggregate. GL thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "uicontrol/CardRecords.h"
#include "game/zq/data/MapProgressRecords.h"
#include "game/zq/data/MapRecords.h"

class ZQMapPlayerSource;
class ZQcardInfoData;

class ZQMapInfoData {
 public:
    // The map every player starts with, and the first map of the zones.
    static constexpr int kFirstMapId = 50001;
    static constexpr int kFirstZoneMapId = 5;
    // The fields whose maps and zones are always listed.
    static constexpr int kOpenFieldA = 101;
    static constexpr int kOpenFieldB = 201;

    ZQMapInfoData();
    virtual ~ZQMapInfoData();

    // Where the player's clears and collection come from, and the enemy table (neither owned;
    // null: a player with nothing, no enemies known).
    void setPlayerSource(const ZQMapPlayerSource* source) { m_pPlayer = source; }
    void setCardTable(const ZQcardInfoData* cards) { m_pCards = cards; }

    // Reads the block colour tables (pack) and the localised map skill names; each table is
    // emptied first and the first row of an id wins.
    void initXmData();
    // Rebuilds the stages, maps, zones, fields and every state from the tables and the player's
    // clears. Emits "map_data_built" with the newest map and the table sizes.
    void initMapData();

    // --- Lookups (the shared empty record when the key is not in the table) ---
    const _ST_BATTLEMAP_INFO& getBattleMapInfobyKey(int mapId) const;
    const _ST_BATTLEZONE_INFO& getBattleZoneInfobyKey(int zone) const;
    const _ST_BATTLEFIELD_INFO& getBattleFieldInfobyKey(int field) const;
    const _ST_STAGEINFO& getStageInfobyKey(int stageId) const;
    // The record of the map being played (getCurMapID).
    const _ST_BATTLEMAP_INFO& getCurBattleMapInfo() const { return getBattleMapInfobyKey(m_nCurMapID); }
    // The number of listed maps of the zone, of listed zones of the field; 0 when not in the table.
    int getBattleZoneInfoSizebyKey(int zone) const;
    int getBattleFieldInfoSizebyKey(int field) const;
    // A copy of the map skill's name record; both texts the string table's "NoSkill" text when
    // the skill is not in the table.
    _ST_SKILL_NAME getMapSkillNamebyID(int skillId) const;

    // Copies the running totals of the map's first block row (the second when second is set)
    // into out; out is left as it is when the map has no such row.
    void getBlockRandomTable(_ST_BLOCK_RANDOM_TABLE& out, int mapId, bool second) const;

    // The share of the map's distinct enemy cards that the player has obtained (collection kind
    // 3), from 0 to 1; 0 when none is obtained or the map has no known enemies. Enemies that are
    // not in the enemy table have no card and do not count.
    float getEnemyAchiveByMapInfo(const _ST_BATTLEMAP_INFO& map) const;

    // Whole tables, by key (for the campaign screens).
    const std::map<int, _ST_BATTLEMAP_INFO>& mapTable() const { return m_mapBattleMap; }
    const std::map<int, _ST_BATTLEZONE_INFO>& zoneTable() const { return m_mapBattleZone; }
    const std::map<int, _ST_BATTLEFIELD_INFO>& fieldTable() const { return m_mapBattleField; }
    // The clears initMapData kept (clears of maps 10001 .. 50000 are left out).
    const std::map<int, _ST_MAPCLEAR>& mapClearTable() const { return m_mapMapClear; }

    // --- View state and map skill counters (plain values; they survive initMapData, except the
    // last view zone, which it sets to the zone of the newest map) ---
    int getCurBattleFieldNum() const { return m_nCurBattleFieldNum; }
    void setCurBattleFieldNum(int field) { m_nCurBattleFieldNum = field; }
    int getCurBattleZoneNum() const { return m_nCurBattleZoneNum; }
    void setCurBattleZoneNum(int zone) { m_nCurBattleZoneNum = zone; }
    int getCurMapID() const { return m_nCurMapID; }
    void setCurMapID(int mapId) { m_nCurMapID = mapId; }
    int getLastViewZoneID() const { return m_nLastViewZoneID; }
    void setLastViewZoneID(int zone) { m_nLastViewZoneID = zone; }
    float getMapViewZoomRate() const { return m_fMapViewZoomRate; }
    void setMapViewZoomRate(float rate) { m_fMapViewZoomRate = rate; }
    int getMapSkillTriggerCount() const { return m_nMapSkillTriggerCount; }
    void setMapSkillTriggerCount(int count) { m_nMapSkillTriggerCount = count; }
    int getMapSkillRemainTriggerTurn() const { return m_nMapSkillRemainTriggerTurn; }
    void setMapSkillRemainTriggerTurn(int turns) { m_nMapSkillRemainTriggerTurn = turns; }
    int getNewMapID() const { return m_nNewMapID; }
    // The highest cleared map below the tutorial maps; -1 when none is.
    int getHighestClearMapID() const { return m_nHighestClearMapID; }

 private:
    struct MapName {
        std::string name;
        std::string text;
    };

    void loadBlockTables();
    void loadMapSkillNames();
    void loadStages();
    void loadMaps(std::vector<int>& fileOrder);
    void findNewestMap();
    void setMapStates();
    void buildZones(const std::vector<int>& fileOrder);
    void buildFields(const std::vector<int>& fileOrder);

    std::map<int, std::vector<_ST_BLOCK_RANDOM_TABLE>> m_mapBlockRandomTable;
    int m_nCurBattleFieldNum = 1;
    int m_nCurBattleZoneNum = 1;
    int m_nCurMapID = 0;
    int m_nMapSkillRemainTriggerTurn = 0;
    int m_nMapSkillTriggerCount = 0;
    float m_fMapViewZoomRate = 1.0f;
    int m_nLastViewZoneID = 0;
    int m_nNewMapID = 0;
    int m_nHighestClearMapID = 0;
    std::map<int, _ST_BATTLEMAP_INFO> m_mapBattleMap;
    std::map<int, _ST_BATTLEZONE_INFO> m_mapBattleZone;
    std::map<int, _ST_BATTLEFIELD_INFO> m_mapBattleField;
    std::map<int, _ST_SKILL_NAME> m_mapMapSkillName;
    std::map<int, _ST_STAGEINFO> m_mapStageInfo;
    std::map<int, _ST_MAPCLEAR> m_mapMapClear;

    // Working tables of initMapData: the localised names by id.
    std::map<int, std::string> m_fieldNames;
    std::map<int, std::string> m_zoneNames;
    std::map<int, MapName> m_mapNames;

    const ZQMapPlayerSource* m_pPlayer = nullptr;
    const ZQcardInfoData* m_pCards = nullptr;

    // The shared empty records.
    _ST_BATTLEMAP_INFO m_emptyMap;
    _ST_BATTLEZONE_INFO m_emptyZone;
    _ST_BATTLEFIELD_INFO m_emptyField;
    _ST_STAGEINFO m_emptyStage;
};
