/*
 * Builds one version row per player from injected sources. The browser row asks the web engine. A
 * media player's row first uses the file named by its Location setting; when none is set, it uses
 * the media core's version with the format library's appended. An empty answer means absent and
 * "Unknown" means present without a version.
 */
#include "upgrade/installed_player_probe.h"

namespace myravia {

std::string_view InstalledPlayerProbe::NameOf(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "Windows Media Player";
    case Player::Real: return "Real Player";
    case Player::QuickTime: return "QuickTime Player";
    case Player::InternetExplorer: return "Internet Explorer";
    }
    return {};
}

std::string_view InstalledPlayerProbe::CodeOf(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "WMP";
    case Player::Real: return "RN";
    case Player::QuickTime: return "QT";
    case Player::InternetExplorer: return "IE";
    }
    return {};
}

std::string_view InstalledPlayerProbe::SectionOf(Player player) {
    switch (player) {
    case Player::WindowsMedia: return "Player\\WMP";
    case Player::Real: return "Player\\Real";
    case Player::QuickTime: return "Player\\QuickTime";
    case Player::InternetExplorer: return {};
    }
    return {};
}

// A source that was not supplied counts as present but unversioned, not absent.
std::string InstalledPlayerProbe::Ask(const std::function<std::string()>& source) {
    return source ? source() : std::string(kUnknown);
}

InstalledPlayerProbe::Row InstalledPlayerProbe::Probe(Player player) const {
    if (player == Player::InternetExplorer) {
        const std::string engine = Ask(sources_.webEngine);
        // An empty engine version shows Not Installed; an unknown one leaves both columns Unknown.
        if (engine.empty()) return {kUnknown, kNotInstalled};
        if (engine == kUnknown) return {kUnknown, kUnknown};
        return {engine, "Qt WebEngine " + engine};
    }
    const std::string path = sources_.location ? sources_.location(player) : std::string();
    // Once a Location is set, the core libraries are never asked, even when that file gives no
    // version.
    if (!path.empty()) return ProbeLocation(player, path);
    const std::string core = Ask(sources_.mediaCore);
    // Example: core "0.37.0" and format "60.3.100" show "libmpv 0.37.0, libavformat 60.3.100". A
    // missing format version only drops the suffix.
    if (core.empty() || core == kUnknown) return {kUnknown, kNotInstalled};
    const std::string format = Ask(sources_.formatLibrary);
    std::string shown = "libmpv " + core;
    if (!format.empty() && format != kUnknown) shown += ", libavformat " + format;
    return {core, shown};
}

InstalledPlayerProbe::Row InstalledPlayerProbe::ProbeLocation(Player player, const std::string& path) const {
    const auto versionOf = [this](const std::string& file) {
        // When no fileVersion source is supplied, the answer is Unknown, which leads to a Not
        // Installed row.
        return sources_.fileVersion ? sources_.fileVersion(file) : std::string(kUnknown);
    };
    std::string file = path;
    std::string version = versionOf(file);
    // The movie player's file is looked for again when the one remembered is
    // gone, and the new place remembered.
    if (version.empty() && player == Player::QuickTime && sources_.findMediaCore) {
        file = sources_.findMediaCore();
        version = file.empty() ? std::string() : versionOf(file);
        if (!version.empty() && sources_.storeLocation) sources_.storeLocation(player, file);
    }
    if (version.empty() || version == kUnknown) return {kUnknown, kNotInstalled};
    const std::size_t slash = file.rfind('/');
    // For example, "/usr/lib/libmpv.so.2" at "0.37.0" shows "libmpv.so.2 0.37.0".
    return {version, (slash == std::string::npos ? file : file.substr(slash + 1)) + " " + version};
}

}  // namespace myravia
