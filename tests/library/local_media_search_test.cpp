/*
 * These tests cover how local media files are found and filed. The category table is matched by
 * file extension. LocalMediaSearch walks a temporary folder tree and reports folders through
 * callbacks, and a poll callback or a folder callback can cancel the walk. Folders can be skipped,
 * and folders on another mounted file system are not entered. The last test hands the search's
 * results to a LibraryTree built from the default layout and checks that each modern clip is filed
 * exactly once, under Audio or Video.
 */
#include "library/library_tree.h"
#include "library/local_media_search.h"
#include "library/media_category_table.h"
#include "media/media_kinds.h"
#include "media/open_file_filters.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::LibraryTree;
using myravia::LocalMediaSearch;
using myravia::MediaCategoryTable;
namespace fs = std::filesystem;

namespace {

// Builds a fresh folder tree for each test. It holds media files, hidden and temporary names, a
// non-media file, a directory symlink that loops back, and a file symlink.
class SearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes from sharing one tree.
        root = fs::temp_directory_path() / ("myravia_search_" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that was cut short, so the expected counts hold.
        fs::remove_all(root);
        // Seven of these paths are expected as results. The rest cover a file in a hidden folder,
        // a hidden file, a CD track, a partial download, a backup, a text file, and a hidden
        // folder whose name ends in a media extension.
        for (const char* f : {"a/one.mp3", "a/b/two.WMV", "a/b/c/three.wma", "a/.hidden/no.mp3",
                              "a/.shown.mp3", "a/disc.cda", "a/get.mp3.part", "a/old.mp3~", "a/notes.txt",
                              "d/four.avi", "d/.cache.mp3/inner.mp3", "z.mpeg"}) {
            fs::create_directories((root / f).parent_path());
            // One byte is enough: the search judges only names, so content never matters here.
            std::ofstream(root / f) << "x";
        }
        // Makes a/b/loop point back at a, which would give an endless walk if directory links were
        // followed.
        fs::create_directory_symlink(root / "a", root / "a/b/loop");
        // A link to a file, unlike the directory link, is expected among the results as
        // d/link.mpeg.
        fs::create_symlink(root / "z.mpeg", root / "d/link.mpeg");
    }
    void TearDown() override { fs::remove_all(root); }

    // Strips the root and the separator after it from each result. This relies on every result
    // path starting with the root string followed by one separator character.
    std::vector<std::string> relative(const LocalMediaSearch& s) const {
        std::vector<std::string> out;
        for (const auto& r : s.results()) out.push_back(r.path.substr(root.string().size() + 1));
        return out;
    }

    fs::path root;
};

}  // namespace

// findRow matches the last extension of a path without regard to case and returns the row index,
// or -1 when nothing matches.
TEST(MediaCategoryTable, FindRowIgnoresCaseAndNeverMatchesCdTracks) {
    struct Case {
        const char* path;
        const char* category;  // null: no row
        std::uint32_t flags;
    };
    // ".***" is the extension of row 0, yet "odd.***" gets no row. "x.mp33" shows that the match
    // is exact rather than a prefix match. "a.b.Mp3" shows that only the last dot counts.
    const Case cases[] = {
        {"/m/clip.WMV", "Windows Media", 0x40000002},
        {"/m/song.wma", "Windows Media", 0x20000002},
        {"/m/a.b.Mp3", "Mp3", 0x20000002},
        {"/m/list.m3u", "Mp3", 0x20000002},
        {"/m/x.mp2v", "Mpeg", 0x40000002},
        {"/m/x.mp2", "Mpeg", 0x20000002},
        {"/m/t.qt", "Quicktime", 0x40000002},
        {"/m/track01.cda", nullptr, 0},
        {"/m/odd.***", nullptr, 0},
        {"/m/noext", nullptr, 0},
        {"/m/x.mp33", nullptr, 0},
        {"/m/clip.MKV", "Matroska", 0x40000002},
        {"/m/song.mka", "Matroska", 0x20000002},
        {"/m/song.m4a", "MP4 Audio", 0x20000002},
        {"/m/clip.m2ts", "MPEG-TS", 0x40000002},
        {"/m/clip.tsx", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int row = MediaCategoryTable::findRow(c.path);
        if (!c.category) {
            EXPECT_EQ(row, -1);
            continue;
        }
        // A found row is always above 0, because row 0 is never returned by findRow.
        ASSERT_GT(row, 0);
        EXPECT_STREQ(MediaCategoryTable::row(row).category, c.category);
        EXPECT_EQ(MediaCategoryTable::row(row).kindFlags, c.flags);
    }
    // The table has 46 rows including row 0, so the loops elsewhere that start at 1 see 45 real
    // rows.
    EXPECT_EQ(MediaCategoryTable::rowCount(), 46);
    EXPECT_STREQ(MediaCategoryTable::row(0).extension, ".***");
}

// The folder callback records every folder entered and returns true so the walk carries on.
TEST_F(SearchTree, WalksDepthFirstSkippingHiddenFoldersAndTemporaryFiles) {
    LocalMediaSearch search;
    std::vector<std::string> folders;
    search.setFolderCallback([&](const std::string& f) {
        folders.push_back(f);
        return true;
    });
    // The root is passed with a trailing slash. The folder callback still reports it without one,
    // as checked below.
    ASSERT_TRUE(search.search(root.string() + "/"));
    auto found = relative(search);
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    // Hidden folders and their contents are skipped, but the hidden file a/.shown.mp3 is kept. The
    // .cda, .part, "~" and .txt files are left out. The link to z.mpeg is found, and the folder
    // .cache.mp3 is skipped even though its name looks like media.
    EXPECT_EQ(sorted, (std::vector<std::string>{"a/.shown.mp3", "a/b/c/three.wma", "a/b/two.WMV", "a/one.mp3",
                                                "d/four.avi", "d/link.mpeg", "z.mpeg"}));
    // Depth first: everything under a folder is found together.
    auto firstA =
        std::find_if(found.begin(), found.end(), [](const std::string& s) { return s.rfind("a/", 0) == 0; });
    // Depth-first order means the results under "a/" form one unbroken run: every entry from the
    // first match onward, for countA entries, must start with "a/".
    auto countA =
        std::count_if(found.begin(), found.end(), [](const std::string& s) { return s.rfind("a/", 0) == 0; });
    ASSERT_NE(firstA, found.end());
    EXPECT_TRUE(
        std::all_of(firstA, firstA + countA, [](const std::string& s) { return s.rfind("a/", 0) == 0; }));
    // The first folder reported is the root, with its trailing slash removed.
    EXPECT_EQ(folders.front(), root.string());
    EXPECT_EQ(std::count(folders.begin(), folders.end(), (root / "a/.hidden").string()), 0);
    EXPECT_EQ(folders.size(), 5u);  // root, a, a/b, a/b/c, d (the link to a is not followed)
    // Each result carries the table row that matched it, which is at least 1 since row 0 is never
    // returned.
    EXPECT_EQ(search.results()[0].row >= 1, true);
}

// A callback that returns false cancels the walk. The search then returns false, and cancellation
// sticks until reset is called.
TEST_F(SearchTree, CancelFromEitherCallbackStopsTheWalk) {
    LocalMediaSearch byFolder;
    int seen = 0;
    // The first call returns true and the second returns false, so the walk stops at the second
    // folder with seen equal to 2.
    byFolder.setFolderCallback([&](const std::string&) { return ++seen < 2; });
    EXPECT_FALSE(byFolder.search(root.string()));
    EXPECT_TRUE(byFolder.cancelled());
    EXPECT_EQ(seen, 2);
    EXPECT_LT(byFolder.foundCount(), 7u);
    EXPECT_FALSE(byFolder.search(root.string()));  // stays cancelled until reset
    // reset clears the cancelled state. The empty callback is set so that the next walk runs over
    // all seven results.
    byFolder.reset();
    byFolder.setFolderCallback({});
    EXPECT_TRUE(byFolder.search(root.string()));
    EXPECT_EQ(byFolder.foundCount(), 7u);

    // A folder of many files is polled while it is read.
    const fs::path many = root / "many";
    fs::create_directory(many);
    // A thousand files in one folder make the walk poll while reading that folder, not only
    // between folders.
    for (int i = 0; i < 1000; ++i) std::ofstream(many / (std::to_string(i) + ".mp3")) << "x";
    LocalMediaSearch byPoll;
    int polls = 0;
    // The second poll returns false, so the search stops partway through the folder with fewer
    // than 1000 results.
    byPoll.setPollCallback([&] { return ++polls < 2; });
    EXPECT_FALSE(byPoll.search(many.string()));
    EXPECT_EQ(polls, 2);
    EXPECT_LT(byPoll.foundCount(), 1000u);

    // Folders searched on their own are not entered twice.
    LocalMediaSearch skipping;
    // Skipping "many" drops its 1000 files, and skipping "d" drops d/four.avi and d/link.mpeg, so
    // 7 - 2 leaves 5.
    skipping.setSkippedFolders({many.string(), (root / "d").string()});
    EXPECT_TRUE(skipping.search(root.string()));
    EXPECT_EQ(skipping.foundCount(), 5u);

    // Another file system mounted inside ("/proc") is not entered.
    if (fs::exists("/proc/self")) {
        LocalMediaSearch rootOnly;
        std::vector<std::string> others;
        for (const auto& e : fs::directory_iterator("/")) {
            if (e.path() != "/proc") others.push_back(e.path().string());
        }
        rootOnly.setSkippedFolders(others);
        std::vector<std::string> visited;
        rootOnly.setFolderCallback([&visited](const std::string& f) {
            visited.push_back(f);
            return true;
        });
        EXPECT_TRUE(rootOnly.search("/"));
        EXPECT_EQ(visited, (std::vector<std::string>{"/"}));
    }

    LocalMediaSearch missing;
    // A root that does not exist is not an error: the search succeeds with no results.
    EXPECT_TRUE(missing.search((root / "nope").string()));
    EXPECT_EQ(missing.foundCount(), 0u);
}

// Every table row except row 0 and the CD track row must appear as a "*" pattern in the first
// open-dialog filter.
TEST(MediaCategoryTable, EveryRowIsOfferedByTheOpenDialog) {
    const auto all = myravia::OpenFileFilters::Filters().front().patterns;
    // The loop starts at 1 because row 0 holds the ".***" extension. ".cda" is skipped because CD
    // tracks are not offered for opening.
    for (int i = 1; i < MediaCategoryTable::rowCount(); ++i) {
        const std::string ext = MediaCategoryTable::row(i).extension;
        if (ext == ".cda") continue;
        EXPECT_NE(std::find(all.begin(), all.end(), "*" + ext), all.end()) << ext;
    }
}

// Clips of each of today's formats, made by ffmpeg, are found and filed under
// Audio or Video in a category folder named for the format.
TEST(LocalMediaSearchFormats, TodaysFormatsAreFiledUnderTheirKinds) {
    using myravia::test::TestMedia;
    // The clips are made by running ffmpeg, so without it there is nothing to test.
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    struct Expect {
        const char* ext;
        bool audio;
        const char* category;
        myravia::MediaKind format;
    };
    using enum myravia::MediaKind;
    const Expect expects[] = {
        {".mp4", false, "MP4", Mp4},
        {".m4v", false, "MP4", Mp4},
        {".m4a", true, "MP4 Audio", Mp4},
        {".aac", true, "AAC", Aac},
        {".mkv", false, "Matroska", Matroska},
        {".mka", true, "Matroska", Matroska},
        {".webm", false, "WebM", WebM},
        {".ogg", true, "Ogg", Ogg},
        {".oga", true, "Ogg", Ogg},
        {".ogv", false, "Ogg", Ogg},
        {".opus", true, "Opus", Ogg},
        {".flac", true, "FLAC", Flac},
        {".3gp", false, "3GP", ThreeGp},
        {".ts", false, "MPEG-TS", MpegTs},
        {".m2ts", false, "MPEG-TS", MpegTs},
    };
    // Keeps this table in step with the extensions the clip maker knows, so a new format cannot go
    // untested.
    ASSERT_EQ(std::size(expects), TestMedia::ModernExtensions().size());
    TestMedia media;
    const fs::path shelf = fs::path(media.dir()) / "shelf";
    fs::create_directories(shelf);
    for (const Expect& e : expects) {
        // The clip is made in the media folder and then moved to "shelf", so the search sees
        // exactly the fifteen clips.
        const std::string made = media.ModernClip(std::string("clip") + e.ext, "T", "A", "B");
        ASSERT_FALSE(made.empty()) << e.ext;
        fs::rename(made, shelf / (std::string("clip") + e.ext));
    }
    LocalMediaSearch search;
    ASSERT_TRUE(search.search(shelf.string()));
    EXPECT_EQ(search.foundCount(), std::size(expects));

    LibraryTree tree;
    tree.buildDefaultTree();
    // takeResults hands the results over to the tree, which files each one under Audio or Video by
    // its category.
    tree.fileSearchResults(search.takeResults());
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.ext);
        const LibraryTree::Node* parent = e.audio ? tree.audio() : tree.video();
        const LibraryTree::Node* folder = LibraryTree::findChild(parent, e.category);
        ASSERT_NE(folder, nullptr);
        const std::string path = (shelf / (std::string("clip") + e.ext)).string();
        const auto& entries = folder->folder.entries();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const myravia::MediaEntry* m) { return m->file == path; });
        ASSERT_NE(it, entries.end());
        // KindBits combines the Audio or Video kind with the format. The entry's flags must
        // contain every bit of that combination, though they may hold more.
        const std::uint32_t kind = myravia::KindBits((e.audio ? Audio : Video) | e.format);
        EXPECT_EQ((*it)->flags & kind, kind);
        EXPECT_TRUE((*it)->flags & myravia::MediaEntry::kLocalFile);
        // Filed once: the other root has no folder holding it.
        const LibraryTree::Node* other =
            LibraryTree::findChild(e.audio ? tree.video() : tree.audio(), e.category);
        // The other root may have no folder of this category at all. That is fine, since it then
        // cannot hold the clip.
        if (other) {
            for (const auto* m : other->folder.entries()) EXPECT_NE(m->file, path);
        }
    }
}
