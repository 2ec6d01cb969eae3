#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using myravia::CommandLine;
namespace fs = std::filesystem;

TEST(CommandLine, FormsTargetsAndHandOverPayloads) {
    struct Case {
        std::string text;
        bool switchForm;
        bool uninstall;
        std::string target;
        std::string payload;
    };
    const Case cases[] = {
        {"", false, false, "", ""},
        {"/home/me/a.mp4", false, false, "/home/me/a.mp4", "/home/me/a.mp4"},
        {"Clip.WMV", false, false, "Clip.WMV", "Clip.WMV"},
        {"\"/home/me/my clip.mp4\"", false, false, "/home/me/my clip.mp4", "\"/home/me/my clip.mp4\""},
        {"/Play /home/me/a.mp4", true, false, "/home/me/a.mp4", "/home/me/a.mp4"},
        // The switch name matches in any case and the path keeps its own.
        {"/PLAY \"/home/me/Lower case.mp3\"", true, false, "/home/me/Lower case.mp3",
         "\"/home/me/Lower case.mp3\""},
        {"/play http://example.test/a.asx?x=1", true, false, "http://example.test/a.asx?x=1",
         "http://example.test/a.asx?x=1"},
        {"/Uninstall", true, true, "", ""},
        {"/uninstall /Play /a.mp3", true, true, "/a.mp3", ""},
        {"/Play /a.mp3 /Uninstall", true, false, "/a.mp3", "/a.mp3 /Uninstall"},
        // A quoted value may contain what looks like a switch.
        {"/Play \"/x /Uninstall y.mp3\"", true, false, "/x /Uninstall y.mp3", "\"/x /Uninstall y.mp3\""},
        {"/Play", true, false, "", ""},
        {"  /home/me/padded.mp3  ", false, false, "/home/me/padded.mp3", "/home/me/padded.mp3"},
        {"/Playlist.mp3", false, false, "/Playlist.mp3", "/Playlist.mp3"},
    };
    for (const Case& c : cases) {
        CommandLine cl(c.text);
        EXPECT_EQ(cl.isSwitchForm(), c.switchForm) << c.text;
        EXPECT_EQ(cl.uninstallRequested(), c.uninstall) << c.text;
        EXPECT_EQ(cl.playTarget(), c.target) << c.text;
        EXPECT_EQ(cl.handOverPayload(), c.payload) << c.text;
    }
}

TEST(CommandLine, ArgumentsWithBlanksAreQuoted) {
    CommandLine cl = CommandLine::fromArguments({"/Play", "/home/me/a b.mp3"});
    EXPECT_EQ(cl.text(), "/Play \"/home/me/a b.mp3\"");
    EXPECT_EQ(cl.playTarget(), "/home/me/a b.mp3");
    EXPECT_EQ(CommandLine::removeQuotes(cl.handOverPayload()), "/home/me/a b.mp3");
}

// Names as the shell passes them, with quotes and blanks of their own: a file
// that exists under the name as given reaches the player whole, by its own
// command line, by the text its window re-reads, and through the hand-over.
// Quotes around a name still go, as they always did.
TEST(CommandLine, ANameThatExistsIsTakenWhole) {
    char pattern[] = "/tmp/command-line-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    for (const char* name : {"a\"b.mp4", "\"quoted\".mp4", "x \"y z\".mp4", "trail.mp4 ", "my clip.mp4"})
        std::ofstream(dir + "/" + name) << "clip";
    struct Case {
        std::vector<std::string> args;
        std::string target;
    };
    const Case cases[] = {
        {{dir + "/a\"b.mp4"}, dir + "/a\"b.mp4"},
        {{"/Play", dir + "/a\"b.mp4"}, dir + "/a\"b.mp4"},
        {{dir + "/\"quoted\".mp4"}, dir + "/\"quoted\".mp4"},
        {{"/PLAY", dir + "/\"quoted\".mp4"}, dir + "/\"quoted\".mp4"},
        {{dir + "/x \"y z\".mp4"}, dir + "/x \"y z\".mp4"},
        {{"/Play", dir + "/x \"y z\".mp4"}, dir + "/x \"y z\".mp4"},
        {{dir + "/my clip.mp4"}, dir + "/my clip.mp4"},
        {{"/Play", dir + "/my clip.mp4"}, dir + "/my clip.mp4"},
        {{dir + "/my", "clip.mp4"}, dir + "/my clip.mp4"},
        {{dir + "/trail.mp4 "}, dir + "/trail.mp4 "},
        // Wrapped in quotes by whoever started the player: the quotes go.
        {{"\"" + dir + "/my clip.mp4\""}, dir + "/my clip.mp4"},
        {{"/Play", "\"" + dir + "/my clip.mp4\""}, dir + "/my clip.mp4"},
        // A name that does not exist keeps the old rule.
        {{dir + "/no\"such.mp4"}, dir + "/nosuch.mp4"},
        {{"http://example.test/a b.asx?q=\"x\""}, "http://example.test/a b.asx?q=x"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::fromArguments(c.args);
        EXPECT_EQ(cl.playTarget(), c.target) << cl.text();
        EXPECT_EQ(CommandLine(cl.text()).playTarget(), c.target) << cl.text();
        EXPECT_EQ(CommandLine::targetOf(cl.handOverPayload()), c.target) << cl.text();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A second start in another folder than the running player's: a relative name
// reaches the player as the file the user meant.
TEST(CommandLine, ARelativeNameIsHandedOverByItsAbsolutePath) {
    char pattern[] = "/tmp/command-line-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/clip.mp4") << "clip";
    std::ofstream(dir + "/a b.mp4") << "clip";
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string payload;
    };
    const Case cases[] = {
        {{"clip.mp4"}, dir + "/clip.mp4"},
        {{"./clip.mp4"}, dir + "/clip.mp4"},
        {{"/Play", "clip.mp4"}, dir + "/clip.mp4"},
        {{"a b.mp4"}, dir + "/a b.mp4"},
        {{"missing.mp4"}, "missing.mp4"},           // the player says it is missing
        {{"/Play", "Track02.cda"}, "Track02.cda"},  // a disc track, not a file
        {{"http://example.test/a.mp3"}, "http://example.test/a.mp3"},
    };
    for (const Case& c : cases) {
        const CommandLine cl = CommandLine::fromArguments(c.args);
        EXPECT_EQ(CommandLine::targetOf(cl.handOverPayload()), c.payload) << cl.text();
    }
    // The system would read a name with a zero byte only up to it (here: this
    // folder), so such a name names no file and goes over as written.
    const std::string zero("\0\0\"clip.mp4", 11);
    EXPECT_EQ(CommandLine(zero).handOverPayload(), zero);
    EXPECT_EQ(CommandLine::targetOf(zero), std::string("\0\0clip.mp4", 10));
    ASSERT_EQ(::chdir(before), 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
