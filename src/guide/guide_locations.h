#pragma once

#include <cstddef>
#include <string>

namespace myravia {

// Where the guide's two movies come from: the guide server's "/v2/top.swf"
// and "/v2/main.swf", replaced by the "URL" section of "MVPlayer.inp" when
// that file exists, and by the local fall-back movies when the machine is off
// line or nothing names a server.
struct GuideLocations {
    static constexpr const char* kProfileName = "MVPlayer.inp";
    static constexpr const char* kTopFallback = "top-d.swf";
    static constexpr const char* kBottomFallback = "main-d.swf";
    static constexpr std::size_t kMaxLocation = 260;

    std::string top;
    std::string bottom;
    bool fallback = false;

    // guideServer: "Options"/"GuideServer" ("http://host[:port]", may be empty).
    // profileText: the bytes of "MVPlayer.inp", or nullptr when there is none.
    // fallbackFolder: the folder of the fall-back movies, with a trailing "/".
    static GuideLocations Choose(const std::string& guideServer, const std::string* profileText,
                                 bool connected, const std::string& fallbackFolder);
    // The server part of a "GuideServer" value ("" when it is not http(s)://host[:port]).
    static std::string ServerOf(const std::string& setting);
};

}  // namespace myravia
