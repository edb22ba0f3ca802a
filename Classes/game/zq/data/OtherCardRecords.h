#pragma once
// The records of the non-character card tables (ZQTheOtherCardData): strategy, material and
// treasure cards, and the localised script of any card. Plain value records; the
// default-constructed record of each is its table's shared empty record.

#include <cstdint>
#include <string>

// A strategy (hidden) card, ids 2001..4000 ("ZQ/data/ZQ_HiddenCardInfo.xml").
struct _ST_SECRETPLANCARD_INFO {
    std::int32_t id = 0;         // "ID"
    std::string image;           // "CardImg"
    std::int32_t type = 0;       // "Type"
    std::int32_t cost = 0;       // "Cost"
    std::int32_t skillId = 0;    // "SkillID"
    std::int32_t scriptId = 0;   // "CardScript"
    std::int32_t sellPrice = 0;  // "SellMoney"
};

// A material card, ids 6001..10000 ("ZQ/data/ZQ_MaterialCardInfo.xml").
struct _ST_MATERIALCARD_INFO {
    std::int32_t id = 0;          // "ID"
    std::string image;            // "CardImg"
    std::int32_t type = 0;        // "Type"
    std::int32_t treasureId = 0;  // "Treasure": the treasure card this material belongs to
    std::int32_t scriptId = 0;    // "CardScript"
};

// A treasure card, ids 4001..6000 ("ZQ/data/ZQ_TreasureCardInfo.xml").
struct _ST_TREASURECARD_INFO {
    std::int32_t id = 0;                          // "ID"
    std::string image;                            // "CardImg"
    std::int32_t type = 0;                        // "Type"
    std::int32_t materials[5] = {0, 0, 0, 0, 0};  // "Material1" .. "Material5"
    std::int32_t scriptId = 0;                    // "CardScript"
    std::int32_t openMap = 0;                     // "OpenMap"
    std::string openArea;                         // "OpenArea"
    std::int32_t coolTime = 1;                    // "CoolTime"
    std::int32_t grade = 0;                       // "Grade"
    std::int32_t reserved = 0;                    // not in the file
    std::int32_t allowPvpLevel = 0;               // "AllowPVPLv"
    std::int32_t nextEnableTime = 0;              // "NextEnableTime": minutes before a card made can be made again
    // Not in the file; nothing reads them yet.
    std::int32_t extra[3] = {0, 1, 1};
};

// The localised script of a card ("ZQ/<locale>/data/ZQ_Card_Script.xml"), UTF-8.
struct _ST_AVATAR_SCRIPT {
    std::int32_t id = 0;      // "ID"
    std::string name;         // "wstrCardName"
    std::string displayName;  // "wstrCardDisplayName"
    std::string cardClass;    // "Class"
    std::string history;      // "wstrCardHistory"
};
