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
    if (reader.BytesKept() > limit || reader.BytesKept() > total) std::abort();
    if ((state == HttpAnswerReader::State::TooLarge) != (total > limit && reader.BytesKept() == limit))
        std::abort();
    if (reader.Body().size() > reader.BytesKept()) std::abort();
    if (!reader.HeadersDone() && (reader.Status() != 0 || !reader.Body().empty())) std::abort();
    if (reader.Status() != 0 && (reader.Status() < 100 || reader.Status() > 999)) std::abort();
    if (state == HttpAnswerReader::State::Complete && !reader.HeadersDone()) std::abort();
    return 0;
}
