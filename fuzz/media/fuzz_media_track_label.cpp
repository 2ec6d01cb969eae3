// Feeds arbitrary bytes to a track's menu line as its name, language and
// codec (split at zero bytes). The line stays short and on one line, and a
// name that was whole UTF-8 stays whole UTF-8.
#include "media/media_track.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool wholeUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    myravia::MediaTrack t;
    const std::size_t a = input.find('\0');
    const std::size_t b = a == std::string::npos ? a : input.find('\0', a + 1);
    t.title = input.substr(0, a);
    if (a != std::string::npos) t.language = input.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    if (b != std::string::npos) t.codec = input.substr(b + 1);
    t.id = size % 7;
    t.external = (size & 1) != 0;
    const std::string line = t.Label();
    if (line.size() > 200 || line.find('\n') != std::string::npos) std::abort();
    if (wholeUtf8(input) && !wholeUtf8(line)) std::abort();
    return 0;
}
