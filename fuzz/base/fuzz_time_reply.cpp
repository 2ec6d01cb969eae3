// A time server's reply in arbitrary chunks: whatever arrives, at most five
// bytes are kept, a time comes only from exactly four, and its calendar
// fields are in range.
#include "base/time_reply.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace myravia;
    TimeReply reply;
    std::size_t total = 0;
    // Each chunk: one length byte, then that many bytes of reply.
    while (size > 0) {
        const std::size_t n = std::min<std::size_t>(data[0], size - 1);
        const bool accepted = reply.Add(data + 1, n);
        total += n;
        if (accepted != (total <= TimeReply::kLength)) std::abort();
        data += n + 1;
        size -= n + 1;
    }
    const auto seconds = reply.SecondsSince1970();
    if (seconds.has_value() != (total == TimeReply::kLength)) std::abort();
    if (reply.TooLong() != (total > TimeReply::kLength) || reply.Wanting() != (total < TimeReply::kLength))
        std::abort();
    if (seconds) {
        const UtcTime t = TimeReply::ToUtc(*seconds);
        if (t.year < 1970 || t.year > 2106 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
            t.hour > 23 || t.minute > 59 || t.second > 60)
            std::abort();
    }
    return 0;
}
