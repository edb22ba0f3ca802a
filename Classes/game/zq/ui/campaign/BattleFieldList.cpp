/*
 * Decides, from zone, special-map and event tables and a given time, what a list of zones shows:
 * the open rows, their remaining time, their bonus icons and what a press opens. The functions
 * keep no state, and the current time comes in as an argument. openSpecialRows does the main walk:
 * it asks openSpecialOfZone for each zone's open entry and passes that entry's end to leftTime.
 */
#include "game/zq/ui/campaign/BattleFieldList.h"

#include <algorithm>
#include <ctime>

#include "game/zq/ui/campaign/DungeonEntry.h"
#include "game/zq/ui/campaign/ZoneMapList.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

bool sameLocalDay(std::int64_t a, std::int64_t b) {
    const auto ta = static_cast<std::time_t>(a);
    const auto tb = static_cast<std::time_t>(b);
    std::tm la{};
    std::tm lb{};
    if (!localtime_r(&ta, &la) || !localtime_r(&tb, &lb)) return false;
    return la.tm_year == lb.tm_year && la.tm_yday == lb.tm_yday;
}

}  // namespace

// The end counts as its last open second (end - 1), so closing exactly at midnight still belongs
// to the day before. Closing past midnight reads as days even when near: at 23:00 with an end at
// 02:00, left is 10800 and the answer is 1 day.
BattleFieldList::LeftTime BattleFieldList::leftTime(std::int64_t end, std::int64_t now) {
    const std::int64_t left = end - now;
    if (!sameLocalDay(now, end - 1) || left >= kDay) return {"strLeftTimeDays", std::max(left, kDay) / kDay};
    // Exactly 3600 seconds reads as 60 minutes; 3601 is the first value shown as 1 hour.
    if (left < kHour + 1) return {"strLeftTimeMinute", left < 61 ? 1 : left / 60};
    return {"strLeftTimeHour", left / kHour};
}

const _ST_SPECIALMAP* BattleFieldList::openSpecialOfZone(const _ST_BATTLEZONE_INFO& zone,
                                                         const std::vector<_ST_SPECIALMAP>& specials,
                                                         std::int64_t now) {
    for (const auto& [position, map] : zone.maps) {
        if (const _ST_SPECIALMAP* open = ZoneMapList::openSpecialEntry(specials, map.mapId, now)) return open;
    }
    return nullptr;
}

std::vector<int> BattleFieldList::openSpecialRows(const _ST_BATTLEFIELD_INFO& field,
                                                  const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now,
                                                  std::map<int, LeftTime>& leftTimes) {
    std::vector<int> rows;
    if (field.fieldNumber == 0) return rows;
    for (const auto& [position, zone] : field.zones) {
        if (zone.zoneNumber == -1 || zone.maps.empty()) continue;
        const _ST_SPECIALMAP* open = openSpecialOfZone(zone, specials, now);
        if (!open) continue;
        rows.push_back(position);
        // Rows carry the zone's position, times its number, so zone number 0 gets a row without a
        // time. leftTimes is not cleared here; older entries stay.
        if (zone.zoneNumber > 0) leftTimes[zone.zoneNumber] = leftTime(open->endTime, now);
    }
    return rows;
}

std::vector<int> BattleFieldList::eventIconTypes(const _ST_BATTLEZONE_INFO& zone, int field, const EventTable& events,
                                                 const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now) {
    std::vector<int> shown;
    bool seen[kBonusTypes] = {false, false, false, false};
    for (const auto& [position, map] : zone.maps) {
        const auto found = events.find(map.mapId);
        if (found == events.end()) continue;
        if (field == ZoneMapList::kSpecialField && !ZoneMapList::isOpenSpecialMap(specials, map.mapId, now)) continue;
        for (const _ST_EVENTMAP& period : found->second) {
            // Both bounds are exclusive.
            if (!(period.startTime < now && now < period.endTime)) continue;
            const int type = period.bonusType;
            // A type without a picture has no place among the row's icons.
            if (type < 0 || type >= kBonusTypes || seen[type]) continue;
            seen[type] = true;
            shown.push_back(type);
            // One map adds at most one icon. With running types 2 and 1 on the first map and 2 and
            // 3 on the second, the result is 2, 3: the second map's 2 is already shown, so its
            // search goes on.
            break;
        }
    }
    return shown;
}

BattleFieldList::RowOpens BattleFieldList::rowOpens(int zoneNumber, const std::string& target) {
    if (target.empty() || zoneNumber < 0) return RowOpens::Nothing;
    return DungeonEntry::isExchangeZone(zoneNumber) ? RowOpens::ExchangeZone : RowOpens::Target;
}
