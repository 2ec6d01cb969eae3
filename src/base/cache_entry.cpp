/*
 * Converts the cache index's field-by-field date-times to and from time_t in local time. It also
 * reads the HTTP dates a server sends into the same form.
 */
#include "cache_entry.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace myravia {

std::time_t CacheTime::toLocalTimeT() const {
    std::tm tm{};
    tm.tm_year = static_cast<int>(year) - 1900;
    tm.tm_mon = static_cast<int>(month) - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether summer time applies, so the stored wall-clock time maps to the
    // instant it names; mktime returns -1 when it cannot represent the time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

CacheTime CacheTime::fromLocalTimeT(std::time_t t) {
    std::tm tm{};
    // localtime_r fills the caller's tm rather than shared storage; millisecond stays 0.
    localtime_r(&t, &tm);
    CacheTime c;
    c.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    c.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    c.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    c.day = static_cast<std::uint16_t>(tm.tm_mday);
    c.hour = static_cast<std::uint16_t>(tm.tm_hour);
    c.minute = static_cast<std::uint16_t>(tm.tm_min);
    c.second = static_cast<std::uint16_t>(tm.tm_sec);
    return c;
}

CacheTime CacheTime::fromHttpDate(const std::string& text) {
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Three letters plus the terminator fit with room, since %3s below writes at most four bytes.
    char dayName[8] = {0}, monthName[8] = {0};
    int d = 0, y = 0, h = 0, mi = 0, s = 0;
    CacheTime c;
    // Only the "Day, DD Mon YYYY HH:MM:SS" form yields all seven values; any other text returns
    // the all-zero time.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d", dayName, &d, monthName, &y, &h, &mi, &s) != 7)
        return c;
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (strcasecmp(monthName, kMonths[i]) == 0) month = i + 1;
    // The seconds limit of 60 lets a leap second through.
    if (month == 0 || y < 1601 || y > 30827 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return c;
    c.year = static_cast<std::uint16_t>(y);
    c.month = static_cast<std::uint16_t>(month);
    c.day = static_cast<std::uint16_t>(d);
    c.hour = static_cast<std::uint16_t>(h);
    c.minute = static_cast<std::uint16_t>(mi);
    c.second = static_cast<std::uint16_t>(s);
    // An unrecognised day name leaves dayOfWeek at 0 rather than rejecting the date.
    for (int i = 0; i < 7; ++i)
        if (strcasecmp(dayName, kDays[i]) == 0) c.dayOfWeek = static_cast<std::uint16_t>(i);
    return c;
}

}  // namespace myravia
