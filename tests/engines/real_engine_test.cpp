/*
 * RealEngine is exercised against a FakeRealPlayerControl, a FakeEngineWindow and a
 * RecordingPlayerPane, checking the calls it makes on the control, the bitmap and visibility it
 * sets on the window, and the status, time, clip text and events it reports to the pane. The
 * control's notifications are simulated by calling the engine's On... callbacks directly, in the
 * order a real clip would raise them. Open, meaning SetAddress then Play(true), must come before
 * callbacks whose reports read the engine's address, such as the error handler, Location and
 * SaveAs.
 */
#include "engines/engine_ids.h"
#include "engines/real_engine.h"
#include "media/media_entry.h"
#include "support/fake_engine_window.h"
#include "support/fake_real_player_control.h"
#include "support/recording_player_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace myravia;
using myravia::test::FakeEngineWindow;
using myravia::test::FakeRealPlayerControl;
using myravia::test::RecordingPlayerPane;

namespace {

// Each test gets an engine already created in SetUp, so the control pointer is filled in before
// the test body runs. The engine owns the control through the factory's unique_ptr, and control
// stays valid only while engine lives.
struct RealFixture : ::testing::Test {
    // Declared before engine because members initialise in declaration order: if the factory ran
    // while engine was being built, a nullptr initialiser on a later member would overwrite the
    // pointer it had just set.
    FakeRealPlayerControl* control = nullptr;
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    // The factory keeps a raw pointer so tests can set the fake's fields and read its recorded
    // calls after the engine has taken ownership.
    RealEngine engine{[this] {
        auto c = std::make_unique<FakeRealPlayerControl>();
        control = c.get();
        return c;
    }};

    void SetUp() override { engine.Create(&window, &pane); }

    // Play(true) plays from the start and sends the source before play, as the expected call lists
    // below show; Play(false) only resumes.
    void Open(const std::string& address) {
        engine.SetAddress(address);
        engine.Play(true);
    }
};

}  // namespace

// The full list, order included, is what Create sends to the control, so any reordering of the
// setup calls fails here. A bitmap of 0 after success contrasts with kBitmapMissing when the
// control cannot be made.
TEST_F(RealFixture, CreationConfiguresTheControlInOrder) {
    EXPECT_TRUE(engine.IsReady());
    EXPECT_EQ(control->events, &engine);
    EXPECT_EQ(window.bitmap, 0);
    EXPECT_EQ(control->calls,
              (std::vector<std::string>{"controls:ImageWindow", "105:1", "console:clip1", "273:1", "235:0",
                                        "275:1", "295:0", "277:1", "107:0", "326:1", "338:0", "106:1"}));
}

// A factory that returns an empty pointer leaves the engine failed and showing kBitmapMissing.
// Every later call must then be a no-op: PlayState stays NoClip, the protocol is empty, and
// nothing reaches the pane.
TEST(RealEngine, ControlThatCannotBeCreatedShowsItsBitmapAndFails) {
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    RealEngine engine([] { return std::unique_ptr<RealPlayerControl>(); });
    engine.Create(&window, &pane);
    EXPECT_TRUE(engine.LoadFailed());
    EXPECT_FALSE(engine.IsReady());
    EXPECT_EQ(window.bitmap, RealEngine::kBitmapMissing);
    engine.Play(true);
    engine.Stop();
    engine.FastForward();
    EXPECT_EQ(engine.GetPlayState(), PlayState::NoClip);
    EXPECT_EQ(engine.GetProtocol(), "");
    EXPECT_TRUE(pane.events.empty());
}

// With fit-to-window on, "277:1" and "289" are sent before the source on each play from the start.
// With it off, only source and play are sent. Play(false) sends play only while the control's
// canPlay reports true.
TEST_F(RealFixture, PlayFromStartFitsOpensAndPlaysResumeNeedsPlayPossible) {
    engine.SetFitToWindow(true);
    control->calls.clear();
    Open("/media/clip.rm");
    EXPECT_EQ(control->calls, (std::vector<std::string>{"277:1", "289", "source:/media/clip.rm", "play"}));

    engine.SetFitToWindow(false);
    control->calls.clear();
    Open("/media/other.rm");
    EXPECT_EQ(control->calls, (std::vector<std::string>{"source:/media/other.rm", "play"}));

    control->calls.clear();
    control->canPlay = false;
    engine.Play(false);
    EXPECT_TRUE(control->calls.empty());
    control->canPlay = true;
    engine.Play(false);
    EXPECT_EQ(control->calls, std::vector<std::string>{"play"});
}

// Buffering shows the animation and hides the picture, and playing or pausing shows the picture.
// Only the change to Stopped clears the playing flag, and it also stops the Position timer that
// was preset here.
TEST_F(RealFixture, StateChangesDriveThePlayingFlagAnimationAndPicture) {
    struct Case {
        RealState from, to;
        bool playing, animation, picture;
    };
    // Applied in order: a clip that buffers, plays, pauses, plays and ends.
    const Case cases[] = {
        {RealState::Stopped, RealState::Buffering, true, true, false},
        {RealState::Buffering, RealState::Playing, true, false, true},
        {RealState::Playing, RealState::Paused, true, false, true},
        {RealState::Paused, RealState::Playing, true, false, true},
        {RealState::Playing, RealState::Stopped, false, false, true},
    };
    window.timers[EngineTimer::Position] = 500;
    // A non-zero size marks the clip as a picture; with 0x0 the next test shows the audio bitmap
    // instead.
    control->width = 176;
    control->height = 144;
    for (const Case& c : cases) {
        engine.OnStateChange(c.from, c.to);
        EXPECT_EQ(engine.IsPlaying(), c.playing) << static_cast<int>(c.to);
        EXPECT_EQ(engine.GetPlayState(), c.playing ? PlayState::Playing : PlayState::NoClip);
        EXPECT_EQ(window.animationVisible, c.animation) << static_cast<int>(c.to);
        EXPECT_EQ(window.hostedVisible, c.picture) << static_cast<int>(c.to);
    }
    EXPECT_FALSE(window.running(EngineTimer::Position));
}

// The same clip is opened twice, once reporting 0x0 and once 176x144. The size read at
// OnClipOpened picks both the bitmap and whether Playing later shows the hosted picture.
TEST_F(RealFixture, ASoundShowsTheAudioBitmapInsteadOfAPicture) {
    struct Case {
        int width, height;
        int bitmap;
        bool picture;
    };
    for (const Case c : {Case{0, 0, engine_ids::kBitmapAudioEngine, false},
                         Case{176, 144, engine_ids::kBitmapPicture, true}}) {
        Open("/media/clip.ra");
        control->width = c.width;
        control->height = c.height;
        engine.OnClipOpened("/media/clip.ra", "/media/clip.ra");
        EXPECT_EQ(window.bitmap, c.bitmap) << c.width;
        engine.OnStateChange(RealState::Stopped, RealState::Buffering);
        engine.OnStateChange(RealState::Buffering, RealState::Playing);
        EXPECT_EQ(window.hostedVisible, c.picture) << c.width;
    }
}

// The rows run in order against one pane. Texts that start with "Buffer" in any case, and the
// empty text, leave the buffering display untouched; any other text replaces it. Only a whole text
// equal to "Stopped", compared without regard to case, counts as an end of media, so "Stopped
// here" is shown but not counted.
TEST_F(RealFixture, StatusTextsAndTheEndOfTheClip) {
    struct Case {
        const char* text;
        const char* status;  // the display afterwards
        int ends;            // end-of-media notices so far
    };
    // Preset so each row can show whether a text was ignored or written.
    pane.status = "Buffering: (40%)";
    const Case cases[] = {
        {"Buffering 50% complete", "Buffering: (40%)", 0},
        {"BUFFER", "Buffering: (40%)", 0},
        {"", "Buffering: (40%)", 0},
        {"Playing", "Playing", 0},
        {"Stopped", "Stopped", 1},
        {"stopped", "stopped", 2},
        {"Stopped here", "Stopped here", 2},
    };
    for (const Case& c : cases) {
        engine.OnStatusText(c.text);
        EXPECT_EQ(pane.status, c.status) << c.text;
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), c.ends) << c.text;
    }
}

// The fake reports "Stopped" from inside Stop, before it returns. The engine therefore has to mark
// the stop as the user's before calling the control, or that nested notice would be counted as an
// end of media.
TEST_F(RealFixture, UserStopIsNotTheEndEvenWhenTheControlSaysStopped) {
    Open("/media/clip.rm");
    engine.OnStateChange(RealState::Stopped, RealState::Buffering);
    engine.OnStateChange(RealState::Buffering, RealState::Playing);
    control->stopSaysStopped = true;  // inside the call, before it returns
    engine.Stop();
    engine.OnStatusText("Stopped");  // and once more afterwards
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
    EXPECT_FALSE(engine.IsPlaying());

    // The next play clears the flag: its end is reported again.
    engine.Play(false);
    engine.OnStatusText("Stopped");
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);

    // With canStop false the engine skips the control entirely and raises no second StoppedByUser.
    control->canStop = false;
    control->calls.clear();
    engine.Stop();
    EXPECT_TRUE(control->calls.empty());
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
}

// After an error, its text stays on the status. The following "Stopped" is counted as Failed
// instead of EndOfMedia, and the handler receives the address joined to the text with "|".
TEST_F(RealFixture, ErrorIsShownLoggedAndTheStopAfterItIsAFailure) {
    std::vector<std::string> logged;
    engine.SetErrorHandler(
        [&](const std::string& a, const std::string& t) { logged.push_back(a + "|" + t); });
    Open("/media/bad.rm");
    // Only the last argument, the message text, is checked by this test.
    engine.OnErrorReported(2, -1, 0, "", "", "unrecognized file format");
    EXPECT_EQ(pane.status, "unrecognized file format");
    engine.OnStatusText("Stopped");
    EXPECT_EQ(pane.status, "unrecognized file format");
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::Failed), 1);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
    EXPECT_EQ(logged, std::vector<std::string>{"/media/bad.rm|unrecognized file format"});
}

// The percentage becomes "Buffering: (n%)". The statusWrites counter proves the same text is not
// written again when it differs only in case. Positions and lengths arrive in milliseconds and are
// cut to whole seconds: 125900 gives a range of 125, and 65999 gives slider 65 and "01:05 /
// 02:05".
TEST_F(RealFixture, BufferingContactingAndPositionEvents) {
    engine.OnBufferingProgress(40);
    EXPECT_EQ(pane.status, "Buffering: (40%)");
    EXPECT_EQ(engine.GetBufferingPercent(), 40);
    const int writes = pane.statusWrites;
    pane.status = "buffering: (40%)";
    engine.OnBufferingProgress(40);  // the same text, whatever its case, is not rewritten
    EXPECT_EQ(pane.statusWrites, writes);

    engine.OnContacting("media.example");
    EXPECT_EQ(pane.status, "Contacting media.example");

    MediaEntry entry;
    entry.title = "Library Title";
    pane.entry = &entry;
    // The first report only sets the slider's range and leaves the time text empty; the next one
    // fills slider and time.
    engine.OnPositionLength(1500, 125900);  // the range first
    EXPECT_EQ(pane.progressMax, 125);
    EXPECT_EQ(pane.time, "");
    engine.OnPositionLength(65999, 125900);  // then the slider and the time
    EXPECT_EQ(pane.progressPos, 65);
    EXPECT_EQ(pane.time, "01:05 / 02:05");
    EXPECT_EQ(engine.GetPosition(), 65);
    EXPECT_EQ(engine.GetDuration(), 125);
    EXPECT_EQ(pane.clip, "Library Title");
}

TEST_F(RealFixture, ClipOpenedSizesThePictureAndShowsTheTags) {
    Open("/media/clip.rm");
    control->width = 176;
    control->height = 144;
    control->title = "Real Clip";
    control->author = "Vantrel";
    control->copyright = "(c) 2026";
    control->currentBandwidth = 8000;
    engine.OnClipOpened("/media/clip.rm", "/media/clip.rm");
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:176x144"));
    EXPECT_EQ(pane.clip, "Real Clip\nVantrel\n(c) 2026");
    EXPECT_EQ(engine.GetTitle(), "Real Clip");
    EXPECT_EQ(engine.GetBandwidth(), 8000);
    EXPECT_EQ(engine.GetLocation(), "/media/clip.rm");

    // A sound without tags: no picture size, the library title instead.
    MediaEntry entry;
    entry.title = "From the Library";
    pane.entry = &entry;
    pane.messages.clear();
    // Zero size and no tags: no size message is sent, and the clip display falls back to the pane
    // entry's title.
    control->width = control->height = 0;
    control->title = control->author = control->copyright = std::nullopt;
    engine.OnClipOpened("", "");
    EXPECT_TRUE(pane.messages.empty());
    EXPECT_EQ(pane.clip, "From the Library");
    EXPECT_EQ(engine.GetLocation(), "/media/clip.rm");  // the engine's address when no name
}

// Levels map to 91 minus 7 per level, so 0→91, 1→84, 7→42 and 13→0. VolumeUp and VolumeDown move
// by one, and VolumeDown stops at 0.
TEST_F(RealFixture, VolumeSeekAndScanInTheControlsScale) {
    struct V {
        int level, volume;
    };
    for (const V v : {V{0, 91}, V{7, 42}, V{13, 0}, V{1, 84}}) {
        engine.SetVolume(v.level);
        EXPECT_EQ(control->volume, v.volume) << v.level;
    }
    control->volume = 50;
    engine.VolumeUp();
    EXPECT_EQ(control->volume, 51);
    engine.VolumeDown();
    engine.VolumeDown();
    EXPECT_EQ(control->volume, 49);
    control->volume = 0;
    engine.VolumeDown();
    EXPECT_EQ(control->volume, 0);

    // Scanning moves the position by 1000 ms and clamps at 0, so 400 reverses to 0. Seek takes
    // seconds and drops the fraction, so 12.7 gives 12000.
    control->position = 5000;
    engine.FastForward();
    EXPECT_EQ(control->position, 6000);
    control->position = 400;
    engine.FastReverse();
    EXPECT_EQ(control->position, 0);
    engine.Seek(12.7);
    EXPECT_EQ(control->position, 12000);

    engine.SetMute(true);
    EXPECT_TRUE(engine.IsMuted());
    EXPECT_TRUE(engine.GetMenuState().muted);
}

// An empty protocol from the control reads as "UDP". The error-correction name is returned only
// when errorCorrectionInfo is set, and reads "None" otherwise. Counts and description pass
// straight through.
TEST_F(RealFixture, StatisticsAnswersWhenReady) {
    control->protocol = "";
    EXPECT_EQ(engine.GetProtocol(), "UDP");
    control->protocol = "TCP";
    EXPECT_EQ(engine.GetProtocol(), "TCP");
    control->errorCorrection = "FEC";
    EXPECT_EQ(engine.GetErrorCorrection(), "None");
    control->errorCorrectionInfo = true;
    EXPECT_EQ(engine.GetErrorCorrection(), "FEC");
    control->connectionBandwidth = 56000;
    control->averageBandwidth = 20000;
    EXPECT_EQ(engine.GetConnectionSpeed(), 56000);
    EXPECT_EQ(engine.GetAverageBandwidth(), 20000);
    control->total = 10;
    control->received = 9;
    control->lost = 1;
    control->late = 2;
    EXPECT_EQ(engine.GetTotalPackets(), 10);
    EXPECT_EQ(engine.GetReceivedPackets(), 9);
    EXPECT_EQ(engine.GetLostPackets(), 1);
    EXPECT_EQ(engine.GetLatePackets(), 2);
    EXPECT_EQ(engine.GetDescription(), "");
    control->description = "About";
    EXPECT_EQ(engine.GetDescription(), "About");
}

// A local clip can be copied. The dialog filter is built from the clip's extension, and the chosen
// name "copy" gets ".rm" appended, which the read-back of copy.rm proves. This engine never offers
// scan or preview.
TEST_F(RealFixture, SaveAsCopiesALocalClipAndIsOffForStreams) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_real_save";
    // Cleared first so leftovers from an earlier run cannot satisfy the read-back.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "clip.rm").string();
    std::ofstream(source, std::ios::binary) << ".RMF real bytes";
    std::string filter;
    engine.SetSaveDialog([&](const std::string& f, const std::string&) {
        filter = f;
        return (dir / "copy").string();
    });
    Open(source);
    const EngineMenuState menu = engine.GetMenuState();
    EXPECT_TRUE(menu.saveAs);
    EXPECT_FALSE(menu.scan);
    EXPECT_FALSE(menu.preview);
    EXPECT_EQ(engine.SaveAs(), 1);
    EXPECT_EQ(filter, "Media File (*.rm)|*.rm|All Files (*.*)|*.*||");
    std::ifstream copy(dir / "copy.rm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(copy)), {});
    EXPECT_EQ(bytes, ".RMF real bytes");

    // For an http address Save As is disabled in the menu, and SaveAs returns 0.
    Open("http://media.example/live.rm");
    EXPECT_FALSE(engine.GetMenuState().saveAs);
    EXPECT_EQ(engine.SaveAs(), 0);
    std::filesystem::remove_all(dir);
}
