/*
 * Tests MediaEntry. Create builds an entry from a name and fills title, location, extension, flags
 * and sizes from that name and from the file system. Derive redoes that split on an existing
 * entry, and Copy duplicates every field.
 */
#include "media/media_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::MediaEntry;

TEST(MediaEntry, DerivesLocalFilesAddressesTracksAndMissingFiles) {
    // The process id in the directory name keeps parallel runs apart; the directory is removed at
    // the end.
    const auto dir = std::filesystem::temp_directory_path() / ("myravia_entry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto song = dir / "song.mp3";
    std::ofstream(song) << std::string(3000, 'x');

    auto e = MediaEntry::Create(song.string());
    EXPECT_EQ(e->title, "song.mp3");
    EXPECT_EQ(e->location, dir.string());
    EXPECT_EQ(e->extension, "mp3");
    EXPECT_EQ(e->flags, 0x20000200u | MediaEntry::kLocalFile);
    EXPECT_EQ(e->size, 3000);
    // 3000 bytes gives sizeKB 2, so the kilobyte count rounds down (3000 / 1024 is about 2.9).
    EXPECT_EQ(e->sizeKB, 2);
    EXPECT_TRUE(e->IsPlayable());

    // An address splits at its last '/' into location and title, and its size is -1.
    auto url = MediaEntry::Create("http://example.test/clips/show.wmv");
    EXPECT_EQ(url->title, "show.wmv");
    EXPECT_EQ(url->location, "http://example.test/clips");
    EXPECT_EQ(url->flags, 0x40000020u | MediaEntry::kUrl);
    EXPECT_EQ(url->size, -1);

    auto track = MediaEntry::Create("Track03");
    EXPECT_EQ(track->flags, MediaEntry::kCdTrack);
    EXPECT_EQ(track->title, "Track03");
    EXPECT_FALSE(track->IsPlayable());

    // A missing file keeps the kind bits of its .avi name and adds kUnknownOrMissing, with both
    // sizes -1.
    auto missing = MediaEntry::Create((dir / "gone.avi").string());
    EXPECT_EQ(missing->flags, 0x40000100u | MediaEntry::kUnknownOrMissing);
    EXPECT_EQ(missing->size, -1);
    EXPECT_EQ(missing->sizeKB, -1);
    EXPECT_EQ(missing->title, "gone.avi");

    // Names from libraries made elsewhere still split at "\".
    auto windowsName = MediaEntry::Create("C:\\Media\\a.wav");
    EXPECT_EQ(windowsName->title, "a.wav");
    EXPECT_EQ(windowsName->location, "C:\\Media");
    EXPECT_EQ(windowsName->flags & MediaEntry::kUrl, 0u);

    // A directory is not a local file.
    auto folder = MediaEntry::Create(dir.string());
    EXPECT_EQ(folder->flags & MediaEntry::kLocalFile, 0u);
    std::filesystem::remove_all(dir);
}

TEST(MediaEntry, NoDotKeepsExtensionAndCopyCopiesEverything) {
    MediaEntry e;
    e.file = "plainname";
    e.extension = "old";
    e.title = "Kept";
    // With no dot in the name, Derive leaves extension and title as they were, and location
    // becomes the whole name.
    e.Derive();
    EXPECT_EQ(e.extension, "old");
    EXPECT_EQ(e.title, "Kept");
    EXPECT_EQ(e.location, "plainname");

    e.playCount = 4;
    // The loop count survives OR-ing 0x12 into loop, and the low 16 bits read back as 0x12, so the
    // count lives above those bits.
    e.SetLoopCount(3);
    e.loop |= 0x12;
    auto c = e.Copy();
    EXPECT_EQ(c->playCount, 4);
    EXPECT_EQ(c->LoopCount(), 3);
    EXPECT_EQ(c->loop & 0xFFFF, 0x12);
    EXPECT_EQ(c->title, "Kept");
    EXPECT_EQ(c->flags, e.flags);
}
