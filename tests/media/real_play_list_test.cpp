/*
 * Tests the reading of a Real playlist. IsPlayList knows one by its .ram or .rpm extension.
 * FirstClip and Clips pull playable lines from its text while skipping comments, blank lines,
 * nested lists, relative paths, unplayed schemes and lines with control bytes. Reading is bounded
 * by kMaxBytes and the clip count by kMaxClips.
 */
#include "media/real_play_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using myravia::RealPlayList;

// The match ignores letter case and a query after '?'; .rm and .ra are clips, and "ram" without a
// dot is nothing.
TEST(RealPlayList, ListsAreKnownByTheirExtension) {
    struct Case {
        const char* address;
        bool list;
    };
    for (const Case c :
         {Case{"/m/a.ram", true}, Case{"/m/A.RPM", true}, Case{"http://h/x.ram?x=1", true},
          Case{"/m/a.rm", false}, Case{"/m/a.ra", false}, Case{"/m/ram", false}, Case{"", false}})
        EXPECT_EQ(RealPlayList::IsPlayList(c.address), c.list) << c.address;
}

TEST(RealPlayList, FirstClipSkipsCommentsListsAndUnsafeLines) {
    struct Case {
        std::string text, clip;
    };
    const Case cases[] = {
        {"/m/a.rm\n/m/b.rm\n", "/m/a.rm"},
        {"# comment\r\n\r\n  rtsp://h.example/a.rm  \r\n", "rtsp://h.example/a.rm"},
        {"/m/self.ram\nhttp://h.example/other.rpm\n/m/a.ra", "/m/a.ra"},  // lists are never followed
        {"/m/self.ram\n/m/self.ram\n", ""},
        {"relative.rm\nfile:///m/a.rm\n", "file:///m/a.rm"},                         // only absolute paths
        {"javascript://alert(1)\ngopher://h/a.rm\nhttp://h/a.rm", "http://h/a.rm"},  // schemes we do not play
        {std::string("/m/a\0b.rm\n/m/c.rm", 17), "/m/c.rm"},                         // control bytes
        {"/m/a\x1b[2J.rm\n", ""},
        {"", ""},
        {"\n\n\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RealPlayList::FirstClip(c.text), c.clip) << c.text;

    // Only the first bytes are read: a clip beyond them is not seen.
    std::string padded(RealPlayList::kMaxBytes, '\n');
    EXPECT_EQ(RealPlayList::FirstClip(padded + "/m/late.rm"), "");
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "/m/self.ram\n";
    EXPECT_EQ(RealPlayList::FirstClip(many + "/m/a.rm"), "");  // beyond the bytes read
    // A line cut by the limit is dropped, not played in part.
    EXPECT_EQ(RealPlayList::FirstClip(std::string(RealPlayList::kMaxBytes - 4, '\n') + "/m/clip.rm"), "");
    // A last line without a newline is still read.
    EXPECT_EQ(RealPlayList::FirstClip("/m/x.ram\n/m/a.rm"), "/m/a.rm");
}

TEST(RealPlayList, ClipsAreEveryPlayableLineInOrderUpToTheCap) {
    struct Case {
        std::string text;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {"/m/a.rm\n# c\n/m/self.ram\n/m/show.smi\nhttp://h.example/b.ra\nrelative.rm\n/m/c.rm",
         {"/m/a.rm", "http://h.example/b.ra", "/m/c.rm"}},
        {"/m/a.rm\n/m/a.rm\n", {"/m/a.rm", "/m/a.rm"}},  // a clip named twice plays twice
        {"/m/self.ram\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RealPlayList::Clips(c.text), c.clips) << c.text;
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "/m/" + std::to_string(i) + ".rm\n";
    // Of 10000 lines only the first kMaxClips are kept, in file order, ending at /m/999.rm.
    const std::vector<std::string> clips = RealPlayList::Clips(many);
    ASSERT_EQ(clips.size(), RealPlayList::kMaxClips);
    EXPECT_EQ(clips.front(), "/m/0.rm");
    EXPECT_EQ(clips.back(), "/m/999.rm");
}
