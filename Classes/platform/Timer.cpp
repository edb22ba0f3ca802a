/*
 * Converts between texts and epoch seconds by way of the C library's broken-down local time.
 * Reading goes through scanNumbers into a std::tm and then fromLocal; writing goes through
 * localTime and then SafeFormat. makeTime joins both directions: it breaks down the current time,
 * replaces chosen fields and converts back.
 */
#include "platform/Timer.h"

#include <climits>
#include <ctime>

#include "engine/Clock.h"
#include "platform/PlatformEnv.h"
#include "platform/SafeFormat.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads decimal integers laid out as in pattern, scanf-style: 'd' is a number (after optional
// blanks), ' ' any run of blanks, every other character itself. Stops at the first mismatch;
// the fields not reached keep their values.
void scanNumbers(std::string_view text, std::string_view pattern, int* fields) {
    std::size_t i = 0;
    // Counts the numbers stored so far; fields must have room for every 'd' in the pattern. For
    // "2024-05-06" read with "d-d-d d:d:d", three fields are stored, the fourth 'd' finds the text
    // at its end, and the clock fields keep the caller's zeros.
    int field = 0;
    for (char p : pattern) {
        if (p == 'd') {
            while (i < text.size() && isBlank(text[i])) ++i;
            bool negative = false;
            if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
            if (i >= text.size() || text[i] < '0' || text[i] > '9') return;
            long long v = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Digits past INT_MAX are consumed but no longer added, so v cannot overflow
                // however long the number is: "99999999999" stops growing at 9999999999 and is
                // then stored as INT_MAX.
                if (v <= INT_MAX) v = v * 10 + (text[i] - '0');
                ++i;
            }
            if (negative) v = -v;
            fields[field++] = static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
        } else if (p == ' ') {
            while (i < text.size() && isBlank(text[i])) ++i;
        } else {
            if (i >= text.size() || text[i] != p) return;
            ++i;
        }
    }
}

bool localTime(Timer::Time t, std::tm& out) {
    std::time_t value = static_cast<std::time_t>(t);
    // Where time_t is narrower than 64 bits, a value that does not survive the round trip is
    // refused instead of showing a wrong date.
    if (static_cast<Timer::Time>(value) != t) return false;
    return localtime_r(&value, &out) != nullptr;
}

// v - by without overflowing (the field then just reads as the nearest limit).
int minus(int v, int by) {
    // The callers subtract only 1900 or 1, so only the lower limit can be crossed.
    long long r = static_cast<long long>(v) - by;
    return static_cast<int>(r < INT_MIN ? INT_MIN : r);
}

Timer::Time fromLocal(std::tm& fields) {
    // -1 lets mktime decide on daylight saving for the date itself; a flag left over from
    // localTime could shift the result by an hour. mktime also carries out-of-range fields over:
    // 32 January becomes 1 February.
    fields.tm_isdst = -1;
    return static_cast<Timer::Time>(std::mktime(&fields));
}

}  // namespace

Timer::Time Timer::convertString2time_t(std::string_view text) {
    int f[6] = {0, 0, 0, 0, 0, 0};
    scanNumbers(text, "d-d-d d:d:d", f);
    std::tm fields{};
    fields.tm_year = minus(f[0], 1900);
    fields.tm_mon = minus(f[1], 1);
    fields.tm_mday = f[2];
    fields.tm_hour = f[3];
    fields.tm_min = f[4];
    fields.tm_sec = f[5];
    return fromLocal(fields);
}

std::string Timer::converttime_t2String(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    // The year is added as a long long because tm_year + 1900 can exceed an int for times far in
    // the future; hence "%lld".
    return SafeFormat::format("%lld-%d-%d %d:%d:%d", tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday,
                              tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string Timer::converttime_t2String_M(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    return SafeFormat::format("%lld-%02d-%02d %02d:%02d", tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday,
                              tm.tm_hour, tm.tm_min);
}

std::string Timer::converttime_t2String_NoYear(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    return SafeFormat::format("%02d-%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string Timer::converttime_t2String_OnlyTime(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    return SafeFormat::format("%02d:%02d", tm.tm_hour, tm.tm_min);
}

std::string Timer::converttime_t2String_OnlyTime_AMPM(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    bool afternoon = tm.tm_hour >= 12;
    const std::string half = PlatformEnv::current().gameText(afternoon ? "PM" : "AM");
    // Noon gives 12 - 12 = 0, and 13:05 gives 01:05 after the "PM" text.
    return SafeFormat::format("%s %02d:%02d", half, afternoon ? tm.tm_hour - 12 : tm.tm_hour, tm.tm_min);
}

std::string Timer::converttime_t2String_OnlyDate(Time t) {
    std::tm tm{};
    if (!localTime(t, tm)) return std::string();
    return SafeFormat::format("%02d-%02d", tm.tm_mon + 1, tm.tm_mday);
}

Timer::Time Timer::convertSecond(std::string_view text) {
    int f[3] = {0, 0, 0};
    scanNumbers(text, "d:d:d", f);
    // Widened before multiplying, so even an hour field at INT_MAX fits. "1:30:5" gives 3600 +
    // 1800 + 5 = 5405.
    return static_cast<Time>(f[0]) * 3600 + static_cast<Time>(f[1]) * 60 + f[2];
}

Timer::Time Timer::makeTime(int year, int month, int day, int hour, int minute, int second) {
    Time now = getCurTime();
    std::tm fields{};
    // Without a local date to start from, the requested fields are ignored and the current time is
    // returned.
    if (!localTime(now, fields)) return now;
    if (year != 0) fields.tm_year = minus(year, 1900);
    if (month != 0) fields.tm_mon = minus(month, 1);
    if (day != 0) fields.tm_mday = day;
    // Zero is a real hour, minute or second, so here a negative value means "keep the current
    // one", unlike the date fields above.
    if (hour >= 0) fields.tm_hour = hour;
    if (minute >= 0) fields.tm_min = minute;
    if (second >= 0) fields.tm_sec = second;
    return fromLocal(fields);
}

Timer::Time Timer::makeTime(std::string_view text) {
    // Fields missing from the text stay 0 and so replace the current ones: "8:30" means 08:30:00
    // today, and an empty text means today's midnight.
    int f[3] = {0, 0, 0};
    scanNumbers(text, "d:d:d", f);
    return makeTime(0, 0, 0, f[0], f[1], f[2]);
}

Timer::Time Timer::getCurTime() {
    return engine::Clock::instance().wall().seconds;
}
