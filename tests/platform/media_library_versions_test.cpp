#include "platform/media_library_versions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

using myravia::MediaLibraryVersions;

TEST(MediaLibraryVersions, NumbersAreTakenFromTheLibrariesOwnTexts) {
    const struct {
        const char* text;
        const char* numbers;
    } cases[] = {
        {"mpv 0.35.1", "0.35.1"},
        {"mpv v0.36.0-dirty", "0.36.0"},
        {"mpv 0.37.0-git-1234abc", "0.37.0"},
        {"mpv 0.35.", "0.35"},
        {"mpv", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaLibraryVersions::NumbersOf(c.text), c.numbers) << c.text;
    EXPECT_EQ(MediaLibraryVersions::UnpackVersion((59u << 16) | (27u << 8) | 100u), "59.27.100");
    EXPECT_EQ(MediaLibraryVersions::UnpackVersion(0), "0.0.0");
}

TEST(MediaLibraryVersions, TheInstalledLibrariesAnswer) {
    const std::regex dotted("[0-9]+(\\.[0-9]+)+");
    EXPECT_TRUE(std::regex_match(MediaLibraryVersions::Mpv(), dotted)) << MediaLibraryVersions::Mpv();
    EXPECT_TRUE(std::regex_match(MediaLibraryVersions::AvFormat(), dotted)) << MediaLibraryVersions::AvFormat();
    // Read once: a second answer is the same without starting another core.
    EXPECT_EQ(MediaLibraryVersions::Mpv(), MediaLibraryVersions::Mpv());
    // The library agrees with the package the player was built against.
    FILE* pkg = ::popen("pkg-config --modversion libavformat 2>/dev/null", "r");
    ASSERT_NE(pkg, nullptr);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pkg) != nullptr;
    ::pclose(pkg);
    ASSERT_TRUE(read);
    EXPECT_EQ(MediaLibraryVersions::AvFormat() + "\n", std::string(line));
}
