// The battle field list's rules: which special zones are open now (strictly between start and
// end) and the text of their time left on the local calendar, and the event icons of a row.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <vector>

#include "common/TimeZoneGuard.h"
#include "game/zq/ui/campaign/BattleFieldList.h"

namespace {

// Feeds BattleFieldList's static functions with hand-built zones, openings and events, so its
// rules are checked without a screen. The current time is an argument wherever it matters, which
// keeps the results independent of the real clock. The small builders return filled structs that
// the tests combine into fields, opening lists and event tables. This one converts a wall-clock
// time through the process time zone, so a TimeZoneGuard has to be in place before it is called.
std::int64_t localTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value makes mktime work out for itself whether daylight saving applies.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

_ST_BATTLEZONE_INFO zone(int number, std::vector<int> maps) {
    _ST_BATTLEZONE_INFO z;
    z.zoneNumber = number;
    int position = 0;
    // Ids fill the array from index 0, and entries past the list keep their defaults, so an empty
    // list leaves a zone without maps.
    for (int id : maps) z.maps[position++].mapId = id;
    return z;
}

_ST_SPECIALMAP special(int map, std::int64_t start, std::int64_t end, int enabled = 1) {
    _ST_SPECIALMAP s;
    s.mapId = map;
    s.startTime = start;
    s.endTime = end;
    s.enabled = enabled;
    return s;
}

_ST_EVENTMAP event(int map, int type, std::int64_t start, std::int64_t end) {
    _ST_EVENTMAP e;
    e.mapId = map;
    e.bonusType = type;
    e.startTime = start;
    e.endTime = end;
    return e;
}

TEST(BattleFieldLeftTime, ReadsInMinutesHoursOrDaysByTheLocalCalendar) {
    // POSIX notation, where JST-9 means nine hours ahead of UTC with no daylight saving. It must
    // precede the localTime calls, or noon and late would be computed in the machine's own zone.
    const testing_support::TimeZoneGuard guard("JST-9");
    const std::int64_t noon = localTime(2026, 3, 10, 12, 0);
    const std::int64_t late = localTime(2026, 3, 10, 23, 50);
    // Days go by the calendar date, not by 24-hour spans: from 23:50, an end at 00:10 is one day
    // away although only 20 minutes remain. An end at exactly midnight still belongs to the day
    // before, so 10 minutes stay minutes, and 36 hours from noon, which ends at midnight, give 1
    // day. Within a day the value rounds down, 61 s being 1 minute, but never below 1, as 30 s
    // shows.
    const struct {
        const char* name;
        std::int64_t now, end;
        const char* key;
        long long value;
    } cases[] = {
        {"30 s", noon, noon + 30, "strLeftTimeMinute", 1},
        {"exactly a minute", noon, noon + 60, "strLeftTimeMinute", 1},
        {"61 s", noon, noon + 61, "strLeftTimeMinute", 1},
        {"45 min", noon, noon + 2700, "strLeftTimeMinute", 45},
        {"an hour and a second", noon, noon + 3601, "strLeftTimeHour", 1},
        {"2 h, same day", noon, noon + 7200, "strLeftTimeHour", 2},
        {"00:10 tomorrow, 20 min away", late, late + 1200, "strLeftTimeDays", 1},
        {"midnight tonight, 10 min away", late, late + 600, "strLeftTimeMinute", 10},
        {"a day and a half", noon, noon + 129600, "strLeftTimeDays", 1},
        {"three days", noon, noon + 3 * 86400, "strLeftTimeDays", 3},
    };
    for (const auto& c : cases) {
        const BattleFieldList::LeftTime left = BattleFieldList::leftTime(c.end, c.now);
        EXPECT_EQ(left.key, c.key) << c.name;
        EXPECT_EQ(left.value, c.value) << c.name;
    }
}

TEST(BattleFieldOpenZones, OnlyZonesWithASpecialMapOpenNowAreListed) {
    const std::int64_t now = 1'800'000'000;
    _ST_BATTLEFIELD_INFO field;
    field.fieldNumber = 201;
    field.zones[0] = zone(2001, {10001});
    field.zones[1] = zone(2002, {10002, 10003});
    // Map 10004 is open below, so only the zone number -1 keeps this row out.
    field.zones[2] = zone(-1, {10004});      // an empty zone
    field.zones[3] = zone(2004, {});         // a zone without maps
    field.zones[4] = zone(2005, {10005});
    field.zones[5] = zone(2006, {10006});
    const std::vector<_ST_SPECIALMAP> specials = {
        special(10001, now, now + 500),           // starts exactly now: not open yet
        special(10003, now - 10, now + 30),       // the second map of zone 2002 is open
        special(10004, now - 10, now + 30),
        special(10005, now - 10, now + 30, 0),    // disabled
        special(10006, now - 100, now),           // ended exactly now
    };
    std::map<int, BattleFieldList::LeftTime> left;
    // The result holds indexes into field.zones, so zone 2002 appears as 1, whereas the left times
    // are keyed by zone number.
    EXPECT_EQ(BattleFieldList::openSpecialRows(field, specials, now, left), (std::vector<int>{1}));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[2002].key, "strLeftTimeMinute");

    // A field left at its defaults lists nothing, even though some of the openings are running.
    _ST_BATTLEFIELD_INFO unknown;
    EXPECT_TRUE(BattleFieldList::openSpecialRows(unknown, specials, now, left).empty());
}

TEST(BattleFieldEventIcons, OneIconABonusTypeRunningOnTheZonesMaps) {
    const std::int64_t now = 1'800'000'000;
    const std::int64_t a = now - 100;
    const std::int64_t b = now + 100;
    const _ST_BATTLEZONE_INFO twoMaps = zone(3, {7, 8});
    // Maps are taken in zone order, and each gives at most one icon: its first running event whose
    // type has a picture and is not shown yet. With type 1 shown by map 7, map 8 skips its own
    // type 1 and gives 3. An event that starts or ends exactly now does not count.
    const struct {
        const char* name;
        BattleFieldList::EventTable events;
        std::vector<int> types;
    } cases[] = {
        {"two maps, one type", {{7, {event(7, 2, a, b)}}, {8, {event(8, 2, a, b)}}}, {2}},
        {"two maps, two types", {{7, {event(7, 2, a, b)}}, {8, {event(8, 0, a, b)}}}, {2, 0}},
        {"a shown type passed over for the map's next", {{7, {event(7, 1, a, b)}}, {8, {event(8, 1, a, b), event(8, 3, a, b)}}},
         {1, 3}},
        {"one icon a map", {{7, {event(7, 1, a, b), event(7, 2, a, b)}}}, {1}},
        {"ended or not started", {{7, {event(7, 1, a, now), event(7, 2, now, b)}}}, {}},
        {"types without a picture", {{7, {event(7, 4, a, b), event(7, -1, a, b)}}, {8, {event(8, 9, a, b)}}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BattleFieldList::eventIconTypes(twoMaps, 1, c.events, {}, now), c.types) << c.name;

    // In the special field only maps whose opening runs count.
    const BattleFieldList::EventTable events = {{7, {event(7, 2, a, b)}}, {8, {event(8, 0, a, b)}}};
    // Map 7 has a running event but no opening, so its type 2 is dropped and only map 8's type 0
    // remains.
    EXPECT_EQ(BattleFieldList::eventIconTypes(twoMaps, 201, events, {special(8, a, b)}, now), (std::vector<int>{0}));
}

TEST(BattleFieldRowPress, ExchangeZonesOpenTheirScreenAndARowWithoutTargetNothing) {
    using Opens = BattleFieldList::RowOpens;
    // An empty target wins over the exchange zones, so 2025 without one opens nothing. Zone 2040
    // still opens the exchange screen while 2041 goes to its target, and zone 0 counts as an
    // ordinary zone, unlike -1.
    const struct {
        int zone;
        const char* target;
        Opens opens;
    } cases[] = {
        {2025, "ZQBattle_ZoneMiddleDialog.xml", Opens::ExchangeZone},
        {2014, "ZQBattle_ZoneMiddleDialog.xml", Opens::ExchangeZone},
        {2040, "ZQBattle_ZoneMiddleDialog.xml", Opens::ExchangeZone},
        {2025, "", Opens::Nothing},
        {2001, "ZQBattle_ZoneMiddleDialog.xml", Opens::Target},
        {2041, "ZQBattle_ZoneMiddleDialog.xml", Opens::Target},
        {0, "ZQBattle_ZoneMiddleDialog.xml", Opens::Target},
        {-1, "ZQBattle_ZoneMiddleDialog.xml", Opens::Nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(BattleFieldList::rowOpens(c.zone, c.target), c.opens) << c.zone << c.target;
}

}  // namespace
