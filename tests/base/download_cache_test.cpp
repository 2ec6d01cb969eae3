/*
 * Tests the download cache's index file and its numbered cache files. A record is a six-byte
 * header followed by a pipe-separated body. The header holds the body length in decimal, padded
 * with zero bytes. Loading the index keeps only entries whose files still exist inside the cache
 * folder and are recent enough, deletes the files of expired entries, and removes the index file.
 * Numbering of new `mvtmp_N` files follows the highest surviving entry. Saving writes the index
 * again, readable by its owner only.
 */
#include "base/download_cache.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace myravia;

namespace {

// Each test gets its own root, named by process id and test name, so parallel or repeated runs
// never share files. SetUp clears whatever a crashed earlier run left there.
class DownloadCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("myravia_cache_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "Cache";
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string touch(const std::string& name) {
        const fs::path p = folder / name;
        std::ofstream(p) << "movie";
        return p.string();
    }
    // The test moves an entry's age by moving `served`: the server date is `served`, and the
    // last-modified time is one hour before it. The address is made from the file name, so every
    // entry's address is distinct.
    CacheEntry entryFor(const std::string& file, std::time_t served) {
        CacheEntry e;
        e.address = "http://guide.example/v2/" + fs::path(file).filename().string() + ".swf";
        e.localFile = file;
        e.lastModified = CacheTime::fromLocalTimeT(served - 3600);
        e.serverDate = CacheTime::fromLocalTimeT(served);
        return e;
    }
    void writeIndex(const std::string& bytes) {
        std::ofstream(folder / "mvCache.csf", std::ios::binary) << bytes;
    }

    fs::path root, folder;
    // Passed by reference to every cache built in a test, so caches in one test share this mutex.
    std::mutex lock;
    // A fixed clock, so each expiry case lands on the same side of the cutoff on every run.
    const std::time_t now = 1700000000;
};

}  // namespace

TEST_F(DownloadCacheTest, RecordBytesMatchTheIndexFormat) {
    CacheEntry e;
    e.address = "address";
    e.localFile = "path";
    e.lastModified = {1999, 12, 3, 1, 10, 20, 30, 0};
    e.serverDate = {2000, 1, 5, 14, 9, 0, 0, 0};
    // The eight date fields of each time appear in the order given above. The body here is 56
    // bytes, so the expected header is "56" followed by four zero bytes.
    const std::string body = "address|path|1999|12|3|1|10|20|30|0|2000|1|5|14|9|0|0|0|";
    const std::string header =
        std::to_string(body.size()) + std::string(6 - std::to_string(body.size()).size(), '\0');
    EXPECT_EQ(DownloadCache::EncodeRecord(e), header + body);
    // A reader that pads differently after the zero byte must still load.
    std::string other = std::to_string(body.size()) + '\0' + "xyz" + body;
    // "56", a zero byte and "xyz" still make six bytes. The decoder must take the length only up
    // to the zero byte and start the body at byte six, whatever the padding holds.
    ASSERT_EQ(other.size(), 6 + body.size());
    auto decoded = DownloadCache::DecodeRecords(other);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], e);
}

TEST_F(DownloadCacheTest, ExpiryAndNumberingOnLoad) {
    const std::string fresh = touch("mvtmp_7");
    const std::string old = touch("mvtmp_12");
    const std::string alsoFresh = touch("mvtmp_3");
    // Entries aged 13 days and 0 days stay, one aged 15 days expires, and `mvtmp_9` was never
    // created. The survivors keep their order from the index.
    std::string bytes =
        DownloadCache::EncodeRecord(entryFor(fresh, now - 13 * 86400)) +
        DownloadCache::EncodeRecord(entryFor(old, now - 15 * 86400)) +
        DownloadCache::EncodeRecord(entryFor((folder / "mvtmp_9").string(), now)) +  // vanished
        DownloadCache::EncodeRecord(entryFor(alsoFresh, now));
    writeIndex(bytes);

    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    ASSERT_EQ(cache.Entries().size(), 2u);
    EXPECT_EQ(cache.Entries()[0].localFile, fresh);
    EXPECT_EQ(cache.Entries()[1].localFile, alsoFresh);
    EXPECT_FALSE(fs::exists(old)) << "an expired entry's file is deleted";
    EXPECT_FALSE(fs::exists(folder / "mvCache.csf")) << "the index is written again at exit";
    // The expired mvtmp_12 no longer counts: the next file follows mvtmp_7.
    EXPECT_EQ(fs::path(cache.AllocateCacheFile()).filename(), "mvtmp_8");

    // A save followed by a fresh load must give back exactly the entries kept above.
    ASSERT_TRUE(cache.SaveCacheIndex());
    DownloadCache again(folder.string(), lock);
    again.LoadCacheIndex(now);
    EXPECT_EQ(again.Entries(), cache.Entries());
}

TEST_F(DownloadCacheTest, NextNumberFollowsTheHighestEntry) {
    writeIndex(DownloadCache::EncodeRecord(entryFor(touch("mvtmp_7"), now)) +
               DownloadCache::EncodeRecord(entryFor(touch("mvtmp_12"), now)));
    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    // The next number comes from the highest entry, 12, not from the count of entries, which is
    // two.
    EXPECT_EQ(cache.AllocateCacheFile(), (folder / "mvtmp_13").string());
    EXPECT_EQ(cache.AllocateCacheFile(), (folder / "mvtmp_14").string());
}

TEST_F(DownloadCacheTest, DamagedIndexesKeepTheRecordsBeforeTheDamage) {
    const std::string a = touch("mvtmp_1");
    const std::string good = DownloadCache::EncodeRecord(entryFor(a, now));
    const std::string second = DownloadCache::EncodeRecord(entryFor(touch("mvtmp_2"), now));
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
    };
    // Every case starts with one good record. Damage after it stops the load but never costs the
    // records already read.
    const Case cases[] = {
        {"cut inside the second body", good + second.substr(0, second.size() - 5), 1},
        {"cut inside the second header", good + second.substr(0, 3), 1},
        {"garbage length field", good + std::string("ab\0\0\0\0", 6) + second, 1},
        {"length without its zero byte", good + "12x456" + second, 1},
        {"length far beyond the data", good + std::string("99999\0", 6) + "short", 1},
        {"record with missing fields",
         DownloadCache::EncodeRecord(entryFor(a, now)).substr(0, 0) + std::string("9\0\0\0\0\0", 6) +
             "only|two|" + good,
         1},
        {"body over 2048 bytes",
         [&] {
             CacheEntry big = entryFor(touch("mvtmp_3"), now);
             big.address = "http://guide.example/" + std::string(5000, 'q');
             return good + DownloadCache::EncodeRecord(big);
         }(),
         2},
    };
    for (const Case& c : cases) {
        writeIndex(c.bytes);
        DownloadCache cache(folder.string(), lock);
        cache.LoadCacheIndex(now);
        EXPECT_EQ(cache.Entries().size(), c.kept) << c.what;
        // A damaged index must not make the loader delete the file of a good entry.
        EXPECT_TRUE(fs::exists(a)) << c.what;
    }
}

TEST_F(DownloadCacheTest, HostileIndexNeverTouchesFilesOutsideTheCache) {
    const fs::path outside = root / "precious.txt";
    std::ofstream(outside) << "keep me";
    // The text begins with the cache folder and the name looks like a cache file, but `..` puts it
    // in the root. A lexical prefix test alone would accept it.
    const fs::path sneaky = folder / ".." / "mvtmp_5";
    std::ofstream(sneaky) << "keep me too";
    // Three of these entries are 30 days old, so a loader that trusted the paths would delete the
    // files they name.
    std::string bytes = DownloadCache::EncodeRecord(entryFor(outside.string(), now - 30 * 86400)) +
                        DownloadCache::EncodeRecord(entryFor(sneaky.string(), now - 30 * 86400)) +
                        DownloadCache::EncodeRecord(entryFor("/etc/passwd", now - 30 * 86400)) +
                        DownloadCache::EncodeRecord(entryFor("/etc/passwd", now));
    writeIndex(bytes);
    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    EXPECT_TRUE(cache.Entries().empty()) << "files outside the cache folder are not cache entries";
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(sneaky));
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

// With no index to read, every file whose name starts with `mvtmp_` is deleted, even one with an
// extension. Other files stay.
TEST_F(DownloadCacheTest, MissingIndexClearsTemporaryFilesOnly) {
    touch("mvtmp_4");
    touch("mvtmp_5.swf");
    touch("notes.txt");
    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    EXPECT_FALSE(fs::exists(folder / "mvtmp_4"));
    EXPECT_FALSE(fs::exists(folder / "mvtmp_5.swf"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(DownloadCacheTest, DeleteEverythingAndNumberingOverflow) {
    const std::string a = touch("mvtmp_1");
    writeIndex(DownloadCache::EncodeRecord(entryFor(a, now)));
    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    ASSERT_EQ(cache.Entries().size(), 1u);
    cache.AllocateCacheFile();
    cache.SaveCacheIndex();
    // Clears entries, files and the index file together. Numbering then restarts at 1 even though
    // `mvtmp_2` was allocated before.
    cache.DeleteEverything();
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(folder / "mvCache.csf"));
    EXPECT_EQ(fs::path(cache.AllocateCacheFile()).filename(), "mvtmp_1");

    const std::string b = touch("mvtmp_2");
    cache.Append(entryFor(b, now));
    // `NextNumber()` hands out a reference, so the test can place the counter just below and at
    // the limit.
    cache.NextNumber() = 999899;
    EXPECT_FALSE(cache.CheckNumberingOverflow());
    cache.NextNumber() = 999900;
    // Reaching 999900 empties the cache, deletes its files and restarts numbering, the same as
    // `DeleteEverything`.
    EXPECT_TRUE(cache.CheckNumberingOverflow());
    EXPECT_TRUE(cache.Entries().empty());
    EXPECT_FALSE(fs::exists(b));
    EXPECT_EQ(fs::path(cache.AllocateCacheFile()).filename(), "mvtmp_1");
}

TEST_F(DownloadCacheTest, SaveSkipsVanishedFilesAndEmptyIndexGivesEmptyFile) {
    DownloadCache cache(folder.string(), lock);
    cache.LoadCacheIndex(now);
    cache.Append(entryFor(touch("mvtmp_1"), now));
    // This entry's file was never created, so the save leaves it out and the index decodes to one
    // record.
    cache.Append(entryFor((folder / "mvtmp_2").string(), now));
    ASSERT_TRUE(cache.SaveCacheIndex());
    std::ifstream in(folder / "mvCache.csf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(DownloadCache::DecodeRecords(bytes).size(), 1u);

    // Never loaded and never appended to, so the save writes a zero-byte index rather than
    // skipping the write.
    DownloadCache empty(folder.string(), lock);
    ASSERT_TRUE(empty.SaveCacheIndex());
    EXPECT_EQ(fs::file_size(folder / "mvCache.csf"), 0u);
}

// The index names the addresses the user visited: for the user alone.
TEST_F(DownloadCacheTest, ANewIndexIsReadableByItsOwnerOnly) {
    DownloadCache cache(folder.string(), lock);
    cache.Append(entryFor(touch("mvtmp_1"), now));
    // Under umask 022 a file created with default permissions would be 0644. An exact 0600 shows
    // that the save sets the mode itself. The old umask is restored before the assertion, so a
    // failure cannot leave the process with the changed mask.
    const mode_t old = ::umask(022);
    const bool saved = cache.SaveCacheIndex();
    ::umask(old);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(folder / "mvCache.csf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}
