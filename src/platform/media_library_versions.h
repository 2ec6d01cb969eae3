#pragma once

#include <string>

namespace myravia {

// The versions of the media libraries the player plays with, read from the
// installed library files at run time (not from the headers it was built
// with), without loading them. "" when the library is not installed,
// "Unknown" when it does not say.
class MediaLibraryVersions {
public:
    // The libmpv file the player would load, "" when there is none.
    static std::string MpvPath();
    // libmpv's own version ("0.35.1").
    static std::string Mpv();
    // libavformat's version ("59.27.100").
    static std::string AvFormat();
    // The version of any media library file named by the user (libmpv's or
    // libavformat's own text, else the numbers of its file name).
    static std::string OfFile(const std::string& path);
};

}  // namespace myravia
