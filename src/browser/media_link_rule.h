#pragma once

#include <string_view>

namespace myravia {

// Which addresses the browser window hands to the player instead of showing
// them: any address whose path or query holds an extension of a media file
// type.
class MediaLinkRule {
public:
    static bool IsMediaLink(std::string_view address);
};

}  // namespace myravia
