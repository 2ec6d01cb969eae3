/*
 * Collects the bytes of a Time Protocol reply and turns exactly four of them into seconds since
 * 1970 and UTC calendar fields.
 */
#include "base/time_reply.h"

#include <algorithm>
#include <ctime>

namespace myravia {

// At most one byte beyond the four is stored; later bytes are dropped, but the false return still
// reports the overlong reply.
bool TimeReply::Add(const std::uint8_t* data, std::size_t size) {
    const std::size_t room = sizeof bytes_ - count_;
    const std::size_t take = std::min(room, size);
    std::copy_n(data, take, bytes_ + count_);
    count_ += take;
    return !TooLong();
}

std::optional<std::uint32_t> TimeReply::SecondsSince1970() const {
    if (count_ != kLength) return std::nullopt;
    // The four bytes are assembled most significant first.
    const std::uint32_t since1900 = (std::uint32_t{bytes_[0]} << 24) | (std::uint32_t{bytes_[1]} << 16) |
                                    (std::uint32_t{bytes_[2]} << 8) | std::uint32_t{bytes_[3]};
    return ToUnix(since1900);
}

UtcTime TimeReply::ToUtc(std::uint32_t secondsSince1970) {
    const std::time_t when = static_cast<std::time_t>(secondsSince1970);
    std::tm fields{};
    gmtime_r(&when, &fields);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values.
    return UtcTime{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                   fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

}  // namespace myravia
