#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/system_clock.h"

namespace myravia {

// A Time Protocol reply (RFC 868): four bytes, most significant first, giving
// seconds since 1900 in UTC, after which the server closes the connection.
// Bytes are collected as they arrive; at most one byte beyond the four is
// kept, so a server that never stops cannot grow it.
class TimeReply {
public:
    static constexpr std::size_t kLength = 4;
    // Added to seconds since 1900 (modulo 2^32) to give seconds since 1970.
    static constexpr std::uint32_t kEpochShift = 2085978496u;

    // Takes received bytes; returns false once more than four have come
    // (the reply is then no time and reading should stop).
    bool Add(const std::uint8_t* data, std::size_t size);
    // True while the four bytes have not all come.
    bool Wanting() const { return count_ < kLength; }
    bool TooLong() const { return count_ > kLength; }
    // Seconds since 1970 when exactly four bytes came.
    std::optional<std::uint32_t> SecondsSince1970() const;

    // Seconds since 1900 to seconds since 1970.
    static std::uint32_t ToUnix(std::uint32_t secondsSince1900) { return secondsSince1900 + kEpochShift; }
    // Seconds since 1970 broken into UTC calendar fields, whatever the time zone.
    static UtcTime ToUtc(std::uint32_t secondsSince1970);

private:
    std::uint8_t bytes_[kLength + 1] = {};
    std::size_t count_ = 0;
};

}  // namespace myravia
