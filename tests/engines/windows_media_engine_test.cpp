/*
 * WindowsMediaEngine runs on a FakeMediaPlayerControl whose Raise... helpers call back into the
 * engine as the control's events. The tests check the window's bitmap, visibility and timers, and
 * the pane's status, time, clip, progress, messages and events. Only one of the two timers runs at
 * a time: the Position timer, set to 500, runs while playing and writes the time and slider on
 * each tick; the Buffering timer, set to 10, replaces it while the control buffers and reports the
 * percentage. Open must precede the events, because errors, Location and SaveAs read the engine's
 * address.
 */
#include "engines/engine_ids.h"
#include "engines/windows_media_engine.h"
#include "media/media_entry.h"
#include "support/fake_engine_window.h"
#include "support/fake_media_player_control.h"
#include "support/recording_player_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace myravia;
using namespace myravia::engine_ids;
using myravia::test::FakeEngineWindow;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::RecordingPlayerPane;

namespace {

// An engine on a fake control, created in a fake window with a recording pane.
struct EngineFixture : ::testing::Test {
    // Set by the factory to the control the engine owns; it must be declared before engine so its
    // nullptr initialiser cannot run after the factory.
    FakeMediaPlayerControl* control = nullptr;
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    WindowsMediaEngine engine{[this] {
        auto c = std::make_unique<FakeMediaPlayerControl>();
        control = c.get();
        return c;
    }};

    void SetUp() override { engine.Create(&window, &pane); }

    void Open(const std::string& address) {
        engine.SetAddress(address);
        engine.Play(true);
    }
};

}  // namespace

TEST_F(EngineFixture, CreationMakesTheEngineReadyAndListening) {
    EXPECT_TRUE(engine.IsReady());
    EXPECT_FALSE(engine.LoadFailed());
    EXPECT_EQ(control->events, &engine);
    EXPECT_EQ(window.bitmap, 0);  // background removed
    EXPECT_EQ(pane.status, "");
}

// Unlike RealEngine, a failed creation loads no bitmap (-1). Every getter returns its empty
// default, and Play and Stop must not touch the missing control or the pane.
TEST(WindowsMediaEngine, ControlThatCannotBeCreatedLeavesTheEngineFailed) {
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    WindowsMediaEngine engine([] { return std::unique_ptr<MediaPlayerControl>(); });
    engine.Create(&window, &pane);
    EXPECT_FALSE(engine.IsReady());
    EXPECT_TRUE(engine.LoadFailed());
    EXPECT_EQ(window.bitmap, -1);  // no bitmap is loaded for this engine
    EXPECT_EQ(engine.GetPlayState(), PlayState::NoClip);
    EXPECT_EQ(engine.GetDuration(), 0);
    EXPECT_EQ(engine.GetErrorCorrection(), "None");
    EXPECT_EQ(engine.GetProtocol(), "");
    EXPECT_FALSE(engine.HasPicture());
    engine.Play(true);  // nothing to play with; must not crash
    engine.Stop();
    EXPECT_TRUE(pane.events.empty());
}

// From Paused, Play(false) only calls play. From Stopped, it stops and reopens the same address at
// rate 1.0, so a rate left by an earlier scan does not carry over.
TEST_F(EngineFixture, PlayWhilePausedResumesAndWhileStoppedReopens) {
    Open("/media/clip.wmv");
    ASSERT_EQ(control->opened.size(), 1u);
    control->playState = PlayState::Paused;
    control->calls.clear();
    engine.Play(false);
    EXPECT_EQ(control->calls, std::vector<std::string>{"play"});
    EXPECT_EQ(control->opened.size(), 1u);

    control->playState = PlayState::Stopped;
    control->calls.clear();
    engine.Play(false);
    EXPECT_EQ(control->calls, (std::vector<std::string>{"stop", "open"}));
    EXPECT_EQ(control->opened.back(), "/media/clip.wmv");
    EXPECT_EQ(control->rates.back(), 1.0);
}

// Both opens report 640x480 and only the address differs. The mp3 therefore gets the audio bitmap,
// a hidden picture and no size message, while the avi gets the picture.
TEST_F(EngineFixture, AudioClipShowsItsBitmapAndSendsNoPictureSize) {
    control->width = 640;
    control->height = 480;
    Open("/music/song.mp3");
    EXPECT_EQ(window.bitmap, kBitmapAudioEngine);
    EXPECT_FALSE(window.hostedVisible);
    control->RaiseOpenState(OpenState::Open);
    EXPECT_FALSE(pane.HasMessage("PictureSize:Native:640x480"));

    Open("/video/clip.avi");
    EXPECT_EQ(window.bitmap, kBitmapPicture);
    EXPECT_TRUE(window.hostedVisible);
    control->RaiseOpenState(OpenState::Open);
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:640x480"));
}

// States 1 to 5 each have a text. Values outside the table, such as 0 and 9, clear the status to
// "".
TEST_F(EngineFixture, OpenStatesShowTheirTexts) {
    Open("mms://example.test/live");
    const std::pair<int, const char*> cases[] = {
        {1, "Loading an Advanced Stream Redirector (ASX) file."},
        {2, "Loading an .nsc station file."},
        {3, "Locating the server."},
        {4, "Connecting to the server."},
        {5, "Opening the stream."},
        {0, ""},
        {9, ""},
    };
    for (const auto& [state, text] : cases) {
        control->RaiseOpenState(static_cast<OpenState>(state));
        EXPECT_EQ(pane.status, text) << state;
    }
}

// The StoppedByUser event is raised only when the control was playing, so a second Stop adds none.
TEST_F(EngineFixture, StopNotifiesOnlyWhenSomethingPlays) {
    Open("/video/clip.avi");
    control->playState = PlayState::Playing;
    engine.Stop();
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
    engine.Stop();  // already stopped
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
}

TEST_F(EngineFixture, PauseOnlyWhilePlaying) {
    control->playState = PlayState::Stopped;
    engine.Pause();
    EXPECT_TRUE(control->calls.empty());
    control->playState = PlayState::Playing;
    engine.Pause();
    EXPECT_EQ(control->calls, std::vector<std::string>{"pause"});
}

// A level becomes minus two to the power of the level, in hundredths of a decibel: 9 gives -512
// and 13 gives -8192. VolumeUp and VolumeDown move by 500 and clamp to the range 0 to -10000, so
// -200 rises to 0 and -9800 falls to -10000.
TEST_F(EngineFixture, VolumeInHundredthsOfADecibel) {
    struct Case {
        int level;
        int expected;
    };
    for (const Case c : {Case{0, -1}, Case{1, -2}, Case{9, -512}, Case{13, -8192}}) {
        engine.SetVolume(c.level);
        EXPECT_EQ(control->volume, c.expected) << c.level;
    }
    control->volume = -200;
    engine.VolumeUp();
    EXPECT_EQ(engine.GetVolume(), 0);
    control->volume = -9800;
    engine.VolumeDown();
    EXPECT_EQ(engine.GetVolume(), -10000);
    control->volume = -3000;
    engine.VolumeDown();
    EXPECT_EQ(engine.GetVolume(), -3500);
}

// Waiting only sets the status. Playing starts the Position timer, sets the slider range to whole
// seconds (125.7 gives 125) and notifies PlayStateChanged. Paused stops the timer.
TEST_F(EngineFixture, PlayStateChangesDriveThePositionTimerAndStatus) {
    Open("/video/clip.avi");
    control->duration = 125.7;
    control->RaisePlayState(PlayState::Waiting);
    EXPECT_EQ(pane.status, "Waiting for stream to begin");
    EXPECT_FALSE(window.running(EngineTimer::Position));

    control->RaisePlayState(PlayState::Playing);
    EXPECT_EQ(pane.status, "Playing");
    EXPECT_EQ(window.timers[EngineTimer::Position], 500);
    EXPECT_EQ(pane.progressMax, 125);
    ASSERT_FALSE(pane.events.empty());
    EXPECT_EQ(pane.events.back(), PlaybackEvent::PlayStateChanged);

    control->RaisePlayState(PlayState::Paused);
    EXPECT_EQ(pane.status, "Paused");
    EXPECT_FALSE(window.running(EngineTimer::Position));

    // PlayStateText covers states 0 to 8, and 9 falls outside the table with an empty text.
    const char* texts[] = {"Stopped",          "Paused",
                           "Playing",          "Waiting for stream to begin",
                           "Forward scan",     "Reverse scan",
                           "Skipping to next", "Skipping to previous",
                           "Stream is closed", ""};
    for (int s = 0; s <= 9; ++s)
        EXPECT_EQ(WindowsMediaEngine::PlayStateText(static_cast<PlayState>(s)), texts[s]);
}

// A tick writes the time as mm:ss, with 75.6 shown as 01:15 and 125.9 as 02:05. An empty clip
// display is filled from the pane entry. Once the position reaches the duration, the tick raises
// exactly one EndOfMedia and stops its own timer.
TEST_F(EngineFixture, PositionTickWritesTimeAndReportsTheEnd) {
    MediaEntry entry;
    entry.title = "Library Title";
    pane.entry = &entry;
    pane.playMode = PlayMode::PlayAll;
    Open("/video/clip.avi");
    control->duration = 125.9;
    control->position = 75.6;
    control->RaisePlayState(PlayState::Playing);
    pane.events.clear();

    engine.OnTimer(EngineTimer::Position);
    EXPECT_EQ(pane.time, "01:15 / 02:05");
    EXPECT_EQ(pane.progressPos, 75);
    EXPECT_EQ(pane.clip, "Library Title");  // empty clip display takes the entry's title
    EXPECT_TRUE(pane.events.empty());

    control->position = 125.9;
    engine.OnTimer(EngineTimer::Position);
    ASSERT_EQ(pane.events.size(), 1u);
    EXPECT_EQ(pane.events[0], PlaybackEvent::EndOfMedia);
    EXPECT_FALSE(window.running(EngineTimer::Position));
}

// With a duration of 0, position 0 already counts as the end, so the first tick finishes the clip.
TEST_F(EngineFixture, ZeroDurationEndsOnTheFirstTick) {
    Open("/video/clip.avi");
    engine.OnPositionTick();
    EXPECT_EQ(pane.time, "00:00 / 00:00");
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
}

// A play list goes on past the length of the entry playing: only the
// control's end of stream, after its last entry, ends it.
TEST_F(EngineFixture, APlayListEndsAtItsEndOfStreamNotAtAnEntrysLength) {
    // Both spellings must behave alike, so the play-list check on the extension ignores case.
    for (const char* list : {"/music/list.m3u", "/music/LIST.M3U"}) {
        SCOPED_TRACE(list);
        Open(list);
        pane.events.clear();
        control->duration = 3.0;
        control->position = 3.0;
        engine.OnPositionTick();
        EXPECT_EQ(pane.time, "00:03 / 00:03");
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
        control->RaiseEndOfStream();
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
    }
}

// Buffering swaps the Position timer for the Buffering timer, shows the animation over the
// picture, and writes the clip tags and the bandwidth (102400/1024 = 100.0 Kbps). When buffering
// ends, the swap is undone, the picture is shown again, one size notification is sent, and the
// slider range is refreshed from the duration.
TEST_F(EngineFixture, BufferingRestartShowsPercentThenReturnsToPositionTicks) {
    Open("http://example.test/live.asf");
    control->duration = 60;
    control->bandwidth = 102400;
    control->infoStrings = {{MediaInfoKind::Title, "News"}, {MediaInfoKind::Author, "Desk"}};
    control->RaisePlayState(PlayState::Playing);
    ASSERT_TRUE(window.running(EngineTimer::Position));

    control->RaiseBuffering(true);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(window.timers[EngineTimer::Buffering], 10);
    EXPECT_TRUE(window.animationVisible);
    EXPECT_FALSE(window.hostedVisible);
    EXPECT_EQ(pane.clip, "News\nDesk\n");
    EXPECT_EQ(pane.bandwidth, "100.0 Kbps");

    // Three ticks at 40% make a single write because the text is unchanged; 75% writes again.
    control->bufferingProgress = 40;
    control->playState = PlayState::Waiting;
    const int before = pane.statusWrites;
    engine.OnTimer(EngineTimer::Buffering);
    EXPECT_EQ(pane.status, "Buffering: (40%)");
    engine.OnTimer(EngineTimer::Buffering);
    engine.OnTimer(EngineTimer::Buffering);
    EXPECT_EQ(pane.statusWrites, before + 1);  // the same text is not rewritten
    control->bufferingProgress = 75;
    engine.OnTimer(EngineTimer::Buffering);
    EXPECT_EQ(pane.status, "Buffering: (75%)");

    control->RaiseBuffering(false);
    EXPECT_FALSE(window.running(EngineTimer::Buffering));
    EXPECT_EQ(window.timers[EngineTimer::Position], 500);
    EXPECT_FALSE(window.animationVisible);
    EXPECT_TRUE(window.hostedVisible);
    EXPECT_EQ(window.sizeNotifications, 1);
    EXPECT_EQ(pane.progressMax, 60);
}

TEST_F(EngineFixture, EndOfStreamMovesTheSliderToTheEnd) {
    Open("/video/clip.avi");
    control->duration = 30;
    control->RaisePlayState(PlayState::Playing);
    pane.events.clear();
    control->RaiseEndOfStream();
    EXPECT_EQ(pane.progressPos, 30);
    ASSERT_EQ(pane.events.size(), 1u);
    EXPECT_EQ(pane.events[0], PlaybackEvent::EndOfMedia);
    EXPECT_EQ(pane.status, "");
    EXPECT_FALSE(window.running(EngineTimer::Position));
}

// An OnError with no pending error reports nothing. A pending one goes to the handler as
// address|description, is kept as LastError, and is shown on the status.
TEST_F(EngineFixture, ErrorEventReadsTheDescriptionWhenPending) {
    std::vector<std::string> errors;
    engine.SetErrorHandler(
        [&](const std::string& a, const std::string& d) { errors.push_back(a + "|" + d); });
    Open("/video/missing.avi");
    control->events->OnError();  // nothing pending
    EXPECT_TRUE(errors.empty());
    control->RaiseError("The file was not found.");
    EXPECT_EQ(errors, std::vector<std::string>{"/video/missing.avi|The file was not found."});
    EXPECT_EQ(engine.LastError(), "The file was not found.");
    // The clip never started: no change to "Stopped" will come, so it says why now.
    EXPECT_EQ(pane.status, "The file was not found.");

    // The next clip's open clears the control's error: a late event for the
    // clip before reports nothing.
    Open("/video/next.avi");
    control->RaisePlayState(PlayState::Playing);
    control->events->OnError();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(pane.status, "Playing");
}

// With no pane, every event and tick returns without starting timers or touching the window; the
// final ticks only prove these calls do not crash.
TEST_F(EngineFixture, EventsWithoutAPaneDoNothing) {
    FakeEngineWindow window2;
    FakeMediaPlayerControl* c2 = nullptr;
    WindowsMediaEngine lone([&] {
        auto c = std::make_unique<FakeMediaPlayerControl>();
        c2 = c.get();
        return c;
    });
    lone.Create(&window2, nullptr);
    lone.SetAddress("/video/a.avi");
    lone.Play(true);
    c2->RaisePlayState(PlayState::Playing);
    c2->RaiseBuffering(true);
    c2->RaiseEndOfStream();
    EXPECT_TRUE(window2.timers.empty());
    lone.OnPositionTick();
    lone.OnBufferingTick();
}

// When every information call fails, the duration is still truncated from 12.8 to 12 and the clip
// display takes the library title.
TEST_F(EngineFixture, ClipInfoReadsGuardedFieldsAndFallsBack) {
    MediaEntry entry;
    entry.title = "From Library";
    pane.entry = &entry;
    Open("/video/clip.avi");
    control->infoAvailable = false;  // every information call fails
    control->duration = 12.8;
    control->RaiseBuffering(false);
    EXPECT_EQ(engine.GetClipInfo().duration, 12u);
    EXPECT_EQ(pane.clip, "From Library");

    struct Case {
        const char* title;
        const char* author;
        const char* copyright;
        const char* shown;
    };
    // Each row fixes the exact newline placement for one tag combination. Only the all-empty row
    // falls back to the library title, and GetTitle returns the title as read, even when it is
    // empty.
    const Case cases[] = {
        {"T", "A", "C", "T\nA\nC"}, {"T", "", "", "T\n"},         {"", "A", "C", "A\nC"},
        {"", "", "C", "C"},         {"", "", "", "From Library"},
    };
    control->infoAvailable = true;
    for (const Case& c : cases) {
        control->infoStrings = {{MediaInfoKind::Title, c.title},
                                {MediaInfoKind::Author, c.author},
                                {MediaInfoKind::Copyright, c.copyright}};
        control->RaiseBuffering(false);
        EXPECT_EQ(pane.clip, c.shown);
        EXPECT_EQ(engine.GetTitle(), c.title);
    }
}

// Protocol values 0 and 8 map to empty text. The trailing spaces in the MSBD text are compared
// exactly.
TEST_F(EngineFixture, ProtocolCodecsAndInformationTexts) {
    Open("http://example.test/a.asf");
    const char* texts[] = {"",
                           "Multicasting with no control connection",
                           "Multicasting with control connection",
                           "Unicast UDP (User Datagram Protocol)",
                           "TCP (Transmission Control Protocol)",
                           "MSBD protocol.  ",
                           "HTTP (Hypertext Transfer Protocol)",
                           "Local file playback",
                           ""};
    for (int p = 0; p <= 8; ++p) {
        control->protocol = static_cast<SourceProtocol>(p);
        EXPECT_EQ(engine.GetProtocol(), texts[p]) << p;
    }
    // GetCodecs clears entries already in the map and returns the count. Each key is "1" or "0",
    // from the codec's first flag, followed by its name, and each value is its link.
    control->codecs = {{true, "audio: wmav2", "http://codecs.test/a"},
                       {false, "video: wmv3", "http://codecs.test/v"}};
    std::map<std::string, std::string> codecs{{"stale", "x"}};
    EXPECT_EQ(engine.GetCodecs(codecs), 2);
    EXPECT_EQ(codecs, (std::map<std::string, std::string>{{"1audio: wmav2", "http://codecs.test/a"},
                                                          {"0video: wmv3", "http://codecs.test/v"}}));

    control->infoStrings = {{MediaInfoKind::ShowTitle, "Show"},
                            {MediaInfoKind::Rating, "PG"},
                            {MediaInfoKind::Description, "About"},
                            {MediaInfoKind::LogoIcon, "http://logo.test/i.ico"}};
    EXPECT_EQ(engine.GetShowTitle(), "Show");
    EXPECT_EQ(engine.GetRating(), "PG");
    EXPECT_EQ(engine.GetDescription(), "About");
    EXPECT_EQ(engine.GetLogoIcon(), "http://logo.test/i.ico");

    // Location: the clip's name, else the control's file name, else the address.
    EXPECT_EQ(engine.GetLocation(), "http://example.test/a.asf");
    // Location prefers the clip's file name, then the control's file name, then the engine's
    // address.
    control->fileName = "/tmp/a.asf";
    EXPECT_EQ(engine.GetLocation(), "/tmp/a.asf");
    control->infoStrings[MediaInfoKind::ClipFileName] = "a.asf";
    EXPECT_EQ(engine.GetLocation(), "a.asf");

    // With information unavailable the info strings read empty, yet the more-info link is still
    // read from the control.
    control->infoAvailable = false;
    EXPECT_EQ(engine.GetShowTitle(), "");
    EXPECT_EQ(engine.GetMoreInfoUrl(), "");
    control->moreInfoUrl = "http://more.test/";
    EXPECT_EQ(engine.GetMoreInfoUrl(), "http://more.test/");
}

// GetCreationDate fails without an open file name or without a date from the control; only with
// both does it copy the date out.
TEST_F(EngineFixture, CreationDateNeedsAnOpenFile) {
    std::tm date{};
    std::tm when{};
    when.tm_year = 101;
    control->creationDate = when;
    EXPECT_FALSE(engine.GetCreationDate(date));  // no file name
    control->fileName = "/video/a.wmv";
    ASSERT_TRUE(engine.GetCreationDate(date));
    EXPECT_EQ(date.tm_year, 101);
    control->creationDate.reset();
    EXPECT_FALSE(engine.GetCreationDate(date));
}

// Scanning sets the rate to ±3.0 before the fast-forward or fast-reverse call.
TEST_F(EngineFixture, ScanRatesAndSeek) {
    Open("/video/clip.avi");
    engine.FastForward();
    EXPECT_EQ(control->rates.back(), 3.0);
    EXPECT_EQ(control->calls.back(), "fastforward");
    engine.FastReverse();
    EXPECT_EQ(control->rates.back(), -3.0);
    EXPECT_EQ(control->calls.back(), "fastreverse");
    engine.Seek(42.5);
    EXPECT_EQ(control->position, 42.5);
}

// Each resize puts FitToWindow or Native on the control, following the fit flag at that moment.
TEST_F(EngineFixture, ResizePutsTheDisplaySizeFromTheFitFlag) {
    engine.SetFitToWindow(true);
    engine.OnSize(100, 100);
    engine.SetFitToWindow(false);
    engine.OnSize(100, 100);
    EXPECT_EQ(control->displaySizes,
              (std::vector<DisplaySize>{DisplaySize::FitToWindow, DisplaySize::Native}));
}

// Size commands scale the control's 320x240 and send the result to the pane as a message.
// Properties and Statistics return false, meaning the engine leaves them to its caller.
TEST_F(EngineFixture, ContextMenuCommands) {
    Open("/video/clip.avi");
    control->width = 320;
    control->height = 240;
    control->playState = PlayState::Playing;
    struct Case {
        EngineCommand command;
        const char* message;
    };
    const Case cases[] = {
        {EngineCommand::HalfSize, "PictureSize:Chosen:160x120"},
        {EngineCommand::OriginalSize, "PictureSize:Chosen:320x240"},
        {EngineCommand::DoubleSize, "PictureSize:Chosen:640x480"},
        {EngineCommand::FullScreen, "PictureSize:FullScreen:1024x766"},  // work area 1024 x 738, plus 28
    };
    for (const Case& c : cases) {
        pane.messages.clear();
        EXPECT_TRUE(engine.OnCommand(c.command));
        EXPECT_EQ(pane.messages, std::vector<std::string>{c.message});
    }

    // StopAll tells the pane before stopping, so the pane sees StopAll ahead of StoppedByUser.
    pane.messages.clear();
    engine.OnCommand(EngineCommand::StopAll);
    ASSERT_EQ(pane.messages.size(), 2u);
    EXPECT_EQ(pane.messages[0], "StopAll");  // the pane hears "Stop All" before the stop
    EXPECT_EQ(pane.messages[1], "Event:StoppedByUser");

    pane.messages.clear();
    // With a pane, Mute is only forwarded as a message and the control's mute is left as it was.
    engine.OnCommand(EngineCommand::Mute);
    EXPECT_EQ(pane.messages, std::vector<std::string>{"Mute"});
    EXPECT_FALSE(control->mute);  // the pane decides

    EXPECT_FALSE(engine.OnCommand(EngineCommand::Properties));
    EXPECT_FALSE(engine.OnCommand(EngineCommand::Statistics));
}

// Without a pane there is nobody to forward Mute to, so each command flips the control's mute
// itself.
TEST(WindowsMediaEngine, MuteCommandWithoutAPaneTogglesTheControl) {
    FakeEngineWindow window;
    FakeMediaPlayerControl* control = nullptr;
    WindowsMediaEngine engine([&] {
        auto c = std::make_unique<FakeMediaPlayerControl>();
        control = c.get();
        return c;
    });
    engine.Create(&window, nullptr);
    engine.OnCommand(EngineCommand::Mute);
    EXPECT_TRUE(control->mute);
    engine.OnCommand(EngineCommand::Mute);
    EXPECT_FALSE(control->mute);
}

// Close stops a playing clip, which reports StoppedByUser. It also hides the window and picture,
// stops the Position timer, and clears the clip and time texts.
TEST_F(EngineFixture, CloseStopsHidesAndClearsTheDisplays) {
    Open("/video/clip.avi");
    control->playState = PlayState::Playing;
    window.visible = true;
    window.timers[EngineTimer::Position] = 500;
    pane.clip = "x";
    pane.time = "00:01 / 00:02";
    engine.Close();
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(window.hostedVisible);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(pane.clip, "");
    EXPECT_EQ(pane.time, "");
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
}

// Streams are refused before the dialog is even shown. For a local file, the dialog gets a filter
// and extension taken from the clip's name. An empty answer counts as cancel, a name without an
// extension gets ".wav" appended, and a failed copy returns 0.
TEST_F(EngineFixture, SaveAsCopiesOnlyLocalFiles) {
    bool asked = false;
    std::string chosen;
    engine.SetSaveDialog([&](const std::string& filter, const std::string& ext) {
        asked = true;
        EXPECT_EQ(filter, "Media File (*.wav)|*.wav|All Files (*.*)|*.*||");
        EXPECT_EQ(ext, ".wav");
        return chosen;
    });

    Open("http://example.test/stream.wav");
    EXPECT_EQ(engine.SaveAs(), 0);
    EXPECT_FALSE(asked);

    // The process id makes the directory unique to this run.
    const auto dir = std::filesystem::temp_directory_path() / ("mv_saveas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto source = dir / "clip.wav";
    std::ofstream(source) << "RIFF-data";
    Open(source.string());
    EXPECT_EQ(engine.SaveAs(), 0);  // cancelled
    EXPECT_TRUE(asked);

    chosen = (dir / "copy").string();
    EXPECT_EQ(engine.SaveAs(), 1);
    std::ifstream copied(dir / "copy.wav");
    std::string text;
    // A single extraction is enough because the written text contains no whitespace.
    copied >> text;
    EXPECT_EQ(text, "RIFF-data");

    chosen = (dir / "no-such-dir" / "x.wav").string();
    EXPECT_EQ(engine.SaveAs(), 0);
    std::filesystem::remove_all(dir);
}

// An http address disables Save As. Scan, preview and muted are read from the control each time
// GetMenuState is called, so changing the fake changes the next answer.
TEST_F(EngineFixture, MenuStateFollowsTheControl) {
    Open("http://example.test/a.asf");
    auto state = engine.GetMenuState();
    EXPECT_FALSE(state.saveAs);
    EXPECT_TRUE(state.scan);
    control->allowScan = false;
    control->previewPossible = true;
    control->mute = true;
    state = engine.GetMenuState();
    EXPECT_FALSE(state.scan);
    EXPECT_TRUE(state.preview);
    EXPECT_TRUE(state.muted);
    engine.TogglePreview();
    EXPECT_EQ(control->previewPuts, std::vector<bool>{false});
}
