// Which addresses from outside the player may open.
#include "media/address_allow_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using myravia::AddressAllowList;

// Known streaming schemes pass in any letter case, as do plain absolute and relative paths. The
// playback library's own protocols, every file: form, a scheme without "//", "-" and the empty
// string are refused.
TEST(AddressAllowList, StreamingProtocolsAndLocalPathsPassTheRestIsRefused) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"/home/user/clip.mp4", true},
        {"relative/clip.mp3", true},
        {"http://example.test/a.mp3", true},
        {"HTTPS://example.test/a.mp3", true},
        {"mms://example.test/live", true},
        {"mmsh://example.test/live", true},
        {"mmst://example.test/live", true},
        {"rtsp://example.test:554/live", true},
        {"rtmp://example.test/app/live", true},
        {"ftp://example.test/a.mp3", true},
        {"edl://clip.mp4,0,5;clip.mp4,9,1", false},
        {"av://lavfi:sine", false},
        {"lavfi://sine", false},
        {"lavfi:[sine]", false},
        {"fd://0", false},
        {"fdclose://3", false},
        {"memory://bytes", false},
        {"file:///etc/passwd", false},
        {"file:clip.mp4", false},
        {"appending://clip.mp4", false},
        {"slice://0-10@clip.mp4", false},
        {"http:clip.mp4", false},
        {"-", false},
        {"", false},
    };
    // Streaming the address into the failure names the case that failed.
    for (const Case& c : cases) EXPECT_EQ(AddressAllowList::Allows(c.address), c.allowed) << c.address;
}

// A colon that is no known scheme is allowed only while a file of that exact name exists; the same
// text is refused once the file is removed.
TEST(AddressAllowList, AnExistingFileWhoseNameLooksLikeASchemeOpens) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // The relative name resolves against the working directory, so the test moves into the
    // temporary directory and moves back at the end for later tests in the process.
    ASSERT_EQ(::chdir(testing::TempDir().c_str()), 0);
    { std::ofstream("track:1.mp3") << "x"; }
    EXPECT_TRUE(AddressAllowList::Allows("track:1.mp3"));
    std::remove("track:1.mp3");
    EXPECT_FALSE(AddressAllowList::Allows("track:1.mp3"));
    ASSERT_EQ(::chdir(before), 0);
}
