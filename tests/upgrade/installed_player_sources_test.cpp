/*
 * Runs the probe against this machine through InstalledPlayerSources::ForThisMachine, with its
 * settings in an ini file in a temporary folder and a fixed web engine version. A FIFO and a
 * folder set as locations must show "Not Installed", and the stale movie-player location must be
 * replaced by the real libmpv path and written back. The probe is built once, yet removing a
 * setting changes its next answer, so settings are read on every Probe call.
 */
#include "upgrade/installed_player_sources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>

#include "base/settings_store.h"
#include "platform/media_library_versions.h"

using namespace myravia;
using Player = InstalledPlayerProbe::Player;

TEST(InstalledPlayerSources, TheSettingsOfThisMachineSteerTheProbe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string fifo = root + "/fifo";
    // A real FIFO is made so that probing a location that blocks if opened for reading is
    // exercised, not just a missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const SettingsStore settings(root + "/player.ini");
    settings.writeString("Player\\WMP", "Location", fifo);
    settings.writeString("Player\\Real", "Location", root);
    settings.writeString("Player\\QuickTime", "Location", root + "/gone/libmpv.so.2");

    const InstalledPlayerProbe probe(
        InstalledPlayerSources::ForThisMachine(settings, [] { return std::string("6.4.2"); }));
    // A FIFO and a folder are no library; neither is waited on.
    EXPECT_EQ(probe.Probe(Player::WindowsMedia).shown, "Not Installed");
    EXPECT_EQ(probe.Probe(Player::Real).shown, "Not Installed");
    // The movie player's file is found again and remembered.
    const std::string mpv = MediaLibraryVersions::MpvPath();
    ASSERT_FALSE(mpv.empty());
    const InstalledPlayerProbe::Row movie = probe.Probe(Player::QuickTime);
    EXPECT_EQ(movie.version, MediaLibraryVersions::Mpv());
    // The write-back reaches the settings file itself, not just the probe's row.
    EXPECT_EQ(settings.readString("Player\\QuickTime", "Location"), mpv);
    EXPECT_EQ(probe.Probe(Player::InternetExplorer).shown, "Qt WebEngine 6.4.2");
    // Without settings, the libraries the player plays with.
    settings.removeValue("Player\\WMP", "Location");
    EXPECT_EQ(probe.Probe(Player::WindowsMedia).shown,
              "libmpv " + MediaLibraryVersions::Mpv() + ", libavformat " + MediaLibraryVersions::AvFormat());
}
