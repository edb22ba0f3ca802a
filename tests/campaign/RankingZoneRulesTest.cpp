// The ranking zone's rules: the week shown (on the local calendar), the cool time and its
// countdown, the entry's three outcomes and the rank rows with the total list's paging.

#include <gtest/gtest.h>

#include <json/json.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/JsonParse.h"
#include "common/TimeZoneGuard.h"
#include "game/zq/ui/campaign/RankingZoneRules.h"

namespace {

// Noon, local time, of a calendar day.
std::int64_t localNoon(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so January 2026 is stored as 126 and 0.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that day.
    t.tm_isdst = -1;
    // mktime uses the time zone in force at the call, so a test that sets a zone has to do so
    // before it asks for a noon.
    return static_cast<std::int64_t>(std::mktime(&t));
}

_ST_MAPUSED wait(int map, std::int64_t end) {
    _ST_MAPUSED w;
    w.mapId = map;
    w.waitEndTime = end;
    return w;
}

TEST(RankingWeek, RunsFromTheMondayAfterTheLastSundayBeforeTodayToTheSundayAfter) {
    // Nine hours east of UTC: the local day, not the UTC one, decides.
    const testing_support::TimeZoneGuard zone("JST-9");
    // On Sunday the 11th the last Sunday before today is the 4th, so the week starts on Monday the
    // 5th and ends on the 11th itself. One day later that Sunday is the 11th, and the week moves
    // on to the 12th to the 18th. Start and end carry their own month because a week can cross
    // into the next one.
    const struct {
        const char* name;
        int year, month, day;
        int startMonth, startDay, endMonth, endDay;
    } cases[] = {
        {"a Wednesday: from the Monday two days earlier", 2026, 1, 7, 1, 5, 1, 11},
        {"a Sunday: from the Monday six days earlier to that Sunday", 2026, 1, 11, 1, 5, 1, 11},
        {"a Monday: that Monday", 2026, 1, 12, 1, 12, 1, 18},
        {"a Monday on the 1st: the new month shows", 2026, 6, 3, 6, 1, 6, 7},
        {"a week across the year's end", 2026, 1, 2, 12, 29, 1, 4},
    };
    for (const auto& c : cases) {
        const RankingZoneRules::Week week = RankingZoneRules::weekOf(localNoon(c.year, c.month, c.day));
        EXPECT_EQ(week.startMonth, c.startMonth) << c.name;
        EXPECT_EQ(week.startDay, c.startDay) << c.name;
        EXPECT_EQ(week.endMonth, c.endMonth) << c.name;
        EXPECT_EQ(week.endDay, c.endDay) << c.name;
    }
    // Tuesday 2026-01-06 20:00 UTC is Wednesday 05:00 local: still the week of Monday the 5th,
    // and the text goes through the checked formatter.
    EXPECT_EQ(RankingZoneRules::weekText("%d/%d - %d/%d", 1767729600), "1/5 - 1/11");
    EXPECT_EQ(RankingZoneRules::weekText("%s to %s", 1767729600), "%s to %s") << "a format of other kinds is shown as it is";
}

TEST(RankingCoolTime, CountsFromTheFirstRunningWaitOfTheMap) {
    const std::int64_t now = 1'000'000;
    // A wait runs only while its end lies after now, so one that ends exactly at now is over. In
    // the last row the wait with 3725 seconds left wins over the later one with 10: list order
    // decides, not the shorter time.
    const struct {
        const char* name;
        std::vector<_ST_MAPUSED> waits;
        std::int64_t left;
    } cases[] = {
        {"no wait", {}, 0},
        {"another map's wait", {wait(5, now + 100)}, 0},
        {"a wait already over", {wait(1001, now - 1), wait(1001, now)}, 0},
        {"the first running one", {wait(1001, now - 5), wait(1001, now + 3725), wait(1001, now + 10)}, 3725},
    };
    for (const auto& c : cases) EXPECT_EQ(RankingZoneRules::coolTimeLeft(c.waits, 1001, now), c.left) << c.name;
}

TEST(RankingCoolTime, TheCountdownShowsHoursMinutesAndSeconds) {
    // 3724 seconds are 1 hour, 2 minutes and 4 seconds. The hours do not wrap at a day, so 90061
    // shows 25 of them, and a negative rest is shown as zero.
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {3724, "01:02:04"}, {59, "00:00:59"}, {86399, "23:59:59"}, {90061, "25:01:01"}, {0, "00:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(RankingZoneRules::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(RankingCoolTime, AnEndedWaitEndsNowNotADayLater) {
    const std::int64_t now = 5000;
    // Map 1001 stands in the list twice and both waits have to end. If only the first were
    // changed, coolTimeLeft would go past it and find the other still running with 10 seconds
    // left.
    const std::vector<_ST_MAPUSED> after = RankingZoneRules::withWaitOver(
        {wait(1001, now + 3600), wait(7, now + 50), wait(1001, now + 10)}, 1001, now);
    ASSERT_EQ(after.size(), 3u);
    // The end is set to now itself, which coolTimeLeft already counts as over. The entry stays in
    // the list, so its length and order do not change.
    EXPECT_EQ(after[0].waitEndTime, now);
    EXPECT_EQ(after[1].waitEndTime, now + 50) << "another map keeps its wait";
    EXPECT_EQ(after[2].waitEndTime, now);
    EXPECT_EQ(RankingZoneRules::coolTimeLeft(after, 1001, now), 0) << "the entry is free";
    EXPECT_TRUE(RankingZoneRules::withWaitOver({}, 1001, now).empty()) << "no entry is made up";
}

TEST(RankingEntry, TheLevelWindowComesBeforeTheCoolTime) {
    using Entry = RankingZoneRules::Entry;
    // Both level limits are inclusive, and a maximum of -1 means there is none. The last row fails
    // both tests at once and has to report the level, because waiting would not open the map to
    // that player.
    const struct {
        const char* name;
        int level, minimum, maximum;
        bool free;
        Entry outcome;
    } cases[] = {
        {"the minimum itself", 10, 10, -1, true, Entry::Free},
        {"far above, no maximum", 50, 10, -1, true, Entry::Free},
        {"one below the minimum", 9, 10, -1, true, Entry::LevelRefused},
        {"above a maximum", 31, 10, 30, true, Entry::LevelRefused},
        {"the maximum itself", 30, 10, 30, true, Entry::Free},
        {"a cool time running", 20, 10, -1, false, Entry::CoolTime},
        {"a cool time running is not offered to a refused level", 9, 10, -1, false, Entry::LevelRefused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankingZoneRules::enter(c.level, c.minimum, c.maximum, c.free), c.outcome) << c.name;
}

TEST(RankingRows, NullEntriesAreSkippedAndTheRanksCountTheRowsTaken) {
    // The second row has no leader card, and between the two rows stand a null and a bare number.
    const Json::Value ranks = testing_support::parseJson(
        R"([{"slPlayerUniqueNumber": 7, "wstrNickName": "Ash", "slLeaderAvatarXmlUnique": 3, "slScore": "900", "slExp": 40},
            null, 5,
            {"slPlayerUniqueNumber": 8, "wstrNickName": "Briar", "slScore": 800, "slExp": 10}])");
    // The first rank and the way from experience to level are passed in, so a list can start at
    // 201 and this test can use a simple rule: 40 / 10 gives level 4.
    const std::vector<_ST_RANKINFO> rows = RankingZoneRules::rowsOf(ranks, 201, [](int exp) { return exp / 10; });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 201);
    EXPECT_EQ(rows[0].nickName, "Ash");
    EXPECT_EQ(rows[0].score, 900) << "a number given as text";
    EXPECT_EQ(rows[0].leaderCardId, 3);
    EXPECT_EQ(rows[0].level, 4);
    // The rank follows the rows taken and not the position in the array: Briar is the fourth entry
    // but gets 202.
    EXPECT_EQ(rows[1].rank, 202);
    // A missing leader card reads as 0.
    EXPECT_EQ(rows[1].leaderCardId, 0);
    EXPECT_TRUE(RankingZoneRules::rowsOf(Json::Value(), 1, [](int) { return 0; }).empty());
}

TEST(RankingRows, AFullPageShowsAHundredAndOffersTheNext) {
    // A page holds 100 rows. A 101st is not shown, and exactly 100 already offers a next page,
    // while 99 marks the end of the list.
    const struct {
        std::size_t came;
        int shown;
        bool next;
    } cases[] = {{101, 100, true}, {100, 100, true}, {99, 99, false}, {0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(RankingZoneRules::shownRows(c.came), c.shown) << c.came;
        EXPECT_EQ(RankingZoneRules::hasNextPage(c.came), c.next) << c.came;
    }
}

}  // namespace
