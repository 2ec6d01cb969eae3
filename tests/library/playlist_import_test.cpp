/*
 * Checks two playlist readers that turn file text into MediaEntry objects. YahooPlaylist reads a
 * [PlayList] section of numbered keys, and MusicMatchPlaylist reads line-based lists with optional
 * #EXTINF lines. It also checks LibraryTree::addImportedPlaylist, which files their entries as a
 * new playlist under the Audio CD node. The readers only parse text, while the tree chooses which
 * entries to keep and how to flag them, and it makes no node when none remain.
 */
#include "library/library_tree.h"
#include "library/music_match_playlist.h"
#include "library/yahoo_playlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::LibraryTree;
using myravia::MediaEntry;
using myravia::MusicMatchPlaylist;
using myravia::YahooPlaylist;
namespace fs = std::filesystem;

namespace {

// A per-process temporary folder with a sub folder, removed with its contents on destruction; make
// writes a 2048-byte file and returns its path.
struct Dir {
    Dir() {
        path = fs::temp_directory_path() / ("myravia_import_" + std::to_string(::getpid()));
        fs::create_directories(path / "sub");
    }
    ~Dir() { fs::remove_all(path); }
    std::string make(const std::string& name) {
        std::ofstream(path / name) << std::string(2048, 'x');
        return (path / name).string();
    }
    fs::path path;
};

}  // namespace

TEST(YahooPlaylist, ReadsEntriesWithDefaultsAndCutTexts) {
    // Entry 2 has no artist or length and a 100-character title, and entry 3 has only a title.
    const std::string text =
        "[PlayList]\r\nNumberOfEntries=3\r\n"
        "File1=http://media.test/a.mp3\r\nTitle1=Song A\r\nArtist1=Ann\r\nAlbum1=First\r\nLength1=215\r\n"
        "File2=Track02\r\nTitle2=" +
        std::string(100, 't') +
        "\r\n"
        "Title3=no file\r\n";
    const auto entries = YahooPlaylist::parse(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->file, "http://media.test/a.mp3");
    EXPECT_EQ(entries[0]->title, "Song A");
    EXPECT_EQ(entries[0]->author, "Ann");
    EXPECT_EQ(entries[0]->copyright, "First");
    EXPECT_EQ(entries[0]->length, 215);
    // Titles are cut to 79 characters, a missing artist or file reads "Unknown", and a missing
    // length reads 0.
    EXPECT_EQ(entries[1]->title, std::string(79, 't'));
    EXPECT_EQ(entries[1]->author, "Unknown");
    EXPECT_EQ(entries[1]->length, 0);
    EXPECT_EQ(entries[2]->file, "Unknown");
    // playlistName keeps the file name without its folder or extension.
    EXPECT_EQ(YahooPlaylist::playlistName("/home/u/My Mix.ypl"), "My Mix");
}

TEST(YahooPlaylist, HostileAndEmptyFiles) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
    };
    // The entry count is the lesser of NumberOfEntries and the highest number on an entry key such
    // as File7 or length3, in any case, capped at kMaxEntries. Keys that belong to no entry do not
    // count. A missing section, a missing count or a negative count gives none.
    const Case cases[] = {
        {"no NumberOfEntries", "[PlayList]\nFile1=http://media.test/a.mp3\n", 0},
        {"no section", "NumberOfEntries=2\nFile1=x\n", 0},
        {"huge count with one entry",
         "[PlayList]\nNumberOfEntries=2147483647\nFile1=http://media.test/a.mp3\n", 1},
        {"negative count", "[PlayList]\nNumberOfEntries=-5\nFile1=a\n", 0},
        {"count beyond a far key", "[PlayList]\nNumberOfEntries=99\nFile7=http://media.test/g.mp3\n", 7},
        {"a far key that is no entry's", "[PlayList]\nx999999999=1\nNumberOfEntries=999999999\n", 0},
        {"entry keys in any case", "[PlayList]\nNumberOfEntries=9\nlength3=5\n", 3},
        {"a far entry key is walked only to the cap",
         "[PlayList]\nNumberOfEntries=999999999\nFile999999999=a\n",
         static_cast<std::size_t>(YahooPlaylist::kMaxEntries)},
        {"binary junk", std::string("\0\xFF[\n=\r\n[PlayList\n", 17), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(YahooPlaylist::parse(c.text).size(), c.entries);
    }
}

TEST(MusicMatchPlaylist, PlainAndExtendedLinesWithRelativePaths) {
    const std::string text =
        "\xEF\xBB\xBF#EXTM3U\r\n"
        "#EXTINF:215,Ann - Song A\r\n"
        "sub\\a.mp3\r\n"
        "\r\n"
        "# a comment\n"
        "/abs/b.mp3\n"
        "#EXTINF:-1,Live stream\n"
        "http://media.test/live.mp3\n"
        "  c.wma  \n"
        "C:\\Music\\d.mp3\n"
        "#EXTINF:99999999999999999999,Too long\n"
        "e.mp3";
    // Each #EXTINF line gives its length and title to the next path line, and blank lines and
    // other # lines are skipped. Relative paths are trimmed and joined to the given folder, with
    // backslashes turned into slashes. Absolute paths, URLs and drive-letter paths stay as
    // written. A length of -1, or one too large to fit, reads 0, and the last line counts without
    // a newline.
    const auto entries = MusicMatchPlaylist::parse(text, "/lists");
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->file, "/lists/sub/a.mp3");
    EXPECT_EQ(entries[0]->length, 215);
    EXPECT_EQ(entries[0]->title, "Ann - Song A");
    EXPECT_EQ(entries[1]->file, "/abs/b.mp3");
    EXPECT_EQ(entries[1]->title, "");
    EXPECT_EQ(entries[2]->file, "http://media.test/live.mp3");
    EXPECT_EQ(entries[2]->length, 0);
    EXPECT_EQ(entries[3]->file, "/lists/c.wma");
    EXPECT_EQ(entries[4]->file, "C:\\Music\\d.mp3");
    EXPECT_EQ(entries[5]->file, "/lists/e.mp3");
    EXPECT_EQ(entries[5]->length, 0);

    // Empty text, or only header and #EXTINF lines, gives no entries, while one very long line or
    // a line with an embedded NUL still gives one.
    EXPECT_TRUE(MusicMatchPlaylist::parse("", "/x").empty());
    EXPECT_TRUE(MusicMatchPlaylist::parse("#EXTM3U\n#EXTINF:\n#EXTINF:5\n\n\r\n", "/x").empty());
    EXPECT_EQ(MusicMatchPlaylist::parse(std::string(1 << 20, 'a'), "/x").size(), 1u);
    EXPECT_EQ(MusicMatchPlaylist::parse(std::string("a\0b.mp3\n", 8), "/x").size(), 1u);

    // An empty configured folder falls back to the default one.
    EXPECT_EQ(MusicMatchPlaylist::startFolder("", "/home/u/Music"), "/home/u/Music");
    EXPECT_EQ(MusicMatchPlaylist::startFolder("/data/mm", "/home/u/Music"), "/data/mm");
}

TEST(PlaylistImport, EntriesGoToAnAudioCdPlaylistUnlessUnknown) {
    Dir dir;
    const std::string local = dir.make("sub/a.mp3");
    // Five lines: a local file, a missing file, a URL and two CD track names.
    std::ofstream(dir.path / "mix.m3u")
        << "#EXTM3U\nsub/a.mp3\nmissing.mp3\nhttp://media.test/b.mp3\nTrack03\nTrack04.cda\n";
    std::ifstream in(dir.path / "mix.m3u");
    const std::string text{std::istreambuf_iterator<char>(in), {}};

    LibraryTree tree;
    tree.buildDefaultTree();
    // The .m3u file name gives the playlist name "mix", and relative lines resolve against the
    // test folder.
    auto* node = tree.addImportedPlaylist(YahooPlaylist::playlistName((dir.path / "mix.m3u").string()),
                                          MusicMatchPlaylist::parse(text, dir.path.string()));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(LibraryTree::pathOf(node), "|Audio CD|mix|");
    // The missing file is dropped. The local file is flagged kLocalFile, the URL is titled by its
    // file name, "Track03" becomes a bare kCdTrack entry, and "Track04.cda" keeps its name as the
    // file.
    ASSERT_EQ(node->folder.size(), 4u);
    EXPECT_EQ(node->folder.at(0)->file, local);
    EXPECT_TRUE(node->folder.at(0)->flags & MediaEntry::kLocalFile);
    EXPECT_EQ(node->folder.at(1)->title, "b.mp3");
    EXPECT_EQ(node->folder.at(2)->flags, MediaEntry::kCdTrack);
    EXPECT_EQ(node->folder.at(3)->file, "Track04.cda");
    EXPECT_NE(LibraryTree::findEntry(tree.audioCd()->folder, "mix"), nullptr);

    // Yahoo: a CD track keeps its playlist title; nothing usable creates nothing.
    auto yahoo = YahooPlaylist::parse(
        "[PlayList]\nNumberOfEntries=2\nFile1=Track07\nTitle1=Intro\nFile2=/nonexistent/x.mp3\n");
    auto* disc = tree.addImportedPlaylist("Disc", std::move(yahoo));
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(disc->folder.size(), 1u);
    EXPECT_EQ(disc->folder.at(0)->title, "Intro");
    // With no usable entry, no node is made and nothing is added under Audio CD.
    EXPECT_EQ(tree.addImportedPlaylist("Empty", YahooPlaylist::parse("[PlayList]\n")), nullptr);
    EXPECT_EQ(LibraryTree::findChild(tree.audioCd(), "Empty"), nullptr);
}
