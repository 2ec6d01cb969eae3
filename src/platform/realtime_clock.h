#pragma once

#include <cstdint>

#include "base/system_clock.h"

namespace myravia {

// The system's real-time clock, set through clock_settime(CLOCK_REALTIME).
class RealtimeClock : public SystemClock {
public:
    int SetUtc(const UtcTime& time) override;
    // Seconds since 1970 of the fields, read as UTC whatever the time zone.
    static std::int64_t SecondsOf(const UtcTime& time);
};

}  // namespace myravia
