/*
 * Checks how Timer turns texts into epoch seconds and back, and how it fills missing fields from
 * the current time. Parsing and formatting go through local time, so the fixture pins a time zone
 * on which the expected instants depend. Tests that need a known present set the wall start of the
 * shared engine clock first, and the fixture puts clock and zone back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "common/TimeZoneGuard.h"
#include "engine/Clock.h"
#include "engine/FileSystem.h"
#include "game/zq/GameContext.h"
#include "manager/StringManager.h"
#include "platform/Timer.h"

namespace {

// 2016-03-05 07:08:09 in Korea (UTC+9, no daylight saving).
constexpr Timer::Time kMarchMorning = 1457129289;
// Local midnight of the same day, 25689 seconds earlier: 1457103600.
constexpr Timer::Time kMarchMidnight = kMarchMorning - (7 * 3600 + 8 * 60 + 9);

class TimeTexts : public ::testing::Test {
 protected:
    void SetUp() override { pinZone("KST-9"); }
    void TearDown() override {
        zone_.reset();
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(previousWall_);
    }
    // In a POSIX zone text the sign counts westward, so KST-9 lies nine hours ahead of UTC. The
    // old guard is destroyed before the new one is made, so two never exist at once.
    void pinZone(const char* zone) {
        zone_.reset();
        zone_.emplace(zone);
    }
    void setNow(Timer::Time t) {
        engine::Clock::instance().reset();
        engine::Clock::instance().setWallStart(t);
    }

 private:
    std::optional<testing_support::TimeZoneGuard> zone_;
    // Read while the fixture is constructed, before SetUp and before any setNow, so TearDown can
    // restore the time from before the test.
    std::int64_t previousWall_ = engine::Clock::instance().wall().seconds;
};

TEST_F(TimeTexts, ServerTextReadsAsLocalTimeAndWritesBackWithoutLeadingZeros) {
    Timer::Time t = Timer::convertString2time_t("2016-03-05 07:08:09");
    EXPECT_EQ(t, kMarchMorning);
    EXPECT_EQ(Timer::converttime_t2String(t), "2016-3-5 7:8:9");
    // The reader must accept the form without zeros as well.
    EXPECT_EQ(Timer::convertString2time_t(Timer::converttime_t2String(t)), t);
}

TEST_F(TimeTexts, DisplayFormsOfOneInstant) {
    struct Case {
        std::string (*convert)(Timer::Time);
        const char* expected;
    };
    const Case cases[] = {
        {Timer::converttime_t2String_M, "2016-03-05 07:08"},
        {Timer::converttime_t2String_NoYear, "03-05 07:08"},
        {Timer::converttime_t2String_OnlyTime, "07:08"},
        {Timer::converttime_t2String_OnlyDate, "03-05"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.convert(kMarchMorning), c.expected);
}

TEST_F(TimeTexts, HalfDayFormCountsHoursFromNoonAndMidnight) {
    // The half-day words come from the running game's string table.
    GameContext::getCtx();
    std::string writable = engine::FileSystem::instance().writableRoot();
    // initData gets a bare file name, so the shared writable root points at the fixtures while it
    // loads and goes back right after.
    engine::FileSystem::instance().setWritableRoot(ZQ_FIXTURES_DIR);
    StringManager::getStringManager()->initData("strings_en.xml", true);
    engine::FileSystem::instance().setWritableRoot(writable);
    struct Case {
        int hour, minute;
        const char* expected;
    };
    const Case cases[] = {
        {12, 30, "PM 00:30"}, {0, 5, "AM 00:05"}, {11, 59, "AM 11:59"},
        {23, 0, "PM 11:00"},  {7, 8, "AM 07:08"},
    };
    for (const Case& c : cases) {
        // For 12:30 this adds 45000 seconds to midnight; the expected hour is 12 modulo 12, hence
        // 00 with PM.
        Timer::Time t = kMarchMidnight + c.hour * 3600 + c.minute * 60;
        EXPECT_EQ(Timer::converttime_t2String_OnlyTime_AMPM(t), c.expected);
    }
    // EXPECT_EQ does not leave the test, so the context is removed even after a mismatch.
    GameContext::removeCtx();
}

// Fields are hours, minutes and seconds from the left: 1:2:3 is 3600 + 120 + 3 = 3723, and a lone
// 10 is ten hours. A missing or unreadable field adds 0, and hours may exceed 24.
TEST_F(TimeTexts, DurationTextsBecomeSeconds) {
    struct Case {
        const char* text;
        Timer::Time seconds;
    };
    const Case cases[] = {
        {"1:2:3", 3723}, {"0:0:0", 0}, {"10", 36000}, {"", 0}, {"1:xx", 3600}, {"100000:0:0", 360000000},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::convertSecond(c.text), c.seconds) << c.text;
}

// In the date fields 0 means keep the current value, but in the time fields it is -1, since 0 is a
// real hour, minute or second. Hour 13 alone turns 07:08:09 into 13:08:09, six hours later.
TEST_F(TimeTexts, MakeTimeReplacesOnlyTheGivenFieldsOfNow) {
    setNow(kMarchMorning);
    struct Case {
        int year, month, day, hour, minute, second;
        Timer::Time expected;
    };
    const Case cases[] = {
        {0, 0, 0, -1, -1, -1, kMarchMorning},
        {0, 0, 0, 0, 0, 0, kMarchMidnight},
        {0, 0, 0, 13, -1, -1, kMarchMorning + 6 * 3600},
        {0, 0, 6, -1, -1, -1, kMarchMorning + 86400},
        {2016, 3, 5, 7, 8, 9, kMarchMorning},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Timer::makeTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
    EXPECT_EQ(Timer::makeTime("13:45:00"), kMarchMidnight + 13 * 3600 + 45 * 60);
}

TEST_F(TimeTexts, CurrentTimeFollowsTheEngineClock) {
    setNow(kMarchMorning);
    EXPECT_EQ(Timer::getCurTime(), kMarchMorning);
    engine::Clock::instance().advance(90.5);
    // The half second is cut off, not rounded up.
    EXPECT_EQ(Timer::getCurTime(), kMarchMorning + 90);
}

TEST_F(TimeTexts, SummerTimeKeepsTheClockTimeOfTheText) {
    pinZone("CET-1CEST,M3.5.0,M10.5.0/3");
    Timer::Time t = Timer::convertString2time_t("2016-07-01 12:00:00");
    EXPECT_EQ(t, 1467367200);  // 10:00 UTC
    EXPECT_EQ(Timer::converttime_t2String(t), "2016-7-1 12:0:0");
    setNow(t);
    // Keeping every field must give back the same instant; reading the July fields as winter time
    // would land 3600 seconds away.
    EXPECT_EQ(Timer::makeTime(0, 0, 0, -1, -1, -1), t);
}

TEST_F(TimeTexts, TimesBeyondTheCalendarAndGarbageTextsDoNotFail) {
    // The year of such a time is far beyond the int that struct tm has for it, and an empty text
    // is the expected answer.
    EXPECT_EQ(Timer::converttime_t2String(std::numeric_limits<Timer::Time>::max()), "");
    EXPECT_EQ(Timer::converttime_t2String_OnlyTime_AMPM(std::numeric_limits<Timer::Time>::min()), "");
    // A time past 2038 needs the 64-bit value.
    Timer::Time later = Timer::convertString2time_t("2100-01-02 03:04:05");
    EXPECT_GT(later, Timer::Time{INT32_MAX});
    EXPECT_EQ(Timer::converttime_t2String(later), "2100-1-2 3:4:5");
    // No result is compared: the calls only have to return, even for numbers at or beyond the edge
    // of 32 bits.
    for (const char* text : {"garbage", "", "99999999999-99999999999-1 0:0:0", "-2147483648--2147483648-1"}) {
        Timer::convertString2time_t(text);
        Timer::makeTime(text);
    }
}

}  // namespace
