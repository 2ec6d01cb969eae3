// The main window with its library pane: the player's notices reach the
// library, the library's play requests reach the player, and the window's
// movement rules.
#include "engines/engine_ids.h"
#include "engines/media_view.h"
#include "library/library_tree.h"
#include "library/media_category_table.h"
#include "library/media_library_pane.h"
#include "library/media_list_view.h"
#include "base/app_paths.h"
#include "platform/mpv_control.h"
#include "base/settings_store.h"
#include "skin/skin_button.h"
#include "support/skin_fixture.h"
#include "support/fake_media_player_control.h"
#include "support/test_media.h"
#include "guide/guide_pane.h"
#include "app/frame_assembler.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::SkinFixture;
using myravia::test::TestMedia;
namespace fs = std::filesystem;

namespace {

// The frame over a fake control or the real libmpv with null outputs.
class FrameLibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
    }
    void TearDown() override { frame.reset(); }
    void Make(bool realPlayer = false) {
        WindowsMediaEngine::ControlFactory factory;
        if (realPlayer) {
            factory = [] {
                MpvControl::Options options;
                options.videoOutput = false;
                options.nullAudio = true;
                return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
            };
        } else {
            factory = [this] {
                auto c = std::make_unique<FakeMediaPlayerControl>();
                control = c.get();
                return c;
            };
        }
        frame = std::make_unique<MainFrame>(settings.get(), factory, &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        library()->execDialog = [this](QDialog& d) {
            dialogs.push_back(d.windowTitle().toStdString());
            return int(QDialog::Rejected);
        };
        library()->messageBox = [this](const QString& title, const QString& text, int) {
            asked.push_back((title + ": " + text).toStdString());
            return int(QMessageBox::Ok);
        };
        QObject::connect(library(), &MediaLibraryPane::playRequested, [this](PlayMode m, MediaEntry* e) {
            requests.push_back(PlayModeName(m) + (e ? ":" + e->title : std::string()));
        });
        frame->show();
        QApplication::processEvents();
    }
    MediaLibraryPane* library() const { return frame->Library(); }
    // A file big enough for the library (it skips files under 1 KB).
    std::string LocalFile(const std::string& name) {
        const std::string path = skins.path("data") + "/" + name;
        std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
        return path;
    }
    // A playlist under My Favorites holding copies of the files, shown in the library.
    LibraryTree::Node* ShowPlaylist(const std::string& name, const std::vector<std::string>& files) {
        std::vector<std::unique_ptr<MediaEntry>> made;
        std::vector<const MediaEntry*> entries;
        for (const std::string& f : files) {
            made.push_back(MediaEntry::Create(f));
            entries.push_back(made.back().get());
        }
        LibraryTree::Node* node = library()->tree().addToPlaylist(name, entries);
        library()->treeChanged();
        library()->selectNode(node);
        return node;
    }

    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    FakeMediaPlayerControl* control = nullptr;
    std::unique_ptr<MainFrame> frame;
    std::vector<std::string> dialogs;
    std::vector<std::string> asked;
    std::vector<std::string> requests;
};

std::vector<std::string> RecentFiles(MediaLibraryPane* library) {
    std::vector<std::string> files;
    for (const MediaEntry* e : library->tree().recentFiles()->folder.entries())
        if (!e->IsFolderEntry()) files.push_back(e->file);
    return files;
}

}  // namespace

TEST_F(FrameLibraryFixture, LibraryPaneLoadsOnFirstShowAndSavesItsStoreWhenTheWindowGoes) {
    Make();
    ASSERT_NE(library(), nullptr);
    EXPECT_EQ(library()->objectName(), "MV_MediaLib");
    EXPECT_EQ(library()->parentWidget(), frame.get());
    EXPECT_EQ(library()->geometry(), frame->Player()->geometry());
    EXPECT_FALSE(library()->tree().isLoaded());
    const std::string store = library()->storePath();
    EXPECT_EQ(fs::path(store).filename(), "Tree.lst");

    frame->RunCommand(FrameCommand::Library);
    EXPECT_TRUE(library()->isVisible());
    EXPECT_TRUE(library()->tree().isLoaded());
    ASSERT_NE(frame->Button("ToggleFavorites"), nullptr);
    EXPECT_FALSE(frame->Button("ToggleFavorites")->isEnabled());
    // No store yet: the empty library offers the first search, once.
    QApplication::processEvents();
    EXPECT_EQ(dialogs, std::vector<std::string>{"Media Library"});
    EXPECT_TRUE(asked.empty());

    // Play All saves the library first.
    ASSERT_FALSE(fs::exists(store));
    ShowPlaylist("Road", {LocalFile("a.mp3")});
    library()->onCommandForTest(LibraryCommand::PlayAll);
    EXPECT_TRUE(fs::exists(store));
    fs::remove(store);

    // Closing the player saves it again.
    frame->close();
    frame.reset();
    ASSERT_TRUE(fs::exists(store));
    std::ifstream in(store, std::ios::binary);
    std::string head(2, '\0');
    in.read(head.data(), 2);
    EXPECT_EQ(head, "@5");
}

TEST_F(FrameLibraryFixture, StoreOfANeverShownLibraryIsLeftAlone) {
    // A library that was never read is never written.
    Make();
    const std::string store = library()->storePath();
    std::ofstream(store, std::ios::binary) << "kept as it is";
    frame.reset();
    std::ifstream in(store, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept as it is");
}

TEST_F(FrameLibraryFixture, LibraryRequestsPlayInThePlayerAndNoticesComeBack) {
    settings->writeInt("Options", "PlaylistCount", 1);
    Make();
    frame->RunCommand(FrameCommand::Library);
    const std::string a = LocalFile("a.wav"), b = LocalFile("b.wav");
    ShowPlaylist("Road", {a, b});
    library()->onCommandForTest(LibraryCommand::PlayAll);
    // The send is synchronous: the player opened the entry before the call returned.
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->opened, std::vector<std::string>{a});
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_EQ(frame->Player()->GetPlayMode(), PlayMode::PlayAll);
    EXPECT_EQ(frame->Player()->GetCurrentEntry()->file, a);
    // The list kept the window's rectangle from before it started.
    EXPECT_EQ(frame->Player()->RememberedFrameRect(), frame->geometry());

    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_EQ(control->opened, (std::vector<std::string>{a, b}));
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_EQ(requests, (std::vector<std::string>{"PlayAll:a.wav", "PlayAll:b.wav", "ListEnded"}));
    EXPECT_EQ(frame->Player()->GetPlayMode(), PlayMode::ListEnded);
    // "StayOnEnd" (default 1): the library comes back after the list.
    QApplication::processEvents();
    EXPECT_TRUE(library()->isVisible());
    // Both went to Recent Files, the last played first.
    EXPECT_EQ(RecentFiles(library()), (std::vector<std::string>{b, a}));

    // Play All again while the last clip still plays: closing that clip is
    // no stop of the new run.
    control->RaisePlayState(PlayState::Playing);
    library()->onCommandForTest(LibraryCommand::PlayAll);
    ASSERT_EQ(library()->shownList()->queue().queue().size(), 2u);
    EXPECT_EQ(requests.back(), "PlayAll:a.wav");
    // A file opened directly empties the shown list's queue.
    frame->OpenPath(LocalFile("direct.wav"));
    EXPECT_TRUE(library()->shownList()->queue().queue().empty());
    EXPECT_EQ(frame->Player()->GetPlayMode(), PlayMode::Direct);
}

TEST_F(FrameLibraryFixture, StopDuringPlayAllFollowsStayOnStop) {
    const struct {
        int stayOnStop;
        bool libraryBack;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stayOnStop);
        settings->writeInt("Options", "StayOnStop", c.stayOnStop);
        Make();
        frame->RunCommand(FrameCommand::Library);
        ShowPlaylist("Road", {LocalFile("a.wav"), LocalFile("b.wav")});
        library()->onCommandForTest(LibraryCommand::PlayAll);
        ASSERT_TRUE(frame->Player()->isVisible());
        control->RaisePlayState(PlayState::Playing);
        // "Stop All" ends the run: nothing more is played.
        frame->Player()->StopAll();
        QApplication::processEvents();
        EXPECT_EQ(control->opened.size(), 1u);
        EXPECT_TRUE(library()->shownList()->queue().queue().empty());
        EXPECT_EQ(library()->isVisible(), c.libraryBack);
        frame.reset();
        requests.clear();
    }
}

TEST_F(FrameLibraryFixture, PlayerLetsGoOfEntriesTheLibraryFrees) {
    Make();
    frame->RunCommand(FrameCommand::Library);
    const std::string a = LocalFile("a.wav");
    LibraryTree::Node* road = ShowPlaylist("Road", {a, LocalFile("b.wav")});
    library()->onCommandForTest(LibraryCommand::Play);  // nothing selected
    library()->onCommandForTest(LibraryCommand::PlayAll);
    const MediaEntry* playing = frame->Player()->GetCurrentEntry();
    ASSERT_EQ(playing, road->folder.at(0));
    // The playlist goes while its first entry plays.
    library()->tree().clearFolder(road->folder);
    const MediaEntry* now = frame->Player()->GetCurrentEntry();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, playing);
    EXPECT_EQ(now->file, a);
    // The end of the clip still reaches the library, harmlessly.
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_EQ(control->opened.size(), 1u);
}

TEST_F(FrameLibraryFixture, PaneSwitchingAndReturnCommandWithTheLibrary) {
    Make();
    // 186 from the guide shows the library; F6 there does nothing.
    frame->RunCommand(FrameCommand::Favorites);
    EXPECT_TRUE(library()->isVisible());
    frame->RunCommand(FrameCommand::GuidePlayer);
    EXPECT_TRUE(library()->isVisible());
    // 32782 swaps player and library without a thumbnail.
    frame->RunCommand(FrameCommand::SwapPlayerLibrary);
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_FALSE(library()->isVisible());
    frame->RunCommand(FrameCommand::SwapPlayerLibrary);
    EXPECT_TRUE(library()->isVisible());
    std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() == static_cast<int>(FrameCommand::Library)) {
            EXPECT_TRUE(a->isChecked() && a->isEnabled());
        }
    }

    // Open File from the library, played to its end with "StayOnEnd": the
    // library comes back and the file is in Recent Files.
    const std::string clip = LocalFile("clip.wav");
    ASSERT_TRUE(frame->OpenLocation(clip));
    EXPECT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Library);
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return library()->isVisible(); }));
    EXPECT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Guide);
    EXPECT_EQ(RecentFiles(library()), std::vector<std::string>{clip});

    // "StayOnStop" 1 brings back the pane the file was opened from.
    settings->writeInt("Options", "StayOnStop", 1);
    ASSERT_TRUE(frame->OpenLocation(clip));
    control->RaisePlayState(PlayState::Playing);
    frame->Player()->StopAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return library()->isVisible(); }));
}

TEST_F(FrameLibraryFixture, DirectPlayBeforeTheLibraryWasShownReadsTheStoreFirst) {
    Make();
    const std::string clip = LocalFile("clip.wav");
    frame->OpenPath(clip);
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_TRUE(library()->tree().isLoaded());
    EXPECT_EQ(RecentFiles(library()), std::vector<std::string>{clip});
}

// The window's movement rules.
TEST_F(FrameLibraryFixture, DraggingKeepsAStripOnTheWorkAreaAndSizingForgetsTheRememberedRectangle) {
    Make();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        QPoint to;
        QPoint held;
    } moves[] = {
        {{work.right() + 500, work.bottom() + 500},
         {work.left() + work.width() - 20, work.top() + work.height() - 20}},
        {{-5000, -5000}, {work.left() + 20 - frame->width(), work.top() + 20 - frame->height()}},
        {{30, 40}, {30, 40}},
    };
    for (const auto& m : moves) {
        frame->move(m.to);
        QApplication::processEvents();
        EXPECT_EQ(frame->pos(), m.held) << m.to.x() << "," << m.to.y();
    }

    // A clip remembered the rectangle from before it sized the window; the
    // user's sizing from the grip forgets it.
    frame->OpenPath("/media/clip.avi");
    ASSERT_TRUE(frame->Player()->RememberedFrameRect().isValid());
    QTest::mousePress(frame.get(), Qt::LeftButton, {}, frame->GripRect().center());
    EXPECT_FALSE(frame->Player()->RememberedFrameRect().isValid());
    QTest::mouseRelease(frame.get(), Qt::LeftButton, {}, frame->GripRect().center());
    // The same from the player pane's own grip.
    frame->OpenPath("/media/clip.avi");
    ASSERT_TRUE(frame->Player()->RememberedFrameRect().isValid());
    QTest::mousePress(frame->Player(), Qt::LeftButton, {}, frame->Player()->GripRect().center());
    EXPECT_FALSE(frame->Player()->RememberedFrameRect().isValid());
    // A press on the face elsewhere is a move, not a size.
    frame->OpenPath("/media/clip.avi");
    QTest::mousePress(frame->Player(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(frame->Player()->RememberedFrameRect().isValid());
}

TEST_F(FrameLibraryFixture, MaximisedFrameIsNotHeldOrMoved) {
    Make();
    frame->RunCommand(FrameCommand::MaximizeRestore);
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    const QRect before = frame->geometry();
    QTest::mousePress(frame.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(frame->geometry(), before);
}

// Through the real libmpv with null outputs.
class FrameLibraryPlayback : public FrameLibraryFixture {
protected:
    void SetUp() override {
        if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
        FrameLibraryFixture::SetUp();
    }
    TestMedia media;
};

TEST_F(FrameLibraryPlayback, DirectFilePlaysToItsEndAndPlayAllPlaysAPlaylistInOrder) {
    settings->writeInt("Options", "PlaylistCount", 1);
    Make(true);
    const std::string tone = media.SineWav("tone.wav", 1.0);
    ASSERT_FALSE(tone.empty());
    frame->OpenPath(tone);
    EXPECT_TRUE(frame->Player()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecentFiles(library()).empty(); }, 15000));
    EXPECT_EQ(RecentFiles(library()), std::vector<std::string>{tone});
    EXPECT_EQ(frame->Player()->GetCurrentEntry()->playCount, 1);
    // "StayOnEnd": back to the guide the file was opened from.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Guide()->isVisible(); }, 2000));

    const std::string first = media.SineWav("first.wav", 1.0);
    const std::string second = media.SineWav("second.wav", 1.0);
    frame->RunCommand(FrameCommand::Library);
    ShowPlaylist("Road", {first, second});
    library()->onCommandForTest(LibraryCommand::PlayAll);
    EXPECT_EQ(frame->Player()->CurrentAddress(), first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.empty() && requests.back() == "ListEnded"; }, 20000));
    EXPECT_EQ(requests, (std::vector<std::string>{"PlayAll:first.wav", "PlayAll:second.wav", "ListEnded"}));
    EXPECT_EQ(frame->Player()->CurrentAddress(), second);
    EXPECT_EQ(RecentFiles(library()), (std::vector<std::string>{second, first, tone}));
    QApplication::processEvents();
    EXPECT_TRUE(library()->isVisible());
}

TEST_F(FrameLibraryPlayback, HandOverPlaysTheFile) {
    Make(true);
    const std::string tone = media.SineWav("handed.wav", 2.0);
    ASSERT_FALSE(tone.empty());
    frame->showMinimized();
    frame->ReceiveHandOver(tone);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->Player()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->Player()->View()->GetPlayState() == PlayState::Playing; },
                                10000));
    EXPECT_EQ(frame->Player()->CurrentAddress(), tone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecentFiles(library()).empty(); }, 15000));
}

// The library in the player fills length, bit rate, author and copyright
// from the file's header when a search files it.
TEST_F(FrameLibraryPlayback, SearchResultsGetTheirHeaderFacts) {
    Make();
    const struct {
        const char* name;
        std::string file;
    } clips[] = {
        {"tagged.mp3", media.TaggedMp3("tagged.mp3", 3.0, "Some Artist", "(c) Someone")},
        {"tagged.wma", media.Encode("tagged.wma", "-f lavfi -i sine=frequency=440:duration=3",
                                    "-c:a wmav2 -b:a 64k -metadata artist=\"Some Artist\" "
                                    "-metadata copyright=\"(c) Someone\"")},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        LibraryTree::Node* where = nullptr;
        MediaEntry* e = library()->tree().fileMediaFile(c.file, MediaCategoryTable::findRow(c.file), &where);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->length, 3);
        EXPECT_GT(e->bitrate, 0);
        EXPECT_EQ(e->author, "Some Artist");
        EXPECT_EQ(e->copyright, "(c) Someone");
    }
}

// The second shipped skin draws the library's button bar from its own image.
TEST_F(FrameLibraryFixture, EmberSkinHasTheLibraryButtonBar) {
    const QString ember = QStringLiteral(MYRAVIA_SECOND_SKIN);
    const QImage file(QDir(ember).filePath(QStringLiteral("LIBRARYBTN.BMP")));
    ASSERT_FALSE(file.isNull());
    Make();
    const QImage builtIn = library()->skinButton(LibraryCommand::Play)->Bitmap();
    frame.reset();

    for (const QFileInfo& f : QDir(ember).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), QDir(skins.skinDir()).filePath(f.fileName())));
    skins.useSkinFolder();
    Make();
    frame->RunCommand(FrameCommand::Library);
    SkinButton* play = library()->skinButton(LibraryCommand::Play);
    ASSERT_TRUE(play->isVisible());
    const QImage shown = play->Bitmap().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, file.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(shown, builtIn.convertToFormat(QImage::Format_RGB32));
}
