/*
 * Checks how CD positions pack into one 32-bit word with one field per byte, and how frame counts
 * convert to and from minute-second-frame form at 75 frames per second.
 */
#include "media/cd_time.h"

#include <gtest/gtest.h>

using namespace myravia;

// Tmsf(3, 1, 2, 4) puts the track in byte 0, then minutes, seconds and frames: 0x04020103.
TEST(CdTime, PacksTrackMinutesSecondsFramesIntoBytesZeroToThree) {
    const std::uint32_t tmsf = CdTime::Tmsf(3, 1, 2, 4);
    EXPECT_EQ(tmsf, 0x04020103u);
    EXPECT_EQ(CdTime::Track(tmsf), 3);
    EXPECT_EQ(CdTime::TmsfMinutes(tmsf), 1);
    EXPECT_EQ(CdTime::TmsfSeconds(tmsf), 2);
    EXPECT_EQ(CdTime::TmsfFrames(tmsf), 4);
    EXPECT_EQ(CdTime::Msf(1, 2, 4), 0x040201u);
    // TMSF (track, L) is the track and L's bytes shifted up by one.
    EXPECT_EQ(CdTime::TmsfOf(3, CdTime::Msf(1, 2, 4)), tmsf);
}

// At 75 frames a second, 75 * 61 + 10 = 4585 frames is 1 minute, 1 second and 10 frames, and
// SecondsOfMsf drops the frames.
TEST(CdTime, FramesAndWholeSecondsRoundTrip) {
    struct Case {
        int frames;
        int minutes, seconds, rest;
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {74, 0, 0, 74}, {75, 0, 1, 0}, {75 * 61 + 10, 1, 1, 10}, {75 * 3600, 60, 0, 0}};
    for (const Case& c : cases) {
        const std::uint32_t msf = CdTime::MsfOfFrames(c.frames);
        EXPECT_EQ(CdTime::MsfMinutes(msf), c.minutes) << c.frames;
        EXPECT_EQ(CdTime::MsfSeconds(msf), c.seconds) << c.frames;
        EXPECT_EQ(CdTime::MsfFrames(msf), c.rest) << c.frames;
        EXPECT_EQ(CdTime::FramesOfMsf(msf), c.frames);
        EXPECT_EQ(CdTime::SecondsOfMsf(msf), c.minutes * 60 + c.seconds);
    }
}

// 75 * 60 * 1000 frames is 1000 minutes, too many for one byte, so minutes stop at 255; a negative
// count gives 0.
TEST(CdTime, LengthsBeyondAByteOfMinutesStayAtTheLargest) {
    const std::uint32_t msf = CdTime::MsfOfFrames(75 * 60 * 1000);
    EXPECT_EQ(CdTime::MsfMinutes(msf), 255);
    EXPECT_EQ(CdTime::MsfOfFrames(-5), 0u);
}
