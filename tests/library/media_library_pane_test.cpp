#include "library/library_store.h"
#include "library/library_tree_view.h"
#include "library/media_library_pane.h"
#include "library/media_list_view.h"
#include "library/search_media_dialog.h"
#include "skin/skin_manager.h"
#include "skin/skin_reader.h"
#include "store_bytes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using namespace myravia;
using namespace store_bytes;
namespace fs = std::filesystem;

namespace {

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("myravia_pane_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
        ini = (dir / "settings.ini").string();
        manager = std::make_unique<SkinManager>(std::make_unique<SkinReader>(SettingsStore(ini), dir.string()));
        store = (dir / "Tree.lst").string();
    }
    void TearDown() override {
        pane.reset();
        fs::remove_all(dir);
    }
    void makePane() {
        pane = std::make_unique<MediaLibraryPane>(SettingsStore(ini), store, nullptr, manager.get());
        pane->execDialog = [this](QDialog& d) {
            dialogs.push_back(d.windowTitle().toStdString());
            return int(QDialog::Rejected);
        };
        pane->messageBox = [this](const QString& title, const QString& text, int) {
            asked.push_back((title + ": " + text).toStdString());
            return int(QMessageBox::Yes);
        };
        QObject::connect(pane.get(), &MediaLibraryPane::playRequested,
                         [this](int w, MediaEntry* e) { played.push_back(std::to_string(w) + (e ? ":" + e->title : "")); });
        pane->resize(600, 400);
        pane->show();
        QApplication::processEvents();
    }
    std::string file(const std::string& name, std::size_t bytes = 4096) {
        std::ofstream(dir / name) << std::string(bytes, 'x');
        return (dir / name).string();
    }
    std::string readStore() {
        std::ifstream in(store, std::ios::binary);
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
};

}  // namespace

TEST_F(PaneTest, FirstShowWithoutStoreShowsTheDefaultTreeAndAllowsThePrompt) {
    SettingsStore(ini).WriteProfileInt("ReqSearchDlg", "ShowDefaultDialog", 1);
    makePane();
    EXPECT_TRUE(pane->tree().isLoaded());
    EXPECT_EQ(SettingsStore(ini).GetProfileInt("ReqSearchDlg", "ShowDefaultDialog", 7), 0);
    EXPECT_EQ(pane->tree().selected(), pane->tree().localMedia());
    MediaListView* list = pane->shownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->controlId(), MediaLibraryPane::kLocalMediaViewId);
    // Only folder entries: the Name column alone, 1024 wide.
    EXPECT_EQ(list->columnWidth(MediaList::kName), 1024);
    EXPECT_TRUE(list->isColumnHidden(MediaList::kSize));
    EXPECT_EQ(list->model().rowCount(), 2);
    EXPECT_TRUE(pane->button(MediaLibraryPane::kCmdOpen)->isEnabled());
    EXPECT_FALSE(pane->button(MediaLibraryPane::kCmdNewFolder)->isEnabled());
    // The empty library offers the first search once shown.
    QApplication::processEvents();
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Media Library"}));
    // Closing saves the default tree.
    pane.reset();
    EXPECT_EQ(readStore().substr(0, 2), "@4");
}

TEST_F(PaneTest, ListsShowEntriesSortAndPlayAll) {
    const std::string a = file("a.mp3"), b = file("b.mp3");
    std::ofstream(store, std::ios::binary) << "@4" + S("|Local Media|Audio|Mp3|") +
                                                  Body({{b, 90, 128, 1}, {a, 30, 64, 5}}, 4) + S("||") +
                                                  List({"|Local Media|", "|Local Media|Audio|"}) +
                                                  S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    SettingsStore(ini).WriteProfileInt("Options", "PlaylistCount", 1);
    makePane();
    auto* mp3 = pane->tree().findPath("|Local Media|Audio|Mp3|");
    ASSERT_EQ(pane->tree().selected(), mp3);
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->controlId(), MediaLibraryPane::kAudioViewId);
    ASSERT_EQ(list->model().rowCount(), 2);
    EXPECT_EQ(list->model().data(list->model().index(0, MediaList::kLength), Qt::DisplayRole).toString(), "01:30");
    EXPECT_EQ(list->model().data(list->model().index(0, MediaList::kSize), Qt::DisplayRole).toString(), "4KB");
    EXPECT_TRUE(list->isColumnHidden(MediaList::kExt));
    EXPECT_FALSE(list->model().data(list->model().index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());

    emit list->header()->sectionClicked(MediaList::kName);
    EXPECT_EQ(list->model().list().at(0)->title, "a.mp3");
    EXPECT_TRUE(list->model().list().resorted());

    // Play All saves first, then plays in list order; the playing row is green.
    fs::remove(store);
    pane->onCommandForTest(MediaLibraryPane::kCmdPlayAll);
    EXPECT_TRUE(fs::exists(store));
    ASSERT_EQ(played, (std::vector<std::string>{"2:a.mp3"}));
    EXPECT_EQ(list->model().data(list->model().index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 255, 0));
    pane->onPlaybackNotice(2u << 16 | 1u, list->model().list().at(0));
    EXPECT_EQ(played.back(), "2:b.mp3");
    EXPECT_EQ(mp3->folder.at(1)->playCount, 6);
    // The played entry went to Recent Files.
    ASSERT_EQ(pane->tree().recentFiles()->folder.size(), 1u);
    EXPECT_EQ(pane->tree().recentFiles()->folder.at(0)->file, a);
    pane->onPlaybackNotice(2u << 16 | 1u, list->model().list().at(1));
    EXPECT_EQ(played.back(), "3");

    // An entry deleted while queued leaves the queue, and the player is told.
    std::vector<const MediaEntry*> told;
    QObject::connect(pane.get(), &MediaLibraryPane::entriesAboutToBeFreed,
                     [&told](const std::vector<const MediaEntry*>& v) { told.insert(told.end(), v.begin(), v.end()); });
    pane->onCommandForTest(MediaLibraryPane::kCmdPlayAll);
    MediaEntry* first = list->model().list().at(0);
    list->setCurrentIndex(list->model().index(0, 0));
    list->deleteSelected();
    EXPECT_EQ(told, (std::vector<const MediaEntry*>{first}));
    EXPECT_EQ(list->queue().queue().size(), 1u);
    EXPECT_EQ(list->model().rowCount(), 1);
    EXPECT_EQ(pane->tree().allAudio()->folder.size(), 1u);
}

TEST_F(PaneTest, DropsFromAListOntoTheTree) {
    std::ofstream(store, std::ios::binary) << "@4" + S("|Local Media|Audio|Mp3|") +
                                                  Body({{"http://media.test/x.mp3"}, {"http://media.test/y.mp3"}}, 4) +
                                                  S("||") + List({}) + S("|Local Media|Audio|Mp3|") + S("|Local Media|");
    makePane();
    MediaListView* list = pane->shownList();
    ASSERT_EQ(list->model().rowCount(), 2);
    std::unique_ptr<QMimeData> drag(list->model().mimeData({list->model().index(0, 0), list->model().index(1, 0)}));
    auto& tree = pane->tree();
    auto* playlist1 = tree.findPath("|My Favorites|Playlist1|");
    EXPECT_FALSE(pane->treeView()->acceptsDrop(drag.get(), tree.selected()));  // onto its own folder
    ASSERT_TRUE(pane->treeView()->dropOnNode(drag.get(), playlist1));
    EXPECT_EQ(playlist1->folder.size(), 2u);
    ASSERT_TRUE(pane->treeView()->dropOnNode(drag.get(), tree.audio()));
    auto* audioPlaylist = tree.findPath("|My Favorites|Audio|");
    ASSERT_NE(audioPlaylist, nullptr);
    EXPECT_EQ(audioPlaylist->folder.size(), 2u);

    // A file from the desktop is filed by its category and shown.
    QMimeData shell;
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
    road->folder.append(MediaEntry::Create("http://media.test/r.mp3"));
    pane->treeChanged();
    pane->selectNode(road);
    pane->removeNode(road);
    EXPECT_EQ(asked.size(), 1u);  // the folder was not empty
    EXPECT_EQ(tree.findPath("|My Favorites|Road|"), nullptr);
    EXPECT_EQ(tree.selected(), tree.findPath("|My Favorites|Playlist1|"));

    const std::string song = file("song.mp3");
    std::ofstream(dir / "mix.m3u") << "#EXTM3U\n#EXTINF:100,Song\nsong.mp3\nhttp://media.test/s.mp3\n";
    auto* node = pane->importPlaylistFile(QString::fromStdString((dir / "mix.m3u").string()), true, true);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(LibraryTree::pathOf(node), "|Audio CD|mix|");
    EXPECT_EQ(node->folder.size(), 2u);
    EXPECT_EQ(node->folder.at(0)->file, song);
    EXPECT_EQ(tree.selected(), node);
    // Importing again without replacing leaves it alone.
    EXPECT_EQ(pane->importPlaylistFile(QString::fromStdString((dir / "mix.m3u").string()), true, false), nullptr);
    EXPECT_EQ(node->folder.size(), 2u);
    EXPECT_EQ(pane->importPlaylistFile(QString::fromStdString((dir / "none.ypl").string()), false, true), nullptr);
    EXPECT_EQ(asked.back().rfind("Error: ", 0), 0u);
}

TEST(SearchMediaDialog, SearchesTheChosenVolumeAndIgnoresEscape) {
    const fs::path root = fs::temp_directory_path() / ("myravia_dialog_" + std::to_string(::getpid()));
    fs::create_directories(root / "m");
    std::ofstream(root / "m/a.mp3") << "x";
    std::ofstream(root / "m/b.avi") << "x";
    SearchMediaDialog dialog;
    dialog.setVolumes({root.string()});
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.start();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.results().size(), 2u);
    fs::remove_all(root);
    // Real volumes never include pseudo file systems.
    for (const auto& v : SearchMediaDialog::mountedVolumes()) EXPECT_NE(v, "/proc");
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
