/*
 * Tests the INI reader. It parses text with a byte-order mark and CRLF line ends, matches section
 * and key names without regard to case, and merges repeated sections so that the first occurrence
 * of a key wins. `getInt` reads only leading digits. `getString` trims values, cuts them to a
 * buffer length minus one, and returns defaults when a section, key or file is missing.
 */
#include "base/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::IniFile;

namespace {

// `[main]` repeats `[Main]` in another case. Its `Width=99` loses to the earlier `Width = 12abc`,
// while its `Extra=2` is added to the merged section.
const char* kSkin =
    "\xEF\xBB\xBF; a skin\r\n"
    "[Main]\r\n"
    "Width = 12abc\r\n"
    "height=-7\r\n"
    "Title=  Deep Blue  \r\n"
    "Empty=\r\n"
    "[main]\r\n"
    "Width=99\r\n"
    "Extra=2\r\n"
    "[Other]\r\n"
    "Width=5\r\n";

}  // namespace

TEST(IniFile, CaseInsensitiveNamesFirstKeyWinsAndLeadingDigits) {
    IniFile ini = IniFile::parse(kSkin);
    struct Case {
        const char* section;
        const char* key;
        int def;
        int want;
    };
    const Case cases[] = {
        {"MAIN", "width", -1, 12},                              // digits then letters read as 12
        {"Main", "HEIGHT", 0, -7},    {"main", "Extra", 0, 2},  // a repeated section adds its keys
        {"Other", "Width", 0, 5},     {"Main", "Missing", 42, 42},
        {"Nowhere", "Width", 42, 42}, {"Main", "Title", 42, 0},  // no digits: zero, not the default
        {"Main", "Empty", 42, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.getInt(c.section, c.key, c.def), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(ini.getString("main", "title", "x"), "Deep Blue");
    EXPECT_EQ(ini.getString("main", "nothing", "fallback"), "fallback");
    EXPECT_EQ(ini.getString("main", "Empty", "fallback"), "");
    EXPECT_TRUE(ini.hasKey("MAIN", "empty"));
    EXPECT_FALSE(ini.hasKey("MAIN", "nothing"));
}

// A buffer length leaves room for a terminator. The default 255 keeps 254 characters, and 10 keeps
// 9.
TEST(IniFile, LongValuesAreCutToTheBufferLength) {
    const std::string longValue(300, 'x');
    IniFile ini = IniFile::parse("[S]\nK=" + longValue + "\n");
    EXPECT_EQ(ini.getString("S", "K", "").size(), 254u);
    EXPECT_EQ(ini.getString("S", "K", "", 10), std::string(9, 'x'));
    // Defaults are cut the same way, and a multi-byte character is never split.
    EXPECT_EQ(ini.getString("S", "none", "\xC3\xA9\xC3\xA9\xC3\xA9", 3), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(ini.getString("S", "K", "", 0), "");
}

TEST(IniFile, MissingFileGivesDefaults) {
    EXPECT_EQ(myravia::readIniInt("S", "K", 17, "/nonexistent/dir/x.ini"), 17);
    EXPECT_EQ(myravia::readIniString("S", "K", "d", 255, "/nonexistent/dir/x.ini"), "d");
}

TEST(IniFile, ReadsFromDisk) {
    auto path =
        std::filesystem::temp_directory_path() / ("myravia_ini_" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(path);
        out << "[URL]\ntop=http://example.test/top.swf\nCount=3\n";
    }
    EXPECT_EQ(myravia::readIniString("url", "TOP", "", 255, path.string()), "http://example.test/top.swf");
    EXPECT_EQ(myravia::readIniInt("URL", "count", 0, path.string()), 3);
    std::filesystem::remove(path);
}

// The unclosed `[Unclosed` line still opens a section that `A=2` belongs to. `K=1`, which comes
// before any section, cannot be reached under an empty section name.
TEST(IniFile, HostileTextDoesNotConfuseTheReader) {
    // Unclosed brackets, keys before any section, lines without "=", NUL bytes.
    std::string text = "K=1\n[Unclosed\nA=2\nnoequals\n=nokey\n[X]\nB=3";
    text += std::string("\0C=4\n", 5);
    IniFile ini = IniFile::parse(text);
    EXPECT_EQ(ini.getInt("Unclosed", "A", 0), 2);
    EXPECT_EQ(ini.getInt("", "K", -1), -1);
    EXPECT_EQ(ini.getInt("X", "B", 0), 3);
    // 99999999999 does not fit in an int. The expected value is its low 32 bits, so the parse
    // wraps instead of clamping.
    EXPECT_EQ(IniFile::leadingInt("99999999999"), static_cast<int>(99999999999ULL & 0xFFFFFFFFu));
}
