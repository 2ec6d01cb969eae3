// Feeds arbitrary bytes as a clip's tag text to both engines' text rules; the
// shown text must stay bounded, and the Real text valid UTF-8.
#include "engines/quick_time_engine.h"
#include "platform/mpv_real_control.h"

#include <cstdint>
#include <string>

namespace {

bool ValidUtf8(const std::string& s) { return myravia::MpvRealControl::ClipText(s) == s; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string movie = myravia::QuickTimeEngine::KeepUserDataText(raw);
    if (movie.size() > myravia::QuickTimeEngine::kMaxTextBytes || !ValidUtf8(movie)) __builtin_trap();
    const std::string real = myravia::MpvRealControl::ClipText(raw);
    if (real.size() > myravia::MpvRealControl::kMaxTextBytes || !ValidUtf8(real)) __builtin_trap();
    return 0;
}
