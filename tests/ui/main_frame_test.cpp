#include "engines/engine_ids.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "base/app_paths.h"
#include "platform/mpv_control.h"
#include "base/settings_store.h"
#include "skin/skin_button.h"
#include "support/skin_fixture.h"
#include "support/fake_media_player_control.h"
#include "support/modal_answer.h"
#include "support/test_media.h"
#include "ui/library_pane_link.h"
#include "guide/guide_pane.h"
#include "app/frame_assembler.h"
#include "app/options_sheets.h"
#include "ui/main_frame.h"
#include "library/media_library_pane.h"
#include "browser/browser_pane.h"
#include "support/fake_page_view.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"
#include "ui/time_sync_command.h"
#include "support/fake_system_clock.h"
#include "support/fake_time_server.h"
#include "options/about_page.h"
#include "options/general_page.h"
#include "options/options_sheet.h"
#include "options/diagnostics_sheet.h"
#include "skin/window_system.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::FakePageView;
using myravia::test::ModalAnswer;
using myravia::test::SkinFixture;
using myravia::test::TestMedia;

namespace {

class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
    }
    void Make() {
        frame = std::make_unique<MainFrame>(
            settings.get(),
            [this]() -> std::unique_ptr<MediaPlayerControl> {
                if (noControl) return nullptr;
                auto c = std::make_unique<FakeMediaPlayerControl>();
                control = c.get();
                return c;
            },
            &skins.manager());
        if (assemble) sheets = &FrameAssembler::Assemble(*frame, settings.get());
        // The library's dialogs answer at once.
        frame->Library()->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
        frame->Library()->messageBox = [](const QString&, const QString&, int) {
            return int(QMessageBox::Ok);
        };
        // Pages are recorded, never loaded.
        frame->Browser()->setPageViewFactory([this](QWidget* owner) {
            auto view = std::make_unique<FakePageView>(owner);
            page = view.get();
            return view;
        });
        frame->show();
    }
    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    FakeMediaPlayerControl* control = nullptr;
    bool noControl = false;  // the media control cannot be made
    FakePageView* page = nullptr;
    std::unique_ptr<MainFrame> frame;
    bool assemble = true;             // false: the frame gets none of its services
    OptionsSheets* sheets = nullptr;  // the frame's
};

}  // namespace

TEST_F(FrameFixture, StartsOnTheGuideWithEveryPaneMade) {
    Make();
    EXPECT_EQ(frame->windowTitle(), "Myravia Player");
    EXPECT_TRUE(frame->Guide()->isVisible());
    EXPECT_FALSE(frame->Player()->isVisible());
    EXPECT_FALSE(frame->Library()->isVisible());
    EXPECT_FALSE(frame->Browser()->isVisible());
    EXPECT_EQ(frame->Player()->objectName(), "MV_Play");
    EXPECT_EQ(frame->Player()->geometry(), QRect(82, 39, 379, 223));
    ASSERT_NE(frame->Button("ToggleGuide"), nullptr);
    EXPECT_FALSE(frame->Button("ToggleGuide")->isEnabled());
    EXPECT_TRUE(frame->Button("TogglePlay")->isEnabled());
    EXPECT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Guide);
}

TEST_F(FrameFixture, F6SwitchesGuideAndPlayerButNotTheLibrary) {
    Make();
    frame->RunCommand(FrameCommand::GuidePlayer);
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_FALSE(frame->Guide()->isVisible());
    EXPECT_FALSE(frame->Button("TogglePlay")->isEnabled());
    EXPECT_TRUE(frame->Button("ToggleGuide")->isEnabled());
    frame->RunCommand(FrameCommand::GuidePlayer);
    EXPECT_TRUE(frame->Guide()->isVisible());
    frame->RunCommand(FrameCommand::Library);
    frame->RunCommand(FrameCommand::GuidePlayer);
    EXPECT_TRUE(frame->Library()->isVisible());
    EXPECT_FALSE(frame->Player()->isVisible());
    EXPECT_FALSE(frame->Guide()->isVisible());
}

TEST_F(FrameFixture, ContextMenuHasEveryItem) {
    Make();
    std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
    std::map<QString, QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items[a->text()] = a;
    for (const char* text :
         {"&Guide", "&Player", "&Library", "&Browser", "&Open File...", "&CD Audio", "&Show Player Thumbnail",
          "Check for &New Skins", "&Change Skin...", "&Remove Skin", "Sync to &Atomic Time", "Tell a friend",
          "O&ptions ...", "About", "&Help"})
        EXPECT_EQ(items.count(QString::fromLatin1(text)), 1u) << text;
    // Help holds the support page and the diagnostics sheet.
    QStringList help;
    for (QAction* a : items["&Help"]->menu()->actions()) help << a->text();
    EXPECT_EQ(help, (QStringList{"Player &Help", "Player &Diagnostics..."}));
    EXPECT_TRUE(items["&Guide"]->isChecked());
    EXPECT_FALSE(items["&Player"]->isChecked());
    EXPECT_TRUE(items["&Show Player Thumbnail"]->isChecked());
    EXPECT_TRUE(items["O&ptions ..."]->isEnabled());
    EXPECT_TRUE(items["About"]->isEnabled());
    EXPECT_EQ(items["&Library"]->data().toInt(), 32796);

    frame->RunCommand(FrameCommand::ShowThumbnail);
    EXPECT_EQ(settings->readInt("Settings", "ShowThumbnails", 1), 0);
}

// The menu command runs on its own thread and its message reaches the window's
// thread; the window keeps serving events while the server stays silent.
TEST_F(FrameFixture, SyncToAtomicTimeSetsTheClockFromTheServer) {
    using B = myravia::test::FakeTimeServer::Behaviour;
    struct Case {
        const char* name;
        B behaviour;
        std::vector<std::uint8_t> bytes;
        int refusal;
        const char* message;
        int clockSets;
    } cases[] = {
        {"answer",
         B::Send,
         {0xE0, 0x00, 0x00, 0x00},
         0,
         "Your System's clock has been updated to Atomic Time.",
         1},
        {"refused clock",
         B::Send,
         {0xE0, 0x00, 0x00, 0x00},
         EPERM,
         "Your System's clock was not changed: this program has no right to change it.",
         0},
        {"short reply", B::Send, {0xE0}, 0, "Could not receive current time from Time Server!", 0},
        {"silent server", B::Stall, {}, 0, "Could not receive current time from Time Server!", 0},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myravia::test::FakeTimeServer server(c.behaviour, c.bytes);
        settings->writeString("Settings", "TimeServer", server.address());
        auto clock = std::make_shared<myravia::test::FakeSystemClock>(c.refusal);
        TimeSyncCommand* command = frame->AtomicTime();
        command->SetClock(clock);
        // Only the silent server has to be waited out; a reply that arrives gets
        // a deadline a loaded machine keeps.
        command->SetTimeout(std::chrono::milliseconds(c.behaviour == B::Stall ? 400 : 5000));
        std::vector<std::string> shown;
        command->SetMessageShow([&shown](const TimeSync::Message& m) { shown.push_back(m.text); });
        QSignalSpy done(command, &TimeSyncCommand::Finished);

        std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Sync to &Atomic Time")) item = a;
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(shown.empty());  // nothing comes back before the thread ends
        ASSERT_TRUE(done.wait(5000));
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
        EXPECT_EQ(static_cast<int>(clock->set().size()), c.clockSets);
        EXPECT_EQ(command->Running(), 0);
    }
}

TEST_F(FrameFixture, CommandLinePlaysInThePlayerPane) {
    Make();
    frame->ActOnCommandLine("/Uninstall");
    frame->ActOnCommandLine("/Play");
    EXPECT_EQ(control, nullptr);
    EXPECT_TRUE(frame->Guide()->isVisible());

    frame->ActOnCommandLine("/Play \"/media/my clip.avi\"");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->opened, std::vector<std::string>{"/media/my clip.avi"});
    EXPECT_TRUE(frame->Player()->isVisible());
    frame->ActOnCommandLine("/media/other.wav");
    EXPECT_EQ(control->opened.back(), "/media/other.wav");
}

namespace {
class LibraryNotices : public LibraryPaneLink {
public:
    std::vector<std::pair<PlaybackNotice, std::string>> events;
    void OnDirectOpen() override {}
    void OnPlaybackEvent(PlaybackNotice n, MediaEntry* e) override {
        events.push_back({n, e ? e->file : ""});
    }
    void StopPlaylistRun() override {}
    void ShowArtistInfo() override {}
};
}  // namespace

TEST_F(FrameFixture, EndOfMediaGoesBackWhenStayOnEndIsSet) {
    Make();
    LibraryNotices library;
    frame->SetLibraryLink(&library);
    const QRect before = frame->geometry();
    frame->OpenPath("/media/clip.avi");
    control->width = 640;
    control->height = 480;
    control->RaiseOpenState(OpenState::Open);  // the picture grows the window
    EXPECT_EQ(frame->size(), frame->NaturalSize() + QSize(410, 310));
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_EQ(frame->geometry(), before);
    // The return command is posted: it runs once the event loop turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Guide()->isVisible(); }));
    EXPECT_EQ(frame->Player()->GetCurrentEntry()->playCount, 1);
    // The library hears of it (its Recent Files); play-state events stay with the frame.
    ASSERT_EQ(library.events.size(), 1u);
    EXPECT_EQ(library.events[0], (std::pair<PlaybackNotice, std::string>{
                                     {PlayMode::Direct, PlaybackEvent::EndOfMedia}, "/media/clip.avi"}));

    settings->writeInt("Options", "StayOnEnd", 0);
    frame->OpenPath("/media/clip2.avi");
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    // Whatever was posted has run by now: no return command came.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame->Player()->isVisible());
}

TEST_F(FrameFixture, FarOffStoredPositionIsPulledBackAndClosingStoresTheWindow) {
    settings->writeInt("Settings", "Left", 50000);
    settings->writeInt("Settings", "Top", 20);
    Make();
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(settings->readInt("Settings", "Left", -1), 0);
    frame->move(30, 40);
    frame->close();
    EXPECT_EQ(settings->readInt("Settings", "Left", -1), 30);
    EXPECT_EQ(settings->readInt("Settings", "Top", -1), 40);
    EXPECT_EQ(settings->readInt("Settings", "Right", -1), 30 + frame->width());
    EXPECT_EQ(settings->readInt("Settings", "IsZoomed", -1), 0);
}

TEST_F(FrameFixture, MissingPlayerPageGoesToTheBrowserWindow) {
    noControl = true;
    Make();
    settings->writeString("Options", "GuideServer", "http://guide.test:8080");
    frame->OpenPath("/media/clip.rm");
    EXPECT_TRUE(frame->Browser()->isVisible());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Address(), "http://guide.test:8080/addsoft/real.html");
}

TEST_F(FrameFixture, HelpShowsTheSupportPageAndTheBrowserHandsMediaLinksToThePlayer) {
    Make();
    settings->writeString("Options", "GuideServer", "http://guide.test:8080");
    frame->RunCommand(FrameCommand::Help);
    BrowserPane* browser = frame->Browser();
    ASSERT_TRUE(browser->isVisible());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Address(), "http://guide.test:8080/support/");
    EXPECT_EQ(browser->size(), QSize(700, 350));
    EXPECT_TRUE(frame->Button("ToggleBrowser")->isEnabled());

    EXPECT_FALSE(page->ClickLink("http://guide.test:8080/clips/trailer.wmv"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_EQ(page->Address(), "http://guide.test:8080/support/");

    // The browser command leaves the toggle pressed; the window's own Close releases it.
    frame->RunCommand(FrameCommand::ToggleBrowser);
    EXPECT_FALSE(frame->Button("ToggleBrowser")->isEnabled());
    browser->close();
    EXPECT_FALSE(browser->isVisible());
    EXPECT_TRUE(frame->Button("ToggleBrowser")->isEnabled());
}

// Where the compositor places windows, a session learns the browser window's
// size only: the place and docking an X11 session stored are kept for it.
TEST_F(FrameFixture, TheBrowserWindowsStoredPlaceOutlivesASessionThatCannotPlaceIt) {
    if (WindowSystem::PlacesTopLevels()) GTEST_SKIP() << "this window system places windows";
    settings->writeInts("Settings", {{"BrowserLeft", 100},
                                     {"BrowserTop", 200},
                                     {"BrowserRight", 700},
                                     {"BrowserBottom", 600},
                                     {"ParentDockedSide", 2},
                                     {"ThisDockedSide", 3}});
    Make();
    frame->RunCommand(FrameCommand::ToggleBrowser);
    ASSERT_TRUE(frame->Browser()->isVisible());
    const QSize shown = frame->Browser()->size();
    frame->close();
    EXPECT_EQ(settings->readInt("Settings", "BrowserLeft", -1), 100);
    EXPECT_EQ(settings->readInt("Settings", "BrowserTop", -1), 200);
    EXPECT_EQ(settings->readInt("Settings", "BrowserRight", -1), 100 + shown.width());
    EXPECT_EQ(settings->readInt("Settings", "BrowserBottom", -1), 200 + shown.height());
    EXPECT_EQ(settings->readInt("Settings", "ParentDockedSide", -1), 2);
    EXPECT_EQ(settings->readInt("Settings", "ThisDockedSide", -1), 3);
}

// Help's window, however low it was left, is shown whole on the work area.
TEST_F(FrameFixture, HelpsWindowFitsTheScreen) {
    Make();
    const QRect work = frame->screen()->availableGeometry();
    BrowserPane* browser = frame->Browser();
    browser->showAsLastLeft();
    browser->move(work.right() - 100, work.bottom() - 100);
    frame->RunCommand(FrameCommand::Help);
    ASSERT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->size(), QSize(700, 350));
    EXPECT_TRUE(work.contains(browser->frameGeometry()))
        << browser->x() << "," << browser->y() << " in " << work.width() << "x" << work.height();
}

TEST_F(FrameFixture, TheBrowserWindowsPlaceIsStoredWhenThePlayerCloses) {
    if (!WindowSystem::PlacesTopLevels()) GTEST_SKIP() << "the compositor places the window";
    Make();
    frame->RunCommand(FrameCommand::ToggleBrowser);
    const QRect placed = frame->Browser()->geometry();
    frame->close();
    EXPECT_EQ(settings->readInt("Settings", "BrowserLeft", -1), placed.left());
    EXPECT_EQ(settings->readInt("Settings", "BrowserTop", -1), placed.top());
    EXPECT_EQ(settings->readInt("Settings", "BrowserRight", -1), placed.left() + placed.width());
    // Shown the first time right below the main window, joined to its bottom-left corner.
    EXPECT_EQ(settings->readInt("Settings", "ParentDockedSide", -1), 4);
    EXPECT_EQ(settings->readInt("Settings", "ThisDockedSide", -1), 1);
}

// The player window showing a frame of a real clip, checked by pixel.
TEST_F(FrameFixture, ScreenshotShowsTheVideoFrame) {
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    TestMedia media;
    // With a sound track: the picture size then arrives after the clip has loaded.
    const std::string clip = media.SolidVideo("red.mp4", 200, 150, 3.0, "ff0000", true);
    ASSERT_FALSE(clip.empty());
    frame = std::make_unique<MainFrame>(
        settings.get(),
        [] {
            MpvControl::Options options;
            options.videoOutput = true;
            options.nullAudio = true;
            return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
        },
        &skins.manager());
    sheets = &FrameAssembler::Assemble(*frame, settings.get());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->OpenPath(clip);
    MediaView* view = frame->Player()->View();
    // Until mpv has decoded a frame, a picture may be drawn black: wait for the
    // clip's own colour in the picture, then look for it in the window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            EngineWidget* w = view->CurrentEngineWidget();
            if (!w || w->Picture().isNull()) return false;
            const QImage& picture = w->Picture();
            return picture.pixelColor(picture.rect().center()).red() > 200;
        },
        10000));
    const QImage shot = frame->grab().toImage();
    const QPoint centre =
        view->CurrentEngineWidget()->mapTo(frame.get(), view->CurrentEngineWidget()->rect().center());
    const QColor pixel = shot.pixelColor(centre);
    EXPECT_GT(pixel.red(), 200) << centre.x() << "," << centre.y();
    EXPECT_LT(pixel.green(), 60);
    EXPECT_LT(pixel.blue(), 60);
    if (const char* out = std::getenv("MYRAVIA_SCREENSHOT")) shot.save(QString::fromLocal8Bit(out));
}

TEST_F(FrameFixture, OpenLocationChecksLocalFilesAndRemembersThePane) {
    Make();
    std::vector<QString> messages;
    frame->SetFailureMessage([&](const QString& t) { messages.push_back(t); });
    EXPECT_FALSE(frame->OpenLocation("/no/such/clip.avi"));
    EXPECT_EQ(messages, std::vector<QString>{"Failed to open /no/such/clip.avi."});
    EXPECT_EQ(control, nullptr);

    frame->RunCommand(FrameCommand::Library);
    EXPECT_TRUE(frame->OpenLocation("http://example.test/live.asf"));  // no existence check
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Library);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->opened.back(), "http://example.test/live.asf");

    // It plays to its end with "StayOnEnd" set: the library pane comes back.
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Library()->isVisible(); }));
}

TEST_F(FrameFixture, ThumbnailCarriesThePictureWhileThePlayerIsHidden) {
    Make();
    frame->OpenPath("/media/clip.avi");
    control->RaisePlayState(PlayState::Playing);
    MediaView* view = frame->Player()->View();

    frame->RunCommand(FrameCommand::Guide);
    ASSERT_NE(frame->Thumbnail(), nullptr);
    EXPECT_EQ(view->parentWidget(), frame->Thumbnail());
    EXPECT_EQ(view->size(), frame->Thumbnail()->size());
    if (WindowSystem::PlacesTopLevels()) {
        // Beside the main window, bottoms aligned, and following it.
        const QRect outer = frame->frameGeometry();
        EXPECT_TRUE(frame->Thumbnail()->isWindow());
        EXPECT_EQ(frame->Thumbnail()->x(), outer.right() + 1);
        EXPECT_EQ(frame->Thumbnail()->geometry().bottom(), outer.bottom());
        frame->move(frame->x() + 30, frame->y() + 10);
        EXPECT_EQ(frame->Thumbnail()->x(), frame->frameGeometry().right() + 1);
    } else {
        // Inside the main window, in the corner of the pane shown and above it.
        EXPECT_EQ(frame->Thumbnail()->parentWidget(), frame.get());
        EXPECT_FALSE(frame->Thumbnail()->isWindow());
        EXPECT_EQ(frame->Thumbnail()->geometry().bottomRight(), frame->Guide()->geometry().bottomRight());
        QWidget* seen = frame->childAt(frame->Thumbnail()->geometry().center());
        EXPECT_TRUE(seen == frame->Thumbnail() || frame->Thumbnail()->isAncestorOf(seen));
        // A larger window: the corner moves with the pane.
        const QSize before = frame->size();
        frame->resize(frame->width() + 40, frame->height() + 30);
        EXPECT_EQ(frame->Thumbnail()->geometry().bottomRight(), frame->Guide()->geometry().bottomRight());
        frame->resize(before);
        EXPECT_TRUE(frame->Thumbnail()->isVisible());
    }

    // A picture-size report keeps the picture filling the thumbnail.
    control->width = 640;
    control->height = 480;
    const QSize frameSize = frame->size();
    control->RaiseOpenState(OpenState::Open);
    EXPECT_EQ(frame->size(), frameSize);

    frame->RunCommand(FrameCommand::Player);
    EXPECT_EQ(frame->Thumbnail(), nullptr);
    EXPECT_EQ(view->parentWidget(), frame->Player());
    EXPECT_EQ(view->geometry(), QRect(15, 6, 230, 170));
}

// The thumbnail carries a playing clip: when the clip ends or is stopped, it goes.
TEST_F(FrameFixture, ThumbnailClosesWhenItsClipEndsOrStops) {
    settings->writeInt("Options", "StayOnEnd", 0);
    Make();
    MediaView* view = frame->Player()->View();
    const struct {
        const char* how;
        std::function<void()> end;
    } cases[] = {
        {"end", [&] { control->RaiseEndOfStream(); }},
        {"stop", [&] { view->Stop(); }},
        {"stopped on its own", [&] { control->RaisePlayState(PlayState::Stopped); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        frame->OpenPath("/media/clip.avi");
        control->RaisePlayState(PlayState::Playing);
        frame->RunCommand(FrameCommand::Library);
        ASSERT_NE(frame->Thumbnail(), nullptr);
        c.end();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->Thumbnail() == nullptr; }, 3000));
        EXPECT_EQ(view->parentWidget(), frame->Player());
        EXPECT_TRUE(frame->Library()->isVisible());
    }
}

TEST_F(FrameFixture, NoThumbnailForAudioOrWhenSwitchedOff) {
    Make();
    frame->OpenPath("/media/song.mp3");
    control->RaisePlayState(PlayState::Playing);
    frame->RunCommand(FrameCommand::Guide);
    EXPECT_EQ(frame->Thumbnail(), nullptr);

    frame->OpenPath("/media/clip.avi");
    control->RaisePlayState(PlayState::Playing);
    frame->RunCommand(FrameCommand::ShowThumbnail);  // off
    frame->RunCommand(FrameCommand::Library);
    EXPECT_EQ(frame->Thumbnail(), nullptr);
    frame->RunCommand(FrameCommand::ShowThumbnail);  // on again: none until the pane is left again
    EXPECT_EQ(frame->Thumbnail(), nullptr);
    frame->RunCommand(FrameCommand::Player);
    frame->RunCommand(FrameCommand::Library);
    EXPECT_NE(frame->Thumbnail(), nullptr);
    frame->RunCommand(FrameCommand::ShowThumbnail);  // switching closes it
    EXPECT_EQ(frame->Thumbnail(), nullptr);
    EXPECT_EQ(frame->Player()->View()->parentWidget(), frame->Player());
}

// Full screen covers the screen above the window (which stays on top),
// ignores the system's close, and is left every way a user tries.
TEST_F(FrameFixture, FullScreenIsLeftByF8EscADoubleClickTheMenuOrTheClipsEnd) {
    Make();
    ASSERT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    MediaView* view = frame->Player()->View();
    const struct {
        const char* way;
        std::function<void(QWidget* dialog)> leave;
    } ways[] = {
        {"F8", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_F8); }},
        {"Esc, on the picture", [&](QWidget*) { QTest::keyClick(view, Qt::Key_Escape); }},
        {"double-click on the picture",
         [&](QWidget*) { QTest::mouseDClick(view->CurrentEngineWidget(), Qt::LeftButton); }},
        {"the menu's Full Screen",
         [&](QWidget*) { frame->Player()->OnPictureSize(PictureSizeKind::FullScreen, 0, 0); }},
        {"the clip's end", [&](QWidget*) { control->RaiseEndOfStream(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        frame->RunCommand(FrameCommand::Player);
        frame->OpenPath("/media/clip.avi");
        control->RaisePlayState(PlayState::Playing);
        ModalAnswer fullScreen([&](QWidget* dialog) {
            EXPECT_EQ(view->parentWidget(), dialog);
            EXPECT_EQ(frame->FullScreenDialog(), dialog);
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_TRUE(dialog->isFullScreen());
            EXPECT_EQ(dialog->geometry(), frame->screen()->geometry());
            EXPECT_EQ(view->size(), dialog->size());
            dialog->close();  // Alt+F4: nothing
            EXPECT_TRUE(dialog->isVisible());
            // Space is the player's key there too: the clip pauses.
            control->calls.clear();
            QTest::keyClick(view, Qt::Key_Space);
            EXPECT_EQ(control->calls, std::vector<std::string>{"pause"});
            way.leave(dialog);
            if (!QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000)) {
                ADD_FAILURE() << "full screen stayed";
                static_cast<ThumbnailPlayerDialog*>(dialog)->LeaveFullScreen();
            }
        });
        frame->RunCommand(FrameCommand::FullScreen);
        EXPECT_TRUE(fullScreen.answered());
        EXPECT_EQ(frame->FullScreenDialog(), nullptr);
        EXPECT_EQ(view->parentWidget(), frame->Player());
        EXPECT_EQ(view->geometry(), QRect(15, 6, 230, 170));
    }
}

// The picture's menu over full screen is drawn as every menu is, not in the
// full screen's black: its text stands out from its ground.
TEST_F(FrameFixture, TheMenuOverFullScreenIsReadable) {
    Make();
    frame->OpenPath("/media/clip.avi");
    control->RaisePlayState(PlayState::Playing);
    MediaView* view = frame->Player()->View();
    QImage menuImage;
    ModalAnswer fullScreen([&](QWidget* dialog) {
        // The menu is modal too: it is grabbed as soon as it shows, then closed.
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000)) return;
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // An enabled item away from the pointer: "&Stop".
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("&Stop")) {
                        menu->setActiveAction(menu->actions().constLast());
                        menuImage = menu->grab(menu->actionGeometry(a)).toImage();
                    }
                menu->close();
            }
        });
        // A right-click on the picture opens its menu.
        QTest::mouseRelease(view->CurrentEngineWidget(), Qt::RightButton, {}, QPoint(50, 50));
        static_cast<ThumbnailPlayerDialog*>(dialog)->LeaveFullScreen();
    });
    frame->RunCommand(FrameCommand::FullScreen);
    ASSERT_TRUE(fullScreen.answered());
    ASSERT_FALSE(menuImage.isNull());
    // The item's ground is the colour most of it has; its text must stand out from it.
    std::map<QRgb, int> counts;
    for (int y = 0; y < menuImage.height(); ++y)
        for (int x = 0; x < menuImage.width(); ++x) ++counts[menuImage.pixel(x, y) | 0xFF000000];
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first;
    int contrasting = 0;
    for (const auto& [colour, count] : counts)
        if (std::abs(qGray(colour) - qGray(ground)) > 100) contrasting += count;
    EXPECT_GT(contrasting, 20) << "ground " << std::hex << ground;
}

TEST_F(FrameFixture, FirstRestoreTakesTheStoredRectangle) {
    Make();
    frame->RunCommand(FrameCommand::MaximizeRestore);
    ASSERT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->Button("Maximize")->toolTip(), "Restore");
    // Stored at the last close: narrower than the natural width, so that
    // side becomes the natural width from the screen's edge.
    settings->writeInt("Settings", "Left", 10);
    settings->writeInt("Settings", "Top", 20);
    settings->writeInt("Settings", "Right", 110);
    settings->writeInt("Settings", "Bottom", 620);
    frame->RunCommand(FrameCommand::MaximizeRestore);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), QRect(0, 20, frame->NaturalSize().width(), 600));
    EXPECT_EQ(frame->Button("Maximize")->toolTip(), "Maximize");
}

namespace {

// A window bitmap of w by h whose last row and column are the colour key,
// as a skin's margin is: the outline is then exactly the natural size.
QImage frameBitmap(int w, int h) {
    QImage img = myravia::test::solid(w, h, 0xFF203040);
    for (int x = 0; x < w; ++x) img.setPixel(x, h - 1, myravia::test::kCyan);
    for (int y = 0; y < h; ++y) img.setPixel(w - 1, y, myravia::test::kCyan);
    return img;
}

}  // namespace

// Changing and then removing the skin: the window keeps the size the user
// gave it where the new window bitmap allows (never below its own size), a
// maximised one comes back at its normal size, and everything is laid out
// for the new skin.
TEST_F(FrameFixture, SkinChangeKeepsTheWindowsSizeWhereTheSkinAllows) {
    // A larger window bitmap whose panes sit elsewhere.
    skins.writeBitmap(QStringLiteral("frame.bmp"), frameBitmap(561, 331));
    skins.writeIni("[Navigator]\nGraphic=frame.bmp\nLeft=90\nTop=45\nRight=500\nBottom=300\n");
    Make();
    const QSize builtIn = frame->NaturalSize();
    ASSERT_LT(builtIn.width(), 560);
    // A clip plays with the guide shown: the thumbnail player is open. It is
    // an hour long: a clip that ends takes its thumbnail with it.
    frame->OpenPath("/media/clip.avi");
    control->duration = 3600;
    control->RaisePlayState(PlayState::Playing);
    frame->RunCommand(FrameCommand::Guide);
    ASSERT_NE(frame->Thumbnail(), nullptr);

    struct Step {
        const char* name;
        bool toSkinFolder;  // else the skin is removed
        QSize natural;
        QRect paneArea;
    };
    const Step steps[] = {
        {"change", true, {560, 330}, {90, 45, 410, 255}},
        {"remove", false, builtIn, {82, 39, 379, 223}},
    };
    enum class Before { Grown, GrownMuch, Maximized };
    for (const Step& step : steps) {
        for (const Before before : {Before::Grown, Before::GrownMuch, Before::Maximized}) {
            SCOPED_TRACE(testing::Message() << step.name << ", " << static_cast<int>(before));
            // Start from the other skin, at its own size.
            skins.manager().ApplySkinFolder(step.toSkinFolder ? std::string()
                                                              : skins.skinDir().toStdString());
            frame->resize(frame->NaturalSize());
            QSize normal = frame->NaturalSize();
            if (before == Before::Maximized) {
                frame->RunCommand(FrameCommand::MaximizeRestore);
                ASSERT_TRUE(frame->isMaximized());
            } else {
                normal += before == Before::Grown ? QSize(20, 10) : QSize(160, 120);
                frame->resize(normal);
            }
            QCoreApplication::processEvents();

            if (step.toSkinFolder) skins.manager().ApplySkinFolder(skins.skinDir().toStdString());
            else
                skins.manager().RemoveSkin();

            EXPECT_FALSE(frame->isMaximized());
            EXPECT_EQ(frame->NaturalSize(), step.natural);
            const QSize expected = normal.expandedTo(step.natural);
            // The platform may report the restored rectangle late.
            EXPECT_TRUE(QTest::qWaitFor([&] { return frame->size() == expected; }, 2000))
                << frame->width() << "x" << frame->height() << ", expected " << expected.width() << "x"
                << expected.height();
            EXPECT_EQ(frame->Shape().boundingRect(), QRect(QPoint(0, 0), frame->size()));
            EXPECT_EQ(frame->Button("Maximize")->toolTip(), "Maximize");
            const QRect area(step.paneArea.topLeft(),
                             step.paneArea.size() + QSize(frame->ExtraX(), frame->ExtraY()));
            for (QWidget* pane :
                 {static_cast<QWidget*>(frame->Guide()), static_cast<QWidget*>(frame->Player()),
                  static_cast<QWidget*>(frame->Library())})
                EXPECT_EQ(pane->geometry(), area) << pane->objectName().toStdString();
            // The close button keeps to the right edge.
            EXPECT_EQ(frame->Button("NavigatorClose")->pos(), QPoint(451 + frame->ExtraX(), 2));
            ASSERT_NE(frame->Thumbnail(), nullptr);
            const QRect outer = frame->frameGeometry();
            EXPECT_EQ(frame->Thumbnail()->x(), outer.right() + 1);
            EXPECT_EQ(frame->Thumbnail()->geometry().bottom(), outer.bottom());
        }
    }
}

TEST_F(FrameFixture, OptionsAndAboutOpenTheSheetAtTheirPage) {
    Make();
    const struct {
        FrameCommand command;
        OptionsPage page;
    } cases[] = {{FrameCommand::Options, OptionsPage::General}, {FrameCommand::About, OptionsPage::About}};
    for (const auto& c : cases) {
        int seen = -1;
        QString shownAddress;
        sheets->SetAboutViewFactory([](QWidget* owner) { return std::make_unique<FakePageView>(owner); });
        sheets->SetOptionsSheetHook([&seen, &shownAddress](OptionsSheet& sheet) {
            seen = static_cast<int>(sheet.currentPage());
            if (auto* view = qobject_cast<QLabel*>(sheet.about()->webView())) shownAddress = view->text();
            QMetaObject::invokeMethod(&sheet, &QDialog::reject, Qt::QueuedConnection);
        });
        frame->RunCommand(c.command);
        EXPECT_EQ(seen, static_cast<int>(c.page));
        // Only the About page starts a web view, on the local about page.
        EXPECT_EQ(shownAddress.endsWith("/about.htm"), c.page == OptionsPage::About)
            << shownAddress.toStdString();
    }
}

TEST_F(FrameFixture, DiagnosticsCommandOpensTheSheetWithTheFramesVersion) {
    Make();
    sheets->SetServices(nullptr, nullptr, "4.5.6");
    QString title, version;
    bool modal = false;
    sheets->SetDiagnosticsSheetHook([&](DiagnosticsSheet& sheet) {
        title = sheet.windowTitle();
        version = sheet.factLabel(2)->text();
        modal = sheet.isModal();
        QMetaObject::invokeMethod(&sheet, &QDialog::accept, Qt::QueuedConnection);
    });
    // From the Help menu, as a user reaches it.
    std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
    QAction* diagnostics = nullptr;
    for (QAction* a : menu->actions())
        if (a->menu())
            for (QAction* item : a->menu()->actions())
                if (item->text() == QStringLiteral("Player &Diagnostics...")) diagnostics = item;
    ASSERT_NE(diagnostics, nullptr);
    ASSERT_TRUE(diagnostics->isEnabled());
    diagnostics->trigger();
    EXPECT_EQ(title, QStringLiteral("Player Diagnostics"));
    EXPECT_EQ(version, QStringLiteral("4.5.6"));
    EXPECT_TRUE(modal);
}

// A frame nobody gave its services to (a test's, a headless tool's) ignores
// the commands that need them rather than reaching for what is not there.
TEST_F(FrameFixture, WithoutItsServicesTheServiceCommandsDoNothing) {
    assemble = false;
    Make();
    for (FrameCommand command :
         {FrameCommand::Options, FrameCommand::About, FrameCommand::Diagnostics, FrameCommand::SyncTime}) {
        SCOPED_TRACE(static_cast<int>(command));
        QWidget* opened = nullptr;
        // Runs inside a sheet's loop if one opens, and closes it.
        QTimer::singleShot(0, frame.get(), [&opened] {
            opened = QApplication::activeModalWidget();
            if (opened) opened->close();
        });
        frame->RunCommand(command);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, nullptr);
    }
    EXPECT_EQ(frame->AtomicTime()->Running(), 0);
}

TEST_F(FrameFixture, ApplyingTheGeneralPageSetsAlwaysOnTop) {
    settings->writeInt("Options", "AlwaysOnTop", 1);
    Make();
    ASSERT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    sheets->SetOptionsSheetHook([](OptionsSheet& sheet) {
        QMetaObject::invokeMethod(
            &sheet,
            [&sheet] {
                sheet.general()->checkBox("AlwaysOnTop")->click();
                sheet.applyButton()->click();
                sheet.reject();
            },
            Qt::QueuedConnection);
    });
    frame->RunCommand(FrameCommand::Options);
    EXPECT_EQ(settings->readInt("Options", "AlwaysOnTop", -1), 0);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->isVisible());

    // Changed in place: a window hidden and made anew loses its painting once
    // a web view was shown.
    struct HideCounter : QObject {
        int hides = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Hide) ++hides;
            return false;
        }
    } counter;
    frame->installEventFilter(&counter);
    settings->writeInt("Options", "AlwaysOnTop", 1);
    frame->ReapplyAlwaysOnTop();
    frame->removeEventFilter(&counter);
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(counter.hides, 0);
}
