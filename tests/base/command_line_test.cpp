#include "base/command_line.h"

#include <gtest/gtest.h>

using myravia::CommandLine;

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
        {"/PLAY \"/home/me/Lower case.mp3\"", true, false, "/home/me/Lower case.mp3", "\"/home/me/Lower case.mp3\""},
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
