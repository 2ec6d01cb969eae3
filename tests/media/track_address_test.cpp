/*
 * Checks that TrackAddress::Parse takes a track number only from the last path component, which
 * must begin with the exact word Track followed by the number. Name writes the number back with
 * two digits, optionally adding the .cda extension.
 */
#include "media/track_address.h"

#include <gtest/gtest.h>

using namespace myravia;

TEST(TrackAddress, TheFileNamePartNamesTheTrack) {
    struct Case {
        const char* address;
        int track;
    };
    const Case cases[] = {
        {"Track03.cda", 3},
        {"Track03", 3},
        {"Track 7", 7},
        {"Track\t12.cda", 12},
        {"/media/cdrom/Track02.cda", 2},
        {"../discs/Track02.cda", 2},
        {"C:\\music\\Track05.cda", 5},
        {"track03", 0},  // the word is "Track"
        {"Tracks", 0},
        {"Track", 0},
        {"Track.cda", 0},
        {"MyTrack03.cda", 0},
        {"/Track03/song.mp3", 0},
        {"Track99999999999.cda", 0},  // no disc has such a track
        {"", 0},
    };
    // Zero stands for no track in every rejected case, including the out-of-range number.
    for (const Case& c : cases) EXPECT_EQ(TrackAddress::Parse(c.address), c.track) << c.address;
}

TEST(TrackAddress, NamesHaveTwoDigits) {
    EXPECT_EQ(TrackAddress::Name(3, false), "Track03");
    EXPECT_EQ(TrackAddress::Name(3, true), "Track03.cda");
    EXPECT_EQ(TrackAddress::Name(99, true), "Track99.cda");
}
