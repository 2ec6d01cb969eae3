/*
 * Connects the probe's sources to this machine: library-version queries for the media core, the
 * format library and user-named files, the caller's web engine version, and reads and writes of
 * each player's Location setting.
 */
#include "upgrade/installed_player_sources.h"

#include "base/settings_store.h"
#include "platform/media_library_versions.h"

namespace myravia {

InstalledPlayerProbe::Sources InstalledPlayerSources::ForThisMachine(
    const SettingsStore& settings, std::function<std::string()> webEngineVersion) {
    using Player = InstalledPlayerProbe::Player;
    InstalledPlayerProbe::Sources sources;
    sources.mediaCore = [] { return MediaLibraryVersions::Mpv(); };
    sources.formatLibrary = [] { return MediaLibraryVersions::AvFormat(); };
    sources.webEngine = std::move(webEngineVersion);
    sources.fileVersion = [](const std::string& path) { return MediaLibraryVersions::OfFile(path); };
    sources.findMediaCore = [] { return MediaLibraryVersions::MpvPath(); };
    // The store is a value that reopens the user's file on each call.
    sources.location = [settings](Player player) {
        return settings.readString(InstalledPlayerProbe::SectionOf(player), "Location", "");
    };
    sources.storeLocation = [settings](Player player, const std::string& path) {
        // Writes go to the same section and key that location reads, so a path found by the search
        // is used directly on the next probe.
        settings.writeString(InstalledPlayerProbe::SectionOf(player), "Location", path);
    };
    return sources;
}

}  // namespace myravia
