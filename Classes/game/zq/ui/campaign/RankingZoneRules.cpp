/*
 * Turns a timestamp, a level or a rank reply into what the ranking screens show, using static
 * functions that keep no state between calls. The caller passes the current time in, so a result
 * depends only on the arguments and the process time zone. weekText gets its dates from weekOf,
 * which converts the time to a local day and steps from there to the Monday and the Sunday.
 * withWaitOver hands back a changed copy of the wait list, and the caller has to keep that copy
 * for coolTimeLeft to see the wait as ended.
 */
#include "game/zq/ui/campaign/RankingZoneRules.h"

#include <algorithm>
#include <ctime>

#include "platform/JsonRead.h"
#include "platform/SafeFormat.h"

namespace {

bool localDay(std::int64_t when, std::tm& out) {
    const std::time_t value = static_cast<std::time_t>(when);
    return localtime_r(&value, &out) != nullptr;
}

// The local date days after day's own (worked on the calendar, not by adding seconds, so a
// change of daylight saving in between cannot move it by a day).
bool dateAfter(const std::tm& day, int days, std::tm& out) {
    // mktime accepts a day outside the month and carries it over: Saturday 1 March minus 5 days is
    // day -4, which becomes 24 February in a common year. Noon keeps an hour's clock change within
    // the same date, and tm_isdst -1 lets mktime work out daylight saving for the new date instead
    // of reusing that of day.
    std::tm noon = day;
    noon.tm_mday += days;
    noon.tm_hour = 12;
    noon.tm_min = 0;
    noon.tm_sec = 0;
    noon.tm_isdst = -1;
    const std::time_t normalised = std::mktime(&noon);
    if (normalised == static_cast<std::time_t>(-1)) return false;
    return localtime_r(&normalised, &out) != nullptr;
}

}  // namespace

RankingZoneRules::Week RankingZoneRules::weekOf(std::int64_t now) {
    Week week;
    std::tm today{};
    if (!localDay(now, today)) return week;
    // The last Sunday strictly before today: w days back, a whole week on a Sunday.
    const int back = today.tm_wday == 0 ? 7 : today.tm_wday;
    std::tm monday{};
    std::tm sunday{};
    // On a Wednesday back is 3, so the offsets are -2 and +4. On a Sunday back is 7, giving -6 and
    // 0, so a Sunday closes its week rather than opening the next.
    if (!dateAfter(today, 1 - back, monday) || !dateAfter(today, 7 - back, sunday)) return week;
    week.startMonth = monday.tm_mon + 1;
    week.startDay = monday.tm_mday;
    week.endMonth = sunday.tm_mon + 1;
    week.endDay = sunday.tm_mday;
    return week;
}

std::string RankingZoneRules::weekText(const std::string& format, std::int64_t now) {
    const Week week = weekOf(now);
    return SafeFormat::format(format, week.startMonth, week.startDay, week.endMonth, week.endDay);
}

std::int64_t RankingZoneRules::coolTimeLeft(const std::vector<_ST_MAPUSED>& waits, int mapId, std::int64_t now) {
    for (const _ST_MAPUSED& wait : waits)
        if (wait.mapId == mapId && wait.waitEndTime > now) return wait.waitEndTime - now;
    return 0;
}

std::string RankingZoneRules::countdownText(std::int64_t seconds) {
    const std::int64_t left = std::max<std::int64_t>(seconds, 0);
    // Hours are not split into days, so 90061 seconds reads 25:01:01. The cap keeps the hour count
    // within int before the cast.
    return SafeFormat::format("%02d:%02d:%02d", static_cast<int>(std::min<std::int64_t>(left / 3600, 999999)),
                              static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
}

std::vector<_ST_MAPUSED> RankingZoneRules::withWaitOver(std::vector<_ST_MAPUSED> waits, int mapId, std::int64_t now) {
    // Every entry of the map is changed, because coolTimeLeft would go on to a second one still
    // running. An end equal to now counts as over there, since it asks for an end strictly later.
    for (_ST_MAPUSED& wait : waits)
        if (wait.mapId == mapId) wait.waitEndTime = now;
    return waits;
}

RankingZoneRules::Entry RankingZoneRules::enter(int level, int minimumLevel, int maximumLevel, bool entryFree) {
    // The level is tested first, so a free entry does not get past the window. Both bounds are
    // inclusive.
    if (level < minimumLevel || (maximumLevel >= 0 && level > maximumLevel)) return Entry::LevelRefused;
    return entryFree ? Entry::Free : Entry::CoolTime;
}

int RankingZoneRules::shownRows(std::size_t rowsCame) {
    return static_cast<int>(std::min<std::size_t>(rowsCame, static_cast<std::size_t>(kPageRows)));
}

_ST_RANKINFO RankingZoneRules::rowOf(const Json::Value& element) {
    // rank and level keep their 0 here; rowsOf fills them in, as they depend on the row's position
    // and the caller's level function.
    _ST_RANKINFO row;
    row.playerUniqueNumber = JsonRead::integer(element, "slPlayerUniqueNumber");
    row.nickName = JsonRead::text(element, "wstrNickName");
    row.leaderCardId = JsonRead::integer(element, "slLeaderAvatarXmlUnique");
    row.score = JsonRead::integer(element, "slScore");
    return row;
}

int RankingZoneRules::expOf(const Json::Value& element) {
    return JsonRead::integer(element, "slExp");
}
