#pragma once

#include <string>
#include <string_view>

namespace myravia {

// What the player may be asked to open by a movie, a page, a playlist or a
// second start: a local file, or an address of one of the streaming protocols
// the player speaks. The playback library's own schemes (edit lists, filter
// graphs, descriptors, memory) and "file:" forms are refused.
class AddressAllowList {
public:
    static bool Allows(std::string_view address);
    // True for the schemes of the streaming protocols (lower case, no colon).
    static bool IsStreamingScheme(std::string_view scheme);
    // The scheme in lower case ("" when the text has none).
    static std::string SchemeOf(std::string_view address);
};

}  // namespace myravia
