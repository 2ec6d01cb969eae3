/*
 * Converts UTC fields to seconds since 1970 and sets the system's real-time clock to them, in
 * whole seconds.
 */
#include "platform/realtime_clock.h"

#include <cerrno>
#include <ctime>

namespace myravia {

std::int64_t RealtimeClock::SecondsOf(const UtcTime& time) {
    std::tm fields{};
    // struct tm counts years from 1900 and months from zero.
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    // timegm, unlike mktime, ignores the local zone.
    return static_cast<std::int64_t>(timegm(&fields));
}

int RealtimeClock::SetUtc(const UtcTime& time) {
    timespec now{};
    now.tv_sec = static_cast<time_t>(SecondsOf(time));
    now.tv_nsec = 0;
    // A failure never returns 0: EPERM stands in when errno was left at zero.
    if (clock_settime(CLOCK_REALTIME, &now) != 0) return errno != 0 ? errno : EPERM;
    return 0;
}

}  // namespace myravia
