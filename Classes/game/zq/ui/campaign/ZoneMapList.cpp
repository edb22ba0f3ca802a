/*
 * Answers the map list's questions from tables the caller passes in, keeping no state between
 * calls. openSpecialMaps builds the id list that rowCount and mapAtRow take as specialIds, so both
 * must be given the same list or the count and the rows disagree. Time windows exclude both ends,
 * for events and special maps alike. The events and special entries returned point into the
 * caller's tables and must not be used after those change.
 */
#include "game/zq/ui/campaign/ZoneMapList.h"

#include <algorithm>

#include "game/zq/data/ZQMapInfoData.h"
#include "game/zq/ui/kit/ScreenKit.h"
#include "platform/SafeFormat.h"

const _ST_EVENTMAP* ZoneMapList::runningEvent(const EventTable& events, int mapId, std::int64_t now, int kind) {
    const auto found = events.find(mapId);
    if (found == events.end()) return nullptr;
    for (const _ST_EVENTMAP& event : found->second) {
        // The default kind of 0 switches this filter off, so the first event in table order wins
        // whatever its type.
        if (kind > 0 && event.bonusType != kind) continue;
        if (event.startTime < now && now < event.endTime) return &event;
    }
    return nullptr;
}

int ZoneMapList::enterCost(const _ST_BATTLEMAP_INFO& map, const EventTable& events, std::int64_t now) {
    const int cost = map.enterEnergy;
    if (!runningEvent(events, map.mapId, now, kHalfCostEvent)) return cost;
    // Adding the odd bit before halving rounds up: 7 gives 1 + 3 = 4, 8 gives 0 + 4 = 4, and a
    // cost of 1 stays 1.
    return (cost & 1) + cost / 2;
}

ZoneMapList::Stamina ZoneMapList::checkStamina(int stamina, int maximum, int cost) {
    if (stamina >= cost) return Stamina::Enough;
    // Reached only when stamina is below cost. With stamina 5 and cost 10, a maximum of 20 gives
    // Short and a maximum of 8 gives AboveMaximum.
    return maximum < cost ? Stamina::AboveMaximum : Stamina::Short;
}

bool ZoneMapList::isOpenSpecialMap(const std::vector<_ST_SPECIALMAP>& specials, int mapId, std::int64_t now) {
    return openSpecialEntry(specials, mapId, now) != nullptr;
}

const _ST_SPECIALMAP* ZoneMapList::openSpecialEntry(const std::vector<_ST_SPECIALMAP>& specials, int mapId,
                                                    std::int64_t now) {
    const auto found = std::find_if(specials.begin(), specials.end(), [mapId, now](const _ST_SPECIALMAP& s) {
        return s.mapId == mapId && s.enabled == 1 && s.startTime < now && now < s.endTime;
    });
    // The address is that of the vector's own element, so it is lost once the vector reallocates
    // or that element is erased.
    return found == specials.end() ? nullptr : &*found;
}

bool ZoneMapList::isCleared(const std::vector<_ST_MAPCLEAR>& clears, int mapId) {
    return std::any_of(clears.begin(), clears.end(), [mapId](const _ST_MAPCLEAR& c) { return c.mapId == mapId; });
}

std::vector<int> ZoneMapList::openSpecialMaps(const ZQMapInfoData& maps, int zone, const std::vector<_ST_MAPCLEAR>& clears,
                                              const std::vector<_ST_SPECIALMAP>& specials, std::int64_t now) {
    std::vector<int> open;
    if (zone == kTutorialZone) return open;
    const _ST_BATTLEZONE_INFO& record = maps.getBattleZoneInfobyKey(zone);
    // A negative zone number marks a record that stands for no zone.
    if (record.zoneNumber < 0) return open;
    for (const auto& [position, map] : record.maps) {
        (void)position;
        if (map.mapId == 0) continue;
        // Being reachable is not enough: the map also needs an open special entry at now, in the
        // ranking zone too.
        const bool reachable = map.previousMapId == 0 || isCleared(clears, map.previousMapId) || zone == kRankingZone;
        if (reachable && isOpenSpecialMap(specials, map.mapId, now)) open.push_back(map.mapId);
    }
    return open;
}

const _ST_BATTLEMAP_INFO* ZoneMapList::mapAtRow(const ZQMapInfoData& maps, int field, int zone,
                                                const std::vector<int>& specialIds, int row) {
    if (row < 0) return nullptr;
    if (listsSpecialMaps(field)) {
        if (static_cast<std::size_t>(row) >= specialIds.size()) return nullptr;
        const _ST_BATTLEMAP_INFO& map = maps.getBattleMapInfobyKey(specialIds[static_cast<std::size_t>(row)]);
        return map.mapId != 0 ? &map : nullptr;
    }
    const _ST_BATTLEZONE_INFO& record = maps.getBattleZoneInfobyKey(zone);
    if (record.zoneNumber < 0) return nullptr;
    const int count = static_cast<int>(record.maps.size());
    if (row >= count) return nullptr;
    // With four tutorial maps, rows 0, 1, 2, 3 read positions 3, 2, 1, 0. With three, the order is
    // not turned and row 0 reads position 0.
    const int index = zone == kTutorialZone && count == kTutorialMaps ? kTutorialMaps - 1 - row : row;
    // Positions are keys, so a gap gives null even for a row below the count: with keys 0, 1 and
    // 3, row 2 finds nothing.
    const auto found = record.maps.find(index);
    if (found == record.maps.end() || found->second.mapId == 0) return nullptr;
    return &found->second;
}

int ZoneMapList::rowCount(const ZQMapInfoData& maps, int field, int zone, const std::vector<int>& specialIds) {
    if (listsSpecialMaps(field)) return static_cast<int>(specialIds.size());
    return maps.getBattleZoneInfoSizebyKey(zone);
}

std::string ZoneMapList::stateBarPicture(int state) {
    // The four known states load from the locale's own folder, while the default path carries no
    // locale.
    switch (state) {
        case kMapStateCleared:
            return SafeFormat::format("ZQ/%s/Image/ZQ_BattleList_Bar_Clear.png", screenkit::text("Locale"));
        case kMapStateNewest:
            return SafeFormat::format("ZQ/%s/Image/ZQ_BattleList_Bar_New.png", screenkit::text("Locale"));
        case kMapStatePerfectTaken:
            return SafeFormat::format("ZQ/%s/Image/ZQ_BattleList_Bar_Complete.png", screenkit::text("Locale"));
        case kMapStateAllCollected:
            return SafeFormat::format("ZQ/%s/Image/ZQ_BattleList_Bar_Reword.png", screenkit::text("Locale"));
        default:
            return "ZQ/Image/zeropoint.png";
    }
}
