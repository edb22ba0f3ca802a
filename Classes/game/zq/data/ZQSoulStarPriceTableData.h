#pragma once
// The premium-currency price table: what each paid action costs, by action id. Read from
// "ZQ/data/SoulStarUsePriceTable.xml" (rows the children of "SoulStarPriceTable": "Name", "ID",
// "slPrice") and replaced by the login reply's "raziderade_needs" when it arrives. In both, a row
// without "ID" or without a price keeps the value of the row before it (0 for the first), and a
// later row of an id replaces an earlier one. GL thread only.

#include <cstdint>
#include <map>
#include <string>

namespace Json {
class Value;
}

struct _ST_SOULSTAR_USE_PRICE {
    std::string name;
    std::int32_t id = 0;
    std::int32_t price = 0;  // in the premium currency
};

class ZQSoulStarPriceTableData {
 public:
    ZQSoulStarPriceTableData();
    virtual ~ZQSoulStarPriceTableData();

    // Empties the map and reads the file (an unreadable file leaves it empty).
    void initXmlData();
    // Replaces the whole map with the reply's array "raziderade_needs" ("Name", "ID",
    // "slNeedPoint", each taken only when present; the name starts empty for every entry). Items
    // that are not objects are no entries. A reply without the array empties the map.
    void setLoadRazideRadeNeedsinfo(const Json::Value& reply);

    // The price of the action; 0 for an id not in the map.
    int getSoulStarPricebyID(int id) const;
    const std::map<int, _ST_SOULSTAR_USE_PRICE>& priceTable() const { return m_mapPrice; }

 private:
    std::map<int, _ST_SOULSTAR_USE_PRICE> m_mapPrice;
};
