// The disc id and the file that keeps a disc's record between runs.
#include "cd/disc_cache.h"
#include "cd/disc_id.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace myravia {
namespace {

// Builds a table with an empty device path.
DiscToc toc(std::vector<int> offsets, int leadOut) { return {std::move(offsets), leadOut, {}}; }

TEST(DiscId, MatchesTheDatabaseAlgorithmWorkedByHand) {
    struct Case {
        DiscToc toc;
        unsigned id;
        const char* text;
    } cases[] = {
        // Starts at 150, 15000, 30000 frames = 2, 200, 400 s; digit sums
        // 2 + 2 + 4 = 8. Lead-out 45000 frames = 600 s; playing time
        // 600 - 2 = 598 = 0x256; 3 tracks. 0x08 << 24 | 0x0256 << 8 | 0x03.
        {toc({150, 15000, 30000}, 45000), 0x08025603u, "08025603"},
        // Starts at 150, 20000, 40000, 60000 frames = 2, 266, 533, 800 s;
        // digit sums 2 + 14 + 11 + 8 = 35 = 0x23. Lead-out 80000 frames =
        // 1066 s; 1066 - 2 = 1064 = 0x428; 4 tracks.
        {toc({150, 20000, 40000, 60000}, 80000), 0x23042804u, "23042804"},
        // One track from 182 frames (2 s) to 3000 frames (40 s): sum 2,
        // playing time 38 = 0x26.
        {toc({182}, 3000), 0x02002601u, "02002601"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DiscId::compute(c.toc), c.id);
        EXPECT_EQ(DiscId::text(c.toc), c.text);
    }
    // 99 tracks of 60 s each: digit sums of 2, 62, 122, ... wrap at 255.
    DiscToc full;
    unsigned sums = 0;
    for (int i = 0; i < 99; ++i) {
        const int second = 2 + 60 * i;
        full.trackOffsets.push_back(second * 75);
        for (int n = second; n > 0; n /= 10) sums += static_cast<unsigned>(n % 10);
    }
    // The lead-out lies 5940 s after the first track's start at 2 s. The expected id puts the
    // digit sum mod 255 in the top byte, 5940 in the middle bits and the count of 99 in the low
    // byte.
    full.leadOutOffset = (2 + 60 * 99) * 75;
    EXPECT_EQ(DiscId::compute(full), ((sums % 255u) << 24) | (5940u << 8) | 99u);
}

// The first track may not start before frame 150, starts must strictly increase, and the lead-out
// must come after the last start. One frame past 100 minutes (450000 frames) is refused, and so
// are 100 tracks.
TEST(DiscId, OnlyASoundTableIsAskedAbout) {
    struct Case {
        DiscToc toc;
        bool usable;
    } cases[] = {
        {toc({150, 15000}, 30000), true},          {toc({}, 30000), false},
        {toc({149, 15000}, 30000), false},          // inside the lead-in
        {toc({150, 150}, 30000), false},            // tracks out of order
        {toc({150, 15000}, 15000), false},          // lead-out before the end
        {toc({150}, 100 * 60 * 75 + 1), false},     // longer than any disc
        {toc(std::vector<int>(100, 0), 0), false},  // more tracks than a CD holds
    };
    for (const Case& c : cases) EXPECT_EQ(DiscId::usable(c.toc), c.usable);
}

// The sample holds an empty middle title and non-ASCII UTF-8 bytes, and is marked edited, so a
// round trip covers all three.
StoredDisc sample() {
    StoredDisc s;
    s.toc = toc({150, 15000, 30000}, 45000);
    s.disc = {"rock",        "08025603",
              "Night Songs", "The Hollow Pines",
              "Indie Rock",  {"Morning", "", "Caf\xC3\xA9 \xE2\x99\xAB"}};
    s.edited = true;
    return s;
}

// A serialized record parses back with every field, the empty title and the edited flag included.
TEST(DiscCache, KeepsARecordWhole) {
    const std::string bytes = DiscCache::serialize(sample());
    const auto back = DiscCache::parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toc.trackOffsets, sample().toc.trackOffsets);
    EXPECT_EQ(back->toc.leadOutOffset, 45000);
    EXPECT_EQ(back->disc.title, "Night Songs");
    EXPECT_EQ(back->disc.artist, "The Hollow Pines");
    EXPECT_EQ(back->disc.genre, "Indie Rock");
    EXPECT_EQ(back->disc.category, "rock");
    EXPECT_EQ(back->disc.trackTitles, sample().disc.trackTitles);
    EXPECT_TRUE(back->edited);
}

TEST(DiscCache, TextsCannotBreakTheFile) {
    StoredDisc s = sample();
    // Each line break turns into a space, so a value cannot open an "end" or "track" line of its
    // own.
    s.disc.title = "Album\nend\ntrack Injected";
    s.disc.trackTitles = {"one\r\ntrack two"};
    const auto back = DiscCache::parse(DiscCache::serialize(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->disc.title, "Album end track Injected");
    // The "\r\n" inside the track title still leaves a single track.
    ASSERT_EQ(back->disc.trackTitles.size(), 1u);
}

// Every prefix, the empty one included, is refused, so a file counts only when it is complete
// through its end line.
TEST(DiscCache, EveryCutOfTheFileIsRefused) {
    const std::string bytes = DiscCache::serialize(sample());
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(DiscCache::parse(std::string_view(bytes).substr(0, n))) << "cut at " << n;
}

TEST(DiscCache, HostileFilesAreRefused) {
    // A file starts with "Myravia disc 1" and a "toc" line of the track starts with the lead-out
    // last.
    const std::string head = "Myravia disc 1\ntoc 150 15000 30000 45000\n";
    std::string hundredTracks = head;
    // A hundred track lines, two hundred table entries and a file one byte over kMaxFileBytes are
    // each refused whole.
    for (int i = 0; i < 100; ++i) hundredTracks += "track t\n";
    hundredTracks += "end\n";
    std::string longToc = "Myravia disc 1\ntoc";
    for (int i = 0; i < 200; ++i) longToc += " " + std::to_string(150 + i * 100);
    longToc += "\nend\n";
    const char* cases[] = {
        "",
        "end\n",
        "Myravia disc 2\ntoc 150 45000\nend\n",        // another format
        "Myravia disc 1\nend\n",                       // no table
        "Myravia disc 1\ntoc 150\nend\n",              // no lead-out
        "Myravia disc 1\ntoc 15000 150 45000\nend\n",  // out of order
        "Myravia disc 1\ntoc 150 -5 45000\nend\n",
        "Myravia disc 1\ntoc 150 99999999999 45000\nend\n",
        "Myravia disc 1\ntoc 150 x 45000\nend\n",
        "Myravia disc 1\ntoc 150  45000\nend\n",
        "Myravia disc 1\ntoc 150 45000\ntoc 150 45000\nend\n",  // two tables
        "Myravia disc 1\ntoc 150 45000\nedited 2\nend\n",
        "Myravia disc 1\ntoc 150 45000\nmystery value\nend\n",
        "Myravia disc 1\ntoc 150 45000\nnospace\nend\n",
        "Myravia disc 1\ntoc 150 45000\nend\ntrack after the end\n",
    };
    for (const char* c : cases) EXPECT_FALSE(DiscCache::parse(c)) << c;
    EXPECT_FALSE(DiscCache::parse(hundredTracks));
    EXPECT_FALSE(DiscCache::parse(longToc));
    EXPECT_FALSE(DiscCache::parse(std::string(DiscCache::kMaxFileBytes + 1, 'x')));
    // Bad bytes inside a value are cleaned, not refused.
    const auto bad = DiscCache::parse(head + "album \xFF\xFE\nend\n");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->disc.title, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

class DiscCacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep each test's folder apart, and the folder is
        // emptied before and after the test.
        folder_ = std::filesystem::temp_directory_path() /
                  ("myravia_disc_cache_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(DiscCacheFolder, FindsTheRecordOnlyForTheSameTable) {
    // The cache is given a folder that does not exist yet, so save has to create it.
    DiscCache cache((folder_ / "Discs").string());
    // Nothing is found before the first save.
    EXPECT_FALSE(cache.load(sample().toc));
    ASSERT_TRUE(cache.save(sample()));
    const auto back = cache.load(sample().toc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->disc.title, "Night Songs");
    // A record's file is named by the disc id's text plus ".disc".
    EXPECT_EQ(std::filesystem::path(cache.fileFor(sample().toc)).filename(), "08025603.disc");
    // Another disc with the same id (a frame later, same seconds) is not this one.
    DiscToc twin = sample().toc;
    // 15001 frames is still 200 whole seconds, so the id is unchanged. Load compares the whole
    // table and refuses the twin.
    twin.trackOffsets[1] += 1;
    ASSERT_EQ(DiscId::compute(twin), DiscId::compute(sample().toc));
    EXPECT_FALSE(cache.load(twin));
}

TEST_F(DiscCacheFolder, ADamagedFileIsNoRecord) {
    DiscCache cache(folder_.string());
    ASSERT_TRUE(cache.save(sample()));
    {
        std::ofstream out(cache.fileFor(sample().toc), std::ios::binary | std::ios::trunc);
        // The overwritten file stops partway through a value and has no end line.
        out << "Myravia disc 1\ntoc 150 15000 30000 45000\nalbum Half wri";
    }
    EXPECT_FALSE(cache.load(sample().toc));
}

TEST_F(DiscCacheFolder, ANewRecordIsReadableByItsOwnerOnly) {
    DiscCache cache(folder_.string());
    // Under umask 022 a plainly created file would let others read it, yet the saved record allows
    // owner read and write only.
    const mode_t old = ::umask(022);
    const bool saved = cache.save(sample());
    ::umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::filesystem::status(cache.fileFor(sample().toc)).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace myravia
