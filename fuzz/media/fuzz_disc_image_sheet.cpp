// Feeds arbitrary bytes to the disc image check as a ".cue" sheet. The
// first byte picks how the named data files answer: missing, small or huge.
#include "media/disc_image_check.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const int mode = data[0] % 3;
    const auto result = myravia::DiscImageCheck::CheckText(text, [mode](const std::string&) -> std::int64_t {
        return mode == 0 ? -1 : mode == 1 ? 2352 * 75 : 4'000'000'000LL;
    });
    (void)myravia::DiscImageCheck::Message(result, "fuzz.cue");
    return 0;
}
