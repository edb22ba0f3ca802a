#pragma once
// What the battle field list decides from the game data alone: which zones of the special field
// are open now and how long each stays open, which event bonus icons a zone's row shows, and
// which zones lead to the exchange-zone screen. GL thread only (the tables are the game's).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/zq/data/MapProgressRecords.h"
#include "game/zq/data/MapRecords.h"

class BattleFieldList {
 public:
    // The event bonus types a row has pictures for.
    static constexpr int kBonusTypes = 4;

    // The time left of a special map: a string key and the number it is formatted with.
    struct LeftTime {
        std::string key;
        long long value = 0;
    };
    // Time left until end at now (end > now): days when the map closes on another local day or a
    // day or more away, else minutes (1 under a minute) up to an hour, else whole hours.
    static LeftTime leftTime(std::int64_t end, std::int64_t now);

    // The open special map among zone's maps: the first map with an open entry (start < now <
    // end, enabled); null when none is.
    static const _ST_SPECIALMAP* openSpecialOfZone(const _ST_BATTLEZONE_INFO& zone,
                                                   const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now);

    // The positions (in field's zone order) of the zones with an open special map, and each such
    // zone's time left by zone number. Empty zones (number -1, no maps) are passed over.
    static std::vector<int> openSpecialRows(const _ST_BATTLEFIELD_INFO& field,
                                            const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now,
                                            std::map<int, LeftTime>& leftTimes);

    // What a row press opens: nothing when the row template names no "target" or the row holds no
    // zone (number below 0), the exchange-zone screen for the exchange zones whatever the target
    // says, otherwise the target.
    enum class RowOpens { Nothing, ExchangeZone, Target };
    static RowOpens rowOpens(int zoneNumber, const std::string& target);

    // The bonus types a zone's row shows, one icon each in this order: for each map in order, the
    // first running period (start < now < end) of a type not shown yet; in the special field only
    // maps whose special opening runs count. Types outside 0 to kBonusTypes - 1 have no icon.
    using EventTable = std::map<std::int32_t, std::vector<_ST_EVENTMAP>>;
    static std::vector<int> eventIconTypes(const _ST_BATTLEZONE_INFO& zone, int field, const EventTable& events,
                                           const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now);
};
