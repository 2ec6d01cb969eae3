/*
 * Tests CdTrackList, which reads a disc through a CdAudioDevice into one MediaEntry per audio
 * track and builds a DiscToc for the database lookup. ReadDisc opens the device when it is closed
 * and closes it afterwards. It reports a disc with no audio tracks through ok and an error text.
 * ApplyLookup renames the entries from lookup records matched by track number. LengthText formats
 * a length in seconds.
 */
#include "cd/cd_track_list.h"

#include <gtest/gtest.h>

#include "cd/cd_audio_device.h"
#include "support/fake_cd_service.h"

using namespace myravia;
using myravia::test::FakeCdService;

TEST(CdTrackList, OneEntryPerTrackWithPlainNames) {
    // Tracks of 3, 65, 0 and 7 seconds are 225, 4875, 0 and 525 frames long, so they start at
    // frames 0, 225, 5100 and 5100.
    FakeCdService cd = FakeCdService::WithSeconds({3, 65, 0, 7});
    CdAudioDevice device(cd, [] { return std::string("/dev/sr0"); });
    const auto disc = CdTrackList::ReadDisc(device);
    ASSERT_TRUE(disc.ok);
    ASSERT_EQ(disc.entries.size(), 4u);
    const MediaEntry& third = *disc.entries[2];
    EXPECT_EQ(third.title, "Track03");
    EXPECT_EQ(third.file, "Track03");
    EXPECT_EQ(third.author, "Unknown");
    EXPECT_EQ(third.copyright, "");
    EXPECT_EQ(third.extension, "cda");
    // An entry made from the disc alone is named "TrackNN" in both title and file, with author
    // "Unknown" and the CD-track flag.
    EXPECT_EQ(third.flags, MediaEntry::kCdTrack);
    EXPECT_EQ(disc.entries[1]->length, 65);
    EXPECT_EQ(third.length, 0);
    // The device was opened for the read and closed after it.
    EXPECT_EQ(cd.calls.front(), "open:/dev/sr0");
    EXPECT_FALSE(cd.isOpen());
    // The table for the lookup counts the lead-in.
    EXPECT_EQ(disc.toc.trackOffsets, (std::vector<int>{150, 375, 5250, 5250}));
    EXPECT_EQ(disc.toc.leadOutOffset, 5250 + 525);
    EXPECT_EQ(disc.toc.devicePath, "/dev/sr0");
}

TEST(CdTrackList, AnOpenDeviceIsUsedAndLeftOpen) {
    FakeCdService cd = FakeCdService::WithSeconds({3, 4});
    // An empty path query is enough here, because the device is opened before ReadDisc runs.
    CdAudioDevice device(cd, {});
    ASSERT_TRUE(device.Open());
    cd.calls.clear();
    const auto disc = CdTrackList::ReadDisc(device);
    EXPECT_TRUE(disc.ok);
    // A device already open is read without any open or close call and stays open.
    EXPECT_TRUE(cd.calls.empty());
    EXPECT_TRUE(cd.isOpen());
}

TEST(CdTrackList, DiscsWithNothingToList) {
    struct Case {
        const char* what;
        std::vector<FakeCdService::Track> tracks;
        bool hasDisc;
        const char* error;
    };
    // Having no disc and having no audio track give different error texts; a data-only disc and an
    // empty table share one.
    const Case cases[] = {
        {"no disc", {}, false, "There is no disc in the drive."},
        {"a data disc", {{750, false}}, true, "The disc in the drive holds no audio tracks."},
        {"an empty table", {}, true, "The disc in the drive holds no audio tracks."},
    };
    for (const Case& c : cases) {
        FakeCdService cd;
        cd.disc = c.tracks;
        cd.hasDisc = c.hasDisc;
        CdAudioDevice device(cd, {});
        const auto disc = CdTrackList::ReadDisc(device);
        EXPECT_FALSE(disc.ok) << c.what;
        EXPECT_TRUE(disc.entries.empty()) << c.what;
        EXPECT_EQ(disc.error, c.error) << c.what;
    }
}

TEST(CdTrackList, DataTracksOfAMixedDiscAreLeftOut) {
    FakeCdService cd = FakeCdService::WithSeconds({3, 4});
    // The 750-frame data track gets no entry, but it still counts in trackCount and in the table's
    // offsets.
    cd.disc.push_back({750, false});
    CdAudioDevice device(cd, {});
    const auto disc = CdTrackList::ReadDisc(device);
    ASSERT_TRUE(disc.ok);
    EXPECT_EQ(disc.entries.size(), 2u);
    EXPECT_EQ(disc.trackCount, 3);
    EXPECT_EQ(disc.toc.trackOffsets.size(), 3u);
}

TEST(CdTrackList, LookupRecordsNameTheTracks) {
    std::vector<std::unique_ptr<MediaEntry>> owned;
    for (int t = 1; t <= 3; ++t) owned.push_back(CdTrackList::PlainEntry(t, 10));
    // Sorted by the user: the records still go by track number.
    std::vector<MediaEntry*> entries{owned[2].get(), owned[0].get(), owned[1].get()};
    const std::vector<TrackRecord> records{{"Album", "Rock", "One", "Ann"}, {"Album", "Rock", "Two", "Bob"}};
    CdTrackList::ApplyLookup(entries, records);
    EXPECT_EQ(owned[0]->title, "One");
    EXPECT_EQ(owned[0]->file, "Track01.cda");
    EXPECT_EQ(owned[0]->author, "Ann");
    EXPECT_EQ(owned[0]->copyright, "Album");
    EXPECT_EQ(owned[1]->title, "Two");
    // Beyond the records: the plain name stays.
    EXPECT_EQ(owned[2]->title, "Track03");
    EXPECT_EQ(owned[2]->file, "Track03");
    EXPECT_EQ(owned[2]->author, "Unknown");
}

TEST(CdTrackList, LengthTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Zero and negative lengths give empty text, and minutes are not folded into hours: 3600 s
    // gives "60:00".
    for (const Case c : {Case{0, ""}, Case{5, "00:05"}, Case{65, "01:05"}, Case{3600, "60:00"}, Case{-3, ""}})
        EXPECT_EQ(CdTrackList::LengthText(c.seconds), c.text) << c.seconds;
}
