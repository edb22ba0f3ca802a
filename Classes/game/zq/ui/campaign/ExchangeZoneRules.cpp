/*
 * Reads and arranges the trades of the exchange zones. The zone's mode decides which reply rows
 * readTrades keeps, and tradesForMaps then lines the result up with the open maps, so that each
 * map has one trade even when the reply had none. Nothing is stored between calls.
 */
#include "game/zq/ui/campaign/ExchangeZoneRules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/zq/ui/shop/ExchangeHouseKit.h"
#include "platform/JsonRead.h"

using nsExchangeHouse::_TRADE;

// Together with DungeonEntry::isMaterialExchangeZone this covers the exchange zones without
// overlap.
bool ExchangeZoneRules::isKeyZone(int zone) {
    return zone == 2015 || (zone >= 2031 && zone <= 2040);
}

std::vector<_TRADE> ExchangeZoneRules::readTrades(const Json::Value& reply, bool keyMode) {
    std::vector<_TRADE> trades;
    const Json::Value& list = JsonRead::member(reply, "Material_Dungeon_List");
    for (const Json::Value& row : JsonRead::array(JsonRead::member(list, "rows"))) {
        if (!row.isObject()) continue;
        if (JsonRead::has(row, "ucMaterialDungeonType")) {
            const int type = JsonRead::integer(row, "ucMaterialDungeonType");
            // Drops only the other mode's type. A row with no type, or with one that is neither 1
            // nor 2, is kept in both modes.
            if ((keyMode && type == kMaterialDungeons) || (!keyMode && type == kKeyDungeons)) continue;
        }
        _TRADE trade;
        trade.unique = JsonRead::integer(row, "slMapXmlUnique");
        for (int i = 1; i <= nsExchangeHouse::kMaterials; ++i) {
            // The reply numbers materials from 1 and the array from 0: "ucMaterial1_Type" fills
            // materials[0].
            nsExchangeHouse::_MATERIAL& material = trade.materials[i - 1];
            const std::string n = std::to_string(i);
            const std::string typeKey = "ucMaterial" + n + "_Type";
            // An absent type becomes -1, which keeps it apart from a 0 that was really sent.
            material.type = JsonRead::has(row, typeKey.c_str()) ? JsonRead::integer(row, typeKey.c_str()) : -1;
            const int param = JsonRead::integer(row, ("slMaterial" + n + "_Param").c_str());
            const int count = JsonRead::integer(row, ("ssMaterial" + n + "_Count").c_str());
            if (exchangehouse::isCardKind(material.type) || exchangehouse::isGroupKind(material.type)) {
                material.param = param;
                material.count = count;
            } else {
                // For the other kinds the amount needed is the product: count 3 with parameter
                // 1000 needs 3000. It is formed in 64 bits and limited to the int range, and param
                // keeps its default.
                const long long product = static_cast<long long>(count) * param;
                material.count = static_cast<int>(std::clamp<long long>(product, std::numeric_limits<int>::min(),
                                                                        std::numeric_limits<int>::max()));
            }
        }
        if (JsonRead::has(row, "ssClearCountPerDaily"))
            trade.allowedCount = JsonRead::int16(row, "ssClearCountPerDaily");
        if (JsonRead::has(row, "ssTodayClearCount")) trade.rewardedCount = JsonRead::int16(row, "ssTodayClearCount");
        // Comes after the optional reads: a row without an allowance is judged by the default of
        // _TRADE.
        if (trade.allowedCount == 0) continue;
        trades.push_back(std::move(trade));
    }
    return trades;
}

// The result has the length and order of openMaps, so one index serves both. Open maps 7 and 9
// with a trade only for 9 give an empty trade, then that one.
std::vector<_TRADE> ExchangeZoneRules::tradesForMaps(const std::vector<int>& openMaps, const std::vector<_TRADE>& trades) {
    std::vector<_TRADE> out;
    for (int map : openMaps) {
        const auto found = std::find_if(trades.begin(), trades.end(), [map](const _TRADE& t) { return t.unique == map; });
        if (found != trades.end()) {
            out.push_back(*found);
        } else {
            _TRADE empty;
            empty.unique = map;
            out.push_back(empty);
        }
    }
    return out;
}

// Ranks 16 to 18 and 21 to 23 lie between the warned ranges and are not warned about.
bool ExchangeZoneRules::isWarnedRank(int rank) {
    return (rank >= 9 && rank <= 15) || rank == 19 || rank == 20 || (rank >= 24 && rank <= 29);
}
