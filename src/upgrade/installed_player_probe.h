#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace myravia {

// Which version of each kind of external player the program has here. On
// this platform one media core plays what the three media players played, so
// their rows name libmpv (with the libavformat it demuxes with); the browser
// row names the web engine. A player's "Location" setting names another
// library file to read that row's version from instead.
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
        // The version of a library file the user named.
        std::function<std::string(const std::string& path)> fileVersion;
        // The media core's file found by the library search; "" when none.
        std::function<std::string()> findMediaCore;
        // A media player's "Location" setting ("" when unset), and storing one.
        std::function<std::string(Player)> location;
        std::function<void(Player, const std::string& path)> storeLocation;
    };

    explicit InstalledPlayerProbe(Sources sources) : sources_(std::move(sources)) {}

    Row Probe(Player player) const;

    static std::string_view NameOf(Player player);
    // The settings section of a media player's "Location" ("Player\WMP"); "" for the browser.
    static std::string_view SectionOf(Player player);
    // The upgrade server's code for the player.
    static std::string_view CodeOf(Player player);

private:
    static std::string Ask(const std::function<std::string()>& source);
    Row ProbeLocation(Player player, const std::string& path) const;

    Sources sources_;
};

}  // namespace myravia
