#pragma once
// Date and time texts. The servers send dates as "year-month-day hour:minute:second"
// ("%d-%d-%d %d:%d:%d", months 1 to 12, full years); screens show end dates, clock times and
// remaining times. Time values are seconds since the epoch, 64-bit throughout. Every conversion
// uses the process's local time zone; "now" is the engine's virtual clock, never the system
// clock.
//
// Fields missing from a text read as 0; numbers too large for a field read as the nearest limit.
// A time value that has no local date (far outside the calendar) formats as the empty text.
// Daylight saving is worked out by the C library for the date in question, so a text read and
// written back always shows the same clock time.
//
// The AM/PM form asks the game's string table for "AM" and "PM" (through PlatformEnv): GL thread
// for that one; the others are safe anywhere once the time zone is set.

#include <cstdint>
#include <string>
#include <string_view>

class Timer {
 public:
    using Time = std::int64_t;

    // "%d-%d-%d %d:%d:%d" read as a local date and time.
    static Time convertString2time_t(std::string_view text);
    // "%d-%d-%d %d:%d:%d" without leading zeros.
    static std::string converttime_t2String(Time t);
    // "%d-%02d-%02d %02d:%02d": year, month, day, hour, minute.
    static std::string converttime_t2String_M(Time t);
    // "%02d-%02d %02d:%02d": month, day, hour, minute.
    static std::string converttime_t2String_NoYear(Time t);
    // "%02d:%02d": hour, minute.
    static std::string converttime_t2String_OnlyTime(Time t);
    // The string table's "AM" (hours 0 to 11) or "PM" (12 to 23), a blank, then the hour counted
    // from noon or midnight and the minute: 12:30 gives "PM 00:30".
    static std::string converttime_t2String_OnlyTime_AMPM(Time t);
    // "%02d-%02d": month, day.
    static std::string converttime_t2String_OnlyDate(Time t);
    // "%d:%d:%d" as hours × 3600 + minutes × 60 + seconds.
    static Time convertSecond(std::string_view text);
    // Now in local time, with each given field put in its place: year, month and day when not 0,
    // hour, minute and second when 0 or more. (0, 0, 0, -1, -1, -1) is now; (0, 0, 0, 0, 0, 0)
    // is today's local midnight.
    static Time makeTime(int year, int month, int day, int hour, int minute, int second);
    // "%d:%d:%d": today at that clock time.
    static Time makeTime(std::string_view text);
    // Now, from the engine's clock.
    static Time getCurTime();
};
