#pragma once
// The player level tables: campaign experience to player level (with the level's cost limit,
// stamina and friend capacities), PVP experience to battle level (grade, bonus, PVP stamina) and
// a point total to a team rank name. Built by initXmData; each table is ordered by its key and
// the first row of a key wins. Lives by value in the game data aggregate; references returned
// stay valid until the next initXmData. GL thread only.

#include <map>
#include <string>

#include "game/zq/data/PlayerLevelRecords.h"

class ZQPlayerData {
 public:
    ZQPlayerData() = default;
    virtual ~ZQPlayerData() = default;

    // Empties and reloads the tables; an unreadable file leaves its table empty. Emits a
    // "player_level_tables_loaded" trace event with the row counts.
    void initXmData();

    // The level of the last row (in level order) whose accrued experience is not above exp; 1
    // when there is none.
    int getPlayerLevelbyEXP(int exp) const;
    // The same over the PVP battle levels.
    int getPlayerBttleLevelbyEXP(int exp) const;
    // The battle level row of getPlayerBttleLevelbyEXP(exp) (a copy), or the empty row.
    _ST_ZQ_PLAYER_BATTLE_LEVEL getPlayerBttleLevelInfobyEXP(int exp) const;
    const _ST_ZQ_PLAYER_LEVEL& getPlayerLevelInfobyLevel(int level) const;
    const _ST_ZQ_PLAYER_BATTLE_LEVEL& getPlayerBattleLevelInfobyLevel(int level) const;
    // The name of the first rank (by id) with MinToTal <= points <= MaxToTal; the last rank's
    // name when none holds the points; the empty text when there are no ranks.
    std::string getPlayerTeamRankbyPoint(int points) const;
    // The name of rank id; "F" when there is no such rank.
    std::string getPlayerTeamRankbyIndex(int id) const;

 private:
    void loadPlayerLevels();
    void loadBattleLevels();
    void loadRanks();

    std::map<int, _ST_ZQ_PLAYER_LEVEL> m_mapPlayerLevel;
    std::map<int, _ST_ZQ_PLAYER_BATTLE_LEVEL> m_mapBattleLevel;
    std::map<int, _ST_ZQ_PLAYER_TEAM_RANKTABLE> m_mapRank;

    _ST_ZQ_PLAYER_LEVEL m_emptyLevel;
    _ST_ZQ_PLAYER_BATTLE_LEVEL m_emptyBattleLevel;
};
