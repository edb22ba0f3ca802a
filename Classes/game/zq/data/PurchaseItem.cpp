/*
 * Reads the shop reply's rows into purchase items and builds a JSON text that maps each item's
 * 1-based position to its code. The field table ties JSON names to members, and SetJson applies it
 * to one row at a time.
 */
#include "game/zq/data/PurchaseItem.h"

#include <string>

#include <json/writer.h>

#include "platform/JsonFieldTable.h"
#include "platform/JsonRead.h"

namespace {

constexpr auto kFields = makeJsonFieldTable(
    jsonField("strItemCode", &_ST_PURCHASEITEM::strItemCode),
    jsonField("strItemPrice", &_ST_PURCHASEITEM::strItemPrice),
    jsonField("fItemPrice", &_ST_PURCHASEITEM::fItemPrice),
    jsonField("ssDefaultRazideradeCount", &_ST_PURCHASEITEM::ssDefaultRazideradeCount),
    jsonField("ssBonusRazideradeCount", &_ST_PURCHASEITEM::ssBonusRazideradeCount),
    jsonField("ssChanceBonusRazideradeCount", &_ST_PURCHASEITEM::ssChanceBonusRazideradeCount),
    jsonField("ucSellType", &_ST_PURCHASEITEM::ucSellType));

}  // namespace

// Resets the record first, so values from an earlier row cannot remain in a reused one.
void _ST_PURCHASEITEM::SetJson(const Json::Value& row) {
    *this = _ST_PURCHASEITEM();
    kFields.read(row, *this);
}

PurchaseItemList ReadPurchaseItems(const Json::Value& reply) {
    PurchaseItemList list;
    // Made an object at once, so an empty list is written as an empty object and not as null.
    Json::Value codes(Json::objectValue);
    const Json::Value& rows = JsonRead::array(JsonRead::object(reply, "ShopItems"), "rows");
    // The cap counts accepted items, so skipped rows do not use it up.
    for (Json::ArrayIndex i = 0; i < rows.size() && list.items.size() < kMaxPurchaseItems; ++i) {
        if (!rows[i].isObject()) continue;
        _ST_PURCHASEITEM item;
        item.SetJson(rows[i]);
        list.items.push_back(item);
        // Numbered after the push, so keys follow the list and not the rows: if row 0 is skipped,
        // row 1 gets key "1".
        codes[std::to_string(list.items.size())] = item.strItemCode;
    }
    Json::StreamWriterBuilder writer;
    list.productListText = Json::writeString(writer, codes);
    return list;
}
