#pragma once
// What the exchange zones decide from the data alone: the zone's mode, the trades the
// material-dungeon list reply gives, one trade per open map, and the ranks whose cards the
// material mode warns about before they are given. GL thread only.

#include <vector>

#include <json/value.h>

#include "game/zq/data/ExchangeHouse.h"

class ExchangeZoneRules {
 public:
    // The server's dungeon types.
    static constexpr int kMaterialDungeons = 1;
    static constexpr int kKeyDungeons = 2;

    // Zones 2015 and 2031 to 2040 are the key dungeons; every other zone works as a material
    // dungeon (an unknown zone logs the assertion line when the list is built).
    static bool isKeyZone(int zone);

    // The trades of the reply's "Material_Dungeon_List"."rows", in reply order: a row of the other
    // mode's type and a row whose daily allowance is 0 are dropped. The unique number holds the
    // map id; card and group materials keep their parameter and count, any other kind needs its
    // count × parameter (parameter -1).
    static std::vector<nsExchangeHouse::_TRADE> readTrades(const Json::Value& reply, bool keyMode);

    // One trade per open map, in the open maps' order: the first of trades for that map, or an
    // empty trade (unique number the map id, no materials) when there is none.
    static std::vector<nsExchangeHouse::_TRADE> tradesForMaps(const std::vector<int>& openMaps,
                                                             const std::vector<nsExchangeHouse::_TRADE>& trades);

    // The ranks A and above (indexes 9 to 15, 19, 20 and 24 to 29), whose cards the material mode
    // asks about before they are given.
    static bool isWarnedRank(int rank);
};
