#pragma once
// The exchange houses' records: the local table of texts and pictures per exchange
// ("ZQ/<locale>/data/ZQ_ExchangeInfo.xml"), one trade of a trade list with its four materials,
// and one trade list. The game data (ZQUserGameData) owns the table and the four lists (shop,
// guild, guild buff, campaign exchange zone), reads the trade-list replies into them and works
// out which cards each trade would use and whether it can be made now.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/SortCardRecord.h"

namespace nsExchangeHouse {

// The kinds of trade list.
enum TYPE : int {
    kExchangeHouse = 1,       // the shop's exchange house
    kGuildExchangeHouse = 2,  // the guild's exchange house
    kGuildBuffExchange = 3,   // the guild's buff exchange
    kExchangeZone = 4,        // the campaign's exchange zone
};
constexpr int kKinds = 4;
constexpr int kMaterials = 4;

// One row of the local table.
struct _EXCHANGE_DATA {
    std::int32_t exchangeUnique = -1;  // "exchangeUnique"
    std::string title;                 // "title"
    std::string description;           // "desc"
    std::string rewardName;            // "rewardName"
    std::string rewardImage;           // "rewardImage"
    float scaleX = 1.0f;               // "scaleX"
    float scaleY = 1.0f;               // "scaleY"
    std::int32_t rewardPercent = 1000;  // "rewardPercent"
};

// The local table, by exchange unique number; the first row of a number wins.
class _DATA {
 public:
    // (Re)loads the table; an unreadable file leaves it empty (after the message box).
    void initXmlData();
    // The row of that exchange, or null.
    const _EXCHANGE_DATA* findExchangeDataByUnique(std::int32_t id) const;
    std::size_t size() const { return m_rows.size(); }

 private:
    std::map<std::int32_t, _EXCHANGE_DATA> m_rows;
};

// One material of a trade.
struct _MATERIAL {
    // -1 none; 0..79 a currency or item (_E_GIFT_PARAMTYPE); 3, 71 and 75 cards of the card id
    // param; 101..175 cards with the property param (tens digit the country, units digit which
    // property).
    std::int32_t type = -1;
    // The card id or property value; -1 for the other types.
    std::int32_t param = -1;
    // Cards needed, or for the other types the amount needed (the reply's count × param).
    std::int32_t count = 0;
    // Computed: how many the player has, and the player's cards that fit.
    std::int32_t have = 0;
    std::vector<_ST_SORT_CARD> candidates;
};

// What a trade would use of one material: the unique numbers of the cards, or for a currency or
// item one entry holding the amount.
struct _SELECTION {
    std::int32_t value = -1;
    std::vector<std::int64_t> uniques;
};

// One trade.
struct _TRADE {
    std::int32_t unique = -1;          // "slUniqueNumber"
    std::int32_t exchangeUnique = -1;  // "slExchangeUniqueNumber"
    std::string endDate;               // "dtEndDate", as sent
    _MATERIAL materials[kMaterials];   // "ucMaterial%d_Type", "slMaterial%d_Param", "ssMaterial%d_Count"
    std::int32_t rewardType = 0;       // "ucReward_Type"
    std::int32_t rewardParam = 0;      // "slReward_Param"
    std::int32_t rewardCount = 0;      // "ssReward_Count" (× param for most reward types)
    std::int16_t allowedCount = -1;    // "ssAllowDuplicateCount"; -1 no limit
    std::int16_t rewardedCount = 0;    // "ssRewardedCount", within 0 .. the allowed count
    std::int16_t guildLevelCondition = 0;   // "ucGuildLevelCondition"
    std::int16_t barterLevelCondition = 0;  // "ucBarterLevelCondition"
    std::uint8_t guildWarBuff = 0;          // computed for the guild buff exchange
    std::string title;
    std::string rewardName;
    std::string rewardImage;
    std::string description;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::int32_t successPercent = 1000;
    _SELECTION selections[kMaterials];
    std::uint8_t available = 0;
    // Seconds since the epoch.
    std::int64_t lastExchangeTime = 0;    // "dtDate"
    std::int64_t availableAgainTime = -1;  // -1 none
};

// One trade list.
struct _INFO {
    std::vector<_TRADE> trades;  // in reply order
    std::int32_t availableCount = 0;
    // Set when a battle entry took the chosen trade's materials; the map information screen of an
    // exchange zone clears it, so the next trade starts afresh.
    std::uint8_t materialsSpent = 0;
    // Set when the list is to be asked for again before it is shown (a zone entered afresh).
    std::uint8_t refresh = 0;
};

}  // namespace nsExchangeHouse
