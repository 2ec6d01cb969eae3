#pragma once

namespace myravia {

// A moment in UTC as calendar fields (month 1 to 12).
struct UtcTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const UtcTime&) const = default;
};

// The machine's clock, as far as the atomic-time command sets it.
class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Sets the clock; 0 on success, else the system's error number (EPERM
    // when this process has no right to change the clock).
    virtual int SetUtc(const UtcTime& time) = 0;
};

}  // namespace myravia
