#pragma once

#include <cstdint>
#include <string>

namespace myravia {

// Facts about the open clip, filled by the engine when the clip opens.
struct ClipInfo {
    std::string title;
    std::string author;
    std::string copyright;
    int bandwidth = 0;           // bits per second
    std::uint32_t duration = 0;  // whole seconds
    std::string fallbackText;    // the library entry's title

    // Clears the three texts and both numbers (the fallback text stays).
    void Reset();
    // Title and author each followed by a line break when present, then the
    // copyright; the fallback text when all three are empty.
    std::string DisplayText() const;
};

}  // namespace myravia
