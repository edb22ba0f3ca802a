#pragma once
// Records of the campaign's geography: maps, stages, the block colour tables, and the zones and
// battle fields the map table builds from the maps. Plain value records, copied between the map
// table and the screens; a new record is the table's shared empty record.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Map states.
enum : std::int32_t {
    kMapStateNotCleared = 0,
    kMapStateNewest = 1,        // open: the map to play next
    kMapStateCleared = 2,       // not every enemy card collected
    kMapStateAllCollected = 3,  // every enemy card collected, perfect reward not taken
    kMapStatePerfectTaken = 4,  // every enemy card collected and the perfect reward taken
    kMapStateOutsideZones = 5,  // zone number 0, neither the newest map nor the first map
};

// One map ("ZQ/data/ZQ_MapInfo.xml"; names from the localised "NormalMapName.xml").
struct _ST_BATTLEMAP_INFO {
    static constexpr int kMaxStages = 11;

    std::int32_t mapId = 0;                // "slMapXmlUnique"
    std::int32_t previousMapId = 0;        // "slPreBattleZoneNum"
    std::int32_t nextMapId = 0;            // "slNextBattleZoneNum"
    std::int32_t spare[4] = {0, 0, 0, 0};  // not in the file; copies keep them
    std::int32_t perfectClearMoney = 0;    // "MapRewardMoney_Perfect"
    std::int32_t enemyGroup = 0;           // "BattleZoneEnemyGroupNum"
    std::int32_t bossEnemyGroup = 0;       // "BattleZoneBossEnemyGroupNum"
    std::int32_t minEnterLevel = 0;        // "slMapEnterMinLv"
    std::int32_t maxEnterLevel = 0;        // "slMapEnterMaxLv"
    std::int32_t stepCount = 0;            // "BattleZoneMaxStep"
    std::int32_t enterEnergy = 0;          // "slMapEnterEnergy"
    std::int32_t enterCoolTime = 0;        // "slMapEnterCoolTime"
    std::int32_t fieldNumber = 0;          // "slBattleFieldNum"
    std::int32_t zoneNumber = 0;           // "slBattleZoneNum"; 0: outside the zones
    std::string name = " ";                // "wstrBattleZoneName" of the map names
    std::string text = " ";                // "Text" of the map names
    std::int32_t state = kMapStateNotCleared;
    float enemyCollectionShare = 0.0f;   // 0 .. 1
    double enemyLevelUpRate = 0.0;       // "rlBattleEnemyLvUp"
    std::int32_t premiumReward = 0;      // "RewordRazideRade"
    std::int32_t premiumRewardFlag = 0;  // 1 when the premium reward is 1 or more
    std::string image;                   // "MapImage"
    std::int32_t positionType = 0;       // "slMapPosType"
    std::vector<std::int32_t> stageIds;  // "Stage1" .. "Stage11", up to the first absent or 0
};

// One stage: a wave of enemies ("ZQ/data/ZQ_StageInfo.xml").
struct _ST_STAGEINFO {
    static constexpr int kMaxEnemies = 20;

    std::int32_t bossEnemyId = -1;       // "slBossEnemy"
    std::int32_t stageId = 0;            // "StageID"
    std::int32_t stageType = 0;          // "StageType"
    std::int32_t minEnemyLevel = 1;      // "EnemyMinLv"
    std::int32_t maxEnemyLevel = 1;      // "EnemyMaxLv"
    std::int32_t stageSkill = 0;         // "StageSkillNum"
    std::vector<std::int32_t> enemyIds;  // "slBattleEnemy1" .. "slBattleEnemy20", up to the first absent or 0
};

// The block colour weights of one stage row of a map, as running totals: entry k is the sum of
// the first k + 1 weights in the order red, green, yellow, blue, HP, strategy, so the last entry
// is the total ("ZQ/data/MapBlockRandomTable.xml").
struct _ST_BLOCK_RANDOM_TABLE {
    static constexpr int kColours = 6;
    std::int32_t totals[kColours] = {0, 0, 0, 0, 0, 0};
};

// Zone states.
enum : std::int32_t {
    kZoneStateClosed = 0,
    kZoneStateNewest = 1,  // holds the newest map
};

// One zone of a battle field, with its listed maps in file order.
struct _ST_BATTLEZONE_INFO {
    std::int32_t zoneNumber = -1;
    std::string name = " ";
    std::int32_t state = kZoneStateClosed;  // 0 .. 4
    std::int32_t fieldNumber = 0;
    std::map<int, _ST_BATTLEMAP_INFO> maps;  // position 0, 1, ... → map
};

// Field states.
enum : std::int32_t {
    kFieldStateClosed = 0,
    kFieldStateNewest = 1,  // holds the newest map
    kFieldStateOpen = 2,
};

// One battle field (a region of the world map), with its listed zones.
struct _ST_BATTLEFIELD_INFO {
    std::int32_t fieldNumber = 0;
    std::string name = " ";
    std::int32_t state = kFieldStateClosed;    // 0 .. 2
    std::map<int, _ST_BATTLEZONE_INFO> zones;  // position 0, 1, ... → zone
};
