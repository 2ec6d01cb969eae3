/*
 * Checks that CommandLine::Parse turns a command line into an action and a path, and that Join
 * builds a line that Parse reads back into the same path.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

using namespace myravia;
using Action = CommandLine::Action;

TEST(CommandLine, FormsAndSwitches) {
    struct Case { const char* text; Action action; const char* path; };
    // A leading slash starts a switch only when a known switch name follows it, matched in any
    // case; otherwise the text is a native path and keeps its blanks. An unknown switch such as
    // /Other is passed over, and the first known switch decides the action.
    const Case cases[] = {
        {"", Action::kNone, ""},
        {"some.mp4", Action::kPlay, "some.mp4"},
        {"\"my clip.mp4\"", Action::kPlay, "my clip.mp4"},
        {"/home/me/a b.mp4", Action::kPlay, "/home/me/a b.mp4"},     // a native path, not a switch
        {"http://example.test/live.asf", Action::kPlay, "http://example.test/live.asf"},
        {"/Play some.mp4", Action::kPlay, "some.mp4"},
        {"/play \"/media/my clip.mp4\"", Action::kPlay, "/media/my clip.mp4"},
        {"/PLAY /media/a.mp4", Action::kPlay, "/media/a.mp4"},
        {"/Play a.mp4 /Other x", Action::kPlay, "a.mp4"},
        {"/Other x /Play b.wav", Action::kPlay, "b.wav"},
        {"/Uninstall", Action::kUninstall, ""},
        {"/uninstall /Play a.mp4", Action::kUninstall, ""},
        {"/Other value", Action::kNone, ""},
    };
    for (const Case& c : cases) {
        const auto r = CommandLine::Parse(c.text);
        // Streaming the text after each check names the failing case in the output.
        EXPECT_EQ(r.action, c.action) << c.text;
        EXPECT_EQ(r.path, c.path) << c.text;
    }
}

TEST(CommandLine, JoinQuotesArgumentsWithBlanks) {
    EXPECT_EQ(CommandLine::Join({"/Play", "/media/my clip.mp4"}), "/Play \"/media/my clip.mp4\"");
    // This round trip shows that the quotes Join adds keep a path with a blank in one piece.
    EXPECT_EQ(CommandLine::Parse(CommandLine::Join({"/Play", "/media/my clip.mp4"})).path, "/media/my clip.mp4");
    // An empty list joins to an empty string.
    EXPECT_EQ(CommandLine::Join({}), "");
}
