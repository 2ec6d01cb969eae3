// An HTTP answer arriving in chunks of any size: the reader never keeps more
// than its limit, and its body is always part of what it kept.
#include "platform/http_answer_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace myravia;
    if (size < 2) return 0;
    // The first two bytes: the limit; then chunks, each a length byte and its bytes.
    const std::size_t limit = (std::size_t{data[0]} << 8 | data[1]) + 1;
    data += 2;
    size -= 2;
    HttpAnswerReader reader(limit);
    std::size_t total = 0;
    HttpAnswerReader::State state = HttpAnswerReader::State::Reading;
    while (size > 0) {
        const std::size_t n = std::min<std::size_t>(data[0], size - 1);
        const HttpAnswerReader::State before = state;
        state = reader.Add(std::string_view(reinterpret_cast<const char*>(data + 1), n));
        if (before != HttpAnswerReader::State::Reading && state != before) std::abort();
        if (before == HttpAnswerReader::State::Reading) total += n;
        data += n + 1;
        size -= n + 1;
    }
    if (reader.bytesKept() > limit || reader.bytesKept() > total) std::abort();
    if ((state == HttpAnswerReader::State::TooLarge) != (total > limit && reader.bytesKept() == limit))
        std::abort();
    if (reader.body().size() > reader.bytesKept()) std::abort();
    if (!reader.headersDone() && (reader.status() != 0 || !reader.body().empty())) std::abort();
    if (reader.status() != 0 && (reader.status() < 100 || reader.status() > 999)) std::abort();
    if (state == HttpAnswerReader::State::Complete && !reader.headersDone()) std::abort();
    return 0;
}
