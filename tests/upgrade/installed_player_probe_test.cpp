#include "upgrade/installed_player_probe.h"

#include <gtest/gtest.h>

using myravia::InstalledPlayerProbe;
using Player = InstalledPlayerProbe::Player;

TEST(InstalledPlayerProbe, RowsSayWhatProvidesEachKindOfMedia) {
    const struct {
        const char* core;  // nullptr: no source given
        const char* format;
        const char* web;
        Player player;
        const char* version;
        const char* shown;
    } cases[] = {
        {"0.35.1", "59.27.100", "6.4.2", Player::WindowsMedia, "0.35.1", "libmpv 0.35.1, libavformat 59.27.100"},
        {"0.35.1", "59.27.100", "6.4.2", Player::Real, "0.35.1", "libmpv 0.35.1, libavformat 59.27.100"},
        {"0.35.1", "", "6.4.2", Player::QuickTime, "0.35.1", "libmpv 0.35.1"},
        {"0.35.1", "59.27.100", "6.4.2", Player::InternetExplorer, "6.4.2", "Qt WebEngine 6.4.2"},
        // Not there at all: "Not Installed"; there but silent: "Unknown".
        {"", "59.27.100", "", Player::WindowsMedia, "Unknown", "Not Installed"},
        {"0.35.1", "59.27.100", "", Player::InternetExplorer, "Unknown", "Not Installed"},
        {"0.35.1", "59.27.100", "Unknown", Player::InternetExplorer, "Unknown", "Unknown"},
        {"Unknown", "Unknown", "6.4.2", Player::QuickTime, "Unknown", "Unknown"},
        {"Unknown", "59.27.100", "6.4.2", Player::Real, "Unknown", "libmpv, libavformat 59.27.100"},
        {nullptr, nullptr, nullptr, Player::InternetExplorer, "Unknown", "Unknown"},
        {nullptr, nullptr, nullptr, Player::WindowsMedia, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        InstalledPlayerProbe::Sources sources;
        auto give = [](const char* text) -> std::function<std::string()> {
            if (!text) return nullptr;
            return [s = std::string(text)] { return s; };
        };
        sources.mediaCore = give(c.core);
        sources.formatLibrary = give(c.format);
        sources.webEngine = give(c.web);
        const InstalledPlayerProbe::Row row = InstalledPlayerProbe(sources).Probe(c.player);
        EXPECT_EQ(row.version, c.version) << InstalledPlayerProbe::NameOf(c.player) << " " << (c.core ? c.core : "-");
        EXPECT_EQ(row.shown, c.shown) << InstalledPlayerProbe::NameOf(c.player) << " " << (c.core ? c.core : "-");
    }
}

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
