/*
 * Drives a player pane, built on the built-in skin, through its buttons, keys, engine events and
 * resizes, and checks what it tells its two links and the engine. RecordingOwner plays the window
 * frame and RecordingLibrary the library pane; both keep, in order, each call the pane makes, so
 * tests compare those lists. PaneFixture::Make builds the pane with a factory that keeps a raw
 * pointer to the FakeMediaPlayerControl it hands over. The tests then raise engine events on that
 * control and read the pane's displays and settings. The fixture links owner to library in SetUp,
 * so calls the pane routes through the owner to the library are recorded too.
 */
#include "engines/engine_ids.h"
#include "engines/media_view.h"
#include "base/settings_store.h"
#include "skin/skin_button.h"
#include "skin/skin_label.h"
#include "skin/skin_progress.h"
#include "skin/skin_volume.h"
#include "support/skin_fixture.h"
#include "support/fake_media_player_control.h"
#include "support/playback_names.h"
#include "ui/library_pane_link.h"
#include "ui/player_pane.h"
#include "ui/player_pane_frame_link.h"
#include "ui/ui_ids.h"
#include "base/app_paths.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::ui_ids;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::SkinFixture;

namespace {
// Converts a pane command into the id that OnButtonCommand takes, so each test reads as the button
// it presses.
CommandId Command(PlayerPaneCommand c) { return ToCommandId(c); }
}  // namespace

namespace {

// Records, in order, each call the pane makes on its library link; notices are recorded by their
// described form, such as "Notice:OneEntry:Next".
class RecordingLibrary : public LibraryPaneLink {
public:
    std::vector<std::string> calls;
    void OnDirectOpen() override { calls.push_back("DirectOpen"); }
    void OnPlaybackEvent(PlaybackNotice n, MediaEntry*) override {
        calls.push_back("Notice:" + test::Describe(n));
    }
    void StopPlaylistRun() override { calls.push_back("stop-run"); }
    void ShowArtistInfo() override { calls.push_back("ArtistInfo"); }
};

// Plays the window frame: it answers geometry questions from its fields and records restores,
// moves, fullscreen and other requests, so tests can check both the order of calls and the
// resulting frame.
class RecordingOwner : public PlayerPaneFrameLink {
public:
    // Starting frame; the pane's remembered rectangle is expected to equal it after a direct open.
    QRect frame{10, 20, 400, 300};
    // Natural size of the frame; SnapFrameSize never returns anything smaller, which is what stops
    // zooming out below it.
    QSize natural{379, 223};
    bool maximized = false;
    RecordingLibrary* library = nullptr;
    std::vector<std::string> calls;
    // Every notice sent to the frame, with the entry it carried, so tests can inspect the entry
    // the pane filled in.
    std::vector<std::pair<PlaybackNotice, MediaEntry*>> events;

    QRect FrameRect() const override { return frame; }
    bool IsFrameMaximized() const override { return maximized; }
    void RestoreFrame() override {
        maximized = false;
        calls.push_back("restore");
    }
    QSize FrameNaturalSize() const override { return natural; }
    // Grows each side to at least the natural size: 342x207 becomes 379x223, while 550x440 stays
    // as it is.
    QSize SnapFrameSize(const QSize& s) const override { return s.expandedTo(natural); }
    void MoveFrame(const QRect& r) override {
        frame = r;
        calls.push_back("move");
    }
    void OnPlaybackEvent(PlaybackNotice n, MediaEntry* e) override { events.push_back({n, e}); }
    LibraryPaneLink* LibraryPane() override { return library; }
    void ShowFullScreen(MediaView*) override { calls.push_back("fullscreen"); }
    void OnClipAboutToStart() override { calls.push_back("ClipAboutToStart"); }
    void OnMissingPlayer(const std::string& p) override { calls.push_back("MissingPlayer:" + p); }
    void OnMaximize() override { calls.push_back("maximize"); }
};

class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Points data lookups into the skin fixture's folder and keeps the settings file there, so
        // no run reads or writes the user's own files.
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        // The pane reaches the library only through the owner's LibraryPane, so this link must be
        // set before any pane is made.
        owner.library = &library;
    }
    // Builds a fresh pane; calling it again within a test replaces the previous pane and, once the
    // new pane makes an engine, the control pointer too.
    void Make() {
        pane = std::make_unique<PlayerPane>(
            &owner, settings.get(),
            [this] {
                auto c = std::make_unique<FakeMediaPlayerControl>();
                // The pane takes ownership; control stays null until the pane first needs an
                // engine, which tests use to check that nothing was started.
                control = c.get();
                return c;
            },
            nullptr, &skins.manager());
    }
    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    RecordingLibrary library;
    RecordingOwner owner;
    FakeMediaPlayerControl* control = nullptr;
    std::unique_ptr<PlayerPane> pane;
};

}  // namespace

TEST_F(PaneFixture, BuiltInSkinMakesEveryElement) {
    Make();
    ASSERT_TRUE(pane->IsValid());
    for (const char* section : {"MoviePlay", "MovieStop", "MoviePause", "MovieRewind", "MovieForward",
                                "MovieStart", "MovieEnd", "MovieMute", "MovieZoomOut", "MovieZoomIn"})
        EXPECT_NE(pane->Button(section), nullptr) << section;
    // The built-in skin gives no recording button, so the pane is expected to make none.
    EXPECT_EQ(pane->Button("MovieRecord"), nullptr);  // all-zero rectangle on the built-in skin
    // The built-in skin's video area; the resize tests derive their expected sizes from its
    // 230x170.
    EXPECT_EQ(pane->View()->geometry(), QRect(15, 6, 230, 170));
    EXPECT_EQ(pane->BandwidthDisplay()->text(), " ");
    // With no stored volume the slider starts at 9, the same default later passed to readInt.
    EXPECT_EQ(pane->VolumeSlider()->GetPosition(), 9);
    EXPECT_EQ(pane->Button("MoviePlay")->toolTip(), "Play");
    EXPECT_EQ(pane->TimeDisplay()->toolTip(), "Elapsed Time");
}

TEST_F(PaneFixture, PlayWithNothingOpenedDoesNothing) {
    Make();
    pane->OnButtonCommand(Command(PlayerPaneCommand::Play), pane->Button("MoviePlay"));
    pane->OnButtonCommand(Command(PlayerPaneCommand::Pause), pane->Button("MoviePause"));
    // Play and Pause with nothing opened must not even build an engine, and must send the frame no
    // notice.
    EXPECT_EQ(control, nullptr);  // no engine was even made
    EXPECT_TRUE(owner.events.empty());
}

TEST_F(PaneFixture, OpeningDirectlyTellsTheLibraryAndStartsTheEngine) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    EXPECT_EQ(library.calls, std::vector<std::string>{"DirectOpen"});
    // Opening directly remembers the frame's rectangle as it was before playback.
    EXPECT_EQ(pane->RememberedFrameRect(), QRect(10, 20, 400, 300));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->opened, std::vector<std::string>{"/media/clip.avi"});
    EXPECT_EQ(pane->GetPlayMode(), PlayMode::Direct);
    ASSERT_NE(pane->GetCurrentEntry(), nullptr);
    EXPECT_EQ(pane->GetCurrentEntry()->file, "/media/clip.avi");
    // The frame is told before the clip starts; that is the only call it sees on a direct open.
    EXPECT_EQ(owner.calls, std::vector<std::string>{"ClipAboutToStart"});
}

TEST_F(PaneFixture, EndOfMediaGoesToTheMainWindowWithTheEntryFilledIn) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    control->duration = 61.5;
    control->infoStrings = {{MediaInfoKind::Author, "Someone"}};
    // Ending buffering is when the engine reads duration and info strings into the current entry.
    control->RaiseBuffering(false);  // the engine reads its clip facts
    control->RaisePlayState(PlayState::Playing);
    control->RaiseEndOfStream();
    ASSERT_GE(owner.events.size(), 2u);
    EXPECT_EQ(owner.events.back().first, (PlaybackNotice{PlayMode::Direct, PlaybackEvent::EndOfMedia}));
    MediaEntry* entry = owner.events.back().second;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->author, "Someone");
    // The 61.5 second duration is stored as a whole 61 seconds.
    EXPECT_EQ(entry->length, 61);
    // Reaching the end clears the status display.
    EXPECT_EQ(pane->StatusDisplay()->text(), "");
}

TEST_F(PaneFixture, NextAndPreviousGoToTheMainWindowOrTheLibrary) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    // In direct mode Next and Previous go to the frame as notices, one each, in the order pressed.
    pane->OnButtonCommand(Command(PlayerPaneCommand::Next), pane->Button("MovieEnd"));
    pane->OnButtonCommand(Command(PlayerPaneCommand::Previous), pane->Button("MovieStart"));
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].first, (PlaybackNotice{PlayMode::Direct, PlaybackEvent::Next}));
    EXPECT_EQ(owner.events[1].first, (PlaybackNotice{PlayMode::Direct, PlaybackEvent::Previous}));

    MediaEntry entry = *MediaEntry::Create("/media/song.mp3");
    // Playing a library entry switches routing: from now on Next goes to the library, and the
    // frame's event count stays at 2.
    pane->PlayEntry(PlayMode::OneEntry, &entry);
    library.calls.clear();
    pane->OnButtonCommand(Command(PlayerPaneCommand::Next), pane->Button("MovieEnd"));
    EXPECT_EQ(library.calls, std::vector<std::string>{"Notice:OneEntry:Next"});
    EXPECT_EQ(owner.events.size(), 2u);
}

TEST_F(PaneFixture, PlaylistRunDeletesTheLogAndShowsItAtTheEnd) {
    Make();
    std::vector<std::string> viewed;
    // Every prompt is answered yes, and the log viewer only records the path it would open.
    pane->View()->SetPrompt([](const QString&) { return true; });
    pane->View()->SetLogViewer([&](const std::string& p) { viewed.push_back(p); });
    PlayerErrorLog log(pane->View()->ErrorLogPath());
    // Leaves an old log so the test can see it removed when a playlist run begins.
    log.Append("old", "left over");

    MediaEntry a = *MediaEntry::Create("/media/a.mp3");
    pane->PlayEntry(PlayMode::PlayAll, &a);
    EXPECT_FALSE(log.Exists());
    control->RaiseError("unrecognized file format");
    MediaEntry b = *MediaEntry::Create("/media/b.mp3");
    // A second entry of the same run keeps the log, so the error raised while a was playing is
    // still its one record.
    pane->PlayEntry(PlayMode::PlayAll, &b);  // still the same run: the log stays
    EXPECT_EQ(log.Read().size(), 1u);
    // The end of the list hands the log path to the viewer once.
    pane->PlayEntry(PlayMode::ListEnded, nullptr);
    EXPECT_EQ(viewed, std::vector<std::string>{log.Path()});
}

TEST_F(PaneFixture, EngineErrorsSayWhyAndAreLoggedInAPlaylistRun) {
    const std::string kBadFormat = "The file is not in a format that can be played, or it is damaged.";
    struct Case {
        const char* name;
        PlayMode mode;
        // late cases model an error that a delivers only after b has started; the status must stay
        // "Playing" and nothing is logged.
        bool late;  // the error event arrives after the next clip has started
        std::string status;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"opened directly", PlayMode::Direct, false, kBadFormat, {}},
        {"one library entry", PlayMode::OneEntry, false, kBadFormat, {}},
        {"playlist run", PlayMode::PlayAll, false, kBadFormat, {"/media/a.mp3: " + kBadFormat}},
        {"late, playlist run", PlayMode::PlayAll, true, "Playing", {}},
        {"late, opened directly", PlayMode::Direct, true, "Playing", {}},
    };
    MediaEntry a = *MediaEntry::Create("/media/a.mp3");
    MediaEntry b = *MediaEntry::Create("/media/b.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        PlayerErrorLog log(pane->View()->ErrorLogPath());
        // Each case begins with no log, so its entries come from that case alone.
        log.Delete();
        auto open = [&](MediaEntry& entry) {
            // Direct cases open by path; the others hand the entry to the pane with the case's
            // mode.
            if (c.mode == PlayMode::Direct) pane->OpenMedia(entry.file);
            else
                pane->PlayEntry(c.mode, &entry);
        };
        open(a);
        ASSERT_NE(control, nullptr);
        control->RaisePlayState(PlayState::Waiting);
        if (c.late) {
            control->errorPending = true;  // a's error, not yet delivered
            control->errorDescription = kBadFormat;
            open(b);
            control->RaisePlayState(PlayState::Playing);
            // Delivers the pending error directly through the control's event link, after b is
            // already playing.
            control->events->OnError();
        } else {
            control->RaiseError(kBadFormat);
            control->RaisePlayState(PlayState::Stopped);
        }
        EXPECT_EQ(pane->StatusDisplay()->text().toStdString(), c.status);
        std::vector<std::string> logged;
        // Each log record is a date and a description; the description is compared, the date only
        // has to be non-empty.
        for (const auto& [date, description] : log.Read()) {
            EXPECT_FALSE(date.empty());
            logged.push_back(description);
        }
        EXPECT_EQ(logged, c.logged);
    }
}

TEST_F(PaneFixture, StopAllEndsTheRunAndReportsAStop) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    pane->StatusDisplay()->setText("Playing");
    // Stopping everything ends the library's run, tells the frame of a stop by the user and clears
    // the status.
    pane->StopAll();
    EXPECT_EQ(library.calls.back(), "stop-run");
    EXPECT_EQ(owner.events.back().first, (PlaybackNotice{PlayMode::Direct, PlaybackEvent::StoppedByUser}));
    EXPECT_EQ(pane->StatusDisplay()->text(), "");
}

TEST_F(PaneFixture, NativePictureSizeGrowsTheWindow) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    owner.maximized = true;
    owner.calls.clear();
    // A native 640x480 picture on a maximised frame first restores it, then moves it.
    pane->OnPictureSize(PictureSizeKind::Native, 640, 480);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"restore", "move"}));
    // The frame becomes natural size plus what the picture lacks in the 230x170 view: 379 + (640 -
    // 230) by 223 + (480 - 310 + 140), that is 379+410 by 223+310.
    EXPECT_EQ(owner.frame, QRect(10, 20, 379 + 410, 223 + 310));
    EXPECT_EQ(pane->MediaSize(), QSize(640, 480));

    // A chosen size of 100x80 snaps the frame back to its natural 379x223 and forgets the stored
    // picture size.
    pane->OnPictureSize(PictureSizeKind::Chosen, 100, 80);
    EXPECT_EQ(owner.frame.size(), QSize(379, 223));
    EXPECT_EQ(pane->MediaSize(), QSize());  // forgotten, and not stored for a chosen size

    // With ResizeToOriginal turned off, a native picture size leaves the frame alone.
    settings->writeInt("Options", "ResizeToOriginal", 0);
    owner.calls.clear();
    pane->OnPictureSize(PictureSizeKind::Native, 640, 480);
    EXPECT_TRUE(owner.calls.empty());

    // A full-screen size goes straight to the frame's ShowFullScreen.
    pane->OnPictureSize(PictureSizeKind::FullScreen, 1024, 766);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"fullscreen"});
}

TEST_F(PaneFixture, ZoomGrowsAndShrinksButNotWhenMaximised) {
    Make();
    owner.frame = QRect(0, 0, 500, 400);
    owner.maximized = true;
    // Zooming a maximised frame in does nothing at all.
    pane->OnButtonCommand(Command(PlayerPaneCommand::ZoomIn), pane->Button("MovieZoomIn"));
    EXPECT_TRUE(owner.calls.empty());

    owner.maximized = false;
    pane->OnButtonCommand(Command(PlayerPaneCommand::ZoomIn), pane->Button("MovieZoomIn"));
    // Zooming in grows the frame by a tenth: 500x400 becomes 550x440.
    EXPECT_EQ(owner.frame.size(), QSize(550, 440));

    owner.maximized = true;
    pane->OnButtonCommand(Command(PlayerPaneCommand::ZoomOut), pane->Button("MovieZoomOut"));
    // Zooming out a maximised frame moves first, then restores, and shrinks by a tenth: 550x440
    // becomes 495x396.
    EXPECT_EQ(owner.calls.front(), "move");
    EXPECT_EQ(owner.calls[1], "restore");
    EXPECT_EQ(owner.frame.size(), QSize(495, 396));
    owner.frame = QRect(0, 0, 380, 230);
    pane->OnButtonCommand(Command(PlayerPaneCommand::ZoomOut), pane->Button("MovieZoomOut"));
    // 380x230 shrunk by a tenth is 342x207, which SnapFrameSize raises to the natural 379x223.
    EXPECT_EQ(owner.frame.size(), QSize(379, 223));  // never below the natural size
}

TEST_F(PaneFixture, VolumeFollowsTheSkinsDirection) {
    skins.useSkinFolder();
    struct Case {
        const char* ini;
        int position;
        int volume;
    };
    // Each case writes a skin ini, sets the slider position and checks the volume the engine is
    // given; the expected volumes are the values the pane derives from direction and position.
    const Case cases[] = {
        {"[VolumeLine]\nDirection=RL\n", 13, -8192},
        {"[VolumeLine]\nDirection=LR\n", 13, -1},
        {"[Other]\nx=1\n", 3, -1024},           // absent: "LR", level 10
        {"[VolumeLine]\nDirection=\n", 3, -8},  // present but empty: "BT", level 3
    };
    for (const Case& c : cases) {
        skins.writeIni(c.ini);
        Make();
        pane->OpenMedia("/media/clip.avi");
        pane->VolumeSlider()->SetPosition(c.position);
        pane->ApplyVolume();
        EXPECT_EQ(control->volume, c.volume) << c.ini;
        // Destroying the pane writes the slider position to the settings; the last case leaves 3.
        pane.reset();
    }
    // Reads back 3 rather than the default 9, which shows the pane stored its position when it was
    // destroyed.
    EXPECT_EQ(settings->readInt("Player", "Volume", 9), 3);  // stored on destruction
}

TEST_F(PaneFixture, MutedStaysMutedForTheNextClip) {
    Make();
    pane->OpenMedia("/media/a.avi");
    SkinButton* mute = pane->Button("MovieMute");
    // The button shows its state in the look under the pointer: the pushed
    // column while muted, its own raised look otherwise.
    const QPoint raised(mute->Layout().raisedX, mute->Layout().raisedY);
    const QPoint mutedLook(mute->Layout().pushedX, raised.y());
    ASSERT_NE(mutedLook, raised);
    // The layout's raised coordinates are what the pointer shows; while muted the pane points them
    // at the pushed column.
    auto lookUnderThePointer = [mute] { return QPoint(mute->Layout().raisedX, mute->Layout().raisedY); };
    pane->OnButtonCommand(Command(PlayerPaneCommand::Mute), mute);
    EXPECT_TRUE(pane->IsMuted());
    EXPECT_TRUE(control->mute);
    EXPECT_FALSE(pane->VolumeSlider()->isEnabled());
    EXPECT_EQ(lookUnderThePointer(), mutedLook);

    // Clears the engine's mute so the next check shows the pane muting the new clip again.
    control->mute = false;
    pane->OpenMedia("/media/b.avi");
    EXPECT_TRUE(control->mute);
    EXPECT_FALSE(pane->VolumeSlider()->isEnabled());
    EXPECT_EQ(lookUnderThePointer(), mutedLook);

    pane->OnButtonCommand(Command(PlayerPaneCommand::Mute), mute);
    EXPECT_FALSE(control->mute);
    EXPECT_TRUE(pane->VolumeSlider()->isEnabled());
    EXPECT_EQ(lookUnderThePointer(), raised);

    // Sets the muted look and the pane's muted state without passing the change to the engine.
    pane->SetMuteLook(true);  // the look only: the engine is not told
    EXPECT_TRUE(pane->IsMuted());
    EXPECT_FALSE(control->mute);
    EXPECT_EQ(lookUnderThePointer(), mutedLook);
}

// Muted, the state shows without the pointer over anything: the button
// rests on its muted picture and the disabled volume slider is drawn faded.
TEST_F(PaneFixture, MuteShowsAwayFromThePointer) {
    Make();
    pane->OpenMedia("/media/a.avi");
    SkinButton* mute = pane->Button("MovieMute");
    SkinVolume* volume = pane->VolumeSlider();
    const QPoint normal(mute->Layout().normalX, mute->Layout().normalY);
    const QPoint mutedAtRest(mute->Layout().pushedX, mute->Layout().pushedY);
    ASSERT_NE(normal, mutedAtRest);
    // Before muting, the button rests on its normal picture.
    EXPECT_EQ(mute->CurrentLook(), normal);
    // A picture of the slider while it is enabled, to compare with its disabled drawing.
    const QImage enabled = volume->grab().toImage();

    pane->OnButtonCommand(Command(PlayerPaneCommand::Mute), mute);
    // The pointer is not over the button, so the picture shown is the resting muted one.
    EXPECT_FALSE(mute->IsHover());
    EXPECT_EQ(mute->CurrentLook(), mutedAtRest);
    const QImage disabled = volume->grab().toImage();
    ASSERT_EQ(disabled.size(), enabled.size());
    // Every pixel of the thumb is drawn fainter: the picture differs where the thumb is.
    const QRect thumb = volume->ThumbRect();
    int changed = 0;
    for (int y = thumb.top(); y <= thumb.bottom(); ++y)
        for (int x = thumb.left(); x <= thumb.right(); ++x)
            if (enabled.pixel(x, y) != disabled.pixel(x, y)) ++changed;
    // More than a quarter of the thumb's pixels must change, so a faint difference at its edge is
    // not enough.
    EXPECT_GT(changed, thumb.width() * thumb.height() / 4);

    pane->OnButtonCommand(Command(PlayerPaneCommand::Mute), mute);
    EXPECT_EQ(mute->CurrentLook(), normal);
    // Unmuting gives back the exact enabled picture.
    EXPECT_EQ(volume->grab().toImage(), enabled);
}

// Texts longer than their display end in an ellipsis; the whole text is the
// display's tip then. Texts that fit keep the display's own tip.
TEST_F(PaneFixture, DisplayTextsFitAndTheirTipShowsTheWholeText) {
    Make();
    const QString damaged =
        QStringLiteral("The file is not in a format that can be played, or it is damaged.");
    const struct {
        SkinLabel* display;
        QString text;
        bool cut;
        QString ownTip;
    } cases[] = {
        {pane->StatusDisplay(), damaged, true, "Status"},
        {pane->StatusDisplay(), "Playing", false, "Status"},
        {pane->TimeDisplay(), "00:01:02", false, "Elapsed Time"},
        {pane->ClipDisplay(), "Title\nAuthor\n(c) 2026", false, "Clip Information"},
        // Wrapped at its hyphen, but whole.
        {pane->ClipDisplay(), "myravia-sample-clip.mp4", false, "Clip Information"},
        {pane->ClipDisplay(),
         "A title long enough to need more lines than the clip display has room for\nAn author with a long "
         "name as well\nCopyright 2026 by somebody with a long name and more words than fit",
         true, "Clip Information"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.display->setText(c.text);
        // text() returns the whole string even when the display shows it cut.
        EXPECT_EQ(c.display->text(), c.text);  // what the engines read back is whole
        // Each case fixes whether the display must cut its text.
        EXPECT_EQ(c.display->isElided(), c.cut);
        // Only a cut text replaces the display's own tip.
        EXPECT_EQ(c.display->shownToolTip(), c.cut ? c.text : c.ownTip);
        const QStringList lines = c.display->shownLines();
        const QFontMetrics metrics(c.display->font());
        ASSERT_FALSE(lines.isEmpty());
        // All shown lines fit within the display's height, though a single line is allowed even
        // where the contents are shorter than one line.
        EXPECT_LE(int(lines.size()) * metrics.lineSpacing(),
                  std::max(metrics.lineSpacing(), c.display->contentsRect().height()));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.display->contentsRect().width())
                << line.toStdString();
        // Only a cut text ends its last shown line with the ellipsis character, U+2026.
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut);
    }
}

// Opening another address forgets the last clip's facts, also when it fails:
// no bit rate, the position slider at its start, nothing carried into the entry.
TEST_F(PaneFixture, AFailedOpenClearsTheLastClipsFacts) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    control->bandwidth = 102400;
    control->duration = 100;
    control->RaiseBuffering(false);
    // 102400 bits per second divided by 1024 shows as "100.0 Kbps".
    pane->UpdateBandwidth();
    pane->SetProgressPos(40);
    ASSERT_EQ(pane->BandwidthDisplay()->text(), "100.0 Kbps");

    // The damaged clip has no bit rate and no duration.
    control->bandwidth.reset();
    control->duration = 0;
    pane->OpenMedia("/media/damaged.avi");
    control->errorPending = true;
    // A stop with an error pending is the failed open.
    control->RaisePlayState(PlayState::Stopped);
    EXPECT_EQ(pane->BandwidthDisplay()->text(), " ");
    EXPECT_EQ(pane->PositionSlider()->GetPosition(), 0);
    // Asking again still shows nothing, since the new clip reports no bit rate.
    pane->UpdateBandwidth();
    EXPECT_EQ(pane->BandwidthDisplay()->text(), " ");
    ASSERT_NE(pane->GetCurrentEntry(), nullptr);
    // The entry for the failed clip carries no bit rate over from the last one.
    EXPECT_EQ(pane->GetCurrentEntry()->bitrate, 0);
}

// The usual keys of a player, while the pane has the focus.
TEST_F(PaneFixture, SpaceArrowsAndMDoWhatPlayersDo) {
    Make();
    pane->show();
    pane->activateWindow();
    // Keys reach the pane only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    pane->setFocus();
    pane->OpenMedia("/media/clip.avi");
    control->duration = 100;
    control->position = 50;
    control->RaisePlayState(PlayState::Playing);
    // Volume level 6 is the start for the Up and Down checks.
    pane->SetVolumeLevel(6);

    control->calls.clear();
    QTest::keyClick(pane.get(), Qt::Key_Space);
    EXPECT_EQ(control->calls, std::vector<std::string>{"pause"});
    // The pane alternates pause and play by the play state the engine reports, so the state is
    // raised between presses.
    control->RaisePlayState(PlayState::Paused);
    control->calls.clear();
    QTest::keyClick(pane.get(), Qt::Key_Space);
    EXPECT_EQ(control->calls, std::vector<std::string>{"play"});

    QTest::keyClick(pane.get(), Qt::Key_Right);
    QTest::keyClick(pane.get(), Qt::Key_Left);
    control->position = 2;
    QTest::keyClick(pane.get(), Qt::Key_Left);  // not before the start
    // Right seeks 5 seconds on from 50 to 55, Left back to 50; from position 2 Left stops at 0
    // instead of going negative.
    EXPECT_EQ(control->seeks, (std::vector<double>{55, 50, 0}));

    QTest::keyClick(pane.get(), Qt::Key_Up);  // louder: a lower level
    // Up lowers the level, 6 to 5; two Downs then give 7.
    EXPECT_EQ(pane->VolumeLevel(), 5);
    QTest::keyClick(pane.get(), Qt::Key_Down);
    QTest::keyClick(pane.get(), Qt::Key_Down);
    EXPECT_EQ(pane->VolumeLevel(), 7);

    QTest::keyClick(pane.get(), Qt::Key_M);
    EXPECT_TRUE(pane->IsMuted());
    EXPECT_TRUE(control->mute);
    // While muted, the arrow keys leave the volume as it is.
    QTest::keyClick(pane.get(), Qt::Key_Up);  // muted: the volume stays
    EXPECT_EQ(pane->VolumeLevel(), 7);
    QTest::keyClick(pane.get(), Qt::Key_M);
    EXPECT_FALSE(pane->IsMuted());
    // With a modifier they are not ours.
    EXPECT_FALSE(pane->RunKey(Qt::Key_M, Qt::ControlModifier));
}

TEST_F(PaneFixture, WideningMovesTheTransportGroupByHalf) {
    Make();
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    // Widths below are compared against the natural size, so the pane is shown at it first.
    const QSize natural = pane->NaturalSize();
    const int playX = pane->Button("MoviePlay")->x();
    const int muteX = pane->Button("MovieMute")->x();
    pane->resize(natural + QSize(40, 0));
    EXPECT_EQ(pane->ExtraX(), 40);
    // 40 extra pixels move the transport buttons by half, 20, and the mute button by the full 40.
    EXPECT_EQ(pane->Button("MoviePlay")->x(), playX + 20);
    EXPECT_EQ(pane->Button("MovieMute")->x(), muteX + 40);
    EXPECT_EQ(pane->View()->width(), 230 + 40);
    // The view and the position slider both widen by the full 40.
    EXPECT_EQ(pane->PositionSlider()->width(), 236 + 40);
}

TEST_F(PaneFixture, BandwidthDisplayAndSeeking) {
    Make();
    pane->OpenMedia("/media/clip.avi");
    pane->UpdateBandwidth();
    // Before buffering ends the engine has given no bit rate, so the display holds a single space.
    EXPECT_EQ(pane->BandwidthDisplay()->text(), " ");
    control->bandwidth = 102400;
    control->duration = 100;
    control->RaiseBuffering(false);
    pane->UpdateBandwidth();
    EXPECT_EQ(pane->BandwidthDisplay()->text(), "100.0 Kbps");

    pane->PositionSlider()->SetPosition(40);
    pane->SeekToSlider();
    // The slider at 40 of a 100 second clip seeks to 40.
    EXPECT_EQ(control->seeks, std::vector<double>{40});
    control->duration = 0;
    pane->SeekToSlider();
    // With no duration the seek is ignored and no second seek is recorded.
    EXPECT_EQ(control->seeks.size(), 1u);
}
