#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace myravia {

// Which version of each kind of external player the program has here. On
// this platform one media core plays what the three media players played, so
// their rows name libmpv (with the libavformat it demuxes with); the browser
// row names the web engine.
class InstalledPlayerProbe {
public:
    enum class Player { WindowsMedia, Real, QuickTime, InternetExplorer };

    static constexpr const char* kNotInstalled = "Not Installed";
    static constexpr const char* kUnknown = "Unknown";

    struct Row {
        std::string version;  // dotted numbers for the upgrade query; "Unknown" when none
        std::string shown;    // the text of the version column
    };

    // Each source answers a version: "" when that library is not on this
    // machine, "Unknown" when it is but says no version.
    struct Sources {
        std::function<std::string()> mediaCore;      // libmpv
        std::function<std::string()> formatLibrary;  // libavformat
        std::function<std::string()> webEngine;
    };

    explicit InstalledPlayerProbe(Sources sources) : sources_(std::move(sources)) {}

    Row Probe(Player player) const;

    static std::string_view NameOf(Player player);
    // The upgrade server's code for the player.
    static std::string_view CodeOf(Player player);

private:
    static std::string Ask(const std::function<std::string()>& source);

    Sources sources_;
};

}  // namespace myravia
