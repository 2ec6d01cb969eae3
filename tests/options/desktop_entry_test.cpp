// The desktop entry names the player so that a desktop starts it with the
// file as one argument, whatever characters its path holds.
#include "options/desktop_entry.h"

#include <gtest/gtest.h>

#include <string>

using myravia::DesktopEntry;

// Each argument is double-quoted. Inside the quotes, a backslash goes before ", $, ` and \, and
// then every backslash is doubled again for the entry's own string escaping. For example, /a"b
// becomes /a\"b and then /a\\"b. A percent sign is doubled, and newline and tab become \n and \t.
// Any other control byte, including DEL, gives an empty result.
TEST(DesktopEntry, ExecArgumentsAreQuotedThenEscaped) {
    struct Case {
        const char* argument;
        const char* written;
    };
    const Case cases[] = {
        {"/usr/bin/mvplayer", R"("/usr/bin/mvplayer")"},
        {"/opt/My Apps/mvplayer", R"("/opt/My Apps/mvplayer")"},
        {R"(/a"b)", R"("/a\\"b")"},
        {"/a$HOME`id`", R"("/a\\$HOME\\`id\\`")"},
        {R"(/a\b)", R"("/a\\\\b")"},
        {"/100%/x", R"("/100%%/x")"},
        {"/a\nb\tc", R"("/a\nb\tc")"},
        {"/a\x01"
         "b",
         ""},
        {"/a\x7f", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopEntry::execArgument(c.argument), c.written) << c.argument;
}

// The MimeType list keeps the first occurrence of each valid name in order and drops the repeat
// and the two invalid names. Every entry is followed by a semicolon.
TEST(DesktopEntry, TextNamesProgramIconAndEachTypeOnce) {
    DesktopEntry::Fields f;
    f.program = "/opt/My Apps/mvplayer";
    f.icon = "myravia";
    f.mimeTypes = {"audio/mpeg", "video/mpeg", "audio/mpeg", "bad;type/x", "noslash", "x-content/audio-cdda"};
    const std::string text = DesktopEntry::text(f);
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("\nExec=\"/opt/My Apps/mvplayer\" /Play %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=myravia\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMimeType=audio/mpeg;video/mpeg;x-content/audio-cdda;\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
}

// A program path that cannot be written falls back to the bare program name. An icon that cannot
// be written drops the Icon key entirely.
TEST(DesktopEntry, WhatTheFileCannotCarryIsLeftOut) {
    DesktopEntry::Fields f;
    f.program = "/tmp/evil\x01name/mvplayer";
    f.icon = "/icons/a\nExec=rm -rf ~";
    const std::string text = DesktopEntry::text(f);
    EXPECT_NE(text.find("\nExec=mvplayer /Play %f\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Icon="), std::string::npos) << text;
    EXPECT_EQ(text.find("MimeType="), std::string::npos) << "no types, no key";
}

// A valid name has exactly one slash with text on both sides, and no spaces, semicolons or
// non-ASCII bytes.
TEST(DesktopEntry, MimeTypeNames) {
    for (const char* good :
         {"audio/mpeg", "application/vnd.rn-realmedia", "audio/x-ms-wma", "x-content/audio-cdda"})
        EXPECT_TRUE(DesktopEntry::isMimeTypeName(good)) << good;
    for (const char* bad :
         {"", "audio", "audio/", "/mpeg", "audio/mp eg", "a/b/c", "audio/mpeg;x", "audio/\xc3\xa9"})
        EXPECT_FALSE(DesktopEntry::isMimeTypeName(bad)) << bad;
}
