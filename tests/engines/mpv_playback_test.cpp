/*
 * Plays generated clips through a MediaView backed by libmpv and checks what the view reports to a
 * recording player pane and main frame. Each fixture test builds the view with MakeView, whose
 * factory hands the view a fresh MpvControl with null audio and, for the picture test, a video
 * output. It then calls OpenAndPlay and polls with WaitFor, which keeps the Qt event loop running
 * so the player's notices reach the pane. The view chooses an engine by file kind (WindowsMedia,
 * Real or QuickTime), so later tests read engine-specific states and texts. Two plain tests check
 * MpvControl's static mappings and its refusal of the myravia-midi scheme when opened from
 * outside.
 */
#include "engines/engine_ids.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "engines/real_engine.h"
#include "base/app_paths.h"
#include "platform/midi_synth_stream.h"
#include "platform/mpv_control.h"
#include "platform/mpv_real_control.h"
#include "base/settings_store.h"
#include "support/recording_main_frame.h"
#include "support/local_http_server.h"
#include "support/midi_writer.h"
#include "support/recording_player_pane.h"
#include "support/test_media.h"

#include <QTest>

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <regex>

using namespace myravia;
using namespace myravia::engine_ids;
using myravia::test::RecordingMainFrame;
using myravia::test::RecordingPlayerPane;
using myravia::test::TestMedia;

// The volume cases pin the mapping's ends: 0 and positive values give full volume 100, -10000 and
// anything lower give 0, and -6000 lands at 10. The -1 and -8192 compared below are what
// VolumeLevelsInTheControlsUnits reads back for levels 0 and 13.
TEST(MpvControl, VolumeAndProtocolMappings) {
    struct V {
        int db;
        double volume;
    };
    for (const V v : {V{0, 100.0}, V{-6000, 10.0}, V{-10000, 0.0}, V{-20000, 0.0}, V{5, 100.0}})
        EXPECT_NEAR(MpvControl::MpvVolumeFromHundredthsDb(v.db), v.volume, 1e-9) << v.db;
    // Quieter levels give a smaller mpv volume.
    EXPECT_GT(MpvControl::MpvVolumeFromHundredthsDb(-1), MpvControl::MpvVolumeFromHundredthsDb(-8192));

    using SP = SourceProtocol;
    struct P {
        const char* address;
        SourceProtocol protocol;
    };
    for (const P p :
         {P{"/media/a.wav", SP::LocalFile}, P{"file:///media/a.wav", SP::LocalFile},
          P{"HTTP://x.test/a", SP::Http}, P{"https://x.test/a", SP::Http}, P{"mms://x.test/a", SP::Tcp},
          P{"rtsp://x.test/a", SP::Udp}, P{"gopher://x.test/", SP::Unknown}, P{"", SP::Unknown}})
        EXPECT_EQ(MpvControl::ProtocolOfAddress(p.address), p.protocol) << p.address;
}

namespace {

// A media view on the real libmpv control with null outputs (or the software
// renderer for the picture test), a recording pane and main frame.
class PlaybackFixture : public ::testing::Test {
protected:
    // TestMedia builds every clip here with the ffmpeg program, so without it the whole fixture
    // test is skipped. overrideRoot points the application's paths at the test's media folder, and
    // the settings file is kept there too, so paths the view derives from the root land inside the
    // test's folder.
    void SetUp() override {
        if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
        AppPaths::overrideRoot(media.dir());
        settings = std::make_unique<SettingsStore>(media.Path("settings.ini"));
    }

    // The factory runs whenever the view needs a player control and builds a new MpvControl each
    // time. nullAudio keeps libmpv off any sound device, and video switches picture output on,
    // which only the picture test asks for. The view is sized and shown before any clip is opened.
    void MakeView(bool video) {
        view = std::make_unique<MediaView>(&pane, &frame, settings.get(),
                                           [video]() -> std::unique_ptr<MediaPlayerControl> {
                                               MpvControl::Options options;
                                               options.videoOutput = video;
                                               options.nullAudio = true;
                                               return MpvControl::Create(options);
                                           });
        view->resize(640, 480);
        view->show();
    }

    // QTest::qWaitFor keeps processing Qt events while it polls, so notices from the player reach
    // the view and the recording pane during the wait. It returns false once ms have passed, and
    // the callers' ASSERTs turn that into a failure.
    bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

    TestMedia media;
    RecordingPlayerPane pane;
    RecordingMainFrame frame;
    // Made in SetUp, after the ffmpeg check and the root override.
    std::unique_ptr<SettingsStore> settings;
    // Null until MakeView; each test calls MakeView exactly once.
    std::unique_ptr<MediaView> view;
};

}  // namespace

// A 2-second tone must announce itself to the main frame at once, switch to the audio background,
// report its length in whole seconds, and then end by itself with the progress bar full.
TEST_F(PlaybackFixture, WavPlaysToTheEndWithTheEventsInOrder) {
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(wav));
    // The main frame's message is checked before any event has been processed, so OpenAndPlay must
    // send it during the call itself.
    EXPECT_EQ(frame.messages, std::vector<std::string>{"ClipAboutToStart"});
    EXPECT_EQ(view->BackgroundBitmap(), kBitmapAudioView);
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    EXPECT_EQ(pane.status, "Playing");
    // The 2-second tone gives a progress range of 2, so progress counts whole seconds.
    EXPECT_EQ(pane.progressMax, 2);

    ASSERT_TRUE(WaitFor([&] { return !pane.time.empty(); }));
    // Times are shown as mm:ss. The position part may read 0 to 2 seconds, depending on when the
    // first tick arrived.
    EXPECT_TRUE(std::regex_match(pane.time, std::regex("00:0[0-2] / 00:02"))) << pane.time;
    EXPECT_EQ(view->GetProtocol(), "Local file playback");

    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }));
    // A play-state event came first, the end of media after it.
    ASSERT_FALSE(pane.events.empty());
    EXPECT_EQ(pane.events.front(), PlaybackEvent::PlayStateChanged);
    // At the end the progress position is moved up to its maximum, 2 here.
    EXPECT_EQ(pane.progressPos, pane.progressMax);
    EXPECT_EQ(view->GetPlayState(), PlayState::Stopped);
    // A natural end must not be reported as a user stop.
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 0);
}

TEST_F(PlaybackFixture, PauseResumesWithoutReopeningAndStopNotifiesOnce) {
    const std::string wav = media.SineWav("long.wav", 6.0);
    ASSERT_FALSE(wav.empty());
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(wav));
    // Waiting until the clip is past 0.3 s makes sure it has really moved, so the paused position
    // differs from a fresh start.
    ASSERT_TRUE(WaitFor([&] { return view->GetPosition() > 0.3; }));

    view->Pause();
    EXPECT_EQ(view->GetPlayState(), PlayState::Paused);
    // mpv has paused when the call returns. The wait below is the span in
    // which a playing clip would have moved on, not a wait for an event.
    const double pausedAt = view->GetPosition();
    QTest::qWait(400);
    EXPECT_NEAR(view->GetPosition(), pausedAt, 0.05);

    // Play(false) continues the current clip; opening an address is left to OpenAndPlay.
    view->Play(false);
    EXPECT_EQ(view->GetPlayState(), PlayState::Playing);
    ASSERT_TRUE(WaitFor([&] { return view->GetPosition() > pausedAt + 0.2; }));
    // Resuming did not start the clip again.
    EXPECT_GE(view->GetPosition(), pausedAt);
    // Only OpenAndPlay's single ClipAboutToStart reached the frame, so resuming did not open the
    // clip again.
    EXPECT_EQ(frame.messages.size(), 1u);

    view->Seek(4.0);
    // A seek to 4 s in the 6-second clip must show within 3 s.
    ASSERT_TRUE(WaitFor([&] { return view->GetPosition() >= 4.0; }, 3000));

    view->Stop();
    EXPECT_EQ(view->GetPlayState(), PlayState::Stopped);
    // A second Stop on a clip that is already stopped must add no second StoppedByUser event.
    view->Stop();
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
    // mpv's notices come in order: once the next clip plays, the stopped
    // clip's own end has arrived, and it neither ends nor stops anything.
    ASSERT_TRUE(view->OpenAndPlay(wav));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::StoppedByUser), 1);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
}

// GetVolume answers in the control's hundredths of a dB: setting 0 reads back -1 and setting 13
// reads back -8192, the pair the mapping test compares.
TEST_F(PlaybackFixture, VolumeLevelsInTheControlsUnits) {
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(wav));
    view->SetVolume(0);
    EXPECT_EQ(view->GetVolume(), -1);
    view->SetVolume(13);
    EXPECT_EQ(view->GetVolume(), -8192);
    view->SetMute(true);
    EXPECT_TRUE(view->IsMuted());
    view->SetMute(false);
    EXPECT_FALSE(view->IsMuted());
}

// In PlayAll mode, a missing file and a file of repeated bytes must each end in an error with the
// clip stopped, never in an end of media. Each failure adds one row to the error log.
TEST_F(PlaybackFixture, MissingAndGarbageFilesFailCleanlyAndAreLoggedInAPlaylistRun) {
    MakeView(false);
    pane.playMode = PlayMode::PlayAll;
    const std::string garbage = media.WriteBytes("garbage.wav", std::string(3000, '\x5a'));
    for (const std::string& address : {media.Path("missing.wav"), garbage}) {
        // The engine is looked up for each address, and the wait reads its LastError directly.
        auto* wm = dynamic_cast<WindowsMediaEngine*>(view->Engine(EngineKind::WindowsMedia));
        ASSERT_TRUE(view->OpenAndPlay(address));
        ASSERT_TRUE(WaitFor([&] { return !wm->LastError().empty(); })) << address;
        EXPECT_EQ(view->GetPlayState(), PlayState::Stopped);
        // Emptying the error lets the next address's wait see only that address's failure, instead
        // of returning at once on the previous one.
        const_cast<std::string&>(wm->LastError()).clear();
    }
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
    // Two rows, one for each failed address.
    EXPECT_EQ(PlayerErrorLog(view->ErrorLogPath()).Read().size(), 2u);

    // The view still plays afterwards.
    const std::string wav = media.SineWav("tone.wav", 1.0);
    ASSERT_TRUE(view->OpenAndPlay(wav));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
}

// A 1.5-second red 320x240 clip drawn by the software renderer must report its native size, list
// its codecs, show a red picture and end.
TEST_F(PlaybackFixture, VideoReportsItsSizeDrawsItsPictureAndEnds) {
    const std::string clip = media.SolidVideo("red.mp4", 320, 240, 1.5, "ff0000", true);
    ASSERT_FALSE(clip.empty());
    MakeView(true);
    ASSERT_TRUE(view->OpenAndPlay(clip));
    EXPECT_EQ(view->BackgroundBitmap(), kBitmapPicture);
    ASSERT_TRUE(WaitFor([&] { return pane.HasMessage("PictureSize:Native:320x240"); }));
    // The open notice waits for the picture size: never a native size of nothing.
    EXPECT_FALSE(pane.HasMessage("PictureSize:Native:0x0"));
    EXPECT_EQ(view->GetImageWidth(), 320);
    EXPECT_EQ(view->GetImageHeight(), 240);

    std::map<std::string, std::string> codecs;
    // Two codec entries are counted. Their keys begin with a stream number and kind, and one must
    // name mpeg4 video.
    EXPECT_EQ(view->GetCodecs(codecs), 2);
    bool sawVideo = false;
    // rfind from position 0 only tests whether the key begins with the text.
    for (const auto& [key, url] : codecs) sawVideo |= key.rfind("1video: mpeg4", 0) == 0;
    EXPECT_TRUE(sawVideo);

    EngineWidget* widget = view->CurrentEngineWidget();
    ASSERT_NE(widget, nullptr);
    // The widget's picture starts out null and is filled once a frame has been drawn.
    ASSERT_TRUE(WaitFor([&] { return !widget->Picture().isNull(); }));
    const QImage picture = widget->Picture();
    EXPECT_EQ(picture.size(), QSize(320, 240));
    // The centre pixel is checked with wide margins, because lossy encoding shifts the solid red
    // slightly.
    const QColor centre = picture.pixelColor(160, 120);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);

    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }));
}

// On an 8-second tone, a forward scan sets its own state and status, a reverse scan takes the
// position back by more than a second, and reaching the start drops back to normal play.
TEST_F(PlaybackFixture, ScanningForwardAndBackward) {
    const std::string wav = media.SineWav("long.wav", 8.0);
    ASSERT_FALSE(wav.empty());
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(wav));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    view->FastForward();
    EXPECT_EQ(view->GetPlayState(), PlayState::ScanForward);
    EXPECT_EQ(pane.status, "Forward scan");
    ASSERT_TRUE(WaitFor([&] { return view->GetPosition() >= 3.0; }, 5000));

    view->FastReverse();
    EXPECT_EQ(view->GetPlayState(), PlayState::ScanReverse);
    const double from = view->GetPosition();
    // The reverse scan must take the position back by more than one second within 2 s.
    ASSERT_TRUE(WaitFor([&] { return view->GetPosition() < from - 1.0; }, 2000));

    // Reaching the start ends the reverse scan in normal play.
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }, 5000));
    EXPECT_LT(view->GetPosition(), 1.5);
}

// The second OpenAndPlay comes before the first clip plays. The 6-second length and the location
// of b show that only the later open took effect.
TEST_F(PlaybackFixture, ReopeningQuicklyPlaysTheLastClip) {
    const std::string a = media.SineWav("a.wav", 4.0);
    const std::string b = media.SineWav("b.wav", 6.0);
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(a));
    ASSERT_TRUE(view->OpenAndPlay(b));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    EXPECT_NEAR(view->GetDuration(), 6.0, 0.1);
    EXPECT_EQ(view->GetLocation(), b);
}

// Even without video output, a 1280x720 clip with sound must report its native size by the time it
// plays, and never a 0x0 size.
TEST_F(PlaybackFixture, OpenNoticeCarriesThePictureSizeOfALargerClipWithSound) {
    const std::string clip = media.SolidVideo("wide.mp4", 1280, 720, 2.0, "00ff00", true);
    ASSERT_FALSE(clip.empty());
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(clip));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:1280x720"));
    EXPECT_FALSE(pane.HasMessage("PictureSize:Native:0x0"));
}

// Each file type is encoded by ffmpeg from lavfi test sources: a 1.5-second tone and, for the
// picture formats, a 160x120 test pattern. Each must play, report about 1.5 s, say whether it has
// a picture, and end.
TEST_F(PlaybackFixture, TheWindowsMediaEnginesFormatsPlay) {
    const std::string tone = "-f lavfi -i sine=frequency=330:sample_rate=22050:duration=1.5";
    const std::string both = "-f lavfi -i testsrc=size=160x120:rate=15:duration=1.5 " + tone;
    struct Case {
        const char* name;
        std::string inputs;
        const char* options;
        bool picture;
    };
    // The MPEG-1 case forces 25 frames a second, because the mpeg1video encoder accepts only
    // standard rates and the pattern runs at 15.
    const Case cases[] = {
        {"a.wma", tone, "-c:a wmav2", false},
        {"a.asf", both, "-c:v wmv2 -c:a wmav2", true},
        {"a.wmv", both, "-c:v wmv2 -c:a wmav2", true},
        {"a.avi", both, "-c:v mpeg4 -c:a pcm_s16le", true},
        {"a.mpg", both, "-r 25 -c:v mpeg1video -c:a mp2 -f mpeg", true},
        {"a.mp2", tone, "-c:a mp2", false},
        {"a.mp3", tone, "-c:a libmp3lame", false},
    };
    MakeView(false);
    for (const Case& c : cases) {
        const std::string clip = media.Encode(c.name, c.inputs, c.options);
        ASSERT_FALSE(clip.empty()) << c.name;
        // Messages and events are cleared for each file, so every size check and end wait sees
        // only this clip.
        pane.messages.clear();
        pane.events.clear();
        ASSERT_TRUE(view->OpenAndPlay(clip)) << c.name;
        ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; })) << c.name;
        EXPECT_NEAR(view->GetDuration(), 1.5, 0.2) << c.name;
        EXPECT_EQ(view->HasPicture(), c.picture) << c.name;
        if (c.picture) {
            EXPECT_TRUE(pane.HasMessage("PictureSize:Native:160x120")) << c.name;
        }
        ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; })) << c.name;
    }
}

// An MP3 served by a local HTTP server must go through connecting, playing and ending. A path the
// server does not serve must then fail with an error and a stopped clip.
TEST_F(PlaybackFixture, HttpStreamPlaysAndMissingAddressFailsCleanly) {
    const std::string mp3 = media.TaggedMp3("stream.mp3", 2.0, "Streamer", "(c) Test");
    ASSERT_FALSE(mp3.empty());
    QFile file(QString::fromStdString(mp3));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    myravia::test::LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    // The whole file is served as one response under /stream.mp3, typed audio/mpeg.
    server.Serve("/stream.mp3", file.readAll(), "audio/mpeg");

    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(server.Url("/stream.mp3")));
    EXPECT_EQ(pane.statusHistory.front(), "");  // engine creation
    // The status history keeps every status line in order, so the passing connect message can
    // still be found after it has been replaced.
    EXPECT_NE(std::find(pane.statusHistory.begin(), pane.statusHistory.end(), "Connecting to the server."),
              pane.statusHistory.end());
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
    EXPECT_EQ(view->GetProtocol(), "HTTP (Hypertext Transfer Protocol)");
    EXPECT_FALSE(view->HasPicture());
    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }));
    EXPECT_GE(server.requests(), 1);

    // The engine is fetched before the open so the wait can read its error.
    auto* wm = dynamic_cast<WindowsMediaEngine*>(view->Engine(EngineKind::WindowsMedia));
    ASSERT_TRUE(view->OpenAndPlay(server.Url("/missing.mp3")));
    ASSERT_TRUE(WaitFor([&] { return !wm->LastError().empty(); }));
    EXPECT_EQ(view->GetPlayState(), PlayState::Stopped);
}

// "/Play list.m3u": libmpv plays the list's entries one after the other, and
// the pane sees one clip that ends after the last entry, never a stop between.
TEST_F(PlaybackFixture, AnM3uListPlaysThroughAsOneClip) {
    // The list is a 1-second 64x48 video and a 1-second MP3 tagged with an artist, written as one
    // absolute path per line.
    const std::string a = media.SolidVideo("a.mp4", 64, 48, 1.0, "FF0000", false);
    const std::string b = media.TaggedMp3("b.mp3", 1.0, "Second Artist", "(c) Two");
    const std::string list = media.WriteBytes("list.m3u", a + "\n" + b + "\n");
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(list));
    // The 20 s limit allows for both entries opening and playing in turn.
    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }, 20000));
    QTest::qWait(600);  // a position tick after the end would report it again
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
    const std::vector<std::string>& said = pane.statusHistory;
    // Each entry opened in turn, and played.
    EXPECT_GE(std::count(said.begin(), said.end(), "Opening the stream."), 2);
    const auto lastPlaying = std::find(said.rbegin(), said.rend(), "Playing");
    ASSERT_NE(lastPlaying, said.rend());
    // The search for a second opening starts one place past the first one.
    const auto secondOpening = std::find(std::find(said.begin(), said.end(), "Opening the stream.") + 1,
                                         said.end(), "Opening the stream.");
    // lastPlaying.base() points just past the last Playing in forward order, so a second opening
    // before it means that entry reached Playing as well.
    EXPECT_LT(secondOpening, lastPlaying.base());
    // No "Stopped" while the list was still playing.
    const auto stopped = std::find(said.begin(), said.end(), "Stopped");
    EXPECT_TRUE(stopped == said.end() || stopped >= lastPlaying.base());
    // The clip display names the entry that played last.
    EXPECT_NE(pane.clip.find("Second Artist"), std::string::npos) << pane.clip;
}

// A MIDI file on the WindowsMedia engine and its RIFF form on the Real engine must both play
// through the soundfont synthesiser, report length and protocol, seek and end. A cut-off file must
// then fail with a reason that mentions MIDI.
TEST_F(PlaybackFixture, MidiFilesPlayThroughTheSoundfontSynthesiser) {
    if (MidiSynthStream::FindSoundFont().empty())
        GTEST_SKIP() << "no General MIDI soundfont is installed (scripts/setup.sh installs one)";
    // Two notes, 1.5 s in all; the synthesiser adds a second for them to die away.
    myravia::test::MidiWriter w(96, 0);
    w.Track().Meta(0, 0x02, "(c) Midi Makers").Note(0, 0, 60, 96, 127).Note(96, 0, 67, 96, 127).End();
    const std::string mid = media.WriteBytes("song.mid", w.Bytes());
    // The same song wrapped in a RIFF container and saved as .rmi.
    const std::string rmi = media.WriteBytes("song.rmi", w.RiffBytes());

    MakeView(false);
    // The RIFF form plays through the Real engine, which names its own protocol.
    const struct {
        std::string path;
        EngineKind engine;
        const char* protocol;
        double duration;     // the Real engine counts whole seconds
        PlayState afterEnd;  // and knows no clip once its play is over
    } files[] = {{mid, EngineKind::WindowsMedia, "Local file playback", 2.5, PlayState::Stopped},
                 {rmi, EngineKind::Real, "Local", 2.0, PlayState::NoClip}};
    // Events are cleared for each file, so each end wait sees only its own clip.
    for (const auto& [path, engine, protocol, duration, afterEnd] : files) {
        pane.events.clear();
        ASSERT_TRUE(view->OpenAndPlay(path)) << path;
        EXPECT_EQ(view->GetEngineKind(), engine) << path;
        ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; })) << path;
        // The Real engine learns the length from its first position report.
        ASSERT_TRUE(WaitFor([&] { return view->GetDuration() > 0; }, 3000)) << path;
        EXPECT_NEAR(view->GetDuration(), duration, 0.05) << path;
        EXPECT_EQ(view->GetLocation(), path);
        EXPECT_FALSE(view->HasPicture());
        EXPECT_EQ(view->GetProtocol(), protocol);
        // Seeking to 1.2 s must show within 3 s, before the end is awaited.
        view->Seek(1.2);
        ASSERT_TRUE(WaitFor([&] { return view->GetPosition() >= 1.2; }, 3000)) << path;
        ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; })) << path;
        // After the end, the WindowsMedia engine reports Stopped and the Real engine reports
        // NoClip.
        EXPECT_EQ(view->GetPlayState(), afterEnd);
    }

    // A damaged MIDI file fails with a reason; the view plays on afterwards.
    auto* wm = dynamic_cast<WindowsMediaEngine*>(view->Engine(EngineKind::WindowsMedia));
    // Only the first 30 bytes of the song, so the file breaks off partway.
    const std::string bad = media.WriteBytes("bad.mid", w.Bytes().substr(0, 30));
    ASSERT_TRUE(view->OpenAndPlay(bad));
    ASSERT_TRUE(WaitFor([&] { return !wm->LastError().empty(); }));
    EXPECT_NE(wm->LastError().find("MIDI"), std::string::npos) << wm->LastError();
    EXPECT_EQ(view->GetPlayState(), PlayState::Stopped);
    ASSERT_TRUE(view->OpenAndPlay(mid));
    ASSERT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
}

// A control made without a view and opened on the myravia-midi scheme, in either letter case, must
// refuse at once with a pending error, a fixed description and a stopped state.
TEST(MpvControl, TheSynthesisedStreamSchemeIsNotTakenFromOutside) {
    MpvControl::Options options;
    options.videoOutput = false;
    options.nullAudio = true;
    auto control = MpvControl::Create(options);
    ASSERT_TRUE(control);
    for (const char* address : {"myravia-midi://1", "MYRAVIA-MIDI://0"}) {
        control->Open(address);
        EXPECT_TRUE(control->GetIsErrorPending()) << address;
        EXPECT_EQ(control->GetErrorDescription(), "The address is not supported.");
        EXPECT_EQ(control->GetPlayState(), PlayState::Stopped);
    }
}

// A Real video, a Real sound and a movie must each open on their own engine, show their tags in
// the clip display, and end exactly once without a failure.
TEST_F(PlaybackFixture, RealAndMovieClipsPlayToTheEndWithTheirTitles) {
    struct Case {
        const char* name;
        const char* inputs;
        const char* options;
        EngineKind kind;
        const char* clip;  // the clip display once open
    };
    // Real texts are joined with newlines, so a sound tagged only with a title shows that title
    // and a single newline.
    const Case cases[] = {
        {"clip.rm",
         "-f lavfi -i testsrc=size=176x144:rate=10:duration=2 -f lavfi -i sine=sample_rate=8000:duration=2",
         "-c:v rv10 -c:a real_144 -ac 1 -metadata title=\"Real Clip\" -metadata author=Vantrel "
         "-metadata copyright=\"(c) 2026\"",
         EngineKind::Real, "Real Clip\nVantrel\n(c) 2026"},
        {"sound.ra", "-f lavfi -i sine=sample_rate=8000:duration=2",
         "-c:a real_144 -ac 1 -metadata title=\"Real Sound\" -f rm", EngineKind::Real, "Real Sound\n"},
        // The movie engine shows a title up to its first colon.
        {"movie.mov", "-f lavfi -i testsrc=size=320x240:rate=10:duration=2 -f lavfi -i sine=duration=2",
         "-c:v mpeg4 -c:a aac -metadata title=\"Movie Title: extra\" -metadata artist=Vantrel",
         EngineKind::QuickTime, "Movie Title\nVantrel\n"},
    };
    MakeView(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = media.Encode(c.name, c.inputs, c.options);
        ASSERT_FALSE(path.empty());
        pane.events.clear();
        pane.clip.clear();
        ASSERT_TRUE(view->OpenAndPlay(path));
        EXPECT_EQ(view->GetEngineKind(), c.kind);
        // The clip text can arrive after the open, so it is awaited rather than read at once.
        ASSERT_TRUE(WaitFor([&] { return pane.clip == c.clip; })) << pane.clip;
        EXPECT_TRUE(WaitFor([&] { return view->GetPlayState() == PlayState::Playing; }));
        ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }));
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::Failed), 0);
    }
    // pane.messages is not cleared inside the loop, so both picture sizes are checked after all
    // cases have run.
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:320x240"));
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:176x144"));
}

// Oversized and invalid tags, lists that name themselves, lists holding only lists or ten thousand
// missing entries, broken or entity-laden SMIL, and a damaged .rm must each end in one failure
// with a status. A good list must still play afterwards.
TEST_F(PlaybackFixture, HostileRealClipsAndListsEndWithoutACrashOrAHang) {
    MakeView(false);
    // Tags far larger than a display and not UTF-8.
    const std::string meta = media.WriteBytes(
        "meta.txt", ";FFMETADATA1\ntitle=" + std::string(60000, 'T') + "\nauthor=Bad \xff\xfe bytes\n");
    // The metadata file is read as a second ffmpeg input, and -map_metadata 1 copies its tags onto
    // the Real sound.
    const std::string tagged =
        media.Encode("tags.rm", "-f lavfi -i sine=sample_rate=8000:duration=1 -f ffmetadata -i " + meta,
                     "-map_metadata 1 -c:a real_144 -ac 1");
    ASSERT_FALSE(tagged.empty());
    ASSERT_TRUE(view->OpenAndPlay(tagged));
    ASSERT_TRUE(WaitFor([&] { return !pane.clip.empty(); }));
    // However long the title, the display may hold at most twice kMaxTextBytes.
    EXPECT_LE(pane.clip.size(), 2 * MpvRealControl::kMaxTextBytes);
    // QString decodes the bytes as UTF-8 and replaces bad sequences, so an unchanged round trip
    // shows the display holds valid UTF-8.
    EXPECT_TRUE(QString::fromStdString(pane.clip).toStdString() == pane.clip);  // valid UTF-8
    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0; }));

    // Lists that name themselves, or ten thousand entries.
    std::string many;
    // 10000 paths to files that were never written.
    for (int i = 0; i < 10000; ++i) many += media.Path("none" + std::to_string(i) + ".rm") + "\n";
    const std::string self = media.Path("self.ram");
    struct Case {
        std::string address, status;
    };
    // Each list that yields no playable clip must end with kEmptyListText. The 10000-entry list
    // only needs some status, and the damaged .rm must get the format message.
    const Case cases[] = {
        {media.WriteBytes("self.ram", self + "\n" + self + "\n"), MpvRealControl::kEmptyListText},
        {media.WriteBytes("lists.ram", "# only lists\n" + self + "\nhttp://h.example/x.rpm\n"),
         MpvRealControl::kEmptyListText},
        {media.WriteBytes("many.ram", many), ""},  // no entry exists: the player says why the first failed
        {media.WriteBytes("self.smi", "<smil><body><audio src=\"self.smi\"/></body></smil>"),
         MpvRealControl::kEmptyListText},
        {media.WriteBytes("laughs.smi",
                          "<!DOCTYPE smil [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;'>]>"
                          "<smil><body><audio src='&b;.ra'/></body></smil>"),
         MpvRealControl::kEmptyListText},
        {media.WriteBytes("broken.smi", "<smil><body><audio src="), MpvRealControl::kEmptyListText},
        {media.WriteBytes("garbage.rm", std::string(".RMF\0\0\0\x12", 8) + std::string(64, '\xff')),
         "The file is not in a format that can be played, or it is damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        pane.events.clear();
        pane.status.clear();
        ASSERT_TRUE(view->OpenAndPlay(c.address));
        // The 30 s limit covers the 10000-entry list, and the wait ends at the first event of any
        // kind.
        ASSERT_TRUE(WaitFor([&] { return !pane.events.empty(); }, 30000)) << pane.status;
        // A failure with a message, never an end of media.
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::Failed), 1);
        EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 0);
        EXPECT_FALSE(pane.status.empty());
        if (!c.status.empty()) {
            EXPECT_EQ(pane.status, c.status);
        }
    }

    // A list plays its first clip.
    const std::string tone = media.Encode("tone.ra", "-f lavfi -i sine=sample_rate=8000:duration=1",
                                          "-c:a real_144 -ac 1 -metadata title=\"Listed\" -f rm");
    ASSERT_FALSE(tone.empty());
    pane.events.clear();
    // CRLF lines, a comment and a blank line come before the tone entry, and the list's own path
    // follows it.
    ASSERT_TRUE(
        view->OpenAndPlay(media.WriteBytes("one.ram", "# a list\r\n\r\n" + tone + "\r\n" + self + "\r\n")));
    ASSERT_TRUE(WaitFor([&] { return pane.clip == "Listed\n"; })) << pane.clip;
    ASSERT_TRUE(WaitFor([&] { return pane.CountEvent(PlaybackEvent::EndOfMedia) == 1; }));
}

// A SMIL <seq> holds the first Real clip, a reference to itself, a missing clip, a damaged clip,
// and then a <par>. The titles seen must be exactly the two good clips', ending once in the Real
// engine's NoClip.
TEST_F(PlaybackFixture, PresentationPlaysItsClipsOneAfterTheOtherToItsEnd) {
    const std::string first = media.Encode("first.rm",
                                           "-f lavfi -i testsrc=size=176x144:rate=10:duration=1 -f lavfi -i "
                                           "sine=sample_rate=8000:duration=1",
                                           "-c:v rv10 -c:a real_144 -ac 1 -metadata title=\"First Clip\"");
    const std::string second =
        media.Encode("second.ra", "-f lavfi -i sine=sample_rate=8000:frequency=660:duration=1",
                     "-c:a real_144 -ac 1 -metadata title=\"Second Clip\" -f rm");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Written so that the presentation's junk.rm entry names a file that exists but cannot be
    // played.
    media.WriteBytes("junk.rm", std::string(".RMF\0\0\0\x12", 8) + std::string(64, '\xff'));
    // Relative sources, a missing and a damaged clip passed over, the presentation itself never followed.
    const std::string show = media.WriteBytes(
        "show.smi",
        "<?xml version=\"1.0\"?>\n<smil><head><meta name=\"title\" content=\"Show\"/></head><body>"
        "<seq><video src=\"first.rm\"/><ref src=\"show.smi\"/><audio src=\"missing.ra\"/><video "
        "src=\"junk.rm\"/>"
        "<par><audio src=\"second.ra\"/><video src=\"first.rm\"/></par></seq></body></smil>");
    MakeView(false);
    ASSERT_TRUE(view->OpenAndPlay(show));
    EXPECT_EQ(view->GetEngineKind(), EngineKind::Real);
    std::vector<std::string> clips;
    // Each poll records pane.clip whenever it differs from the last value it recorded, which gives
    // the titles in the order they were shown.
    ASSERT_TRUE(WaitFor(
        [&] {
            if (clips.empty() || clips.back() != pane.clip) clips.push_back(pane.clip);
            return pane.CountEvent(PlaybackEvent::EndOfMedia) > 0 ||
                   pane.CountEvent(PlaybackEvent::Failed) > 0;
        },
        30000));
    // Empty entries, from times when the display held no title, are dropped before comparing.
    clips.erase(std::remove(clips.begin(), clips.end(), std::string()), clips.end());
    EXPECT_EQ(clips, (std::vector<std::string>{"First Clip\n", "Second Clip\n"}));
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::Failed), 0);
    EXPECT_EQ(view->GetPlayState(), PlayState::NoClip);  // the Real engine's word for "not playing"
    // The Real engine's control is reached through two casts to read the clip it held last; it
    // must be second.ra, the first child of the <par>.
    auto* real =
        dynamic_cast<MpvRealControl*>(dynamic_cast<RealEngine*>(view->Engine(EngineKind::Real))->Control());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->CurrentClip(), second);
}
