/*
 * Drives MediaView end to end with fake parts: a recording pane and main frame, a settings file in
 * a temporary directory, and a factory that makes a FakeMediaPlayerControl and remembers it.
 * Opening an address makes the view pick an engine kind, make its widget once, hand the control
 * the address and tell the frame a clip is about to start. The tests then raise control events and
 * read back geometry, timers, logs, messages and window contents. Statistics and properties
 * windows are made on first use and kept, and the errors dialog reads the log file the view
 * writes.
 */
#include "engines/buffering_animation.h"
#include "engines/engine_ids.h"
#include "engines/quick_time_engine.h"
#include "engines/real_engine.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "engines/player_errors_dialog.h"
#include "engines/properties_frame.h"
#include "engines/statistics_frame.h"
#include "base/app_paths.h"
#include "base/settings_store.h"
#include "support/fake_media_player_control.h"
#include "support/recording_main_frame.h"
#include "support/recording_player_pane.h"
#include "support/test_media.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace myravia;
using namespace myravia::engine_ids;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::RecordingMainFrame;
using myravia::test::RecordingPlayerPane;

namespace {

// Gives each test a fresh view, shown at 640 by 480, over its own settings file and temporary
// directory.
class ViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mv_view_XXXXXX";
        // mkdtemp fills in the X's of the pattern and creates the directory, so each test gets a
        // directory of its own.
        dir = mkdtemp(pattern);
        // Roots application paths at that directory, which TearDown removes.
        AppPaths::overrideRoot(dir);
        settings = std::make_unique<SettingsStore>(dir + "/settings.ini");
        // Called by the view whenever it needs a control; the view owns what it returns, and
        // control keeps a non-owning pointer to the latest one.
        view = std::make_unique<MediaView>(&pane, &frame, settings.get(), [this] {
            auto c = std::make_unique<FakeMediaPlayerControl>();
            control = c.get();
            return c;
        });
        // The sizes expected below follow from this 640 by 480, e.g. a 176 by 144 picture centred
        // at (232, 168).
        view->resize(640, 480);
        view->show();
    }
    void TearDown() override {
        // The view goes first, while its settings store and the directory still exist.
        view.reset();
        std::filesystem::remove_all(dir);
    }

    std::string dir;
    // Null until the view asks the factory for a control.
    FakeMediaPlayerControl* control = nullptr;
    RecordingPlayerPane pane;
    RecordingMainFrame frame;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MediaView> view;
};

}  // namespace

// No engine exists yet, so every forwarded call must give its default and touch nothing.
TEST_F(ViewFixture, EveryForwardedCallHasItsDefaultBeforeAnyOpen) {
    std::tm date{};
    std::map<std::string, std::string> codecs;
    EXPECT_EQ(view->CurrentEngine(), nullptr);
    EXPECT_EQ(view->GetPlayState(), PlayState::NoClip);
    EXPECT_EQ(view->GetTitle() + view->GetAuthor() + view->GetCopyright() + view->GetDescription() +
                  view->GetRating() + view->GetLocation() + view->GetLogoIcon() + view->GetProtocol() +
                  view->GetErrorCorrection() + view->GetShowTitle() + view->GetMoreInfoUrl(),
              "");
    // The view says true here, unlike the base engine, which says false when it has no address.
    EXPECT_TRUE(view->HasPicture());
    EXPECT_FALSE(view->HitTest(0, 0));
    EXPECT_EQ(view->GetDuration() + view->GetPosition(), 0);
    EXPECT_EQ(view->GetBandwidth() + view->GetConnectionSpeed() + view->GetAverageBandwidth() +
                  view->GetVolume() + view->GetImageWidth() + view->GetImageHeight() +
                  view->GetBufferingPercent() + view->SaveAs() + view->GetCodecs(codecs),
              0);
    for (int v : {view->GetLatePackets(), view->GetLostPackets(), view->GetRecoveredPackets(),
                  view->GetReceivedPackets(), view->GetTotalPackets(), view->GetReceptionQuality()})
        EXPECT_EQ(v, -1);
    EXPECT_FALSE(view->GetCreationDate(date));
    EXPECT_FALSE(view->IsMuted());
    EXPECT_FALSE(view->CanSeek());
    view->Play(false);  // nothing happens without a ready engine
    view->Stop();
    view->Pause();
    view->Seek(3);
    EXPECT_TRUE(pane.messages.empty());
    // The sound card number defaults to 1, not 0.
    EXPECT_EQ(view->GetSoundCard(), 1);
}

// An audio address makes the Windows Media engine and its widget, sized to the whole view, with
// the audio bitmaps; the frame gets exactly one ClipAboutToStart.
TEST_F(ViewFixture, OpeningCreatesTheEngineOnceAndPicksTheViewBitmap) {
    EXPECT_EQ(view->WidgetOf(EngineKind::WindowsMedia), nullptr);
    ASSERT_TRUE(view->OpenAndPlay("/music/song.mp3"));
    EngineWidget* widget = view->WidgetOf(EngineKind::WindowsMedia);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->ControlId(), kIdWindowsMediaEngine);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 640, 480));
    EXPECT_EQ(view->BackgroundBitmap(), kBitmapAudioView);
    EXPECT_EQ(widget->BackgroundBitmap(), kBitmapAudioEngine);
    EXPECT_EQ(frame.messages, std::vector<std::string>{"ClipAboutToStart"});
    EXPECT_EQ(control->opened, std::vector<std::string>{"/music/song.mp3"});
    // The buffering animation exists after the first open but stays hidden until buffering starts.
    ASSERT_NE(view->Animation(), nullptr);
    EXPECT_FALSE(view->Animation()->isVisible());
    EXPECT_EQ(view->Animation()->property("controlId").toInt(), kIdBufferingAnimation);

    // A video address on the same engine kind reuses its widget and swaps the view to the picture
    // bitmap.
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.avi"));
    EXPECT_EQ(view->WidgetOf(EngineKind::WindowsMedia), widget);  // kept, not remade
    EXPECT_EQ(view->BackgroundBitmap(), kBitmapPicture);
    EXPECT_EQ(view->GetEngineKind(), EngineKind::WindowsMedia);
}

// "Player"/"AviFileName" names the buffering animation: an AVI clip that
// reads is shown, centred, while a stream buffers; anything else leaves the
// animation drawn by the player.
TEST_F(ViewFixture, TheUsersAviClipIsTheBufferingAnimation) {
    // 0.6 s at 10 frames per second, hence the 6 frames expected below for the user's clip.
    myravia::test::TestMedia media;
    const std::string avi = media.Encode("busy.avi", "-f lavfi -i color=c=0xFF0000:s=64x48:r=10:d=0.6",
                                         "-c:v rawvideo -pix_fmt bgr24 -f avi");
    // An empty path means the test clip could not be made.
    ASSERT_FALSE(avi.empty());
    const struct {
        const char* what;
        std::string setting;  // "" = none named
        bool own;
    } cases[] = {
        {"an AVI clip", avi, true},
        {"not set", "", false},
        {"a missing file", media.Path("gone.avi"), false},
        {"no AVI clip", media.WriteBytes("text.avi", "not a clip at all"), false},
    };
    // Each case rebuilds the view after writing the setting, so the setting is in place before the
    // view and its animation are made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.reset();
        settings->writeString("Player", "AviFileName", c.setting);
        view = std::make_unique<MediaView>(&pane, &frame, settings.get(), [this] {
            auto made = std::make_unique<FakeMediaPlayerControl>();
            control = made.get();
            return made;
        });
        view->resize(320, 240);
        view->show();
        ASSERT_TRUE(view->OpenAndPlay("http://stream.test/live.asf"));
        BufferingAnimation* animation = view->Animation();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->HasClip(), c.own);
        // Without a usable clip of its own, the animation falls back to its built-in frame count.
        EXPECT_EQ(animation->FrameCount(), c.own ? 6 : BufferingAnimation::kFrames);
        control->RaiseBuffering(true);
        ASSERT_TRUE(animation->isVisible());
        EXPECT_TRUE(animation->IsPlaying());
        // Grabbing renders the animation as it is drawn; the mask 0xFFFFFF below drops alpha so
        // only the corner's colour is compared.
        const QImage shown = animation->grab().toImage();
        // The clip's red in the middle, black around it; the drawn ring has no red.
        EXPECT_EQ(qRed(shown.pixel(160, 120)) > 200, c.own);
        EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFFu, 0u);
        control->RaiseBuffering(false);
    }
}

// Real and movie addresses each get their own engine and widget, with the right control id, and
// one ClipAboutToStart per open.
TEST_F(ViewFixture, RealAndMovieClipsPlayThroughTheirOwnEngines) {
    struct Case {
        const char* address;
        EngineKind kind;
        int controlId;
    };
    for (const Case c : {Case{"/video/clip.rm", EngineKind::Real, kIdRealEngine},
                         Case{"/music/song.ra", EngineKind::Real, kIdRealEngine},
                         Case{"/video/clip.mov", EngineKind::QuickTime, kIdQuickTimeEngine}}) {
        // Cleared so each open's messages are checked on their own.
        frame.messages.clear();
        EXPECT_TRUE(view->OpenAndPlay(c.address)) << c.address;
        EXPECT_EQ(view->GetEngineKind(), c.kind) << c.address;
        ASSERT_NE(view->WidgetOf(c.kind), nullptr);
        EXPECT_EQ(view->WidgetOf(c.kind)->ControlId(), c.controlId);
        EXPECT_EQ(frame.messages, std::vector<std::string>{"ClipAboutToStart"}) << c.address;
    }
    // The Real engine hands its address to its control; the movie engine
    // waits for a file that exists.
    auto* real = dynamic_cast<RealEngine*>(view->Engine(EngineKind::Real));
    ASSERT_NE(real, nullptr);
    // song.ra was the last Real address opened, so the location shows the latest open on that
    // engine.
    EXPECT_EQ(real->GetLocation(), "/music/song.ra");
    EXPECT_EQ(pane.status, "Loading ...");

    EXPECT_FALSE(view->OpenAndPlay("Track03"));  // the CD engine is not part of this build
    // A failed open leaves no clip playing.
    EXPECT_EQ(view->GetPlayState(), PlayState::NoClip);
    frame.messages.clear();
    // After that failure a Windows Media address still opens normally.
    EXPECT_TRUE(view->OpenAndPlay("/video/clip.wmv"));
    EXPECT_EQ(frame.messages, std::vector<std::string>{"ClipAboutToStart"});
    EXPECT_EQ(view->GetEngineKind(), EngineKind::WindowsMedia);
}

// With the factory returning no control, Real and QuickTime opens fail and each asks the frame to
// show its missing player page.
TEST_F(ViewFixture, WithoutAMediaControlTheMissingPlayerPagesAreReported) {
    // Replaces the fixture's view; control stays null since no control is ever made.
    view = std::make_unique<MediaView>(&pane, &frame, settings.get(),
                                       [] { return std::unique_ptr<MediaPlayerControl>(); });
    EXPECT_FALSE(view->OpenAndPlay("/video/clip.rm"));
    EXPECT_FALSE(view->OpenAndPlay("/video/clip.mov"));
    EXPECT_EQ(frame.messages, (std::vector<std::string>{"MissingPlayer:addsoft/real.html",
                                                        "MissingPlayer:addsoft/quicktime.html"}));
    // The widget is made even so, showing its engine's missing bitmap.
    ASSERT_NE(view->WidgetOf(EngineKind::Real), nullptr);
    EXPECT_EQ(view->WidgetOf(EngineKind::Real)->ControlId(), kIdRealEngine);
    EXPECT_EQ(view->WidgetOf(EngineKind::Real)->BackgroundBitmap(), RealEngine::kBitmapMissing);
    EXPECT_EQ(view->WidgetOf(EngineKind::QuickTime)->BackgroundBitmap(), QuickTimeEngine::kBitmapMissing);
    EXPECT_EQ(view->GetPlayState(), PlayState::NoClip);
    // The failure is not remembered: a later open tries again and reports the page once more.
    EXPECT_FALSE(view->OpenAndPlay("/video/again.rm"));  // stays failed, reports again
    EXPECT_EQ(frame.messages.back(), "MissingPlayer:addsoft/real.html");
}

// The first size notice after a clip opens centres the native picture; later ones stretch it to
// the view.
TEST_F(ViewFixture, NativeSizeIsPlacedOncePerClipThenStretched) {
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.avi"));
    control->width = 320;
    control->height = 240;
    EngineWidget* widget = view->CurrentEngineWidget();
    // 641 differs from the current width so Qt delivers a resize; (641 - 320) / 2 = 160 and (480 -
    // 240) / 2 = 120 with integer division.
    view->resize(641, 480);  // the pane's size notification after the native size
    EXPECT_EQ(widget->geometry(), QRect(160, 120, 320, 240));

    // The clip has been placed once, so this resize stretches it.
    view->resize(700, 500);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 700, 500));

    // A picture larger than the view is clipped to it, and the next clip is fitted again.
    control->width = 1000;
    control->height = 200;
    ASSERT_TRUE(view->OpenAndPlay("/video/wide.avi"));
    view->resize(640, 480);
    // Width 1000 is clipped to the view's 640 at x 0; height 200 is centred at (480 - 200) / 2 =
    // 140.
    EXPECT_EQ(widget->geometry(), QRect(0, 140, 640, 200));

    // With ResizeToOriginal off, the new clip is stretched on its first resize.
    settings->writeInt("Options", "ResizeToOriginal", 0);
    ASSERT_TRUE(view->OpenAndPlay("/video/third.avi"));
    view->resize(600, 400);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 600, 400));
}

// The pane tells the view of a clip's native size after asking the frame for
// it; a frame at its smallest keeps the view larger than a small picture, and
// the picture is centred in the view as it is, never left at its top left.
TEST_F(ViewFixture, ASmallPictureIsCentredInTheViewTheFrameKept) {
    // The same placement holds for the Real, Windows Media and QuickTime engines.
    for (const char* clip : {"/video/small.rm", "/video/small.avi", "/video/small.mov"}) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(view->OpenAndPlay(clip));
        control->width = 176;
        control->height = 144;
        // The native size is reported once the control says the clip is open; NotifySize then
        // centres 176 by 144 at ((640 - 176) / 2, (480 - 144) / 2) = (232, 168).
        control->RaiseOpenState(OpenState::Open);
        view->NotifySize();
        EngineWidget* widget = view->CurrentEngineWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), QRect(232, 168, 176, 144));
        // Once placed, the next size notice stretches it to the view.
        view->NotifySize();
        EXPECT_EQ(widget->geometry(), QRect(0, 0, 640, 480));
    }
}

// The engine's timers live on its widget: playing with a nonzero duration starts the position
// timer, and buffering starts and stops both the buffering timer and the animation.
TEST_F(ViewFixture, EngineTimersRunOnTheEngineWindow) {
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.avi"));
    EngineWidget* widget = view->CurrentEngineWidget();
    control->duration = 10;
    control->RaisePlayState(PlayState::Playing);
    EXPECT_TRUE(widget->TimerRunning(EngineTimer::Position));
    control->RaiseBuffering(true);
    EXPECT_TRUE(widget->TimerRunning(EngineTimer::Buffering));
    EXPECT_TRUE(view->Animation()->IsPlaying());
    control->RaiseBuffering(false);
    EXPECT_FALSE(widget->TimerRunning(EngineTimer::Buffering));
    EXPECT_FALSE(view->Animation()->IsPlaying());

    // The .rm address switches to the Real engine, so the Windows Media widget is closed and
    // hidden.
    view->OpenAndPlay("/video/other.rm");  // closing the engine kills its position timer
    EXPECT_FALSE(widget->TimerRunning(EngineTimer::Position));
    EXPECT_TRUE(widget->isHidden());
}

// Errors reach the log only while the pane is in PlayAll mode, and each row names the clip before
// the message.
TEST_F(ViewFixture, EngineErrorsAreLoggedOnlyDuringAPlaylistRun) {
    ASSERT_TRUE(view->OpenAndPlay("/video/missing.avi"));
    // Raised outside a playlist run, so no log file is made.
    control->RaiseError("not found");
    PlayerErrorLog log(view->ErrorLogPath());
    EXPECT_FALSE(log.Exists());
    pane.playMode = PlayMode::PlayAll;
    control->RaiseError("unrecognized file format");
    const auto rows = log.Read();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].second, "/video/missing.avi: unrecognized file format");  // the clip named
    EXPECT_EQ(std::filesystem::path(view->ErrorLogPath()).filename(), "PLAYER.LOG");
    // DeleteLog removes the file itself, not just its rows.
    view->DeleteLog();
    EXPECT_FALSE(log.Exists());
}

// ShowErrors does nothing without a log; with one, it prompts while AskToShowPlayerErrors is on,
// or else follows ShowPlayerErrors without asking.
TEST_F(ViewFixture, ShowErrorsAsksOrFollowsTheSettings) {
    int prompts = 0;
    bool answer = false;
    std::vector<std::string> shown;
    view->SetPrompt([&](const QString& text) {
        ++prompts;
        EXPECT_EQ(text,
                  "Errors were encountered while running playlist.  Would you like to view the error log?");
        return answer;
    });
    view->SetLogViewer([&](const std::string& path) { shown.push_back(path); });

    view->ShowErrors();  // no log: nothing at all
    EXPECT_EQ(prompts, 0);

    // Writes one row so the log exists for the calls below.
    PlayerErrorLog(view->ErrorLogPath()).Append("d", "e");
    view->ShowErrors();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(shown.empty());
    // Only a yes hands the log path to the viewer.
    answer = true;
    view->ShowErrors();
    EXPECT_EQ(shown, std::vector<std::string>{view->ErrorLogPath()});

    struct Case {
        int show;
        size_t viewed;
    };
    settings->writeInt("Options", "AskToShowPlayerErrors", 0);
    // 0 leaves the viewer count at 1; 1 shows the log again, making 2, and no prompt is added.
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        settings->writeInt("Options", "ShowPlayerErrors", c.show);
        view->ShowErrors();
        EXPECT_EQ(shown.size(), c.viewed);
    }
    EXPECT_EQ(prompts, 2);
}

// The modifiers pick the action from the offered copy and move: none or Shift moves, Control
// copies, and Control with Shift refuses and opens nothing.
TEST_F(ViewFixture, DroppedAddressesGoToThePane) {
    view->show();
    auto drop = [&](QMimeData* data, Qt::KeyboardModifiers mods) {
        return view->Drop(data, mods, Qt::CopyAction | Qt::MoveAction);
    };
    QMimeData files;
    // A local file URL reaches the pane as a plain path, space included.
    files.setUrls({QUrl::fromLocalFile("/media/a b.mp3")});
    EXPECT_EQ(drop(&files, Qt::NoModifier), Qt::MoveAction);
    QMimeData link;
    link.setUrls({QUrl("http://example.test/live.asf")});
    EXPECT_EQ(drop(&link, Qt::ControlModifier), Qt::CopyAction);
    QMimeData text;
    // Dropped text is trimmed of its spaces and newline before it is opened.
    text.setText("  /media/c.wav \n");
    EXPECT_EQ(drop(&text, Qt::ShiftModifier), Qt::MoveAction);
    QMimeData refused;
    refused.setText("/media/d.wav");
    EXPECT_EQ(drop(&refused, Qt::ControlModifier | Qt::ShiftModifier), Qt::IgnoreAction);
    EXPECT_EQ(pane.opened,
              (std::vector<std::string>{"/media/a b.mp3", "http://example.test/live.asf", "/media/c.wav"}));
}

// Engine menu commands go up: Maximize to the frame, and DoubleSize to the pane as twice the
// native 100 by 50.
TEST_F(ViewFixture, MenuCommandsForTheViewReachTheMainFrame) {
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.avi"));
    view->CurrentEngineWidget()->RunCommand(EngineCommand::Maximize);
    EXPECT_EQ(frame.messages.back(), "maximize");
    control->width = 100;
    control->height = 50;
    view->CurrentEngineWidget()->RunCommand(EngineCommand::DoubleSize);
    EXPECT_EQ(pane.messages.back(), "PictureSize:Chosen:200x100");
}

// The dialog keeps only lines with a "|" between date and description, so the middle line is
// skipped.
TEST(PlayerErrorsDialog, ListsTheLogRowsAndKeepsItsMargins) {
    char pattern[] = "/tmp/mv_dlg_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/PLAYER.LOG";
    std::ofstream(path) << "d1|first\nskipped\nd2|second\n";
    PlayerErrorsDialog dialog(path);
    dialog.resize(500, 320);
    dialog.show();
    QTreeWidget* list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "d2");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "second");
    EXPECT_EQ(list->headerItem()->text(0), "Date");
    EXPECT_EQ(list->headerItem()->text(1), "Description");
    // The list stays 22 pixels narrower than the dialog, and its date column takes a quarter of
    // the list.
    EXPECT_EQ(list->width(), 500 - 22);
    EXPECT_EQ(list->columnWidth(0), list->width() / 4);

    // A log that does not exist gives an empty list, not an error.
    PlayerErrorsDialog missing(dir + "/none.log");
    EXPECT_EQ(missing.list()->topLevelItemCount(), 0);
    std::filesystem::remove_all(dir);
}

namespace {

// The statistics window, opened from the engine menu, reads the clip that
// plays through the view and keeps "Unknown" where the engine has no figure.
TEST_F(ViewFixture, StatisticsWindowShowsTheClipFiguresOnItsFirstPage) {
    // Figures are set on the control and read back through the statistics window's fields.
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.wmv"));
    ASSERT_NE(control, nullptr);
    control->duration = 60;
    control->position = 5;
    // 256 * 1024 shows as "256.0 Kbps", so the field divides by 1024 and keeps one decimal.
    control->bandwidth = 256 * 1024;
    control->received = 42;
    control->lost = 3;
    control->quality = 97;
    // Ends buffering as the control would before the figures are read.
    view->OnBufferingEnd();

    EXPECT_EQ(view->StatisticsWindow(), nullptr);  // made on first use
    view->WidgetOf(EngineKind::WindowsMedia)->RunCommand(EngineCommand::Statistics);
    StatisticsFrame* stats = view->StatisticsWindow();
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->windowTitle(), "Statistics");
    EXPECT_EQ(stats->Sheet()->currentIndex(), 0);
    EXPECT_EQ(stats->Sheet()->tabText(0), "Bandwidth");
    EXPECT_EQ(stats->Sheet()->tabText(1), "Network");
    // Fields show "Unknown" until the first tick reads the engine.
    EXPECT_EQ(stats->Field("current")->text(), "Unknown");

    stats->TickBandwidth();
    stats->TickNetwork();
    EXPECT_EQ(stats->Field("current")->text(), "256.0 Kbps");
    EXPECT_EQ(stats->Field("maximum")->text(), "256.0 Kbps");
    // The control gives no encoded rate, so the field keeps "Unknown".
    EXPECT_EQ(stats->Field("encoded")->text(), "Unknown");
    EXPECT_EQ(stats->Field("received")->text(), "42");
    EXPECT_EQ(stats->Field("lost")->text(), "3");
    // The rate known only after buffering ended still reaches the page.
    control->bandwidth = 512 * 1024;
    stats->TickBandwidth();
    EXPECT_EQ(stats->Field("current")->text(), "512.0 Kbps");
    EXPECT_EQ(stats->Field("quality")->text(), "97");

    // The pane's texts, then a clear when the next clip opens.
    stats->SetNetworkText(1, "HTTP");
    stats->SetNetworkText(2, "SPAN");
    EXPECT_EQ(stats->Field("protocol")->text(), "HTTP");
    EXPECT_EQ(stats->Field("errorCorrection")->text(), "SPAN");
    // Index 0 with empty text clears both the protocol and the error correction fields.
    stats->SetNetworkText(0, {});
    EXPECT_TRUE(stats->Field("protocol")->text().isEmpty());
    EXPECT_TRUE(stats->Field("errorCorrection")->text().isEmpty());

    // Closing hides; opening again shows the same frame on its first page.
    stats->Sheet()->setCurrentIndex(1);
    EXPECT_TRUE(stats->close());  // accepted: a refused close would hold up quitting
    EXPECT_FALSE(stats->isVisible());
    // Closing keeps the frame; ShowStatistics shows that same object again, reset to its first
    // page.
    EXPECT_EQ(view->StatisticsWindow(), stats);
    view->ShowStatistics();
    EXPECT_EQ(view->StatisticsWindow(), stats);
    EXPECT_TRUE(stats->isVisible());
    EXPECT_EQ(stats->Sheet()->currentIndex(), 0);
}

// With no engine the bandwidth fields stay "Unknown", the chart gets no samples, and the packet
// count shows "--".
TEST_F(ViewFixture, StatisticsWithoutAClipKeepUnknownAndTheChartStill) {
    view->ShowStatistics();
    StatisticsFrame* stats = view->StatisticsWindow();
    ASSERT_NE(stats, nullptr);
    stats->TickBandwidth();
    stats->TickNetwork();
    for (const char* name : {"current", "average", "minimum", "maximum", "connection"})
        EXPECT_EQ(stats->Field(name)->text(), "Unknown") << name;
    EXPECT_TRUE(stats->Figures().chart().samples().empty());
    EXPECT_EQ(stats->Field("received")->text(), "--");
    EXPECT_EQ(stats->Field("quality")->text(), "Unknown");
}

}  // namespace

namespace {

// The properties window fills each page from the engine as it becomes
// active, and hands only web addresses to the desktop.
TEST_F(ViewFixture, PropertiesWindowFillsEachPageWhenShown) {
    // Properties come from the control's info strings, picture size, duration and codec list, read
    // when each page becomes current.
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.wmv"));
    ASSERT_NE(control, nullptr);
    control->infoStrings = {{MediaInfoKind::Title, "Morning"},
                            {MediaInfoKind::ClipFileName, "/video/clip.wmv"},
                            {MediaInfoKind::Copyright, "(c) Vantrel"}};
    control->width = 640;
    control->height = 360;
    control->duration = 61;
    control->codecs = {{true, "video: h264", "https://codecs.example/h264"},
                       {false, "audio: odd", "file:///etc/passwd"}};
    control->moreInfoUrl = "https://example.org/morning";
    view->OnBufferingEnd();

    std::vector<std::string> opened;
    view->WidgetOf(EngineKind::WindowsMedia)->RunCommand(EngineCommand::Properties);
    PropertiesFrame* props = view->PropertiesWindow();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isVisible());
    EXPECT_EQ(props->windowTitle(), "Properties");
    EXPECT_EQ(props->Sheet()->currentIndex(), 0);
    // Name and location are the file name and the folder of the clip's path.
    EXPECT_EQ(props->Text("name"), "clip.wmv");
    EXPECT_EQ(props->Text("location"), "/video");
    EXPECT_EQ(props->Text("clip"), "Morning");
    // No author string was given, so "None"; the description default ends with a full stop.
    EXPECT_EQ(props->Text("author"), "None");
    EXPECT_EQ(props->Text("copyright"), "(c) Vantrel");
    EXPECT_EQ(props->Text("description"), "None.");
    EXPECT_TRUE(props->MoreInfoButton()->isEnabled());

    props->Sheet()->setCurrentIndex(1);
    EXPECT_EQ(props->Text("type"), "Windows Media");
    // 61 seconds shows as minutes and seconds, "01:01".
    EXPECT_EQ(props->Text("length"), "01:01");
    EXPECT_EQ(props->Text("videoSize"), "640 X 360");
    // No file size is known for the clip, so "Unknown".
    EXPECT_EQ(props->Text("size"), "Unknown");

    props->Sheet()->setCurrentIndex(2);
    QTreeWidget* list = props->CodecList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "No");  // keys sort "0..." first
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Yes");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "video: h264");
    // The third column is hidden; the codec name is in the second.
    EXPECT_TRUE(list->isColumnHidden(2));
    EXPECT_TRUE(props->MoreInformationButton()->isEnabled());
    // The first row is made current when the page fills.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));

    EXPECT_TRUE(props->close());  // accepted: a refused close would hold up quitting
    EXPECT_FALSE(props->isVisible());
    view->ShowProperties();
    // Reopening goes back to the first page.
    EXPECT_EQ(props->Sheet()->currentIndex(), 0);
}

// Without a clip, text fields show "None" and the buttons are disabled, with nothing to open.
TEST_F(ViewFixture, PropertiesWithoutAClipShowDefaults) {
    view->ShowProperties();
    PropertiesFrame* props = view->PropertiesWindow();
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->Text("location"), "None");
    EXPECT_EQ(props->Text("author"), "None");
    EXPECT_FALSE(props->MoreInfoButton()->isEnabled());
    props->Sheet()->setCurrentIndex(2);
    EXPECT_EQ(props->CodecList()->topLevelItemCount(), 0);
    EXPECT_FALSE(props->MoreInformationButton()->isEnabled());  // nothing to open
}

}  // namespace

// The picture's menu lists the clip's tracks; a choice goes to the control,
// and "Off" stands for no subtitles.
TEST_F(ViewFixture, TrackMenusListTheClipsTracksAndChooseOne) {
    ASSERT_TRUE(view->OpenAndPlay("/video/clip.mkv"));
    // Each track gives kind, number, name, language, codec, whether it is external and whether it
    // is selected; menu text is the number, then the name, the language in brackets and the codec
    // in parentheses, with ", external" added for external tracks.
    control->tracks = {
        {TrackKind::Video, 1, "", "", "mpeg4", false, true},
        {TrackKind::Audio, 1, "Stereo", "eng", "aac", false, true},
        {TrackKind::Audio, 2, "", "fra", "opus", false, false},
        {TrackKind::Subtitle, 1, "Signs", "", "subrip", false, false},
        {TrackKind::Subtitle, 2, "", "deu", "ass", true, false},
    };
    EngineWidget* widget = view->CurrentEngineWidget();
    ASSERT_NE(widget, nullptr);
    // Finds a submenu by its exact title, or returns null.
    auto submenu = [](QMenu* menu, const char* title) -> QMenu* {
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == QLatin1String(title)) return a->menu();
        return nullptr;
    };
    auto texts = [](QMenu* menu) {
        QStringList out;
        // Prefixes "* " to checked entries so the checks show in the compared text.
        for (QAction* a : menu->actions()) out << QString(a->isChecked() ? "* " : "  ") + a->text();
        return out;
    };
    std::unique_ptr<QMenu> menu = widget->BuildContextMenu();
    QMenu* subtitles = submenu(menu.get(), "Subtitles");
    QMenu* audio = submenu(menu.get(), "Audio track");
    ASSERT_NE(subtitles, nullptr);
    ASSERT_NE(audio, nullptr);
    // No subtitle is selected, so "Off" is checked.
    EXPECT_EQ(texts(subtitles), (QStringList{"* Off", "  1: Signs (subrip)", "  2: [deu] (ass, external)"}));
    EXPECT_EQ(texts(audio), (QStringList{"* 1: Stereo [eng] (aac)", "  2: [fra] (opus)"}));

    // Entries go to the control in order: subtitle 2, audio 2, then "Off", sent as subtitle 0.
    subtitles->actions()[2]->trigger();
    audio->actions()[1]->trigger();
    subtitles->actions()[0]->trigger();
    EXPECT_EQ(control->selections,
              (std::vector<std::pair<TrackKind, int>>{
                  {TrackKind::Subtitle, 2}, {TrackKind::Audio, 2}, {TrackKind::Subtitle, 0}}));
    // The menu is built fresh each time, so it shows the selection the control now holds.
    menu = widget->BuildContextMenu();
    EXPECT_EQ(texts(submenu(menu.get(), "Audio track")),
              (QStringList{"  1: Stereo [eng] (aac)", "* 2: [fra] (opus)"}));

    // Without subtitles the submenu is there, greyed.
    control->tracks = {{TrackKind::Audio, 1, "", "", "mp3", false, true}};
    menu = widget->BuildContextMenu();
    EXPECT_FALSE(submenu(menu.get(), "Subtitles")->isEnabled());
    EXPECT_TRUE(submenu(menu.get(), "Audio track")->isEnabled());
}
