/*
 * Tests LibraryTree and LibraryMenuState against a freshly built default tree in each test. They
 * cover the tree's shape, path resolution, aggregate lists, the recent-files cap, filing files and
 * search results, playlist commands, removal rules, view-state round trips, menu enablement and
 * the free hook. Entries are made with MediaEntry::Create and appended to a node's folder, which
 * owns them. resolvePath creates missing nodes under a known root, while findPath only looks them
 * up. The Files helper writes sized files to a per-process temporary directory for the checks that
 * need real local files.
 */
#include "library/library_tree.h"
#include "library/local_media_search.h"
#include "library/media_category_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using myravia::LibraryTree;
using myravia::MediaCategoryTable;
using myravia::MediaEntry;
using myravia::SearchResult;
namespace fs = std::filesystem;

namespace {

// Collects child names in order, so a whole child list can be compared as one vector; the nodes
// are only read, never moved out of their unique_ptr.
std::vector<std::string> names(const std::vector<std::unique_ptr<LibraryTree::Node>>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(n->name);
    return out;
}

// Builds an entry from an http URL, so the tests need no file on disk; these entries are accepted
// by the recent-files and playlist commands, while a missing local path is not.
std::unique_ptr<MediaEntry> url(const std::string& name) {
    return MediaEntry::Create("http://media.test/" + name);
}

// The directory name carries the process id, so test binaries running at the same time use
// separate directories; tests in one process reuse the name one after another.
struct Files {
    Files() {
        dir = fs::temp_directory_path() / ("myravia_tree_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Removes the directory and every file made in it when the test ends.
    ~Files() { fs::remove_all(dir); }
    // Size matters to the code under test: 4096 bytes is filed and 1023 is rejected by
    // addEntryByFile, and a 10-byte file is left out of search results.
    std::string make(const std::string& name, std::size_t bytes) {
        const auto p = dir / name;
        // The temporary stream is destroyed at the end of this statement, so the file is closed
        // and written out before its path is returned.
        std::ofstream(p) << std::string(bytes, 'x');
        return p.string();
    }
    fs::path dir;
};

}  // namespace

TEST(LibraryTree, DefaultTreeShowsLocalMediaExpandedAndSelected) {
    LibraryTree tree;
    tree.buildDefaultTree();
    EXPECT_EQ(names(tree.roots()),
              (std::vector<std::string>{"Local Media", "My Favorites", "Recent Files", "Audio CD"}));
    EXPECT_EQ(names(tree.localMedia()->children), (std::vector<std::string>{"Audio", "Video"}));
    EXPECT_EQ(names(tree.audio()->children), (std::vector<std::string>{"All Audio"}));
    EXPECT_EQ(names(tree.video()->children), (std::vector<std::string>{"All Video"}));
    EXPECT_EQ(names(tree.myFavorites()->children), (std::vector<std::string>{"Playlist1"}));
    EXPECT_EQ(names(tree.audioCd()->children), (std::vector<std::string>{"Playlist1"}));
    // All Audio holds references to entries owned by its sibling categories, not entries of its
    // own.
    EXPECT_TRUE(tree.allAudio()->folder.isAggregate());
    EXPECT_TRUE(tree.localMedia()->expanded);
    EXPECT_EQ(tree.selected(), tree.localMedia());
    EXPECT_EQ(tree.firstVisible(), tree.localMedia());
    // A tree that has only been built reports neither loaded nor holding entries.
    EXPECT_FALSE(tree.isLoaded());
    EXPECT_TRUE(tree.isEmpty());
    // Sub-folders show in their parent's list as folder entries.
    ASSERT_EQ(tree.localMedia()->folder.size(), 2u);
    // Each sub-folder's row in the parent list is flagged as a folder entry and uses "***" as its
    // extension.
    EXPECT_EQ(tree.localMedia()->folder.at(0)->flags, MediaEntry::kFolderEntry);
    EXPECT_EQ(tree.localMedia()->folder.at(0)->extension, "***");
    EXPECT_EQ(tree.audioCd()->icon, 1);
}

TEST(LibraryTree, PathsResolveCaseInsensitivelyAndPickTheirViews) {
    LibraryTree tree;
    tree.buildDefaultTree();
    using View = LibraryTree::View;
    // A null expectPath marks an input that must fail; view is the view the resolved node must
    // report.
    struct Case {
        const char* path;
        const char* expectPath;  // null: not resolved
        View view;
    };
    // Stored casing wins ("|local media|AUDIO|" gives "|Local Media|Audio|"), doubled separators
    // collapse, Wmf and rmf under Video become Windows Media and Real Media, an unknown root or an
    // empty string gives null, and a third level under My Favorites gets View::None.
    const Case cases[] = {
        {"|local media|AUDIO|", "|Local Media|Audio|", View::LocalMedia},
        {"||Local Media||Audio||Mp3||", "|Local Media|Audio|Mp3|", View::Audio},
        {"|Local Media|Video|Wmf|", "|Local Media|Video|Windows Media|", View::Video},
        {"|Local Media|Video|rmf|", "|Local Media|Video|Real Media|", View::Video},
        {"|Local Media|Clips|", "|Local Media|Clips|", View::LocalMedia},
        {"|My Favorites|Road|", "|My Favorites|Road|", View::Playlist},
        {"|Audio CD|Disc|", "|Audio CD|Disc|", View::CdTrack},
        {"|My Favorites|Road|Deeper|", "|My Favorites|Road|Deeper|", View::None},
        {"|Recent Files|", "|Recent Files|", View::Playlist},
        {"|Elsewhere|Mp3|", nullptr, View::None},
        {"", nullptr, View::None},
    };
    for (const Case& c : cases) {
        // Labels each failure with the input path so a failing case can be told apart inside the
        // loop.
        SCOPED_TRACE(c.path);
        auto* node = tree.resolvePath(c.path);
        if (!c.expectPath) {
            EXPECT_EQ(node, nullptr);
            continue;
        }
        ASSERT_NE(node, nullptr);
        // pathOf rebuilds the canonical path from the node's ancestors, with a separator at both
        // ends.
        EXPECT_EQ(LibraryTree::pathOf(node), c.expectPath);
        EXPECT_EQ(node->view, c.view);
    }
    // Resolving again finds the same nodes.
    EXPECT_EQ(names(tree.video()->children),
              (std::vector<std::string>{"All Video", "Windows Media", "Real Media"}));
    // A second resolution through the alias returns the same node, and findChild matches names
    // regardless of case.
    EXPECT_EQ(tree.resolvePath("|Local Media|Video|Wmf|"),
              LibraryTree::findChild(tree.video(), "windows media"));
    // The failed "|Elsewhere|" input added no root.
    EXPECT_EQ(tree.roots().size(), 4u);
    // A playlist named like an aggregate is an ordinary playlist.
    auto* fake = tree.resolvePath("|My Favorites|All Audio|");
    // The name match against the real aggregate only counts under its own parent; under My
    // Favorites a new playlist is made.
    EXPECT_FALSE(fake->folder.isAggregate());
    EXPECT_NE(fake, tree.allAudio());
}

TEST(LibraryTree, AggregatesReferToTheEntriesOfTheirSiblings) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* mp3 = tree.resolvePath("|Local Media|Audio|Mp3|");
    auto* wav = tree.resolvePath("|Local Media|Audio|Wav|");
    auto* avi = tree.resolvePath("|Local Media|Video|Avi|");
    MediaEntry* a = mp3->folder.append(url("a.mp3"));
    MediaEntry* b = wav->folder.append(url("b.wav"));
    MediaEntry* c = mp3->folder.append(url("c.mp3"));
    avi->folder.append(url("d.avi"));
    // Entries were appended straight into the folders, so the aggregates must be rebuilt; the
    // order is siblings in order (Mp3 before Wav), then entries within each, giving a, c, b.
    tree.rebuildAggregates();
    EXPECT_EQ(tree.allAudio()->folder.entries(), (std::vector<MediaEntry*>{a, c, b}));
    EXPECT_EQ(tree.allVideo()->folder.size(), 1u);

    // Removing from the owning folder also drops the entry from the aggregate, with no rebuild.
    tree.removeEntry(mp3->folder, a);
    EXPECT_EQ(tree.allAudio()->folder.entries(), (std::vector<MediaEntry*>{c, b}));
    // Deleting from the aggregate's list frees the entry where it is owned.
    tree.removeEntry(tree.allAudio()->folder, b);
    EXPECT_TRUE(wav->folder.empty());
    EXPECT_EQ(tree.allAudio()->folder.entries(), (std::vector<MediaEntry*>{c}));
    // Remove on a category folder empties it and keeps the node; never the aggregate.
    bool removed = false;
    // A category node keeps its place: the null result means nothing new to select, and the out
    // flag reports that entries went.
    EXPECT_EQ(tree.removeNode(mp3, &removed), nullptr);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(mp3->folder.empty());
    EXPECT_TRUE(tree.allAudio()->folder.empty());
    EXPECT_EQ(LibraryTree::findChild(tree.audio(), "Mp3"), mp3);
    // The rebuild brings d.avi back into All Video; removing the aggregate node itself reports
    // nothing removed and leaves its list unchanged.
    tree.rebuildAggregates();
    tree.removeNode(tree.allVideo(), &removed);
    EXPECT_FALSE(removed);
    EXPECT_EQ(tree.allVideo()->folder.size(), 1u);
}

TEST(LibraryTree, RecentFilesKeepsTwentyOneNewestFirst) {
    Files files;
    LibraryTree tree;
    tree.buildDefaultTree();
    auto& recent = tree.recentFiles()->folder;
    // Each accepted entry goes to the head, so after 21 adds n20 is first and n0 is last.
    for (int i = 0; i < 21; ++i) EXPECT_TRUE(tree.addToRecentFiles(*url("n" + std::to_string(i) + ".mp3")));
    ASSERT_EQ(recent.size(), 21u);
    EXPECT_EQ(recent.at(0)->title, "n20.mp3");
    EXPECT_EQ(recent.at(20)->title, "n0.mp3");

    // The 22nd entry pushes out the oldest, n0, and the size stays at 21.
    EXPECT_TRUE(tree.addToRecentFiles(*url("new.mp3")));
    ASSERT_EQ(recent.size(), 21u);
    EXPECT_EQ(recent.at(0)->title, "new.mp3");
    EXPECT_EQ(recent.at(20)->title, "n1.mp3");

    // Already listed: only moves to the head.
    EXPECT_TRUE(tree.addToRecentFiles(*url("n5.mp3")));
    EXPECT_EQ(recent.size(), 21u);
    EXPECT_EQ(recent.at(0)->title, "n5.mp3");
    EXPECT_EQ(recent.at(1)->title, "new.mp3");

    // A readable local file is taken; a missing file and a CD track are not.
    const std::string local = files.make("song.mp3", 2000);
    EXPECT_TRUE(tree.addToRecentFiles(*MediaEntry::Create(local)));
    EXPECT_EQ(recent.at(0)->file, local);
    EXPECT_FALSE(tree.addToRecentFiles(*MediaEntry::Create(local + ".missing.mp3")));
    EXPECT_FALSE(tree.addToRecentFiles(*MediaEntry::Create("Track02")));
    // The copy is the list's own; the playing mark does not travel with it.
    auto playing = url("p.mp3");
    playing->playing = 1;
    tree.addToRecentFiles(*playing);
    EXPECT_NE(recent.at(0), playing.get());
    EXPECT_EQ(recent.at(0)->playing, 0);
}

TEST(LibraryTree, AddEntryByFileSkipsDuplicatesAndSmallFiles) {
    Files files;
    LibraryTree tree;
    tree.buildDefaultTree();
    auto& folder = tree.resolvePath("|Local Media|Audio|Mp3|")->folder;
    const std::string big = files.make("big.mp3", 4096);
    const std::string small = files.make("small.mp3", 1023);
    // The first add of big.mp3 succeeds, the same path again returns null, and the 1023-byte file
    // is rejected for its size.
    EXPECT_NE(tree.addEntryByFile(folder, big, 0x20000002, false), nullptr);
    EXPECT_EQ(tree.addEntryByFile(folder, big, 0x20000002, false), nullptr);
    EXPECT_EQ(tree.addEntryByFile(folder, small, 0x20000002, false), nullptr);
    // A URL added with the last argument true ends up ahead of big.mp3, at index 0.
    EXPECT_NE(tree.addEntryByFile(folder, "http://media.test/x.mp3", 0, true), nullptr);
    ASSERT_EQ(folder.size(), 2u);
    EXPECT_EQ(folder.at(0)->title, "x.mp3");
    EXPECT_EQ(LibraryTree::findEntry(folder, big), folder.at(1));
    // findEntry also matches folder entries by title, without regard to case; index 1 of Audio's
    // list is the Mp3 folder entry.
    EXPECT_EQ(LibraryTree::findEntry(tree.audio()->folder, "mp3"), tree.audio()->folder.at(1));
}

TEST(LibraryTree, SearchResultsAreFiledByCategoryOnce) {
    Files files;
    LibraryTree tree;
    tree.buildDefaultTree();
    const std::string wmv = files.make("clip.WMV", 2048);
    const std::string wma = files.make("song.wma", 2048);
    const std::string mp3 = files.make("tune.mp3", 2048);
    const std::string tiny = files.make("tiny.mp3", 10);
    std::vector<SearchResult> results;
    // Each result pairs the path with its category row; the upper-case ".WMV" is still classed as
    // video.
    for (const auto& f : {wmv, wma, mp3, tiny}) results.push_back({f, MediaCategoryTable::findRow(f)});
    tree.fileSearchResults(results);
    // Filing the same results twice leaves one entry per file.
    tree.fileSearchResults(results);  // found by a second search
    auto* videoWm = LibraryTree::findChild(tree.video(), "Windows Media");
    auto* audioWm = LibraryTree::findChild(tree.audio(), "Windows Media");
    auto* audioMp3 = LibraryTree::findChild(tree.audio(), "Mp3");
    ASSERT_TRUE(videoWm && audioWm && audioMp3);
    EXPECT_EQ(videoWm->folder.size(), 1u);
    // Filed video entries carry these flag bits.
    EXPECT_EQ(videoWm->folder.at(0)->flags & 0x40000002u, 0x40000002u);
    EXPECT_EQ(audioWm->folder.size(), 1u);
    EXPECT_EQ(audioMp3->folder.size(), 1u);
    // The aggregates are already up to date after filing: the wma and mp3 files count, and the
    // 10-byte file was never filed.
    EXPECT_EQ(tree.allAudio()->folder.size(), 2u);
    EXPECT_EQ(tree.allVideo()->folder.size(), 1u);
    // A shell drop is filed the same way and reports where it went.
    LibraryTree::Node* where = nullptr;
    const std::string avi = files.make("movie.avi", 3000);
    // The out parameter reports the node the file went to; Avi is created under Video when it is
    // missing.
    EXPECT_NE(tree.fileMediaFile(avi, MediaCategoryTable::findRow(avi), &where), nullptr);
    EXPECT_EQ(LibraryTree::pathOf(where), "|Local Media|Video|Avi|");
}

TEST(LibraryTree, PlaylistCommands) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* mp3 = tree.resolvePath("|Local Media|Audio|Mp3|");
    MediaEntry* a = mp3->folder.append(url("a.mp3"));
    MediaEntry* b = mp3->folder.append(url("b.mp3"));
    MediaEntry* missing = mp3->folder.append(MediaEntry::Create("/nonexistent/myravia/c.mp3"));

    // Save As New Playlist keeps playable entries in list order.
    auto* road = tree.saveAsPlaylist("Road", {b, missing, a});
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->parent, tree.myFavorites());
    ASSERT_EQ(road->folder.size(), 2u);
    EXPECT_EQ(road->folder.at(0)->title, "b.mp3");
    EXPECT_NE(road->folder.at(0), b);
    // Replacing empties the old contents first.
    EXPECT_EQ(tree.saveAsPlaylist("road", {a}), road);
    EXPECT_EQ(road->folder.size(), 1u);
    EXPECT_EQ(tree.myFavorites()->children.size(), 2u);
    // Saving a playlist from its own entries works on copies.
    EXPECT_EQ(tree.saveAsPlaylist("Road", {road->folder.at(0)}), road);
    EXPECT_EQ(road->folder.size(), 1u);

    // Add to Playlist creates a missing playlist and skips what cannot play.
    auto* party = tree.addToPlaylist("Party", {a, missing, b});
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->folder.size(), 2u);
    EXPECT_EQ(tree.addToPlaylist("Party", {}), nullptr);
    // The new playlist also gets a folder-entry row in My Favorites' list.
    EXPECT_EQ(LibraryTree::findEntry(tree.myFavorites()->folder, "Party")->flags, MediaEntry::kFolderEntry);

    // New Folder only under My Favorites and Audio CD, at the head, no duplicates.
    EXPECT_EQ(tree.newFolder(tree.audio(), "X"), nullptr);
    auto* disc = tree.newFolder(tree.audioCd(), "Disc");
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(tree.audioCd()->folder.at(0)->title, "Disc");
    EXPECT_EQ(tree.newFolder(tree.audioCd(), "disc"), nullptr);

    // Renaming also changes the title of the playlist's row in My Favorites' list.
    tree.renameNode(party, "Dance");
    EXPECT_EQ(party->name, "Dance");
    EXPECT_NE(LibraryTree::findEntry(tree.myFavorites()->folder, "Dance"), nullptr);
    EXPECT_EQ(LibraryTree::findEntry(tree.myFavorites()->folder, "Party"), nullptr);
}

TEST(LibraryTree, RemoveRulesPerNode) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* road = tree.resolvePath("|My Favorites|Road|");
    road->folder.append(url("a.mp3"));
    // findPath never creates, so later it can show Road is gone.
    auto* playlist1 = tree.findPath("|My Favorites|Playlist1|");
    tree.setSelected(road);

    // Fixed nodes can never be removed; My Favorites can while it still has playlists.
    EXPECT_FALSE(tree.canRemove(tree.localMedia()));
    EXPECT_FALSE(tree.canRemove(tree.audio()));
    EXPECT_FALSE(tree.canRemove(tree.recentFiles()));
    EXPECT_TRUE(tree.canRemove(tree.myFavorites()));
    bool removed = true;
    EXPECT_EQ(tree.removeNode(tree.audio(), &removed), nullptr);
    EXPECT_FALSE(removed);

    // A playlist goes with its folder entry; its previous sibling is selected.
    EXPECT_EQ(tree.removeNode(road, &removed), playlist1);
    EXPECT_TRUE(removed);
    EXPECT_EQ(tree.selected(), nullptr);
    EXPECT_EQ(tree.findPath("|My Favorites|Road|"), nullptr);
    EXPECT_EQ(LibraryTree::findEntry(tree.myFavorites()->folder, "Road"), nullptr);
    // The first playlist selects its parent.
    EXPECT_EQ(tree.removeNode(playlist1), tree.myFavorites());
    // My Favorites loses every playlist.
    tree.resolvePath("|My Favorites|One|");
    tree.resolvePath("|My Favorites|Two|");
    // Removing My Favorites removes all its playlists but keeps the node, which then has nothing
    // left to remove.
    tree.removeNode(tree.myFavorites(), &removed);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(tree.myFavorites()->children.empty());
    EXPECT_FALSE(tree.canRemove(tree.myFavorites()));
}

TEST(LibraryTree, ViewStateIsCollectedAndRestored) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* road = tree.resolvePath("|My Favorites|Road|");
    tree.myFavorites()->expanded = true;
    tree.audio()->expanded = true;
    tree.setSelected(road);
    tree.setFirstVisible(tree.myFavorites());
    // Expanded paths come out in tree order: Local Media, expanded by default, then Audio, then My
    // Favorites.
    const auto state = tree.collectViewState();
    EXPECT_EQ(state.expanded,
              (std::vector<std::string>{"|Local Media|", "|Local Media|Audio|", "|My Favorites|"}));
    EXPECT_EQ(state.selected, "|My Favorites|Road|");
    EXPECT_EQ(state.firstVisible, "|My Favorites|");

    LibraryTree other;
    other.buildDefaultTree();
    // Road is made in the second tree so that the selected path names a node that exists there.
    other.resolvePath("|My Favorites|Road|");
    auto lower = state;
    // Restoring matches paths regardless of case.
    lower.selected = "|MY FAVORITES|road|";
    other.restoreViewState(lower);
    EXPECT_EQ(other.selected(), other.findPath("|My Favorites|Road|"));
    EXPECT_TRUE(other.audio()->expanded);
    EXPECT_FALSE(other.video()->expanded);
    // Collecting after a restore gives back the same expanded list.
    EXPECT_EQ(other.collectViewState().expanded, state.expanded);
}

#include "library/library_menu_state.h"

using myravia::LibraryMenuState;

TEST(LibraryMenuState, TreeMenuPerNode) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* mp3 = tree.resolvePath("|Local Media|Audio|Mp3|");
    mp3->folder.append(url("a.mp3"));
    auto* road = tree.resolvePath("|My Favorites|Road|");
    road->folder.append(url("b.mp3"));
    struct Case {
        LibraryTree::Node* node;
        // newFolder, playAll, rename, remove, playOption
        bool states[5];
    };
    // Worked table: New Folder only on My Favorites and Audio CD; Play All on nodes with entries;
    // Rename only on playlists; Remove on the Mp3 category, My Favorites, Audio CD and playlists.
    const Case cases[] = {
        {tree.localMedia(), {false, false, false, false, false}},
        {tree.audio(), {false, false, false, false, false}},
        {mp3, {false, true, false, true, false}},
        {tree.myFavorites(), {true, false, false, true, false}},
        {road, {false, true, true, true, true}},
        {tree.recentFiles(), {false, false, false, false, false}},
        {tree.audioCd(), {true, false, false, true, false}},
        {tree.findPath("|Audio CD|Playlist1|"), {false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LibraryTree::pathOf(c.node));
        const auto s = LibraryMenuState::forNode(tree, c.node);
        EXPECT_EQ(s.newFolder, c.states[0]);
        EXPECT_EQ(s.playAll, c.states[1]);
        EXPECT_EQ(s.rename, c.states[2]);
        EXPECT_EQ(s.remove, c.states[3]);
        EXPECT_EQ(s.playOption, c.states[4]);
        // Search and the two import items are on for every node in the table.
        EXPECT_TRUE(s.search && s.importYahoo && s.importMusicMatch);
    }
}

TEST(LibraryMenuState, ListMenuAndButtons) {
    LibraryTree tree;
    tree.buildDefaultTree();
    auto* mp3 = tree.resolvePath("|Local Media|Audio|Mp3|");
    MediaEntry* good = mp3->folder.append(url("a.mp3"));
    MediaEntry* gone = mp3->folder.append(MediaEntry::Create("/nonexistent/myravia/x.mp3"));
    MediaEntry* track = mp3->folder.append(MediaEntry::Create("Track01"));

    // The last argument alone turns Save on; a playable entry enables the rest.
    auto s = LibraryMenuState::forEntry(tree, mp3, *good, false);
    EXPECT_TRUE(s.play && s.copyPath && s.remove && s.addToPlaylist && s.moveUp && s.moveDown && s.saveAs);
    EXPECT_FALSE(s.save);
    EXPECT_TRUE(s.properties);
    EXPECT_TRUE(LibraryMenuState::forEntry(tree, mp3, *good, true).save);
    // A missing local file disables play, copy, add, save and properties, but it can still be
    // deleted.
    s = LibraryMenuState::forEntry(tree, mp3, *gone, true);
    EXPECT_FALSE(s.play || s.copyPath || s.addToPlaylist || s.save || s.properties);
    EXPECT_TRUE(s.remove);  // unknown entries can be deleted
    // The "Track01" entry cannot be removed from the Mp3 category, but can be when the node is My
    // Favorites.
    EXPECT_FALSE(LibraryMenuState::forEntry(tree, mp3, *track, false).remove);
    EXPECT_TRUE(LibraryMenuState::forEntry(tree, tree.myFavorites(), *track, false).remove);

    // These results are ints: 1 for on and 0 for off.
    auto b = LibraryMenuState::forSelectedNode(tree, tree.audioCd());
    EXPECT_EQ(b.newFolder, 1);
    EXPECT_EQ(b.playAll, 1);
    b = LibraryMenuState::forSelectedNode(tree, tree.audio());
    EXPECT_EQ(b.newFolder, 0);
    EXPECT_EQ(b.playAll, 0);
    EXPECT_EQ(LibraryMenuState::forSelectedNode(tree, mp3).playAll, 1);

    // With no list selection, Play and Move Down are 0.
    b = LibraryMenuState::forListSelection(mp3, nullptr);
    EXPECT_EQ(b.play, 0);
    EXPECT_EQ(b.moveDown, 0);
    // A folder-entry selection gives Move Up 0, Play All 1, and -1 for Play, a value separate from
    // on and off.
    b = LibraryMenuState::forListSelection(tree.audio(), tree.audio()->folder.at(1));  // the Mp3 folder entry
    EXPECT_EQ(b.moveUp, 0);
    EXPECT_EQ(b.playAll, 1);
    EXPECT_EQ(b.play, -1);
    b = LibraryMenuState::forListSelection(mp3, good);
    EXPECT_EQ(b.play, 1);
    EXPECT_EQ(b.moveUp, 1);
}

TEST(LibraryTree, FreeHookSeesEveryEntryBeforeItGoes) {
    LibraryTree tree;
    tree.buildDefaultTree();
    std::vector<std::string> freed;
    // The hook gets each batch before it is freed; folder entries are bracketed so the test can
    // tell them from media entries.
    tree.setFreeHook([&freed](const std::vector<const MediaEntry*>& entries) {
        for (const MediaEntry* e : entries)
            freed.push_back(e->IsFolderEntry() ? "[" + e->title + "]" : e->title);
    });
    // 22 adds go one over the 21-entry cap, so only r0 is reported.
    for (int i = 0; i < 22; ++i) tree.addToRecentFiles(*url("r" + std::to_string(i) + ".mp3"));
    EXPECT_EQ(freed, (std::vector<std::string>{"r0.mp3"}));

    auto* mp3 = tree.resolvePath("|Local Media|Audio|Mp3|");
    MediaEntry* a = mp3->folder.append(url("a.mp3"));
    mp3->folder.append(url("b.mp3"));
    freed.clear();
    tree.removeEntry(mp3->folder, a);
    // The second call finds no a in the folder and reports nothing, so b is the only entry
    // clearFolder adds.
    tree.removeEntry(mp3->folder, a);  // no longer there: nothing happens
    tree.clearFolder(mp3->folder);
    EXPECT_EQ(freed, (std::vector<std::string>{"a.mp3", "b.mp3"}));

    auto* road = tree.resolvePath("|My Favorites|Road|");
    road->folder.append(url("c.mp3"));
    freed.clear();
    // The playlist's row in My Favorites is reported first, then the playlist's own entries.
    tree.removeNode(road);
    EXPECT_EQ(freed, (std::vector<std::string>{"[Road]", "c.mp3"}));

    tree.resolvePath("|Local Media|Video|Avi|")->folder.append(url("d.avi"));
    freed.clear();
    // The aggregate cannot be deleted; "avi" matches Avi regardless of case, its row and contents
    // are reported, and the node is gone.
    EXPECT_FALSE(tree.deleteChild(tree.video(), "All Video"));
    EXPECT_TRUE(tree.deleteChild(tree.video(), "avi"));
    EXPECT_EQ(freed, (std::vector<std::string>{"[Avi]", "d.avi"}));
    EXPECT_EQ(LibraryTree::findChild(tree.video(), "Avi"), nullptr);
}
