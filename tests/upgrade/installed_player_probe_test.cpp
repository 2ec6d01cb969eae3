/*
 * Tests InstalledPlayerProbe, which builds one report row (a version plus the text shown) for each
 * Player value from a Sources bundle of std::function callbacks. The row comes from the built-in
 * media libraries, the web engine, or a file named by a per-player "Location" setting. Every case
 * builds its sources from lambdas over fixed strings and a fresh probe, so nothing on the real
 * machine is read and no state carries from one case to the next. The tests check which callbacks
 * are consulted, how "Not Installed" differs from "Unknown", and when a found path is written
 * back.
 */
#include "upgrade/installed_player_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using myravia::InstalledPlayerProbe;
using Player = InstalledPlayerProbe::Player;

// Without a location, the media players report libmpv, adding libavformat when that version is not
// empty, and Player::InternetExplorer reports the web engine. An empty or "Unknown" libmpv gives
// "Not Installed" whatever libavformat says.
TEST(InstalledPlayerProbe, RowsSayWhatProvidesEachKindOfMedia) {
    const struct {
        const char* core;  // nullptr: no source given
        const char* format;
        const char* web;
        Player player;
        const char* version;
        const char* shown;
    } cases[] = {
        {"0.35.1", "59.27.100", "6.4.2", Player::WindowsMedia, "0.35.1",
         "libmpv 0.35.1, libavformat 59.27.100"},
        {"0.35.1", "59.27.100", "6.4.2", Player::Real, "0.35.1", "libmpv 0.35.1, libavformat 59.27.100"},
        {"0.35.1", "", "6.4.2", Player::QuickTime, "0.35.1", "libmpv 0.35.1"},
        {"0.35.1", "59.27.100", "6.4.2", Player::InternetExplorer, "6.4.2", "Qt WebEngine 6.4.2"},
        // A media player not there or silent: "Not Installed"; the browser
        // there but silent: "Unknown".
        {"", "59.27.100", "", Player::WindowsMedia, "Unknown", "Not Installed"},
        {"0.35.1", "59.27.100", "", Player::InternetExplorer, "Unknown", "Not Installed"},
        {"0.35.1", "59.27.100", "Unknown", Player::InternetExplorer, "Unknown", "Unknown"},
        {"Unknown", "Unknown", "6.4.2", Player::QuickTime, "Unknown", "Not Installed"},
        {"Unknown", "59.27.100", "6.4.2", Player::Real, "Unknown", "Not Installed"},
        {nullptr, nullptr, nullptr, Player::InternetExplorer, "Unknown", "Unknown"},
        {nullptr, nullptr, nullptr, Player::WindowsMedia, "Unknown", "Not Installed"},
    };
    for (const auto& c : cases) {
        InstalledPlayerProbe::Sources sources;
        // A null text gives an empty std::function, so the probe sees no source at all rather than
        // one returning ""; for Player::InternetExplorer these differ: "" shows "Not Installed",
        // no source shows "Unknown". The lambda keeps its own copy of the text.
        auto give = [](const char* text) -> std::function<std::string()> {
            if (!text) return nullptr;
            return [s = std::string(text)] { return s; };
        };
        sources.mediaCore = give(c.core);
        sources.formatLibrary = give(c.format);
        sources.webEngine = give(c.web);
        const InstalledPlayerProbe::Row row = InstalledPlayerProbe(sources).Probe(c.player);
        EXPECT_EQ(row.version, c.version)
            << InstalledPlayerProbe::NameOf(c.player) << " " << (c.core ? c.core : "-");
        EXPECT_EQ(row.shown, c.shown)
            << InstalledPlayerProbe::NameOf(c.player) << " " << (c.core ? c.core : "-");
    }
}

// fileVersion plays the file system: a known path gives its version, "Unknown" marks a folder or
// FIFO, and an absent path gives "".
TEST(InstalledPlayerProbe, ALocationSettingNamesTheFileToRead) {
    // The library files of this fake machine and their versions ("Unknown":
    // there but not a library, such as a folder or a FIFO).
    const std::map<std::string, std::string> files = {
        {"/opt/mpv/libmpv.so.1", "0.34.0"},
        {"/usr/lib/libmpv.so.2.0.0", "0.35.1"},
        {"/srv/a-folder", "Unknown"},
        {"/tmp/a-fifo", "Unknown"},
    };
    const struct {
        Player player;
        const char* location;  // "" unset
        const char* found;     // what the library search finds
        const char* version;
        const char* shown;
        const char* stored;  // the "Location" written back, "" none
        int searches;
    } cases[] = {
        {Player::WindowsMedia, "/opt/mpv/libmpv.so.1", "/usr/lib/libmpv.so.2.0.0", "0.34.0",
         "libmpv.so.1 0.34.0", "", 0},
        {Player::Real, "/srv/a-folder", "/usr/lib/libmpv.so.2.0.0", "Unknown", "Not Installed", "", 0},
        {Player::Real, "/tmp/a-fifo", "/usr/lib/libmpv.so.2.0.0", "Unknown", "Not Installed", "", 0},
        // Only the movie player's file is looked for again, and remembered.
        {Player::WindowsMedia, "/gone/libmpv.so.2", "/usr/lib/libmpv.so.2.0.0", "Unknown", "Not Installed",
         "", 0},
        {Player::QuickTime, "/gone/libmpv.so.2", "/usr/lib/libmpv.so.2.0.0", "0.35.1",
         "libmpv.so.2.0.0 0.35.1", "/usr/lib/libmpv.so.2.0.0", 1},
        {Player::QuickTime, "/gone/libmpv.so.2", "", "Unknown", "Not Installed", "", 1},
        {Player::QuickTime, "/srv/a-folder", "/usr/lib/libmpv.so.2.0.0", "Unknown", "Not Installed", "", 0},
        {Player::QuickTime, "/opt/mpv/libmpv.so.1", "/usr/lib/libmpv.so.2.0.0", "0.34.0",
         "libmpv.so.1 0.34.0", "", 0},
        // Without a setting the built-in libraries answer.
        {Player::QuickTime, "", "", "0.35.1", "libmpv 0.35.1, libavformat 59.27.100", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(InstalledPlayerProbe::NameOf(c.player)) + " " + c.location);
        std::string stored;
        int searches = 0;
        InstalledPlayerProbe::Sources sources;
        sources.mediaCore = [] { return std::string("0.35.1"); };
        sources.formatLibrary = [] { return std::string("59.27.100"); };
        sources.fileVersion = [&files](const std::string& path) {
            const auto it = files.find(path);
            return it == files.end() ? std::string() : it->second;
        };
        // Counts the searches so each row can require zero or exactly one.
        sources.findMediaCore = [&] {
            ++searches;
            return std::string(c.found);
        };
        // Other players get "/elsewhere", a path the fake files lack, so reading the wrong
        // player's setting would show up as a wrong row.
        sources.location = [&c](Player player) {
            return player == c.player ? std::string(c.location) : std::string("/elsewhere");
        };
        // Fails if another player's setting is written; stored stays "" when nothing is written
        // back.
        sources.storeLocation = [&](Player player, const std::string& path) {
            EXPECT_EQ(player, c.player);
            stored = path;
        };
        const InstalledPlayerProbe::Row row = InstalledPlayerProbe(sources).Probe(c.player);
        EXPECT_EQ(row.version, c.version);
        EXPECT_EQ(row.shown, c.shown);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(searches, c.searches);
    }
    // SectionOf names each player's settings section; Player::InternetExplorer has none, so it
    // gets no location.
    EXPECT_EQ(InstalledPlayerProbe::SectionOf(Player::WindowsMedia), "Player\\WMP");
    EXPECT_EQ(InstalledPlayerProbe::SectionOf(Player::InternetExplorer), "");
}

// Each Player value pairs a display name with a short server code.
TEST(InstalledPlayerProbe, NamesAndServerCodesInPageOrder) {
    const struct {
        Player player;
        const char* name;
        const char* code;
    } cases[] = {{Player::WindowsMedia, "Windows Media Player", "WMP"},
                 {Player::Real, "Real Player", "RN"},
                 {Player::QuickTime, "QuickTime Player", "QT"},
                 {Player::InternetExplorer, "Internet Explorer", "IE"}};
    for (const auto& c : cases) {
        EXPECT_EQ(InstalledPlayerProbe::NameOf(c.player), c.name);
        EXPECT_EQ(InstalledPlayerProbe::CodeOf(c.player), c.code);
    }
}
