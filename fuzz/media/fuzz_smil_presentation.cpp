// Reads arbitrary bytes as a presentation, from disk and from the network:
// at most the cap of clips, never a list, never a control byte, and nothing
// local from the network.
#include "media/real_play_list.h"
#include "media/smil_presentation.h"

#include <cstdint>
#include <string>

namespace {

void Check(const std::string& text, const char* location, bool fromWeb) {
    const auto clips = myravia::SmilPresentation::Clips(text, location);
    if (clips.size() > myravia::SmilPresentation::kMaxClips) __builtin_trap();
    for (const std::string& clip : clips) {
        if (clip.empty()) __builtin_trap();
        if (myravia::RealPlayList::IsPlayList(clip) || myravia::SmilPresentation::IsPresentation(clip))
            __builtin_trap();
        for (unsigned char c : clip)
            if (c < 0x20 || c == 0x7f) __builtin_trap();
        if (fromWeb && (clip.front() == '/' || clip.rfind("file:", 0) == 0)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(text, "/media/shows/show.smi", false);
    Check(text, "http://h.example/shows/show.smi", true);
    return 0;
}
