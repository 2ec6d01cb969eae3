#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace myravia {

// A date-time of eight 16-bit fields, as the cache index stores it.
struct CacheTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;

    // Taken as local time, the way the index's dates are compared.
    std::time_t toLocalTimeT() const;
    static CacheTime fromLocalTimeT(std::time_t t);
    // Parses an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); all zero when unreadable.
    static CacheTime fromHttpDate(const std::string& text);
    bool operator==(const CacheTime&) const = default;
};

// One downloaded file: where it came from, where it is, and the server's times.
struct CacheEntry {
    std::string address;
    std::string localFile;
    CacheTime lastModified;
    CacheTime serverDate;
    bool operator==(const CacheEntry&) const = default;
};

}  // namespace myravia
