#pragma once

#include <string>
#include <string_view>

namespace myravia {

// The address of a CD track: "Track03.cda" or "Track03", alone or at the end
// of a path, so that a relative or absolute "Track02.cda" both mean track 2.
class TrackAddress {
public:
    // The track number the file-name part names ("Track", optional blanks,
    // a decimal number); 0 when it names none.
    static int Parse(std::string_view address);
    // "Track%.02d", with ".cda" when asked.
    static std::string Name(int track, bool withExtension);
};

}  // namespace myravia
