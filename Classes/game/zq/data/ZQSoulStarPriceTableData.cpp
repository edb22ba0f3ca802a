/*
 * Fills one price map from either of two sources, the XML file or a server reply, and looks prices
 * up by id. Both loaders empty the map first, so the last one run decides the whole table and
 * nothing is merged.
 */
#include "game/zq/data/ZQSoulStarPriceTableData.h"

#include "engine/Trace.h"
#include "game/zq/data/DataTableFiles.h"
#include "game/zq/data/MasterTableXml.h"
#include "platform/JsonRead.h"

using X = MasterTableXml;

ZQSoulStarPriceTableData::ZQSoulStarPriceTableData() = default;
ZQSoulStarPriceTableData::~ZQSoulStarPriceTableData() = default;

void ZQSoulStarPriceTableData::initXmlData() {
    m_mapPrice.clear();
    auto document = X::open(DataTableFiles::kSoulStarUsePriceTable);
    _ST_SOULSTAR_USE_PRICE entry;
    X::forEachRow(X::element(document.get(), "SoulStarPriceTable"), [&](pugi::xml_node row) {
        entry.name = X::text(row, "Name");
        entry.id = X::integer(row, "ID", entry.id);
        entry.price = X::integer(row, "slPrice", entry.price);
        // A row without "ID" lands on the previous row's key: id 3 at price 10, then a row with
        // only slPrice 20, leaves id 3 at 20.
        m_mapPrice[entry.id] = entry;
    });
    DataTableFiles::reportLoaded("soul_star_price", DataTableFiles::kSoulStarUsePriceTable,
                                 m_mapPrice.size());
}

void ZQSoulStarPriceTableData::setLoadRazideRadeNeedsinfo(const Json::Value& reply) {
    m_mapPrice.clear();
    // A new record for each call, so the first item inherits zeros and not values loaded from the
    // file.
    _ST_SOULSTAR_USE_PRICE entry;
    for (const Json::Value& item : JsonRead::array(reply, "raziderade_needs")) {
        if (!item.isObject()) continue;  // not an entry at all
        entry.name = JsonRead::has(item, "Name") ? JsonRead::text(item, "Name") : std::string();
        if (JsonRead::has(item, "ID")) entry.id = JsonRead::integer(item, "ID");
        if (JsonRead::has(item, "slNeedPoint")) entry.price = JsonRead::integer(item, "slNeedPoint");
        m_mapPrice[entry.id] = entry;
    }
    engine::trace::emit("soul_star_prices", {{"entries", m_mapPrice.size()}});
}

// A result of 0 can mean a stored price of 0 or an unknown id; priceTable() tells the two apart.
int ZQSoulStarPriceTableData::getSoulStarPricebyID(int id) const {
    auto it = m_mapPrice.find(id);
    return it != m_mapPrice.end() ? it->second.price : 0;
}
