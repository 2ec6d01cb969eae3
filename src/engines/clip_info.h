#pragma once

#include <cstdint>
#include <string>

namespace myravia {

// Facts about the open clip, filled by the engine when the clip opens.
struct ClipInfo {
    std::string title;
    std::string author;
    std::string copyright;
    std::string album;
    int bandwidth = 0;           // bits per second
    std::uint32_t duration = 0;  // whole seconds
    std::string fallbackText;    // the library entry's title

    // Clears the texts and both numbers (the fallback text stays).
    void Reset();
    // Title, author and album each followed by a line break when present,
    // then the copyright; the fallback text (the file's name) when all four
    // are empty.
    std::string DisplayText() const;
};

}  // namespace myravia
