#pragma once
// The records of the player level tables (ZQPlayerData): a player level, a PVP battle level and a
// team rank. Plain value records; the default-constructed record of each is its table's shared
// empty record.

#include <cstdint>
#include <string>

// One player level ("ZQ/data/PlayerLevel.xml").
struct _ST_ZQ_PLAYER_LEVEL {
    std::int32_t level = -1;      // "ID"
    std::int32_t accruedExp = 0;  // "slAccrueExp": experience at which the level starts
    std::int32_t neededExp = 0;   // "slNeedExp"
    std::int32_t costLimit = 0;   // "ssCost": the team cost limit
    std::int16_t staminaMax = 0;  // "ssStaminaMax"
    std::int16_t friendMax = 0;   // "ssFriendMax"
    std::int16_t hiddenCard = 0;  // "ZQ_HIDDEN"
};

// One PVP battle level ("ZQ/data/ZQ_BattleLevel.xml").
struct _ST_ZQ_PLAYER_BATTLE_LEVEL {
    std::int32_t level = 0;           // "ID"
    std::string name;                 // the localised name numbered by the row's "slLevel"
    std::int32_t grade = 0;           // "Grade"
    std::int32_t accruedExp = 0;      // "slAccrueExp": PVP experience at which the level starts
    std::int32_t neededExp = 0;       // "slNeedExp"
    std::int32_t bonusBattleExp = 0;  // "BonusBattleExp"
    std::int32_t staminaMax = 0;      // "ZQ_BATTLE_StaminaMax": PVP stamina maximum
    std::int32_t rivals = 0;          // "Rival"
};

// One team rank ("ZQ/data/ZQ_RankTable.xml").
struct _ST_ZQ_PLAYER_TEAM_RANKTABLE {
    std::int32_t id = 0;        // "ID"
    std::int32_t minTotal = 0;  // "MinToTal"
    std::int32_t maxTotal = 0;  // "MaxToTal"
    std::string name;           // "Name"
};
