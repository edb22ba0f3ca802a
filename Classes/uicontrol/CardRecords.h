#pragma once
// The records of the card table (ZQcardInfoData): a card's master row and its stat block, a
// history-library entry, an enemy, an evolution rule, a card's localised texts, a skill's
// localised name and one row of a level table. Plain value records; the default-constructed
// record of each is the table's shared empty record (what a lookup of an unknown id gives).

#include <cstdint>
#include <string>

// Which stat of the five a stat group slot holds.
enum ZQCardStat : int {
    kStatHP = 0,
    kStatAttack = 1,
    kStatRecovery = 2,
    kStatAgility = 3,
    kStatDefence = 4,
    kStatCount = 5,
};

// One card row of "ZQ/data/AvatarInfo.xml" (the descriptive half; the numbers that grow with
// the level are in _ST_ZQ_CARD_STATUS).
struct _ST_ZQ_CARD_INFO {
    std::int32_t cardId = -1;                          // "slAvatarXmlUnique"
    std::string normalImage;                           // "slAvatarNormalImg"
    std::string smallIcon;                             // "slAvatarSmallIcon"
    std::string nameImage;                             // "ZQNameImg"
    std::int16_t levelMin = 0;                         // "ssAvatarLevelMin"
    std::int16_t levelMax = 0;                         // "ssAvatarLevelMax"
    std::int16_t overLevelMax = 0;                     // "OverLevel"
    std::int16_t overSkillMax = 0;                     // "OverSkill"
    std::int32_t levelTable = 1;                       // "slAvatarLevelTable", 1..7 (read as a 16-bit value)
    std::int16_t rank = 0;                             // "ssAvatarRank", index of getCardRank
    std::int16_t rankGroup = 0;                        // "ZQRankGroup", 0..6
    std::int16_t element = 0;                          // "ssAvatarElement"
    std::int16_t country = 0;                          // "ZQCountry", 1..5
    std::int32_t cost = 0;                             // "ssAvatarCost" (read as a 16-bit value)
    std::int16_t relation = 0;                         // "ZQRelation"
    std::int32_t group = 0;                            // "slAvatarGroup"
    std::int32_t leaderPartners[5] = {0, 0, 0, 0, 0};  // "slSkillLeaderAvatar"
    std::int32_t leaderSkills[5] = {0, 0, 0, 0, 0};    // "slLeaderSkillArray"
    // The last entry of leaderSkills that is 1 or more; 0 when none is.
    std::int32_t leaderSkill = 0;
    std::int32_t partnerSkills[5] = {0, 0, 0, 0, 0};    // "slSkillLeader"
    std::int32_t normalSkills[5] = {0, 0, 0, 0, 0};     // "slSkillNormal"
    std::int32_t skillActivation[5] = {0, 0, 0, 0, 0};  // "slSkillActNum"
    std::int32_t skillGroup = 0;                        // "slSkillGroup"
    std::int32_t scriptId = 0;                          // "slAvatarScript"
    std::int32_t gender = 0;                            // "ssAvatarGender"
    std::int32_t skillEffectType = 0;                   // "slAvatarSkillEffectType"
};

// The stat block of the same row. Each group holds the five stats in ZQCardStat order.
struct _ST_ZQ_CARD_STATUS {
    std::int32_t cardId = -1;
    std::int32_t levelTable = 1;  // copied from the card row
    // "ssAvatarType": the selection filter knows 1, 2, 3, 11, 7 and 8; 14 keeps a card out of
    // the catalogue.
    std::int16_t cardType = 0;
    std::int32_t minimum[kStatCount] = {0, 0, 0, 0, 0};      // "slAvatarMin<Stat>"
    std::int32_t maximum[kStatCount] = {0, 0, 0, 0, 0};      // "slAvatarMax<Stat>"
    std::int32_t curve[kStatCount] = {0, 0, 0, 0, 0};        // "slAvatarGradient<Stat>"
    std::int32_t overMinimum[kStatCount] = {0, 0, 0, 0, 0};  // "slAvatarMinOver<Stat>"
    std::int32_t overMaximum[kStatCount] = {0, 0, 0, 0, 0};  // "slAvatarMaxOver<Stat>"
    std::int32_t overCurve[kStatCount] = {0, 0, 0, 0, 0};    // "slAvatarGradientOver<Stat>"
    std::int32_t sellBase = 0;                               // "slAvatarGameMoney"
    std::int32_t combineExp = 0;                             // "slConsolidateExp"
};

// One card of the history library ("ZQ/data/ZQ_HistoryLibraryInfo.xml").
struct _ST_ZQ_HISTORYCARD_STATUS {
    // 0 when loaded; set from the server's history-library data: 2 new, 3 collected (only 3
    // gives the bonus).
    std::uint8_t state = 0;
    std::uint8_t country = 0;        // "ZQCountry"
    std::int32_t entryId = 0;        // "id", the key within its country
    std::int32_t cardId = -1;        // "slAvatarXmlUnique"
    std::int32_t price = 0;          // "slNeedGameMoney"
    std::int32_t bonusAttack = 0;    // "slAvatarAttack"
    std::int32_t bonusHP = 0;        // "slAvatarHP"
    std::int32_t bonusAgility = 0;   // "slAvatarAgility"
    std::int32_t bonusRecovery = 0;  // "slAvatarRecovery"
};

// One enemy ("ZQ/data/ZQ_EnemyInfo.xml").
struct _ST_ZQ_ENEMY_STATUS {
    std::int32_t cardId = -1;   // "slAvatarXmlUnique"
    std::int32_t enemyId = -1;  // "EnemyID"
    // 1 for every row of the file; only kinds 0 and 1 have fixed stats.
    std::int16_t kind = 0;
    std::int16_t level = 0;    // "ZQEnemyLv"
    std::int32_t hp = 0;       // "slEnemyHp"
    std::int32_t attack = 0;   // "slEnemyAttack"
    std::int32_t agility = 0;  // "ZQEnemyAgility"
    std::int32_t defence = 0;  // "slEnemyDefence"
    std::int32_t minTurn = 0;  // "slAvatarBattleMinTurn"
    std::int32_t maxTurn = 0;  // "slAvatarBattleMaxTurn"
    std::int32_t skillId = 0;  // "slEnemySkill"
};

// One evolution rule ("ZQ/data/Avatar_Evolution.xml").
struct _ST_ZQ_AVATAR_EVOLUTION {
    std::int32_t key = -1;                     // the card id the rule is filed under
    std::int32_t cardId = -1;                  // "slAvatarXmlUnique"
    std::int32_t resultCardId = -1;            // "slEvolXmlUnique"
    std::int32_t materials[4] = {0, 0, 0, 0};  // "slVictim1" .. "slVictim4"
};

// A card's localised texts ("ZQ/<locale>/data/CardInfoText.xml"), UTF-8.
struct _ST_ZQ_CARD_NAME {
    std::int32_t cardId = -1;   // "ID"
    std::string name = "?";     // "wstrCardName"
    std::string title = "?";    // "wstrCardTitle"
    std::string history = "?";  // "wstrCardHistory"
};

// A skill's localised name and description ("AvatarSkillName.xml", "ZQEnemySkillName.xml").
struct _ST_SKILL_NAME {
    std::string name;    // "slSkillName"
    std::string script;  // "slSkillScript"
};

// One row of a level table ("ZQ/data/AvatarLevel_<n>.xml").
struct _ST_ZQ_CARD_LEVEL {
    std::int32_t level = -1;      // "ID"
    std::int32_t accruedExp = 0;  // "slAccrueExp": experience at which the level starts
    std::int32_t neededExp = 0;   // "slNeedExp": experience from this level to the next
};
