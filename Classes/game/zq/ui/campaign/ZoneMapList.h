#pragma once
// What the zone map list decides from the game data alone, as plain functions: which map a row
// shows, which special (timed) maps are open, the running event of a map, what entering a map
// costs and whether the player's stamina covers it. The screen draws and routes; these hold the
// rules so that each is decided in one place. GL thread only (the tables are the game's).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/MapProgressRecords.h"
#include "game/zq/data/MapRecords.h"

class ZQMapInfoData;

class ZoneMapList {
 public:
    // The battle field whose zone list is the ranking zone, and that zone.
    static constexpr int kRankingField = 101;
    static constexpr int kRankingZone = 1001;
    // The battle field of the special maps.
    static constexpr int kSpecialField = 201;
    // The tutorial zone: its maps are listed last first when all four are there.
    static constexpr int kTutorialZone = 0;
    static constexpr int kTutorialMaps = 4;
    // The event kind that halves a map's stamina cost.
    static constexpr int kHalfCostEvent = 3;

    using EventTable = std::map<std::int32_t, std::vector<_ST_EVENTMAP>>;

    // True in the fields whose rows are the open special maps.
    static bool listsSpecialMaps(int field) { return field == kRankingField || field == kSpecialField; }

    // The first event of mapId running at now (start < now < end, both strictly); with kind > 0
    // only events of that kind count. Null when none runs.
    static const _ST_EVENTMAP* runningEvent(const EventTable& events, int mapId, std::int64_t now, int kind = 0);

    // The stamina entering map costs at now: its cost, halved (the odd point taken upwards) while
    // a half-cost event runs on it.
    static int enterCost(const _ST_BATTLEMAP_INFO& map, const EventTable& events, std::int64_t now);

    enum class Stamina {
        Enough,
        // Short now but the maximum covers it: the recovery can be offered.
        Short,
        // Even a full stamina would not cover it.
        AboveMaximum,
    };
    static Stamina checkStamina(int stamina, int maximum, int cost);

    // True when specials has an entry of mapId that is enabled (flag 1) and open at now (start <
    // now < end, both strictly).
    static bool isOpenSpecialMap(const std::vector<_ST_SPECIALMAP>& specials, int mapId, std::int64_t now);
    // The first such entry; null when none is.
    static const _ST_SPECIALMAP* openSpecialEntry(const std::vector<_ST_SPECIALMAP>& specials, int mapId,
                                                  std::int64_t now);

    // The open special maps of zone, in the zone's order: a map of id 0 is skipped; a map whose
    // prerequisite is not 0 and not cleared is skipped outside the ranking zone. None for zone 0
    // or a zone the table does not hold.
    static std::vector<int> openSpecialMaps(const ZQMapInfoData& maps, int zone, const std::vector<_ST_MAPCLEAR>& clears,
                                            const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now);

    // The map a row shows: in the special-map fields specialIds[row]; otherwise the zone's map at
    // position row (3 - row in the tutorial zone when it holds all four maps). Null for a row
    // outside the list, a zone the table does not hold, or a map of id 0.
    static const _ST_BATTLEMAP_INFO* mapAtRow(const ZQMapInfoData& maps, int field, int zone,
                                              const std::vector<int>& specialIds, int row);

    // The number of rows: the special maps' count in those fields, else the zone's map count.
    static int rowCount(const ZQMapInfoData& maps, int field, int zone, const std::vector<int>& specialIds);

    static bool isCleared(const std::vector<_ST_MAPCLEAR>& clears, int mapId);
    // The state bar picture of a map state (cleared, newest, perfect reward taken, all
    // collected), in the string table's locale; the empty picture for any other state.
    static std::string stateBarPicture(int state);
};
