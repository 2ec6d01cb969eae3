/*
 * Checks that MediaLibraryVersions reads the mpv and libavformat versions as dotted numbers from
 * the library files on disk. Neither library may end up mapped into the test process. The
 * libavformat version must also equal the one pkg-config reports for the installed package.
 */
#include "platform/media_library_versions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

using myravia::MediaLibraryVersions;

TEST(MediaLibraryVersions, TheInstalledLibrariesAnswerWithoutBeingLoaded) {
    // Accepts strings such as "2.3" or "61.7.100", but not a bare number.
    const std::regex dotted("[0-9]+(\\.[0-9]+)+");
    EXPECT_TRUE(std::regex_match(MediaLibraryVersions::Mpv(), dotted)) << MediaLibraryVersions::Mpv();
    EXPECT_TRUE(std::regex_match(MediaLibraryVersions::AvFormat(), dotted))
        << MediaLibraryVersions::AvFormat();
    // Reading the version from the file at MpvPath must give the same answer as Mpv.
    EXPECT_EQ(MediaLibraryVersions::OfFile(MediaLibraryVersions::MpvPath()), MediaLibraryVersions::Mpv());
    // Read from the files: neither library is mapped into this process.
    FILE* maps = std::fopen("/proc/self/maps", "r");
    ASSERT_NE(maps, nullptr);
    char line[4096];
    // Checks each line of this process's memory map: no mapped file may name either library.
    while (std::fgets(line, sizeof line, maps)) {
        EXPECT_EQ(std::strstr(line, "libmpv"), nullptr) << line;
        EXPECT_EQ(std::strstr(line, "libavformat"), nullptr) << line;
    }
    std::fclose(maps);
    // The versions agree with the packages the player was built against.
    const auto packageVersion = [](const char* module) {
        // Runs pkg-config with stderr discarded. It yields an empty string if the command cannot
        // start or prints nothing, and the trailing newline is stripped.
        FILE* pkg = ::popen((std::string("pkg-config --modversion ") + module + " 2>/dev/null").c_str(), "r");
        char text[64] = {};
        const bool read = pkg && std::fgets(text, sizeof text, pkg) != nullptr;
        if (pkg) ::pclose(pkg);
        std::string version = read ? text : "";
        if (!version.empty() && version.back() == '\n') version.pop_back();
        return version;
    };
    EXPECT_EQ(MediaLibraryVersions::AvFormat(), packageVersion("libavformat"));
}
