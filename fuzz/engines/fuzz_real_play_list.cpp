// Reads arbitrary bytes as a Real play list; the clip it picks is never a
// list and never holds a control byte.
#include "media/real_play_list.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string clip = myravia::RealPlayList::FirstClip(text);
    if (!clip.empty() && myravia::RealPlayList::IsPlayList(clip)) __builtin_trap();
    for (unsigned char c : clip)
        if (c < 0x20 || c == 0x7f) __builtin_trap();
    return 0;
}
