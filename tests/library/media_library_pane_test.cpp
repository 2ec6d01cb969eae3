/*
 * These tests drive MediaLibraryPane with its store file, tree view, list views, button bar,
 * dialogs and drag-and-drop. Each test writes a store file with the byte-building helpers, or uses
 * none, and then builds a pane. The pane's execDialog and messageBox hooks are replaced so that
 * every dialog title and message is recorded and answered from the fixture's answer and reply
 * fields. Playback requests are recorded as "mode:title" strings, and playback notices are fed
 * back by hand. Further tests check the skin layout arithmetic, the built-in images, the search
 * dialog's places and volumes, and the properties sheet.
 */
#include "library/file_properties_sheet.h"
#include "library/metadata_reader.h"
#include "library/first_run_search_dialog.h"
#include "library/library_skin.h"
#include "library/library_store.h"
#include "library/name_dialog.h"
#include "library/media_list_model.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "library/library_tree_view.h"
#include "library/media_library_pane.h"
#include "library/media_list_view.h"
#include "library/search_media_dialog.h"
#include "library/search_scope.h"
#include "skin/skin_manager.h"
#include "skin/skin_reader.h"
#include "store_bytes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QMenu>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTabWidget>
#include <QStorageInfo>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace myravia;
using namespace store_bytes;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder holding a settings file and a store path. Panes are built only
// through makePane, so every test can first write the store or the settings it needs.
class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter makes the folder unique within one process. FirstRunPromptWritesItsSetting
        // calls SetUp again and so gets a fresh folder on every pass.
        dir = fs::temp_directory_path() /
              ("myravia_pane_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
        ini = (dir / "settings.ini").string();
        manager =
            std::make_unique<SkinManager>(std::make_unique<SkinReader>(SettingsStore(ini), dir.string()));
        // Only the path is set here. When no file exists there, the pane starts from the default
        // tree.
        store = (dir / "Tree.lst").string();
    }
    void TearDown() override {
        // The pane is destroyed before its folder is removed, because destroying it may save the
        // store into that folder.
        pane.reset();
        fs::remove_all(dir);
    }
    void makePane() {
        // The hooks are replaced straight after construction, so no real modal dialog or message
        // box ever blocks a test.
        pane = std::make_unique<MediaLibraryPane>(SettingsStore(ini), store, nullptr, manager.get());
        pane->execDialog = [this](QDialog& d) {
            dialogs.push_back(d.windowTitle().toStdString());
            // With no answer function set, every dialog is rejected. Its title is still recorded
            // so tests can check which dialogs opened.
            return answer ? answer(d) : int(QDialog::Rejected);
        };
        pane->messageBox = [this](const QString& title, const QString& text, int) {
            asked.push_back((title + ": " + text).toStdString());
            // Every message box is answered with reply, which is Yes unless a test changes it.
            return reply;
        };
        QObject::connect(pane.get(), &MediaLibraryPane::playRequested, [this](PlayMode m, MediaEntry* e) {
            // Playing one entry records "PlayAll:a.mp3", for example. A request with no entry
            // records only the mode name, such as "ListEnded".
            played.push_back(PlayModeName(m) + (e ? ":" + e->title : std::string()));
        });
        pane->resize(600, 400);
        pane->show();
        // Lets events queued by showing the pane run, such as layout and the deferred first-run
        // prompt.
        QApplication::processEvents();
    }
    std::string file(const std::string& name, std::size_t bytes = 4096) {
        // 4096 bytes by default, which the Size column shows as "4KB".
        std::ofstream(dir / name) << std::string(bytes, 'x');
        return (dir / name).string();
    }
    std::string readStore() {
        std::ifstream in(store, std::ios::binary);
        // Reads the store's bytes without any line-ending translation, so they can be compared
        // exactly.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static inline int counter = 0;
    fs::path dir;
    std::string ini;
    std::string store;
    std::unique_ptr<SkinManager> manager;
    std::unique_ptr<MediaLibraryPane> pane;
    std::vector<std::string> asked;
    std::vector<std::string> played;
    std::vector<std::string> dialogs;
    // How the dialogs and message boxes are answered.
    std::function<int(QDialog&)> answer;
    int reply = QMessageBox::Yes;
};

}  // namespace

TEST_F(PaneTest, FirstShowWithoutStoreShowsTheDefaultTreeAndAllowsThePrompt) {
    // The prompt setting is set to 1 first, to show that a pane with no store resets it to 0. The
    // default of 7 in the read makes a missing key show up.
    SettingsStore(ini).writeInt("ReqSearchDlg", "ShowDefaultDialog", 1);
    makePane();
    EXPECT_TRUE(pane->tree().isLoaded());
    EXPECT_EQ(SettingsStore(ini).readInt("ReqSearchDlg", "ShowDefaultDialog", 7), 0);
    EXPECT_EQ(pane->tree().selected(), pane->tree().localMedia());
    MediaListView* list = pane->shownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->controlId(), MediaLibraryPane::kLocalMediaViewId);
    // Only folder entries: the Name column alone, 1024 wide.
    EXPECT_EQ(list->columnWidth(MediaList::kName), 1024);
    EXPECT_TRUE(list->isColumnHidden(MediaList::kSize));
    // The two rows are the folder entries of Local Media's two children.
    EXPECT_EQ(list->model().rowCount(), 2);
    EXPECT_TRUE(pane->button(LibraryCommand::Open)->isEnabled());
    EXPECT_FALSE(pane->button(LibraryCommand::NewFolder)->isEnabled());
    EXPECT_TRUE(pane->button(LibraryCommand::Search)->isEnabled());
    // Nothing is chosen in the list yet: nothing to play or move.
    for (LibraryCommand command : {LibraryCommand::Play, LibraryCommand::MoveUp, LibraryCommand::MoveDown})
        EXPECT_FALSE(pane->button(command)->isEnabled()) << static_cast<int>(command);
    // The empty library offers the first search once shown.
    QApplication::processEvents();
    // The prompt is the only dialog, and it opens only after the event loop runs once more after
    // showing.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Media Library"}));
    // Closing saves the default tree.
    pane.reset();
    // Destroying the pane writes the store even though nothing was changed. The check looks only
    // at the first two bytes.
    EXPECT_EQ(readStore().substr(0, 2), "@5");
}

// The store read on a worker while the guide shows is what the first show
// takes, unless the file changed after it was read (another player saved it):
// then it is read again. After the reading the store gets a folder of the same
// length, written over in place or saved as a new file, and its change time
// is put back: only the new file counts as a change.
TEST_F(PaneTest, APreloadedStoreIsTakenUnlessTheFileChangedSince) {
    // Builds a default tree with one extra favourites folder, saves it to the store path and
    // returns the bytes written, or an empty string if the save failed.
    const auto storeBytes = [this](const std::string& folder) {
        LibraryTree t;
        t.buildDefaultTree();
        t.setLoaded(true);
        t.newFolder(t.myFavorites(), folder);
        return LibraryStore::save(t, store) == LibraryStore::SaveStatus::Saved ? readStore() : std::string();
    };
    const struct {
        const char* what;
        bool inPlace;
        const char* shown;
        const char* gone;
    } cases[] = {{"unchanged since the reading", true, "Road", "Rode"},
                 {"saved again since", false, "Rode", "Road"}};
    for (const auto& c : cases) {
        // The "Rode" bytes are saved first and kept. The store then holds "Road" while the preload
        // reads it.
        const std::string later = storeBytes("Rode");
        ASSERT_FALSE(later.empty());
        ASSERT_FALSE(storeBytes("Road").empty());
        pane = std::make_unique<MediaLibraryPane>(SettingsStore(ini), store, nullptr, manager.get());
        pane->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
        pane->preloadInBackground();
        // Waits up to ten seconds for the worker to finish reading the store, before anything is
        // written to the file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->preloadReady(); }, 10000)) << c.what;
        // Keeps the file's times from when it was read, so that they can be put back after the
        // change.
        struct stat read {};
        ASSERT_EQ(::stat(store.c_str(), &read), 0);
        if (c.inPlace) {
            std::fstream over(store, std::ios::in | std::ios::out | std::ios::binary);
            over.write(later.data(), static_cast<std::streamsize>(later.size()));
            ASSERT_TRUE(over.good()) << c.what;
        } else {
            // Saving again writes the store as a new file with the same "Rode" bytes as before.
            ASSERT_EQ(storeBytes("Rode"), later);
        }
        const timespec times[2] = {read.st_atim, read.st_mtim};
        // With both times restored, the modification time cannot tell the two cases apart.
        ASSERT_EQ(::utimensat(AT_FDCWD, store.c_str(), times, 0), 0);
        pane->resize(600, 400);
        pane->show();
        QApplication::processEvents();
        // Showing the pane is where it takes the preloaded tree or reads the store again. The case
        // decides which folder name ends up under My Favorites.
        ASSERT_TRUE(pane->tree().isLoaded()) << c.what;
        EXPECT_NE(LibraryTree::findChild(pane->tree().myFavorites(), c.shown), nullptr) << c.what;
        EXPECT_EQ(LibraryTree::findChild(pane->tree().myFavorites(), c.gone), nullptr) << c.what;
        pane.reset();
    }
}

// Every column starts wide enough for its texts and heading, in a narrow
// window and a wide one alike.
TEST_F(PaneTest, ColumnsStartWideEnoughForTheirTexts) {
    const std::string longName = "http://media.test/music/a rather long name for a song that goes on.mp3";
    // One Mp3 folder with two entries. The first has a long address, artist and album, and the
    // second has a short title, so every shown column has text to fit.
    std::ofstream(store, std::ios::binary)
        << "@5" + S("|Local Media|Audio|Mp3|") +
               Body({{longName, 300, 64, 2, "An Artist With A Long Name", "(c) Someone", 0, "", "",
                      "An Album Title That Is Long"},
                     {"http://media.test/s.mp3", 5, 1411, 0, "", "", 0, "", "Short"}},
                    5) +
               S("||") + List({"|Local Media|", "|Local Media|Audio|"}) + S("|Local Media|Audio|Mp3|") +
               S("|Local Media|");
    // The pane is rebuilt at each width so that column widths are set fresh, not carried over from
    // the previous width.
    for (int width : {420, 1400}) {
        SCOPED_TRACE(width);
        pane.reset();
        makePane();
        pane->resize(width, 500);
        QApplication::processEvents();
        pane->showNode(pane->tree().findPath("|Local Media|Audio|Mp3|"));
        MediaListView* list = pane->shownList();
        ASSERT_EQ(list->model().rowCount(), 2);
        const QFontMetrics fm(list->font());
        for (int c = 0; c < MediaList::kColumnCount; ++c) {
            if (list->isColumnHidden(c)) continue;
            SCOPED_TRACE(MediaList::heading(c));
            EXPECT_GE(list->columnWidth(c), fm.horizontalAdvance(QString::fromUtf8(MediaList::heading(c))));
            for (int r = 0; r < 2; ++r) {
                const QString text =
                    list->model().data(list->model().index(r, c), Qt::DisplayRole).toString();
                // The Name column also draws a 16-pixel icon beside its text.
                const int icon = c == MediaList::kName ? 16 : 0;
                EXPECT_GE(list->columnWidth(c), fm.horizontalAdvance(text) + icon) << text.toStdString();
            }
        }
        // The short entry shows its title "Short" in the Name column rather than its address.
        EXPECT_EQ(list->model().data(list->model().index(1, MediaList::kName), Qt::DisplayRole).toString(),
                  "Short");
        EXPECT_EQ(list->model().data(list->model().index(0, MediaList::kAlbum), Qt::DisplayRole).toString(),
                  "An Album Title That Is Long");
    }
}

TEST_F(PaneTest, ListsShowEntriesSortAndPlayAll) {
    const std::string a = file("a.mp3"), b = file("b.mp3");
    // Two real files in the Mp3 folder in store order b, then a, with lengths 90 and 30 and play
    // counts 1 and 5.
    std::ofstream(store, std::ios::binary) << "@4" + S("|Local Media|Audio|Mp3|") +
                                                  Body({{b, 90, 128, 1}, {a, 30, 64, 5}}, 4) + S("||") +
                                                  List({"|Local Media|", "|Local Media|Audio|"}) +
                                                  S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    // A playlist count of 1 is written before the pane is built, so the pane reads it when it
    // starts.
    SettingsStore(ini).writeInt("Options", "PlaylistCount", 1);
    makePane();
    auto* mp3 = pane->tree().findPath("|Local Media|Audio|Mp3|");
    ASSERT_EQ(pane->tree().selected(), mp3);
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->controlId(), MediaLibraryPane::kAudioViewId);
    ASSERT_EQ(list->model().rowCount(), 2);
    // Row 0 is b with 90 seconds, shown as "01:30".
    EXPECT_EQ(list->model().data(list->model().index(0, MediaList::kLength), Qt::DisplayRole).toString(),
              "01:30");
    EXPECT_EQ(list->model().data(list->model().index(0, MediaList::kSize), Qt::DisplayRole).toString(),
              "4KB");
    // The Ext column is hidden in this view.
    EXPECT_TRUE(list->isColumnHidden(MediaList::kExt));
    EXPECT_FALSE(list->model().data(list->model().index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());

    // A click on the Name heading sorts the shown list to a, b. It marks the list as resorted,
    // while the folder keeps its own order.
    emit list->header()->sectionClicked(MediaList::kName);
    EXPECT_EQ(list->model().list().at(0)->title, "a.mp3");
    EXPECT_TRUE(list->model().list().resorted());

    // Play All saves first, then plays in list order; the playing row is green.
    fs::remove(store);
    pane->onCommandForTest(LibraryCommand::PlayAll);
    EXPECT_TRUE(fs::exists(store));
    ASSERT_EQ(played, (std::vector<std::string>{"PlayAll:a.mp3"}));
    EXPECT_EQ(list->model().data(list->model().index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 255, 0));
    // The end of a starts b. It also raises a's play count from 5 to 6; a is at index 1 in the
    // folder's original order.
    pane->onPlaybackNotice({PlayMode::PlayAll, PlaybackEvent::EndOfMedia}, list->model().list().at(0));
    EXPECT_EQ(played.back(), "PlayAll:b.mp3");
    EXPECT_EQ(mp3->folder.at(1)->playCount, 6);
    // The played entry went to Recent Files.
    ASSERT_EQ(pane->tree().recentFiles()->folder.size(), 1u);
    EXPECT_EQ(pane->tree().recentFiles()->folder.at(0)->file, a);
    pane->onPlaybackNotice({PlayMode::PlayAll, PlaybackEvent::EndOfMedia}, list->model().list().at(1));
    // The end of the last entry requests "ListEnded" with no entry.
    EXPECT_EQ(played.back(), "ListEnded");

    // An entry deleted while queued leaves the queue, and the player is told.
    std::vector<const MediaEntry*> told;
    QObject::connect(
        pane.get(), &MediaLibraryPane::entriesAboutToBeFreed,
        [&told](const std::vector<const MediaEntry*>& v) { told.insert(told.end(), v.begin(), v.end()); });
    // A fresh Play All queues both rows again before the first row is deleted.
    pane->onCommandForTest(LibraryCommand::PlayAll);
    MediaEntry* first = list->model().list().at(0);
    list->setCurrentIndex(list->model().index(0, 0));
    list->deleteSelected();
    // Deleting the first entry announces it as about to be freed. It also takes it out of the
    // queue, the list and All Audio, each of which then holds one.
    EXPECT_EQ(told, (std::vector<const MediaEntry*>{first}));
    EXPECT_EQ(list->queue().queue().size(), 1u);
    EXPECT_EQ(list->model().rowCount(), 1);
    EXPECT_EQ(pane->tree().allAudio()->folder.size(), 1u);
}

TEST_F(PaneTest, DropsFromAListOntoTheTree) {
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|Local Media|Audio|Mp3|") +
               Body({{"http://media.test/x.mp3"}, {"http://media.test/y.mp3"}}, 4) + S("||") + List({}) +
               S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    makePane();
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->model().rowCount(), 2);
    std::unique_ptr<QMimeData> drag(
        list->model().mimeData({list->model().index(0, 0), list->model().index(1, 0)}));
    auto& tree = pane->tree();
    auto* playlist1 = tree.findPath("|My Favorites|Playlist1|");
    // Dropping rows back onto the folder they came from is refused.
    EXPECT_FALSE(pane->treeView()->acceptsDrop(drag.get(), tree.selected()));  // onto its own folder
    ASSERT_TRUE(pane->treeView()->dropOnNode(drag.get(), playlist1));
    EXPECT_EQ(playlist1->folder.size(), 2u);
    // Rows dropped on the Audio category go into a My Favorites playlist named after it, created
    // as needed.
    ASSERT_TRUE(pane->treeView()->dropOnNode(drag.get(), tree.audio()));
    auto* audioPlaylist = tree.findPath("|My Favorites|Audio|");
    ASSERT_NE(audioPlaylist, nullptr);
    EXPECT_EQ(audioPlaylist->folder.size(), 2u);

    // A file from the desktop is filed by its category and shown.
    QMimeData shell;
    // A local file dropped on My Favorites is filed by its extension under Local Media and
    // selected there. A .txt file is refused.
    shell.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("movie.avi")))});
    ASSERT_TRUE(pane->treeView()->dropOnNode(&shell, tree.myFavorites()));
    EXPECT_EQ(LibraryTree::pathOf(tree.selected()), "|Local Media|Video|Avi|");
    EXPECT_EQ(pane->shownList()->model().rowCount(), 1);
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("notes.txt")))});
    EXPECT_FALSE(pane->treeView()->acceptsDrop(&text, tree.myFavorites()));
}

TEST_F(PaneTest, RemovePlaylistSelectsItsPreviousSiblingAndImportFiles) {
    makePane();
    auto& tree = pane->tree();
    auto* road = tree.resolvePath("|My Favorites|Road|");
    // The entry makes the playlist non-empty, so removing it asks first. treeChanged lets the pane
    // take in the edit made directly on the tree.
    road->folder.append(MediaEntry::Create("http://media.test/r.mp3"));
    pane->treeChanged();
    pane->selectNode(road);
    pane->removeNode(road);
    EXPECT_EQ(asked.size(), 1u);  // the folder was not empty
    EXPECT_EQ(tree.findPath("|My Favorites|Road|"), nullptr);
    // After removal, the previous sibling Playlist1 is selected.
    EXPECT_EQ(tree.selected(), tree.findPath("|My Favorites|Playlist1|"));

    const std::string song = file("song.mp3");
    // The relative line "song.mp3" is read relative to the playlist's own folder, so it becomes
    // the file made above. The address is kept as it is.
    std::ofstream(dir / "mix.m3u") << "#EXTM3U\n#EXTINF:100,Song\nsong.mp3\nhttp://media.test/s.mp3\n";
    auto* node = pane->importPlaylistFile(QString::fromStdString((dir / "mix.m3u").string()), true, true);
    ASSERT_NE(node, nullptr);
    // The import is filed under Audio CD with the file's base name and is then selected.
    EXPECT_EQ(LibraryTree::pathOf(node), "|Audio CD|mix|");
    EXPECT_EQ(node->folder.size(), 2u);
    EXPECT_EQ(node->folder.at(0)->file, song);
    EXPECT_EQ(tree.selected(), node);
    // Importing again without replacing leaves it alone.
    EXPECT_EQ(pane->importPlaylistFile(QString::fromStdString((dir / "mix.m3u").string()), true, false),
              nullptr);
    EXPECT_EQ(node->folder.size(), 2u);
    // A missing playlist file gives no node and an "Error: " message.
    EXPECT_EQ(pane->importPlaylistFile(QString::fromStdString((dir / "none.ypl").string()), false, true),
              nullptr);
    EXPECT_EQ(asked.back().rfind("Error: ", 0), 0u);
}

namespace {

// The enabled items of a menu and its submenus, in menu order.
std::vector<std::string> enabledItems(const QMenu& menu) {
    // Submenus are flattened into the same list, and separators and disabled items are left out,
    // so one list shows a whole menu.
    std::vector<std::string> out;
    for (QAction* a : menu.actions()) {
        if (QMenu* sub = a->menu()) {
            const auto inner = enabledItems(*sub);
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (a->isEnabled() && !a->isSeparator()) {
            out.push_back(a->text().toStdString());
        }
    }
    return out;
}

using Items = std::vector<std::string>;

// Enters a name when the dialog is a NameDialog and accepts it. Any other dialog is accepted
// unchanged.
int nameAs(QDialog& d, const QString& name) {
    if (auto* n = qobject_cast<NameDialog*>(&d)) n->setName(name);
    return QDialog::Accepted;
}

}  // namespace

TEST_F(PaneTest, StoreThatCannotBeReadIsReportedAndNotSavedOnExit) {
    // A file the kernel fails to read (an I/O error, whoever runs the test).
    store = "/proc/self/mem";
    makePane();
    EXPECT_FALSE(pane->tree().isLoaded());
    // The failed load gives exactly one message.
    EXPECT_EQ(asked, (Items{"Error: Can't load media files. Please reboot system"}));
    // Nothing is shown or offered from a library that is not there.
    EXPECT_TRUE(dialogs.empty());
    // Neither an explicit save nor destroying the pane adds a message, so nothing further fails
    // after the load.
    pane->saveLibrary();
    pane.reset();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PaneTest, TreeMenuStatesFollowTheNode) {
    makePane();
    auto& tree = pane->tree();
    tree.resolvePath("|Local Media|Audio|Mp3|")->folder.append(MediaEntry::Create("http://media.test/a.mp3"));
    tree.resolvePath("|My Favorites|Road|")->folder.append(MediaEntry::Create("http://media.test/b.mp3"));
    // The entries are appended directly, so the aggregates and the pane are refreshed by hand.
    tree.rebuildAggregates();
    pane->treeChanged();
    const std::string search = "Search Local Media...";
    struct Case {
        const char* path;
        Items enabled;
    };
    // Play All appears only where a folder has entries, such as Mp3 and Road but not Playlist1.
    // Rename and Play Option appear only on playlists. Remove does not appear on Local Media, its
    // categories or Recent Files.
    const Case cases[] = {
        {"|Local Media|", {search, "Yahoo", "MusicMatch"}},
        {"|Local Media|Audio|", {search, "Yahoo", "MusicMatch"}},
        {"|Local Media|Audio|Mp3|", {"Play All", "Remove", search, "Yahoo", "MusicMatch"}},
        {"|My Favorites|", {"New Folder...", "Remove", search, "Yahoo", "MusicMatch"}},
        {"|My Favorites|Road|",
         {"Play All", "Rename", "Remove", search, "Play Option...", "Yahoo", "MusicMatch"}},
        {"|My Favorites|Playlist1|", {"Rename", "Remove", search, "Play Option...", "Yahoo", "MusicMatch"}},
        {"|Recent Files|", {search, "Yahoo", "MusicMatch"}},
        {"|Audio CD|", {"New Folder...", "Remove", search, "Yahoo", "MusicMatch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QMenu menu;
        pane->treeView()->fillContextMenu(menu, tree.findPath(c.path));
        EXPECT_EQ(enabledItems(menu), c.enabled);
    }
}

TEST_F(PaneTest, TreeCommandsNewFolderRenameAndRemove) {
    makePane();
    // The first-run prompt was recorded while the pane was built, so it is cleared before counting
    // New Folder dialogs.
    dialogs.clear();  // the first-run prompt
    auto& tree = pane->tree();
    LibraryTreeView* view = pane->treeView();
    // New Folder (button and menu): a child of My Favorites, its folder entry
    // at the head of the parent's list, the parent expanded.
    answer = [](QDialog& d) { return nameAs(d, "Road"); };
    pane->selectNode(tree.myFavorites());
    pane->onCommandForTest(LibraryCommand::NewFolder);
    auto* road = tree.findPath("|My Favorites|Road|");
    ASSERT_NE(road, nullptr);
    // The new playlist's folder entry goes at the head of My Favorites' list, and that list is
    // shown.
    EXPECT_EQ(tree.myFavorites()->folder.at(0)->title, "Road");
    EXPECT_EQ(pane->shownList()->model().list().at(0)->title, "Road");
    EXPECT_TRUE(view->isExpanded(view->treeModel().indexOf(tree.myFavorites())));
    // The same name again, or a folder under a category: nothing.
    view->runMenuCommand(LibraryMenuCommand::NewFolder, tree.myFavorites());
    EXPECT_EQ(tree.myFavorites()->children.size(), 2u);
    pane->selectNode(tree.audio());
    // Under a category no folder is made, yet the name dialog still opens. That gives three "New
    // Folder" titles in all.
    pane->newFolder();
    EXPECT_EQ(tree.findPath("|Local Media|Audio|Road|"), nullptr);
    EXPECT_EQ(dialogs, (Items{"New Folder", "New Folder", "New Folder"}));

    // Rename: the node and its folder entry in the parent.
    answer = [](QDialog& d) { return nameAs(d, "Trip"); };
    pane->selectNode(road);
    view->runMenuCommand(LibraryMenuCommand::Rename, road);
    EXPECT_EQ(road->name, "Trip");
    // Rename changes both the node's name and its folder entry in the parent.
    EXPECT_NE(LibraryTree::findEntry(tree.myFavorites()->folder, "Trip"), nullptr);
    EXPECT_EQ(LibraryTree::findEntry(tree.myFavorites()->folder, "Road"), nullptr);

    // Remove on a Video category folder with entries asks; No keeps them, Yes
    // empties the folder (and All Video) and keeps the node.
    auto* avi = tree.resolvePath("|Local Media|Video|Avi|");
    avi->folder.append(MediaEntry::Create("http://media.test/v.avi"));
    tree.rebuildAggregates();
    pane->treeChanged();
    // Remove asks once each time. No keeps the entry, and Yes empties Avi and All Video but keeps
    // the node, so two questions are asked.
    reply = QMessageBox::No;
    view->runMenuCommand(LibraryMenuCommand::Remove, avi);
    EXPECT_EQ(avi->folder.size(), 1u);
    reply = QMessageBox::Yes;
    view->runMenuCommand(LibraryMenuCommand::Remove, avi);
    EXPECT_EQ(tree.findPath("|Local Media|Video|Avi|"), avi);
    EXPECT_TRUE(avi->folder.empty());
    EXPECT_TRUE(tree.allVideo()->folder.empty());
    EXPECT_EQ(asked.size(), 2u);

    // The Delete key: never Local Media; a playlist goes and its previous
    // sibling is selected and shown.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    pane->selectNode(tree.localMedia());
    QApplication::sendEvent(view, &del);
    // Local Media keeps its Audio and Video children when Delete is pressed on it.
    EXPECT_EQ(tree.localMedia()->children.size(), 2u);
    pane->selectNode(road);
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(tree.findPath("|My Favorites|Trip|"), nullptr);
    EXPECT_EQ(tree.selected(), tree.findPath("|My Favorites|Playlist1|"));
    EXPECT_EQ(pane->shownList()->shownNode(), tree.selected());
}

TEST_F(PaneTest, ListMenuStatesFollowTheEntry) {
    const std::string a = file("a.mp3");
    // Row 0 is a real file, row 1 is a missing file and row 2 is a CD track name. Road holds one
    // CD track.
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|Local Media|Audio|Mp3|") + Body({{a}, {(dir / "gone.mp3").string()}, {"Track01"}}, 4) +
               S("|My Favorites|Road|") + Body({{"Track02"}}, 4) + S("||") + List({}) +
               S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    makePane();
    auto& tree = pane->tree();
    auto* mp3 = tree.findPath("|Local Media|Audio|Mp3|");
    const Items all{"Play",
                    "Copy Path",
                    "Delete",
                    "Add to Playlist...",
                    "Move Up",
                    "Move Down",
                    "Save As New Playlist...",
                    "Properties..."};
    struct Case {
        const char* folder;
        int row;
        bool sortFirst;
        Items enabled;
    };
    const Case cases[] = {
        // A readable file: everything but Save (until sorted).
        {"|Local Media|Audio|Mp3|", 0, false, all},
        {"|Local Media|Audio|Mp3|",
         0,
         true,
         {"Play", "Copy Path", "Delete", "Add to Playlist...", "Move Up", "Move Down", "Save",
          "Save As New Playlist...", "Properties..."}},
        // A missing file is unknown: only Delete.
        {"|Local Media|Audio|Mp3|", 1, false, {"Delete"}},
        // A CD track is neither: nothing.
        {"|Local Media|Audio|Mp3|", 2, false, {}},
        // In My Favorites a folder entry may be deleted.
        {"|My Favorites|", 0, false, {"Delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " row " + std::to_string(c.row));
        pane->selectNode(tree.findPath(c.folder));
        MediaListView* list = pane->shownList();
        // A Bitrate click sorts the list, and that is what makes Save appear in the second case.
        if (c.sortFirst) emit list->header()->sectionClicked(MediaList::kBitrate);
        // Rows are found through indexOf because sorting can move an entry away from its folder
        // index.
        const int row = list->model().list().indexOf(c.folder == std::string("|My Favorites|")
                                                         ? tree.myFavorites()->folder.at(0)
                                                         : mp3->folder.at(static_cast<std::size_t>(c.row)));
        QMenu menu;
        // The menu is filled for the row the command is meant for. Its title is "Search".
        list->fillContextMenu(menu, row);
        EXPECT_EQ(menu.title(), "Search");
        EXPECT_EQ(enabledItems(menu), c.enabled);
    }
}

TEST_F(PaneTest, PropertiesOpensTheSheetForTheFocusedEntry) {
    // 2048 bytes, so the sheet shows "2048 bytes". The address entry has no size at all.
    const std::string a = file("a.mp3", 2048);
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|Local Media|Audio|Mp3|") + Body({{a}, {"http://media.test/s/clip.asf"}}, 4) + S("||") +
               List({}) + S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    makePane();
    pane->selectNode(pane->tree().findPath("|Local Media|Audio|Mp3|"));
    MediaListView* list = pane->shownList();
    const struct {
        int row;
        const char* name;
        const char* size;
    } cases[] = {{0, "a.mp3", "2048 bytes"}, {1, "clip.asf", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        QString name, size, description;
        answer = [&](QDialog& d) {
            // The dialog given to execDialog is the properties sheet, so its fields can be read
            // while it is "open".
            auto& sheet = dynamic_cast<FilePropertiesSheet&>(d);
            name = sheet.value("Name:")->text();
            size = sheet.value("Size:")->text();
            description = sheet.description()->text();
            return int(QDialog::Accepted);
        };
        list->setCurrentIndex(list->model().index(c.row, 0));
        QMenu menu;
        // Filling the menu for the row comes before running Properties on the focused entry.
        list->fillContextMenu(menu, c.row);
        list->runMenuCommand(LibraryMenuCommand::Properties);
        ASSERT_EQ(dialogs, std::vector<std::string>{"Properties"});
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(size, c.size);
        EXPECT_FALSE(description.isEmpty());
    }
    // Cleared so that the lambda, which refers to locals of this test, is never called after they
    // are gone.
    answer = nullptr;
}

TEST_F(PaneTest, ListCommandsCopyPathDeleteAddToPlaylistAndSaveAs) {
    const std::string a = file("a.mp3"), b = file("b.mp3");
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|Local Media|Audio|Mp3|") + Body({{a}, {"http://media.test/s/x.mp3"}, {b}}, 4) +
               S("||") + List({}) + S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    makePane();
    auto& tree = pane->tree();
    auto* mp3 = tree.findPath("|Local Media|Audio|Mp3|");
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->model().rowCount(), 3);
    // Clears the selection and selects the given rows. It then makes the first row given the
    // current index without changing the selection.
    auto select = [&list](std::initializer_list<int> rows) {
        list->clearSelection();
        for (int r : rows)
            list->selectionModel()->select(list->model().index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->selectionModel()->setCurrentIndex(list->model().index(*rows.begin(), 0),
                                                QItemSelectionModel::NoUpdate);
    };

    // Copy Path: the location, "/", the name; for an address and a file alike.
    for (const auto& [row, expected] :
         {std::pair{1, std::string("http://media.test/s/x.mp3")}, std::pair{0, a}}) {
        QMenu menu;
        list->fillContextMenu(menu, row);
        list->runMenuCommand(LibraryMenuCommand::CopyPath);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
    }

    // Add to Playlist with a new name creates it under My Favorites, with
    // copies of the selected entries in list order.
    select({2, 0});
    answer = [](QDialog& d) {
        // Typing a new name into the combo box makes the playlist under My Favorites.
        if (auto* combo = d.findChild<QComboBox*>()) combo->setEditText("Road");
        return int(QDialog::Accepted);
    };
    list->runMenuCommand(LibraryMenuCommand::AddToPlaylist);
    auto* road = tree.findPath("|My Favorites|Road|");
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->folder.size(), 2u);
    EXPECT_EQ(road->folder.at(0)->file, a);
    EXPECT_EQ(road->folder.at(1)->file, b);

    // Save As New Playlist with an existing name: No changes nothing, Yes replaces.
    answer = [](QDialog& d) { return nameAs(d, "Road"); };
    reply = QMessageBox::No;
    // Road already exists. No leaves its two entries, and Yes replaces them with all three of the
    // list's entries, x.mp3 in the middle.
    list->runMenuCommand(LibraryMenuCommand::SaveAs);
    EXPECT_EQ(road->folder.size(), 2u);
    reply = QMessageBox::Yes;
    list->runMenuCommand(LibraryMenuCommand::SaveAs);
    ASSERT_EQ(road->folder.size(), 3u);
    EXPECT_EQ(road->folder.at(1)->file, "http://media.test/s/x.mp3");

    // Delete: the selected entries leave the folder and the aggregate; the
    // copies in the playlist stay.
    select({0, 2});
    // Rows 0 and 2 are a and b, so only x.mp3 is left in Mp3 and in All Audio. Road keeps its
    // three copies.
    list->runMenuCommand(LibraryMenuCommand::Delete);
    ASSERT_EQ(mp3->folder.size(), 1u);
    EXPECT_EQ(mp3->folder.at(0)->file, "http://media.test/s/x.mp3");
    EXPECT_EQ(list->model().rowCount(), 1);
    EXPECT_EQ(tree.allAudio()->folder.size(), 1u);
    EXPECT_EQ(road->folder.size(), 3u);

    // In My Favorites, deleting a playlist's folder entry deletes the playlist.
    pane->selectNode(tree.myFavorites());
    list = pane->shownList();
    const int roadRow =
        list->model().list().indexOf(LibraryTree::findEntry(tree.myFavorites()->folder, "Road"));
    ASSERT_GE(roadRow, 0);
    select({roadRow});
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(list, &del);
    EXPECT_EQ(tree.findPath("|My Favorites|Road|"), nullptr);
}

TEST_F(PaneTest, SortingByColumnAndMovingInAPlaylist) {
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|My Favorites|Road|") +
               Body({{"http://media.test/b.mp3", 600, 64, 2, "", "", 2 << 16},
                     {"http://media.test/a.mp3", 59, 320, 10, "", "", 10 << 16},
                     {"http://media.test/c.mp3", 6000, 128, 1, "", "", 1 << 16}},
                    4) +
               S("||") + List({"|My Favorites|"}) + S("|My Favorites|Road|") + S("|Local Media|");
    makePane();
    auto* road = pane->tree().findPath("|My Favorites|Road|");
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->shownNode(), road);
    auto order = [list] {
        std::string s;
        for (const MediaEntry* e : list->model().list().entries()) s += e->title.substr(0, 1);
        return s;
    };
    // The list starts in store order: b, a, c.
    ASSERT_EQ(order(), "bac");
    // A header click sorts; the next click on a column reverses the direction.
    struct Step {
        int column;
        const char* expected;
    };
    const Step steps[] = {
        {MediaList::kName, "abc"},      {MediaList::kName, "cba"},
        {MediaList::kLoop, "cba"},      {MediaList::kLoop, "abc"},  // by count: 1 < 2 < 10
        {MediaList::kLength, "acb"},     // as displayed: "00:59" < "100:00" < "10:00"
        {MediaList::kPlayCount, "abc"},  // by count, from the most played
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(MediaList::heading(st.column));
        emit list->header()->sectionClicked(st.column);
        EXPECT_EQ(order(), st.expected);
    }
    // The folder keeps its order until Save.
    EXPECT_EQ(road->folder.at(0)->title, "b.mp3");

    // Move Up and Move Down (the buttons) move the entry at the selection
    // mark; it stays selected; the ends do nothing.
    emit list->header()->sectionClicked(MediaList::kName);
    // A second click is made only if the first gave descending order, so the list ends in "abc"
    // whichever direction the Name sort was in.
    if (order() != "abc") emit list->header()->sectionClicked(MediaList::kName);
    ASSERT_EQ(order(), "abc");
    // Row 1 is b. Moving it up gives "bac" with the mark on row 0, and a second Move Up at the top
    // changes nothing.
    list->setCurrentIndex(list->model().index(1, 0));
    pane->onCommandForTest(LibraryCommand::MoveUp);
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(list->markRow(), 0);
    EXPECT_EQ(list->selectedRows(), QList<int>{0});
    pane->onCommandForTest(LibraryCommand::MoveUp);
    EXPECT_EQ(order(), "bac");
    pane->onCommandForTest(LibraryCommand::MoveDown);
    // Two Move Downs take b from row 0 to row 2, giving "acb". A third at the end does nothing.
    pane->onCommandForTest(LibraryCommand::MoveDown);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(list->markRow(), 2);
    pane->onCommandForTest(LibraryCommand::MoveDown);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(road->folder.at(0)->title, "b.mp3");
    // A moved list can be saved: Save is offered and writes the order.
    QMenu menu;
    list->fillContextMenu(menu, 0);
    const Items offered = enabledItems(menu);
    EXPECT_NE(std::find(offered.begin(), offered.end(), "Save"), offered.end());
    // Save writes the list order a, c, b into the folder, which kept b, a, c until now.
    list->runMenuCommand(LibraryMenuCommand::Save);
    EXPECT_EQ(road->folder.at(0)->title, "a.mp3");
    EXPECT_EQ(road->folder.at(1)->title, "c.mp3");
    EXPECT_EQ(road->folder.at(2)->title, "b.mp3");
}

TEST_F(PaneTest, DragAndDropBetweenListsTreeAndTheDesktop) {
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|My Favorites|Road|") +
               Body({{"http://media.test/x.mp3"}, {"http://media.test/y.mp3"}}, 4) + S("||") +
               List({"|My Favorites|"}) + S("|My Favorites|Road|") + S("|Local Media|");
    makePane();
    auto& tree = pane->tree();
    LibraryTreeView* view = pane->treeView();
    auto* road = tree.findPath("|My Favorites|Road|");
    auto* playlist1 = tree.findPath("|My Favorites|Playlist1|");
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->shownNode(), road);

    // A drag out of a list carries the library's own rows and the files'
    // addresses for the desktop.
    std::unique_ptr<QMimeData> drag(list->model().mimeData({list->model().index(1, 0)}));
    // The library's own format carries row numbers, here only row 1. The URL list carries y.mp3's
    // address for other programs.
    EXPECT_EQ(MediaListModel::decodeRows(drag->data(MediaListModel::kMediaFileMime)), QList<int>{1});
    EXPECT_EQ(drag->urls(), QList<QUrl>{QUrl("http://media.test/y.mp3")});
    EXPECT_TRUE(list->model().mimeTypes().contains("text/uri-list"));

    struct Case {
        const char* what;
        std::function<std::unique_ptr<QMimeData>()> data;
        const char* onto;
        bool accepted;
    };
    // Builds drag data holding only text, as a "|"-delimited list of addresses.
    auto names = [](const char* text) {
        auto d = std::make_unique<QMimeData>();
        d->setText(text);
        return d;
    };
    // Builds row data in the Audio CD format.
    auto cd = [] {
        auto d = std::make_unique<QMimeData>();
        d->setData(MediaListModel::kAudioCdMime, MediaListModel::encodeRows({0}));
        return d;
    };
    // Builds row data in the library format from a malformed five-byte block.
    auto hostile = [] {
        auto d = std::make_unique<QMimeData>();
        d->setData(MediaListModel::kMediaFileMime, QByteArray("\xff\xff\xff\x7f\x05", 5));
        return d;
    };
    // Text is taken only by playlists, not by Local Media, a category or Recent Files. CD rows are
    // taken only by a CD playlist. The malformed block is still accepted as a drop, since its
    // format is the library's own.
    const Case cases[] = {
        {"rows onto their own folder", [&] { return std::unique_ptr<QMimeData>(list->model().mimeData({})); },
         "|My Favorites|Road|", false},
        {"names onto Local Media", [&] { return names("|http://media.test/x.mp3|"); }, "|Local Media|",
         false},
        {"names onto a category", [&] { return names("|http://media.test/x.mp3|"); }, "|Local Media|Audio|",
         false},
        {"names onto Recent Files", [&] { return names("|http://media.test/x.mp3|"); }, "|Recent Files|",
         false},
        {"names onto a playlist", [&] { return names("|http://media.test/x.mp3|"); },
         "|My Favorites|Playlist1|", true},
        {"CD rows onto a category", cd, "|Local Media|Audio|", false},
        {"CD rows onto a CD playlist", cd, "|Audio CD|Playlist1|", true},
        {"rows with a hostile block", hostile, "|My Favorites|Playlist1|", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = c.data();
        EXPECT_EQ(view->acceptsDrop(data.get(), tree.findPath(c.onto)), c.accepted);
    }

    // Names: copied into the target and moved out of a playlist.
    const auto moved = names("|http://media.test/x.mp3|");
    // Dropping names on Playlist1 copies x.mp3 there and takes it out of Road, the playlist shown.
    ASSERT_TRUE(view->dropOnNode(moved.get(), playlist1));
    EXPECT_NE(LibraryTree::findEntry(playlist1->folder, "http://media.test/x.mp3"), nullptr);
    EXPECT_EQ(LibraryTree::findEntry(road->folder, "http://media.test/x.mp3"), nullptr);
    // A hostile row block adds nothing and does not crash.
    pane->selectNode(road);
    const auto bad = hostile();
    // The malformed drop leaves Playlist1 with its one entry, the x.mp3 moved above.
    view->dropOnNode(bad.get(), playlist1);
    EXPECT_EQ(playlist1->folder.size(), 1u);
    // Rows from a list onto a category node go to the playlist of that name.
    pane->selectNode(road);
    drag.reset(pane->shownList()->model().mimeData({pane->shownList()->model().index(0, 0)}));
    // Road's first row is now y.mp3. Dropped on the Video category, it goes to a My Favorites
    // playlist named "Video".
    ASSERT_TRUE(view->dropOnNode(drag.get(), tree.video()));
    auto* videoPlaylist = tree.findPath("|My Favorites|Video|");
    ASSERT_NE(videoPlaylist, nullptr);
    EXPECT_EQ(videoPlaylist->folder.size(), 1u);

    // Files from the file manager, also onto the node shown: filed by their
    // category, that folder selected with the file in it; other files refused.
    pane->selectNode(tree.localMedia());
    QMimeData desktop;
    desktop.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("song.WMA"))),
                     QUrl::fromLocalFile(QString::fromStdString(file("readme.txt")))});
    ASSERT_TRUE(view->acceptsDrop(&desktop, tree.localMedia()));
    // song.WMA is filed under Windows Media, which is selected and shows the one new row,
    // selected. readme.txt is left out.
    ASSERT_TRUE(view->dropOnNode(&desktop, tree.localMedia()));
    EXPECT_EQ(LibraryTree::pathOf(tree.selected()), "|Local Media|Audio|Windows Media|");
    ASSERT_EQ(pane->shownList()->model().rowCount(), 1);
    EXPECT_EQ(pane->shownList()->selectedRows(), QList<int>{0});
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("notes.txt")))});
    EXPECT_FALSE(view->acceptsDrop(&text, tree.myFavorites()));
}

TEST_F(PaneTest, FirstRunPromptWritesItsSetting) {
    struct Case {
        const char* what;
        bool yes;
        bool checked;
        int setting;
        bool note;
        Items dialogs;
    };
    // Yes opens the search dialog for the home folder, started at once, and sets 1. No leaves 0.
    // No with the box checked sets 1 and shows a note.
    const Case cases[] = {
        {"yes starts the search", true, false, 1, false, {"Media Library", "Search Media: home, at once"}},
        {"no leaves the prompt on", false, false, 0, false, {"Media Library"}},
        {"no with the box checked", false, true, 1, true, {"Media Library"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new folder, settings file and store, so the fixture is torn down and
        // set up again by hand.
        TearDown();
        SetUp();
        dialogs.clear();
        asked.clear();
        answer = [&c, this](QDialog& d) {
            if (auto* search = qobject_cast<SearchMediaDialog*>(&d)) {
                // Adds to the search dialog's recorded title, whose entry was pushed just before
                // the dialog ran.
                if (search->chosenRoot() == SearchScope::OwnHome() && search->startsWhenShown())
                    dialogs.back() += ": home, at once";
                return int(QDialog::Rejected);
            }
            auto* prompt = qobject_cast<FirstRunSearchDialog*>(&d);
            if (!prompt) return int(QDialog::Rejected);
            prompt->checkBox()->setChecked(c.checked);
            return int(c.yes ? QDialog::Accepted : QDialog::Rejected);
        };
        makePane();
        QApplication::processEvents();
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(SettingsStore(ini).readInt("ReqSearchDlg", "ShowDefaultDialog", 7), c.setting);
        EXPECT_EQ(asked.size(), c.note ? 1u : 0u);
        if (c.note) {
            EXPECT_EQ(asked[0].rfind("NOTE:  You can have Myravia search", 0), 0u) << asked[0];
        }
        // Once the setting is on, the prompt refuses to open.
        dialogs.clear();
        pane->showFirstRunPrompt();
        // The prompt opens again only while the setting is still 0.
        EXPECT_EQ(dialogs.empty(), c.setting != 0);
    }
}

TEST_F(PaneTest, PrivateMessagesOfTheLibrary) {
    std::ofstream(store, std::ios::binary)
        << "@4" + S("|Local Media|Audio|Mp3|") +
               Body({{"http://media.test/a.mp3"}, {"http://media.test/b.mp3"}}, 4) + S("||") +
               List({"|Local Media|"}) + S("|Local Media|") + S("|Local Media|");
    makePane();
    auto& tree = pane->tree();
    // The store loads once; a second request does nothing.
    EXPECT_TRUE(tree.isLoaded());
    auto* mp3 = tree.findPath("|Local Media|Audio|Mp3|");
    ASSERT_EQ(mp3->folder.size(), 2u);
    // A second load request keeps two entries, not four.
    pane->ensureLoaded();
    EXPECT_EQ(mp3->folder.size(), 2u);
    // A library with entries never prompts.
    QApplication::processEvents();
    // The library has entries, so the prompt does not open even when asked for directly.
    pane->showFirstRunPrompt();
    EXPECT_TRUE(dialogs.empty());

    // Expanded, selected and first-visible folders are applied.
    LibraryTree::ViewState state;
    // Paths are matched without regard to case: "audio" and "local media" still find the Audio and
    // Mp3 nodes.
    state.expanded = {"|Local Media|", "|Local Media|audio|"};
    state.selected = "|local media|Audio|Mp3|";
    state.firstVisible = "|Local Media|";
    tree.restoreViewState(state);
    // The tree view applies the tree's restored state, which also shows the selected Mp3 folder's
    // list.
    pane->treeView()->restoreViewState();
    EXPECT_EQ(tree.selected(), mp3);
    EXPECT_EQ(pane->shownList()->shownNode(), mp3);
    EXPECT_TRUE(pane->treeView()->isExpanded(pane->treeView()->treeModel().indexOf(tree.audio())));

    // A button of the bar is enabled and disabled by its command.
    pane->enableButton(LibraryCommand::Play, false);
    EXPECT_FALSE(pane->button(LibraryCommand::Play)->isEnabled());
    pane->enableButton(LibraryCommand::Play, true);
    EXPECT_TRUE(pane->button(LibraryCommand::Play)->isEnabled());

    // A file opened outside the library empties the shown list's queue.
    pane->onCommandForTest(LibraryCommand::PlayAll);
    ASSERT_EQ(pane->shownList()->queue().queue().size(), 2u);
    // A file opened directly empties the queue. The list then ignores later notices, so nothing
    // more is requested.
    pane->onFileOpenedDirectly();
    EXPECT_TRUE(pane->shownList()->queue().queue().empty());
    // Its later notices are not followed by the list.
    const auto before = played.size();
    pane->onPlaybackNotice({PlayMode::OneEntry, PlaybackEvent::EndOfMedia}, mp3->folder.at(0));
    EXPECT_EQ(played.size(), before);

    // The notice adds to Recent Files unless the entry could not be played.
    EXPECT_EQ(tree.recentFiles()->folder.size(), 1u);
    pane->onPlaybackNotice({PlayMode::OneEntry, PlaybackEvent::Failed}, mp3->folder.at(1));
    EXPECT_EQ(tree.recentFiles()->folder.size(), 1u);
    pane->onPlaybackNotice({PlayMode::Direct, PlaybackEvent::PlayStateChanged},
                           mp3->folder.at(1));  // no event: ignored
    EXPECT_EQ(tree.recentFiles()->folder.size(), 1u);

    // A file on an audio CD shows Audio CD and hands the track on.
    QString started;
    QObject::connect(pane.get(), &MediaLibraryPane::audioCdStartRequested,
                     [&started](const QString& t) { started = t; });
    // A CD track selects Audio CD, shows the CD track view and passes the name on unchanged.
    pane->onAudioCdOpened(QStringLiteral("Track01.cda"));
    EXPECT_EQ(started, "Track01.cda");
    EXPECT_EQ(tree.selected(), tree.audioCd());
    EXPECT_EQ(pane->shownList()->controlId(), MediaLibraryPane::kCdTrackViewId);
}

TEST_F(PaneTest, ButtonBarTakesItsPlacesAndLooksFromTheSkin) {
    // Built-in: seven buttons side by side above the lists, looks from the
    // built-in image, rows normal, disabled, raised.
    makePane();
    const auto bar = LibrarySkin::barButtons();
    ASSERT_EQ(bar.size(), 7u);
    for (std::size_t i = 0; i < bar.size(); ++i) {
        SCOPED_TRACE(bar[i].tooltip.data());
        SkinButton* b = pane->skinButton(bar[i].command);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisibleTo(pane.get()));
        // Buttons are laid 30 pixels apart from (7, 7). The built-in image is 210 by 78: seven
        // 30-wide cells across and three 26-high rows.
        EXPECT_EQ(b->geometry(), QRect(7 + 30 * static_cast<int>(i), 7, 30, 26));
        EXPECT_EQ(b->Layout().normalX, 30 * static_cast<int>(i));
        EXPECT_EQ(b->Bitmap().size(), QSize(210, 78));
        EXPECT_EQ(b->toolTip().toStdString(), std::string(bar[i].tooltip));
    }
    SkinButton* newFolder = pane->skinButton(LibraryCommand::NewFolder);
    // New Folder is button 6, so its looks start at x 180 = 6 × 30. The disabled row is at y 26,
    // and the normal row at y 0 once My Favorites is selected.
    EXPECT_EQ(newFolder->CurrentLook(), QPoint(180, 26));  // disabled on Local Media
    pane->selectNode(pane->tree().myFavorites());
    EXPECT_EQ(newFolder->CurrentLook(), QPoint(180, 0));
    pane.reset();

    // A skin places a button by its element and may bring its own image;
    // the bar takes its colour from the image's pixel (2, 2).
    QImage image(140, 60, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "librarybtn.bmp").string()), "BMP"));
    // NewFolder gets a full place and its own look offset. MoveUp gets only a position, and every
    // other button gets no section.
    std::ofstream(dir / "MVPlayer.ini") << "[NewFolder]\nLeft=300\nTop=5\nWidth=12\nHeight=11\n"
                                           "NormalOffsetX=3\nNormalOffsetY=4\n"
                                           "[MoveUp]\nLeft=250\nTop=6\n";
    makePane();
    newFolder = pane->skinButton(LibraryCommand::NewFolder);
    EXPECT_EQ(newFolder->geometry(), QRect(300, 5, 12, 11));
    EXPECT_EQ(newFolder->Layout().normalX, 3);
    EXPECT_EQ(newFolder->Bitmap().size(), QSize(140, 60));
    // Without a size of its own, a button keeps the look size of the image's cells.
    EXPECT_EQ(pane->skinButton(LibraryCommand::MoveUp)->geometry(), QRect(250, 6, 20, 20));
    EXPECT_EQ(pane->skinButton(LibraryCommand::Search)->geometry(), QRect(7, 13, 20, 20));
    QWidget* background = pane->skinButton(LibraryCommand::Search)->parentWidget();
    ASSERT_EQ(background, pane.get());
    bool coloured = false;
    // The bar's ground is a direct child of the pane that fills its background with the image's
    // colour.
    for (QWidget* w : pane->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->autoFillBackground() && w->palette().color(QPalette::Window) == QColor(10, 20, 30))
            coloured = true;
    }
    EXPECT_TRUE(coloured);

    // A skin change re-reads the bar: without its section the button goes
    // back to its default place, its looks still from the skin's image.
    std::ofstream(dir / "MVPlayer.ini") << "[MoveUp]\nLeft=250\nTop=6\n";
    pane->ReloadSkin();
    // With its section gone, New Folder returns to the default place 7 + 6 × 20 = 127. Its normal
    // look moves to 6 × 20 = 120 in the skin's image.
    EXPECT_EQ(newFolder->geometry(), QRect(7 + 6 * 20, 13, 20, 20));
    EXPECT_EQ(newFolder->Layout().normalX, 120);
    EXPECT_FALSE(newFolder->isHidden());
}

TEST(LibrarySkin, DefaultLayoutSplitsTheImageIntoCells) {
    const ButtonLayout l = LibrarySkin::defaultLayout(3, 210, 78);
    // Button 3 in a 210 by 78 image: cells of 210 / 7 = 30 and 78 / 3 = 26. Its looks are at x 90
    // = 3 × 30, with rows at y 0, 52, 52 and 26.
    EXPECT_EQ(l, (ButtonLayout{30, 26, 90, 0, 90, 52, 90, 52, 90, 26}));
    // An image too small for its cells gives empty looks, never negative ones.
    EXPECT_EQ(LibrarySkin::defaultLayout(6, 5, 2).width, 0);
    EXPECT_EQ(LibrarySkin::defaultLayout(-4, -1, -1), (ButtonLayout{}));
    // Button 2 inside a bar starting at (7, 37) lands at x 67 = 7 + 2 × 30 and y 7. 96 and 32 fit
    // inclusive edges: 67 + 30 - 1 and 7 + 26 - 1.
    EXPECT_EQ(LibrarySkin::defaultPlace(2, l, SkinRect{7, 37, 362, 180}), (SkinRect{67, 7, 96, 32}));
    EXPECT_NE(LibrarySkin::findByElement("playall"), nullptr);
    EXPECT_EQ(LibrarySkin::findByElement(""), nullptr);
}

TEST(LibraryBitmaps, BuiltInImagesHaveTheirSizes) {
    // Through the pane's own resources: registered when a pane is made.
    auto settings = fs::temp_directory_path() / ("myravia_bitmaps_" + std::to_string(::getpid()) + ".ini");
    SkinManager manager(std::make_unique<SkinReader>(SettingsStore(settings.string()), std::string()));
    const fs::path none =
        fs::temp_directory_path() / ("myravia_none_" + std::to_string(::getpid())) / "Tree.lst";
    // Building a pane registers the built-in images. The store path is in a folder that does not
    // exist, so there is nothing to load.
    MediaLibraryPane pane(SettingsStore(settings.string()), none.string(), nullptr, &manager);
    const std::pair<int, QSize> sizes[] = {{209, {210, 78}}, {234, {16, 16}}, {203, {16, 16}},
                                           {204, {16, 16}},  {205, {16, 16}}, {208, {380, 229}}};
    for (const auto& [id, size] : sizes) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SkinBitmap::Builtin(id).size(), size);
    }
    // The bar's ground is the pane's header band, not the colour key.
    const QColor ground = SkinBitmap::Builtin(209).pixelColor(2, 2);
    EXPECT_NE(ground, QColor(0, 255, 255));
    // The three player families show their own icons.
    EXPECT_EQ(MediaListModel::familyIcon("wmv"), 205);
    EXPECT_EQ(MediaListModel::familyIcon("RM"), 204);
    EXPECT_EQ(MediaListModel::familyIcon("mov"), 203);
    // A family with no icon of its own gives 0.
    EXPECT_EQ(MediaListModel::familyIcon("mp3"), 0);
    fs::remove(settings);
}

TEST(SearchMediaDialog, SearchesTheChosenVolumeAndIgnoresEscape) {
    const fs::path root = fs::temp_directory_path() / ("myravia_dialog_" + std::to_string(::getpid()));
    fs::create_directories(root / "home/m");
    fs::create_directories(root / "vol/m");
    std::ofstream(root / "home/m/a.mp3") << "x";
    std::ofstream(root / "vol/m/b.avi") << "x";
    std::ofstream(root / "vol/m/c.mkv") << "x";
    SearchMediaDialog dialog;
    dialog.setPlaces((root / "home").string(), {(root / "vol").string()});
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape does not close the dialog.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    auto* places = dialog.findChild<QComboBox*>();
    ASSERT_NE(places, nullptr);
    places->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex alone does not emit it. Choosing the
    // volume gives its two files, the .avi and the .mkv.
    emit places->activated(1);
    dialog.start();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.results().size(), 2u);
    fs::remove_all(root);
}

TEST(SearchMediaDialog, OffersHomeFirstThenVolumesThenAFolderOfOnesOwn) {
    const fs::path root = fs::temp_directory_path() / ("myravia_places_" + std::to_string(::getpid()));
    for (const char* f : {"home/ann/a.mp3", "home/ann/.cache/x.mp3", "chosen/b.ogg", "chosen/tmp/c.mp3"}) {
        fs::create_directories((root / f).parent_path());
        std::ofstream(root / f) << "x";
    }
    const std::string home = (root / "home/ann").string();
    SearchMediaDialog dialog;
    // "/" is given twice yet offered once. Home comes first and the folder choice last, giving
    // four items.
    dialog.setPlaces(home, {"/", "/srv/media", "/"});
    auto* places = dialog.findChild<QComboBox*>();
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->count(), 4);
    EXPECT_EQ(places->itemText(0).toStdString(), "Home folder (" + home + ")");
    EXPECT_EQ(places->itemText(1), "/");
    EXPECT_EQ(places->itemText(2), "/srv/media");
    EXPECT_EQ(places->itemText(3), "Choose a folder...");
    EXPECT_EQ(dialog.chosenRoot(), home);  // the default

    // Declining the folder dialog keeps the place chosen before.
    int asked = 0;
    std::string answer;
    // An empty answer stands for a declined folder dialog.
    dialog.chooseFolder = [&](QWidget*) {
        ++asked;
        return answer;
    };
    places->setCurrentIndex(3);
    emit places->activated(3);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialog.chosenRoot(), home);
    // A folder chosen joins the list above "Choose a folder..." and is searched,
    // a temporary folder inside it included: it was asked for.
    answer = (root / "chosen").string() + "/";
    places->setCurrentIndex(3);
    emit places->activated(3);
    ASSERT_EQ(places->count(), 5);
    EXPECT_EQ(places->itemText(3).toStdString(), (root / "chosen").string());
    EXPECT_EQ(dialog.chosenRoot(), (root / "chosen").string());
    // With chosen/tmp off limits, only b.ogg is found.
    dialog.setOffLimits({(root / "chosen/tmp").string()});
    dialog.start();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.results().size(), 1u);
    EXPECT_EQ(dialog.results()[0].path, (root / "chosen/b.ogg").string());
    fs::remove_all(root);
}

TEST(SearchMediaDialog, StartsByItselfWhenAskedToAndSearchesTheHomeFolder) {
    const fs::path root = fs::temp_directory_path() / ("myravia_first_" + std::to_string(::getpid()));
    fs::create_directories(root / "ann");
    std::ofstream(root / "ann/a.flac") << "x";
    SearchMediaDialog dialog;
    dialog.setPlaces((root / "ann").string(), {"/"});
    dialog.setStartWhenShown(true);
    // The dialog starts its search when shown, so exec returns Accepted with no input.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(dialog.results().size(), 1u);
    EXPECT_EQ(dialog.results()[0].path, (root / "ann/a.flac").string());
    fs::remove_all(root);
}

TEST(SearchMediaDialog, OffersRealVolumesOnlyEachOnce) {
    // Judged by each volume's own file system: a pseudo type is never offered,
    // a file system on a device is offered once; others are left unjudged.
    static const std::set<QByteArray> pseudo = {"proc",     "sysfs",  "tmpfs",   "devtmpfs",
                                                "devpts",   "cgroup", "cgroup2", "overlay",
                                                "squashfs", "autofs", "mqueue"};
    const std::vector<std::string> offered = SearchMediaDialog::mountedVolumes();
    int judged = 0;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QByteArray type = v.fileSystemType();
        const std::string root = v.rootPath().toStdString();
        const auto times = std::count(offered.begin(), offered.end(), root);
        SCOPED_TRACE(root + " (" + type.toStdString() + " on " + v.device().toStdString() + ")");
        // Each judged volume counts. One volume of any kind is enough, since the root folder is
        // always mounted.
        if (pseudo.count(type)) {
            EXPECT_EQ(times, 0);
            ++judged;
        } else if (v.device().startsWith("/dev/")) {
            EXPECT_EQ(times, 1);
            ++judged;
        }
    }
    // The root folder is always mounted, on a device or as an overlay.
    EXPECT_GT(judged, 0);
}

namespace {

// Answers every read with the same metadata and reports success, whatever the file.
struct FixedReader : MetadataReader {
    MediaMetadata answer;
    bool read(const std::string&, MediaMetadata& out) override {
        out = answer;
        return true;
    }
};

}  // namespace

TEST(FilePropertiesSheet, GeneralPageForEachKindOfEntry) {
    const fs::path dir = fs::temp_directory_path() / ("myravia_sheet_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string song = (dir / "song.mp3").string();
    std::ofstream(song) << std::string(100, 'x');
    const std::string fifo = (dir / "pipe.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // An entry made while its file was there; the file is gone since.
    const std::string gone = (dir / "gone.mp3").string();
    std::ofstream(gone) << "x";
    auto goneEntry = MediaEntry::Create(gone);
    fs::remove(gone);
    FixedReader reader;
    reader.answer.length = 200;
    reader.answer.author = std::string(4000, 'A');
    reader.answer.copyright = "\xC3\x28 broken";

    const QMimeDatabase types;
    const struct {
        std::string file;
        QString description;
        const char* size;
        QString author;
        const char* copyright;
        const char* length;
    } cases[] = {
        {song, types.mimeTypeForFile("x.mp3", QMimeDatabase::MatchExtension).comment(), "100 bytes",
         QString(512, 'A') + "...", "Unknown", "3:20"},
        // The type of an address comes from its extension alone.
        {"http://media.test/show/clip.asf",
         types.mimeTypeForFile("x.asf", QMimeDatabase::MatchExtension).comment(), "", "", "", ""},
        // Never opened, so the sheet cannot hang on it.
        {fifo, "This is not a regular file.", "", "", "", ""},
        {gone, "The file could not be found.", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The gone entry is copied because it was made while its file existed. A new entry made
        // now would not have that history.
        auto entry = c.file == gone ? goneEntry->Copy() : MediaEntry::Create(c.file);
        FilePropertiesSheet sheet(*entry, &reader);
        EXPECT_EQ(sheet.windowTitle(), "Properties");
        ASSERT_EQ(sheet.pages()->count(), 1);
        EXPECT_EQ(sheet.pages()->tabText(0), "General");
        EXPECT_FALSE(c.description.isEmpty());
        EXPECT_EQ(sheet.description()->text(), c.description);
        EXPECT_EQ(sheet.value("Name:")->text(), QString::fromStdString(fs::path(c.file).filename().string()));
        EXPECT_EQ(sheet.value("Size:")->text(), c.size);
        EXPECT_EQ(sheet.value("Author:")->text(), c.author);
        EXPECT_EQ(sheet.value("Copyright:")->text(), c.copyright);
        EXPECT_EQ(sheet.value("Length:")->text(), c.length);
    }
    fs::remove_all(dir);
}
