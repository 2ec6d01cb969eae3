/*
 * Tests the menu line a track gets from its stream details: the number, the title, the language in
 * brackets, and the codec and external marker in parentheses, with empty parts left out.
 */
#include "media/media_track.h"

#include <gtest/gtest.h>

using myravia::MediaTrack;
using myravia::TrackKind;

TEST(MediaTrack, MenuLinesFromWhatTheFileSays) {
    struct Case {
        MediaTrack track;
        std::string line;
    };
    // Titles stop at 60 bytes before "...": here 27 bytes of words and 33 x's. The accented title
    // reaches 60 bytes with one é, and a second é would split a two-byte character, so it is left
    // out.
    const std::string longName = "Director's commentary with " + std::string(60, 'x');
    const std::string accents = std::string(58, 'a') + "\xC3\xA9\xC3\xA9";  // the second é does not fit
    const Case cases[] = {
        {{TrackKind::Audio, 1, "Stereo", "eng", "aac", false, true}, "1: Stereo [eng] (aac)"},
        {{TrackKind::Subtitle, 3, "", "", "subrip", true, false}, "3: (subrip, external)"},
        {{TrackKind::Subtitle, 2, "", "", "", true, false}, "2: (external)"},
        {{TrackKind::Audio, 4, "", "", "", false, false}, "4:"},
        {{TrackKind::Subtitle, 5, "two\nlines\tand tab", "de\rx", "ass", false, false},
         "5: two lines and tab [de x] (ass)"},
        {{TrackKind::Audio, 6, longName, "", "", false, false},
         ("6: Director's commentary with " + std::string(33, 'x') + "...")},
        {{TrackKind::Audio, 7, accents, "", "", false, false},
         ("7: " + std::string(58, 'a') + "\xC3\xA9...")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.track.Label(), c.line) << c.track.title;
}
