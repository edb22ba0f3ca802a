#pragma once
// The records of PVP fights the replay scenes play back: one opponent of the server's enemy lists
// (_ST_PVP_ENEMY), one replayed action of a round (_ST_PVP_BATTLE_HISTORY), the PVP screens'
// action record (_ST_PVP_ACTION) and the battle kinds. Plain values; copies copy every field.
// The readers go through the safe JSON accessors and cannot throw. GL thread only.

#include <cstdint>
#include <string>

#include <json/value.h>

// The PVP screens' action record. Its fields belong to those screens; the PVP data holds a list
// of them and copies it in and out whole.
struct _ST_PVP_ACTION {};

// The kind of a PVP battle: 1 single combat, 3 tournament.
enum E_PVP_BATTLE_TYPE : int {
    E_PVP_BATTLE_TYPE_NONE = 0,
    E_PVP_BATTLE_TYPE_SINGLECOMBAT = 1,
    E_PVP_BATTLE_TYPE_TOURNAMENT = 3,
};

// The action that led to a PVP battle; the PVP screens give its values.
enum E_PVP_BATTLE_ACTIONTYPE : int {};

// Which enemy list a reply item comes from: it decides the win and loss keys.
enum class PvpEnemyList { SingleCombat, Tournament, Ranking };

struct _ST_PVP_ENEMY {
    int playerUniqueNumber = 0;   // "slPlayerUniqueNumber"
    std::string nickName;         // "wstrNickName"
    int furtherValue1 = 0;
    int leaderCardId = 0;         // "slAvatarXmlUnique"
    int leaderCardExp = 0;        // "slAvatarExp"
    int pvpExp = 0;               // "slPVPExp"
    int wins = 0;                 // "ssSinglecombatWinCount" / "ssTournamentWinCount" / "ssWinCount"
    int losses = 0;               // the matching "...LoseCount"
    int pvpRank = 0;              // "slPVPRank" (ranking list: "slRank" when present)
    int minAttack = 0;            // "slMinAttack"
    int maxAttack = 0;            // "slMaxAttack"
    bool rival = false;           // "bOldEnemy": one of the player's registered rivals
    bool pictureOpen = true;      // "ucUserPictureOpen" (non-zero: open)
    std::string pictureURL;       // "wstrUserURL", kept only for a game friend or an open picture
    std::string socialId;         // "sl64UID"
    int gameMoney = 0;            // "slGameMoney"
    int winGameMoney = 0;         // "slWinUserGameMoney"
    int loseGameMoney = 0;        // "slLoseUserGameMoney"
    int winPvpPoint = 0;          // "slWinUserPvpPoint"
    int losePvpPoint = 0;         // "slLoseUserPvpPoint"
    int furtherValue2 = 0;

    // Reads one item of an enemy list; an absent key leaves its field as it is. snsFriend says
    // whether the opponent is one of the player's social-network friends in the game.
    void SetJson(const Json::Value& item, PvpEnemyList list, bool snsFriend);
};

struct _ST_PVP_BATTLE_HISTORY {
    int actionId = 0;                     // "ID"
    // The cards' 64-bit unique numbers, read whole (never cut to 32 bits).
    std::int64_t attackerUnique = 0;      // "AN"
    int attackerHP = 0;                   // "AHP"
    std::int64_t defenderUnique = 0;      // "DN"
    int defenderHP = 0;                   // "DHP"
    int round = 0;                        // the round's index in the reply
    int skillId = 0;                      // "SID"
    int skillFunction = 0;                // "SF"
    int skillAmount = 0;                  // "SA"
    int skillIndex = 0;                   // "SI"
    std::string effect;                   // "SE"

    // Reads one "battlehistory" item of round number round.
    void SetJson(const Json::Value& item, int roundIndex);
};
