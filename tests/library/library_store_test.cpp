/*
 * Tests LibraryStore, which reads and writes the media library tree as one binary store; version 1
 * and later stores begin with "@" and a version digit. A fixture library is built in each layout
 * from 0 to 5 with the store_bytes helpers, loaded into a default tree, and serialized again.
 * Serializing always writes version 5, so the expected bytes show which fields each older layout
 * lacks. Other tests cut or corrupt stores to check that a load keeps what it read, drive
 * ArchiveReader directly, and check saving: replacement through a temporary file, owner-only
 * permissions, and the status codes and messages when a store cannot be read or written.
 */
#include "base/file_replacer.h"
#include "library/archive_reader.h"
#include "library/library_store.h"
#include "library/library_tree.h"
#include "library/metadata_reader.h"
#include "store_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using myravia::ArchiveReader;
using myravia::FileReplacer;
using myravia::LibraryStore;
using myravia::LibraryTree;
using myravia::MediaEntry;
using namespace store_bytes;
namespace fs = std::filesystem;

namespace {

// One stored folder record: a path and that folder's entries.
struct Record {
    std::string path;
    std::vector<Entry> entries;
};

// A library as every store version holds it, in the order the "@5" writer
// walks the tree.
std::vector<Record> fixtureRecords() {
    // The records must follow the writer's walk so that serializing a loaded tree matches byte for
    // byte. The "All" folders are stored empty and refilled on load, and the first Mp3 entry
    // appears again in Recent Files with a play count of 0.
    return {
        {"|Local Media|Audio|All Audio|", {}},
        {"|Local Media|Audio|Mp3|",
         {{"http://media.test/music/one.mp3", 215, 128, 3, "Ann", "Label", 0x00030000, "one.mp3", "One",
           "First Songs"},
          {"/nonexistent/myravia/two.mp3", 61, 0, 0, "", "", 0, "two.mp3"}}},
        {"|Local Media|Video|All Video|", {}},
        {"|Local Media|Video|Windows Media|",
         {{"http://media.test/v/clip.wmv", 30, 300, 1, "B", "C", 0, "clip.wmv"}}},
        {"|My Favorites|Playlist1|", {}},
        {"|My Favorites|Road|", {{"Track05", 100, 0, 2, "", "", 0x00020000, "Opening"}}},
        {"|Recent Files|", {{"http://media.test/music/one.mp3", 215, 128, 0, "Ann", "Label", 0, "one.mp3"}}},
        {"|Audio CD|Playlist1|", {}},
    };
}

// After the "||" separator come the list of expanded nodes, then the selected path, then the first
// visible node. The load test reads these back as two expanded nodes, Road selected and Local
// Media first visible.
std::string viewStateBytes() {
    return S("||") + List({"|Local Media|", "|My Favorites|"}) + S("|My Favorites|Road|") +
           S("|Local Media|");
}

// The store of the fixture in the given version's layout.
std::string fixture(int version) {
    std::string s;
    // Versions 1 to 5 get "@1" to "@5", and version 0 gets no marker at all.
    if (version > 0) s = std::string("@") + static_cast<char>('0' + version);
    auto records = fixtureRecords();
    // Version 0 files begin with a 23-character path.
    if (version == 0) std::swap(records[0], records[1]);
    for (const auto& r : records) s += S(r.path) + Body(r.entries, version);
    return s + viewStateBytes();
}

// What "@5" holds after loading the fixture of an older version: the fields
// that version lacks are 0 or empty, and titles come from derivation.
std::string expectedAfterLoad(int version) {
    // The bytes expected after loading a given version and saving again as version 5.
    std::string s = "@5";
    for (auto r : fixtureRecords()) {
        for (auto& e : r.entries) {
            if (version < 5) e.tagTitle = e.album = "";
            if (version < 3) e.loop = 0;
            if (version < 4) e.title = e.file == "Track05" ? "Track05" : e.file.substr(e.file.rfind('/') + 1);
            if (version == 0) {
                e.length = e.bitrate = e.plays = 0;
                e.author.clear();
                e.copyright.clear();
            }
        }
        s += S(r.path) + Body(r.entries, 5);
    }
    return s + viewStateBytes();
}

// Loads onto a default tree, as the pane does, so every test starts from the same built-in
// folders.
std::unique_ptr<LibraryTree> loaded(const std::string& bytes) {
    auto tree = std::make_unique<LibraryTree>();
    tree->buildDefaultTree();
    LibraryStore::loadBytes(*tree, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return tree;
}

// Aggregate folders are skipped because they hold the same entries as their siblings; counting
// them would count those entries twice. The full fixture has 5: two Mp3, one Windows Media, one
// Road and one Recent Files entry.
std::size_t fileEntries(const LibraryTree& tree) {
    std::size_t n = 0;
    tree.forEachNode([&n](const LibraryTree::Node* node) {
        if (!node->folder.isAggregate()) n += node->folder.fileEntryCount();
    });
    return n;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file in binary; a missing or unreadable file gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

class TempDir {
public:
    TempDir() {
        // Any leftover folder of an earlier run with the same pid and counter is cleared first.
        path_ = fs::temp_directory_path() /
                ("myravia_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Write permission is restored first because some tests lock the folder, and the
        // error_code overloads keep the destructor from throwing.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

}  // namespace

TEST(LibraryStore, DefaultTreeWritesItsEmptyLeavesAndViewState) {
    LibraryTree tree;
    tree.buildDefaultTree();
    tree.setLoaded(true);
    // Each empty leaf is written with a zero count. Parent folders that hold only subfolders get
    // no record. Only Local Media is expanded, and it is both the selection and the first visible
    // node.
    const std::string expected = "@5" + S("|Local Media|Audio|All Audio|") + I32(0) +
                                 S("|Local Media|Video|All Video|") + I32(0) + S("|My Favorites|Playlist1|") +
                                 I32(0) + S("|Recent Files|") + I32(0) + S("|Audio CD|Playlist1|") + I32(0) +
                                 S("||") + List({"|Local Media|"}) + S("|Local Media|") + S("|Local Media|");
    EXPECT_EQ(LibraryStore::serialize(tree), expected);
}

TEST(LibraryStore, EveryVersionLoadsAndSavesAsVersionFive) {
    for (int version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        const std::string bytes = fixture(version);
        if (version == 0) {
            // With no marker, a version 0 store's first byte is the length of its first path, 23
            // for the Mp3 record.
            ASSERT_EQ(bytes[0], '\x17');
        }
        auto tree = loaded(bytes);
        EXPECT_TRUE(tree->isLoaded());
        EXPECT_FALSE(tree->isEmpty());
        EXPECT_EQ(LibraryStore::serialize(*tree), expectedAfterLoad(version));
    }
    // A version 5 store comes back byte for byte, tagged title and album included.
    EXPECT_EQ(LibraryStore::serialize(*loaded(fixture(5))), fixture(5));
    auto tree = loaded(fixture(5));
    const MediaEntry* one = LibraryTree::findChild(tree->audio(), "Mp3")->folder.at(0);
    EXPECT_EQ(one->tagTitle, "One");
    EXPECT_EQ(one->album, "First Songs");
    // ShownTitle prefers the tag title "One", while title keeps the file name "one.mp3".
    EXPECT_EQ(one->ShownTitle(), "One");
    EXPECT_EQ(one->title, "one.mp3");
}

TEST(LibraryStore, LoadRebuildsAggregatesAndRestoresViewState) {
    auto tree = loaded(fixture(5));
    ASSERT_NE(tree->allAudio(), nullptr);
    EXPECT_EQ(tree->allAudio()->folder.size(), 2u);
    EXPECT_EQ(tree->allVideo()->folder.size(), 1u);
    // The aggregate refers to the very entries of its siblings.
    auto* mp3 = LibraryTree::findChild(tree->audio(), "mp3");
    ASSERT_NE(mp3, nullptr);
    // The two pointers are equal, so the aggregate holds the very entry objects of its siblings,
    // not copies.
    EXPECT_EQ(tree->allAudio()->folder.at(0), mp3->folder.at(0));
    // Both counts read 3 here, yet the record stores them in separate fields.
    EXPECT_EQ(mp3->folder.at(0)->LoopCount(), 3);
    EXPECT_EQ(mp3->folder.at(0)->playCount, 3);
    EXPECT_EQ(tree->selected(), tree->findPath("|My Favorites|Road|"));
    EXPECT_EQ(tree->firstVisible(), tree->localMedia());
    EXPECT_TRUE(tree->localMedia()->expanded);
    EXPECT_TRUE(tree->myFavorites()->expanded);
    EXPECT_FALSE(tree->audioCd()->expanded);
    // The stored title survives for a file string without a separator.
    EXPECT_EQ(tree->findPath("|My Favorites|Road|")->folder.at(0)->title, "Opening");
}

TEST(LibraryStore, EveryTruncationKeepsWhatWasRead) {
    const std::string full = fixture(5);
    std::size_t previous = 0;
    // Every prefix length from 0 to the full store must load. The number of file entries may only
    // grow as the prefix gets longer, and it ends at all 5.
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        auto tree = loaded(full.substr(0, cut));
        EXPECT_TRUE(tree->isLoaded());
        const std::size_t n = fileEntries(*tree);
        EXPECT_GE(n, previous);  // a longer prefix never loses an entry
        previous = n;
    }
    EXPECT_EQ(previous, 5u);
    // Cut inside the second entry of the Mp3 record: the first stays.
    const std::size_t second = full.find(S("/nonexistent/myravia/two.mp3"));
    // The cut falls five bytes after the start of the second entry's file string, so that entry is
    // incomplete and only the first is kept.
    auto tree = loaded(full.substr(0, second + 5));
    EXPECT_EQ(LibraryTree::findChild(tree->audio(), "Mp3")->folder.fileEntryCount(), 1u);
}

TEST(LibraryStore, HostileLengthsEndTheLoadWithoutAllocating) {
    const std::string head = "@4" + S("|Local Media|Audio|Mp3|");
    const std::string oneEntry = EntryRecord({"http://media.test/a.mp3", 1, 2, 3, "", "", 0, "a.mp3"}, 4);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t entries;
    };
    // Each case declares an impossible length or count. The load must still finish, keep the
    // entries read before the bad field, and read nothing more.
    const Case cases[] = {
        {"path of length 2^32-1", "@4\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + std::string(20, 'x'), 0},
        {"wide path of length 2^32-1", "@4\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + std::string(20, 'x'),
         0},
        {"count 2^31-1 with one entry", head + I32(0x7FFFFFFF) + oneEntry, 1},
        {"count 2^31 (negative) reads no entry", head + I32(0x80000000u) + S("||"), 0},
        {"entry file of length 2^32-1", head + I32(2) + oneEntry + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + "abc", 1},
        {"expanded list of 2^31 strings",
         head + I32(1) + oneEntry + S("||") + U16(0xFFFF) + I32(0x80000000u) + S("|Audio CD|"), 1},
        {"wide string with an odd byte count", head + I32(2) + oneEntry + "\xFF\xFE\xFF\x03" + "a\0b\0c", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tree = loaded(c.bytes);
        EXPECT_TRUE(tree->isLoaded());
        EXPECT_EQ(fileEntries(*tree), c.entries);
    }
    // A path too deep to be a library folder is read past, not built.
    std::string deep = "|My Favorites";
    // "|My Favorites" (13 characters), 20000 times "|a" (40000) and the closing "|" make 40014
    // characters, which still fits the 16-bit length written below.
    for (int i = 0; i < 20000; ++i) deep += "|a";
    deep += "|";
    // The deep record is written by hand with a marker byte and a 16-bit length. Its one entry is
    // read past, and the "Ok" record after it loads normally.
    const std::string deepStore = "@4" + std::string("\xFF", 1) +
                                  U16(static_cast<std::uint16_t>(deep.size())) + deep + I32(1) + oneEntry +
                                  S("|My Favorites|Ok|") + I32(1) + oneEntry + S("||");
    auto deepTree = loaded(deepStore);
    EXPECT_EQ(fileEntries(*deepTree), 1u);
    EXPECT_EQ(LibraryTree::findChild(deepTree->myFavorites(), "a"), nullptr);
    EXPECT_NE(deepTree->findPath("|My Favorites|Ok|"), nullptr);

    // The expanded list read before the end stays.
    auto tree = loaded(cases[5].bytes);
    EXPECT_TRUE(tree->audioCd()->expanded);
}

TEST(LibraryStore, ArchiveStringsInAllThreeLengthFormsAndSixteenBitText) {
    const std::string long300(300, 'a');
    const std::string long70000(70000, 'b');
    // The first string is in S's form. The second has one marker byte and a 16-bit length of 300.
    // The third has three marker bytes and a 32-bit length of 70000. The last is 16-bit text of 5
    // units (10 bytes).
    const std::string bytes = S("hi") + "\xFF" + U16(300) + long300 + "\xFF\xFF\xFF" + I32(70000) +
                              long70000 +
                              // 16-bit text: "h", "é", a surrogate pair (U+1F3B5), an unpaired surrogate.
                              "\xFF\xFE\xFF\x05" + std::string("h\0\xE9\0\x3C\xD8\xB5\xDF\x00\xD8", 10);
    ArchiveReader in(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string s;
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s, "hi");
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s, long300);
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s, long70000);
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s, "h\xC3\xA9\xF0\x9F\x8E\xB5\xEF\xBF\xBD");
    EXPECT_TRUE(in.atEnd());
    // Once the data is used up, readString returns false.
    EXPECT_FALSE(in.readString(s));
}

TEST(LibraryStore, LongStringsRoundTripThroughTheWriter) {
    LibraryTree tree;
    tree.buildDefaultTree();
    tree.setLoaded(true);
    // No "Long" folder exists in the default tree, so this call makes one.
    auto* node = tree.resolvePath("|My Favorites|Long|");
    auto e = MediaEntry::Create("http://media.test/" + std::string(70000, 'z') + ".mp3");
    e->author = std::string(300, 'q');
    node->folder.append(std::move(e));
    const std::string bytes = LibraryStore::serialize(tree);
    // The 300-character author is written with the marker and a 16-bit length, and the whole
    // store, including the file name of over 70000 characters, reads back unchanged.
    EXPECT_NE(bytes.find(std::string("\xFF\x2C\x01", 3) + std::string(300, 'q')), std::string::npos);
    EXPECT_EQ(LibraryStore::serialize(*loaded(bytes)), bytes);
}

TEST(LibraryStore, LoadDropsSmallLocalFilesAndForeignRecords) {
    TempDir dir;
    const auto small = dir.path() / "small.mp3";
    const auto big = dir.path() / "big.mp3";
    std::ofstream(small) << std::string(500, 'x');
    std::ofstream(big) << std::string(3000, 'x');
    // "Elsewhere" is not a root of the tree, so its record is dropped. The 500-byte local file is
    // dropped and the 3000-byte one is kept.
    const std::string bytes = "@4" + S("|Elsewhere|Mp3|") + Body({{"http://media.test/x.mp3"}}, 4) +
                              S("|Local Media|Audio|Mp3|") + Body({{small.string()}, {big.string()}}, 4) +
                              S("||");
    auto tree = loaded(bytes);
    EXPECT_EQ(tree->findRoot("Elsewhere"), nullptr);
    auto* mp3 = LibraryTree::findChild(tree->audio(), "Mp3");
    ASSERT_EQ(mp3->folder.fileEntryCount(), 1u);
    EXPECT_EQ(mp3->folder.at(0)->file, big.string());
    // 3000 bytes give a sizeKB of 2, so the size is counted in whole kilobytes rounded down (3000
    // / 1024 = 2.9).
    EXPECT_EQ(mp3->folder.at(0)->sizeKB, 2);
}

TEST(LibraryStore, UnknownMarkerReadsNothingAndKeepsTheDefaultTree) {
    // A wrong marker, a non-digit version and empty input all read nothing, yet the tree is marked
    // loaded with its default selection.
    for (const std::string& bytes : {std::string("X4junk"), std::string("@x"), std::string()}) {
        auto tree = loaded(bytes);
        EXPECT_TRUE(tree->isLoaded());
        EXPECT_TRUE(tree->isEmpty());
        EXPECT_EQ(tree->selected(), tree->localMedia());
    }
}

TEST(LibraryStore, FolderOfOnlySubFoldersHasNoRecordAndComesBackFromItsChildren) {
    LibraryTree tree;
    tree.buildDefaultTree();
    tree.setLoaded(true);
    auto* deep = tree.resolvePath("|My Favorites|Trips|Summer|");
    deep->folder.append(MediaEntry::Create("http://media.test/s.mp3"));
    const std::string bytes = LibraryStore::serialize(tree);
    // Trips holds only a subfolder, so it has no record of its own; the load recreates it from the
    // Summer path.
    EXPECT_EQ(bytes.find(S("|My Favorites|Trips|")), std::string::npos);
    EXPECT_NE(bytes.find(S("|My Favorites|Trips|Summer|")), std::string::npos);
    auto back = loaded(bytes);
    ASSERT_NE(back->findPath("|My Favorites|Trips|Summer|"), nullptr);
    EXPECT_EQ(LibraryStore::serialize(*back), bytes);
}

namespace {
// Answers every read with the same fixed tags and counts the calls.
class FakeReader : public myravia::MetadataReader {
public:
    bool read(const std::string& file, myravia::MediaMetadata& out) override {
        ++calls;
        lastFile = file;
        out.length = 245;
        out.bitrate = 192;
        out.author = "Artist";
        out.copyright = "2001";
        out.title = "Tagged";
        out.album = "Album";
        return true;
    }
    int calls = 0;
    std::string lastFile;
};
}  // namespace

TEST(LibraryStore, MetadataFillReadsLocalMediaForTheFactsItLacks) {
    TempDir dir;
    const auto wma = dir.path() / "a.wma";
    const auto mp3 = dir.path() / "b.mp3";
    const auto wav = dir.path() / "c.wav";
    const auto mkv = dir.path() / "d.mkv";
    const auto txt = dir.path() / "e.txt";
    // At 2048 bytes each, all five files are large enough to be kept.
    for (const auto& p : {wma, mp3, wav, mkv, txt}) std::ofstream(p) << std::string(2048, 'x');
    // Of these eight entries only four are probed: the wma, mp3 and wav files, and the mp3 that
    // knows its author but not its length. The URL, the missing file, the mkv with a known length
    // and bitrate, and the txt are not probed.
    const std::string bytes = "@4" + S("|Local Media|Audio|Mp3|") +
                              Body({{wma.string()},
                                    {mp3.string()},
                                    {wav.string()},
                                    {"http://media.test/d.wma"},
                                    {mp3.string() + ".gone.mp3"},
                                    {mp3.string(), 0, 0, 0, "Known"},
                                    {mkv.string(), 61, 320},
                                    {txt.string()}},
                                   4) +
                              S("||");
    FakeReader reader;
    LibraryTree tree;
    tree.buildDefaultTree();
    tree.setMetadataReader(&reader);
    LibraryStore::loadBytes(tree, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Every local media file lacking its length or bit rate; never an
    // address, a missing file, a file of no media kind, or one whose facts are known.
    EXPECT_EQ(reader.calls, 4);
    auto* folder = &LibraryTree::findChild(tree.audio(), "Mp3")->folder;
    EXPECT_EQ(folder->at(0)->length, 245);
    EXPECT_EQ(folder->at(1)->author, "Artist");
    EXPECT_EQ(folder->at(1)->tagTitle, "Tagged");
    EXPECT_EQ(folder->at(1)->album, "Album");
    EXPECT_EQ(folder->at(2)->length, 245);
    EXPECT_EQ(folder->at(3)->length, 0);
    // What the entry knew stays; what it lacked is filled.
    EXPECT_EQ(folder->at(5)->author, "Known");
    // The known author stays, and the length that was missing is filled in.
    EXPECT_EQ(folder->at(5)->length, 245);
    EXPECT_EQ(folder->at(6)->bitrate, 320);
    // The mkv was not probed, so it gets no tag title.
    EXPECT_EQ(folder->at(6)->tagTitle, "");
}

TEST(LibraryStore, SaveReplacesTheStoreAtomically) {
    TempDir dir;
    const fs::path store = dir.path() / "Tree.lst";
    std::ofstream(store) << "old store";
    auto tree = loaded(fixture(5));
    // The save writes through a temporary file that is gone afterwards, and the store then holds
    // exactly the fixture.
    ASSERT_EQ(LibraryStore::save(*tree, store.string()), LibraryStore::SaveStatus::Saved);
    EXPECT_EQ(readFile(store), fixture(5));
    EXPECT_FALSE(fs::exists(FileReplacer::temporaryPath(store.string())));

    // A save that cannot write its temporary file leaves the store as it was.
    fs::create_directory(FileReplacer::temporaryPath(store.string()));
    // The tree is changed, so a save that did go through would show in the store's bytes.
    tree->resolvePath("|My Favorites|Other|");
    EXPECT_EQ(LibraryStore::save(*tree, store.string()), LibraryStore::SaveStatus::Failed);
    EXPECT_EQ(readFile(store), fixture(5));
    // A plain failure has no user message.
    EXPECT_EQ(LibraryStore::message(LibraryStore::SaveStatus::Failed), nullptr);
}

// The library store is the user's own, whatever the umask would allow.
TEST(LibraryStore, ANewStoreIsReadableByItsOwnerOnly) {
    TempDir dir;
    const fs::path store = dir.path() / "Tree.lst";
    // Under umask 022 a new file would normally be 0644; the store is still 0600. The old umask is
    // restored before the asserts, so a failure cannot leave it changed.
    const mode_t old = ::umask(022);
    const auto saved = LibraryStore::save(*loaded(fixture(5)), store.string());
    ::umask(old);
    ASSERT_EQ(saved, LibraryStore::SaveStatus::Saved);
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(LibraryStore, LoadFromFileMissingAndRepeated) {
    TempDir dir;
    const fs::path store = dir.path() / "Tree.lst";
    LibraryTree fresh;
    fresh.buildDefaultTree();
    // A missing store is not an error: the tree is marked loaded and empty, so a later save may
    // create the store.
    EXPECT_EQ(LibraryStore::load(fresh, store.string()), LibraryStore::LoadStatus::NotFound);
    EXPECT_TRUE(fresh.isLoaded());
    EXPECT_TRUE(fresh.isEmpty());

    std::ofstream(store, std::ios::binary) << fixture(5);
    int calls = 0;
    std::uint64_t last = 0;
    LibraryTree tree;
    tree.buildDefaultTree();
    // The progress callback gets non-decreasing positions and the full file size each time, and
    // its last position is the end of the file.
    EXPECT_EQ(LibraryStore::load(tree, store.string(),
                                 [&](std::uint64_t pos, std::uint64_t size) {
                                     ++calls;
                                     EXPECT_GE(pos, last);
                                     EXPECT_EQ(size, fixture(5).size());
                                     last = pos;
                                 }),
              LibraryStore::LoadStatus::Loaded);
    EXPECT_GT(calls, 8);
    EXPECT_EQ(last, fixture(5).size());
    // A second load of a tree that is already loaded reads nothing, so the entry count stays at 5
    // rather than doubling.
    EXPECT_EQ(LibraryStore::load(tree, store.string()), LibraryStore::LoadStatus::AlreadyLoaded);
    EXPECT_EQ(fileEntries(tree), 5u);
}

// Each cause a store cannot be read for: what the load says, whether the
// default tree stands in, and that nothing on disk is replaced by a save.
TEST(LibraryStore, StoresThatCannotBeReadAreNeverReplaced) {
    using Load = LibraryStore::LoadStatus;
    using Save = LibraryStore::SaveStatus;
    enum class Store { File, LockedFile, FailingRead, Folder };
    struct Case {
        const char* cause;
        Store store;
        bool refusedOpen;  // the open's error is handed over directly
        Load status;
        bool reported;  // with "Can't load media files"
        bool loaded;    // the default tree stands in and may be saved
        Save save;
    };
    // Access denied and a failed read leave the tree unloaded, so a save refuses with NotLoaded
    // and never touches the store. A folder at the path loads the default tree without a message,
    // and the save then fails.
    const Case cases[] = {
        {"an open refused with EACCES", Store::File, true, Load::AccessDenied, true, false, Save::NotLoaded},
        {"a file no one may read", Store::LockedFile, false, Load::AccessDenied, true, false,
         Save::NotLoaded},
        // The kernel refuses to read this file's first bytes (an I/O error), as
        // a failing disk would; this holds for the superuser too.
        {"a read that fails", Store::FailingRead, false, Load::ReadFailed, true, false, Save::NotLoaded},
        // Not access denied: the default tree, loaded, and silent.
        {"a path that is a folder", Store::Folder, false, Load::OpenFailed, false, true, Save::Failed},
    };
    auto text = [](const char* message) { return std::string(message ? message : "(none)"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // File permissions do not bind the superuser.
        if (c.store == Store::LockedFile && ::geteuid() == 0) continue;
        TempDir dir;
        const fs::path store = dir.path() / "Tree.lst";
        std::string path = store.string();
        switch (c.store) {
        case Store::File:
        case Store::LockedFile: std::ofstream(store, std::ios::binary) << fixture(5); break;
        // This case reads from the given path instead of the temporary store.
        case Store::FailingRead: path = "/proc/self/mem"; break;
        case Store::Folder:
            fs::create_directories(store);
            std::ofstream(store / "keep.txt") << "kept";
            break;
        }
        // The permissions are removed only after the fixture is written.
        if (c.store == Store::LockedFile) fs::permissions(store, fs::perms::none);

        LibraryTree tree;
        tree.buildDefaultTree();
        const Load status =
            c.refusedOpen ? LibraryStore::openFailed(tree, EACCES) : LibraryStore::load(tree, path);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(text(LibraryStore::message(status)),
                  text(c.reported ? "Can't load media files. Please reboot system" : nullptr));
        EXPECT_EQ(tree.isLoaded(), c.loaded);
        // A store that could not be read must not be overwritten by the default tree.
        EXPECT_EQ(LibraryStore::save(tree, path), c.save);

        // Read permission comes back so the unchanged contents can be compared.
        if (c.store == Store::LockedFile) fs::permissions(store, fs::perms::owner_read);
        switch (c.store) {
        case Store::File:
        case Store::LockedFile: EXPECT_EQ(readFile(store), fixture(5)); break;
        case Store::FailingRead: break;  // not ours to look at
        case Store::Folder:
            ASSERT_TRUE(fs::is_directory(store));
            EXPECT_EQ(readFile(store / "keep.txt"), "kept");
            break;
        }
        // No case may leave a temporary file beside the path.
        EXPECT_FALSE(fs::exists(FileReplacer::temporaryPath(path)));
    }
}

TEST(LibraryStore, SaveIntoAReadOnlyFolderReportsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    TempDir dir;
    auto tree = loaded(fixture(5));
    // With read and execute only, no new file can be created in the folder, so the save reports
    // AccessDenied with its message.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto status = LibraryStore::save(*tree, (dir.path() / "Tree.lst").string());
    EXPECT_EQ(status, LibraryStore::SaveStatus::AccessDenied);
    EXPECT_STREQ(LibraryStore::message(status), "Can't store media files. Please reboot system");
}

// A store written by the build before today's formats were known (the
// "@4" writer), kept as a file: it loads unchanged, and its entries of those
// formats take their new kinds.
TEST(LibraryStore, AStoreWrittenBeforeTodaysFormatsLoadsUnchanged) {
    LibraryTree tree;
    tree.buildDefaultTree();
    // A store file kept with the tests, loaded from disk rather than built from the helpers.
    ASSERT_EQ(LibraryStore::load(tree, MYRAVIA_STORE_V4_FIXTURE), LibraryStore::LoadStatus::Loaded);
    ASSERT_EQ(readFile(MYRAVIA_STORE_V4_FIXTURE).substr(0, 2), "@4");
    struct Expect {
        const char* folder;
        const char* file;
        int length, bitrate, plays;
        const char* author;
        const char* copyright;
        int loops;
        const char* title;
        std::uint32_t kind;
    };
    // Expected file entries in stored order within each folder. Kind bits are compared by masking,
    // so an entry may carry other flags as well.
    const Expect expects[] = {
        {"|Local Media|Audio|Mp3|", "http://media.test/music/one.mp3", 215, 128, 3, "Ann", "Label", 3,
         "one.mp3", 0x20000200},
        {"|Local Media|Audio|Mp3|", "/nonexistent/myravia/two.mp3", 61, 0, 0, "", "", 0, "two.mp3",
         0x20000200},
        {"|Local Media|Video|Windows Media|", "http://media.test/v/clip.wmv", 30, 300, 1, "B", "C", 0,
         "clip.wmv", 0x40000020},
        {"|My Favorites|Road|", "http://media.test/v/trip.mp4", 95, 900, 2, "Dee", "", 1, "trip.mp4",
         0x40000800},
        {"|My Favorites|Road|", "http://media.test/a/song.ogg", 180, 160, 0, "Eve", "Open", 0, "song.ogg",
         0x20004000},
        {"|My Favorites|Road|", "/nonexistent/myravia/movie.mkv", 0, 0, 0, "", "", 0, "movie.mkv",
         0x40001000},
        {"|My Favorites|Road|", "Track05", 100, 0, 2, "", "", 2, "Opening", 0x80000000},
        {"|Recent Files|", "http://media.test/v/trip.mp4", 95, 900, 0, "Dee", "", 0, "trip.mp4", 0x40000800},
        {"|Recent Files|", "/nonexistent/myravia/talk.opus", 0, 0, 0, "", "", 0, "talk.opus", 0x20004000},
        {"|Recent Files|", "http://media.test/music/one.mp3", 215, 128, 0, "Ann", "Label", 0, "one.mp3",
         0x20000200},
    };
    // For each folder, how many expected entries have been matched so far; that number is the
    // index of the next file entry to check.
    std::map<std::string, std::size_t> seen;
    for (const Expect& x : expects) {
        SCOPED_TRACE(std::string(x.folder) + " " + x.file);
        const LibraryTree::Node* node = tree.findPath(x.folder);
        ASSERT_NE(node, nullptr);
        std::vector<const MediaEntry*> files;
        // Folder entries are skipped so that the index counts file entries only.
        for (const MediaEntry* e : node->folder.entries())
            if (!e->IsFolderEntry()) files.push_back(e);
        const std::size_t at = seen[x.folder]++;
        ASSERT_LT(at, files.size());
        const MediaEntry& e = *files[at];
        EXPECT_EQ(e.file, x.file);
        EXPECT_EQ(e.length, x.length);
        EXPECT_EQ(e.bitrate, x.bitrate);
        EXPECT_EQ(e.playCount, x.plays);
        EXPECT_EQ(e.author, x.author);
        EXPECT_EQ(e.copyright, x.copyright);
        EXPECT_EQ(e.LoopCount(), x.loops);
        EXPECT_EQ(e.title, x.title);
        EXPECT_EQ(e.ShownTitle(), x.title);
        EXPECT_EQ(e.flags & x.kind, x.kind);
    }
    // No folder may hold more file entries than expected.
    for (const auto& [folder, count] : seen)
        EXPECT_EQ(tree.findPath(folder)->folder.fileEntryCount(), count) << folder;
    EXPECT_TRUE(tree.myFavorites()->expanded);
    EXPECT_TRUE(tree.localMedia()->expanded);
    // All Video holds only the Windows Media entry, although Road also holds video entries.
    EXPECT_EQ(tree.allAudio()->folder.size(), 2u);
    EXPECT_EQ(tree.allVideo()->folder.size(), 1u);
    // Saved by today's writer and read back, nothing changes.
    const std::string saved = LibraryStore::serialize(tree);
    EXPECT_EQ(saved.substr(0, 2), "@5");
    EXPECT_EQ(LibraryStore::serialize(*loaded(saved)), saved);
}
