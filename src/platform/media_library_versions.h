#pragma once

#include <string>

namespace myravia {

// The versions of the media libraries the player plays with, read from the
// installed libraries themselves at run time (not from the headers it was
// built with). "" when the library is not installed, "Unknown" when it
// does not say.
class MediaLibraryVersions {
public:
    // libmpv's own version ("0.35.1"), "" when it cannot be read. Asked once
    // per process: it takes starting a player core.
    static std::string Mpv();
    // libavformat's version ("59.27.100"). Asked once per process.
    static std::string AvFormat();
    // The three numbers packed as the libraries pack them (major << 16 | minor << 8 | micro).
    static std::string UnpackVersion(unsigned packed);
    // "mpv 0.35.1", "mpv v0.36.0-dirty" -> the dotted numbers at the front.
    static std::string NumbersOf(const std::string& text);
};

}  // namespace myravia
