/*
 * Tests AudioCdEngine, which plays one track of an audio CD through a CdAudioDevice and reports to
 * an engine window and a player pane that record what they are told. The fixture hands the engine
 * a test CD service whose disc has audio tracks of 3, 4 and 125 seconds plus a 75-frame data
 * track. It keeps a raw pointer to that service so tests can read its call list and drive it. A
 * test sets an address and calls Play, then moves the service's position, plays the track out or
 * sends notices. It then checks the calls made, the engine and device states, the pane's texts and
 * the window's timers. Positions are CD frames, 75 per second.
 */
#include "cd/audio_cd_engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engines/engine_ids.h"
#include "media/cd_time.h"
#include "support/fake_cd_service.h"
#include "support/fake_engine_window.h"
#include "support/recording_player_pane.h"

using namespace myravia;
using myravia::test::FakeCdService;
using myravia::test::FakeEngineWindow;
using myravia::test::RecordingPlayerPane;

namespace {

using Own = AudioCdEngine::OwnState;
using DeviceState = CdAudioDevice::State;

// A disc of tracks 3 s, 4 s, 125 s and a data track, in an engine with a
// window and a pane that record what they are told.
class CdEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WithSeconds lays the tracks out end to end, so the frame offsets are 0, 225 and 525.
        auto service = std::make_unique<FakeCdService>(FakeCdService::WithSeconds({3, 4, 125}));
        service->disc.push_back(FakeCdService::Track{75, false});
        // The raw pointer must be taken before the unique_ptr is moved into the engine.
        cd = service.get();
        // The device-path query is called each time a path is needed, so a test can change device
        // before it plays.
        engine = std::make_unique<AudioCdEngine>(std::move(service), [this] { return device; });
        // The connected query decides whether the picture shows the More Info area.
        engine->SetConnectedQuery([this] { return connected; });
        engine->SetMoreInfoHandler([this] { ++moreInfo; });
        engine->Create(&window, &pane);
    }

    void Start(const std::string& address) {
        engine->SetAddress(address);
        engine->Play(true);
    }

    // Scans the calls from the newest back and returns the latest one that begins with "play:", or
    // an empty string when nothing was played.
    std::string lastPlay() const {
        for (auto it = cd->calls.rbegin(); it != cd->calls.rend(); ++it)
            if (it->rfind("play:", 0) == 0) return *it;
        return {};
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(cd->calls.begin(), cd->calls.end(), call));
    }

    std::string device = "/discs/test.cue";
    bool connected = true;
    int moreInfo = 0;
    FakeCdService* cd = nullptr;
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    std::unique_ptr<AudioCdEngine> engine;
};

}  // namespace

TEST_F(CdEngineTest, ReadyAtCreationAndAlwaysTheWholeView) {
    EXPECT_TRUE(engine->IsReady());
    EXPECT_EQ(engine->State(), Own::None);
    // 2147483647 is the largest 32-bit int; the engine reports it as both image sizes.
    EXPECT_EQ(engine->GetImageWidth(), 2147483647);
    EXPECT_EQ(engine->GetImageHeight(), 2147483647);
    // Neither replaced: the view asks the base.
    EXPECT_EQ(engine->GetPosition(), 0);
    EXPECT_EQ(engine->GetPlayState(), PlayState::NoClip);
}

// Every form of the name picks the same track: with or without ".cda", with a folder, or as "Track
// 3". Track 3 starts at frame 525 and lasts 125 × 75 = 9375 frames, so it plays 525-9900.
TEST_F(CdEngineTest, EveryFormOfTheAddressPlaysItsTrackFromStartToEnd) {
    struct Case {
        const char* address;
        const char* play;  // frames: track 2 starts at 225 and lasts 300
    };
    const Case cases[] = {{"Track02.cda", "play:225-525"},
                          {"Track02", "play:225-525"},
                          {"/media/cd/Track02.cda", "play:225-525"},
                          {"Track01", "play:0-225"},
                          {"Track 3", "play:525-9900"}};
    for (const Case& c : cases) {
        // Close comes first in each case, so each address opens the device anew, and the cleared
        // call list starts with that open.
        engine->Close();
        cd->calls.clear();
        Start(c.address);
        EXPECT_EQ(lastPlay(), c.play) << c.address;
        EXPECT_EQ(cd->calls.front(), "open:/discs/test.cue");
        EXPECT_EQ(engine->State(), Own::Playing) << c.address;
        EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Playing) << c.address;
    }
}

// The progress range is the track's length in whole seconds, 4 for track 2. The clip text is the
// title and the author, each followed by a newline, and the position timer runs every 500 ms.
TEST_F(CdEngineTest, PlayShowsTheTrackInThePane) {
    MediaEntry entry;
    entry.title = "Second Song";
    entry.author = "The Band";
    pane.entry = &entry;
    Start("Track02.cda");
    EXPECT_EQ(pane.status, "Playing");
    EXPECT_EQ(pane.progressMin, 0);
    EXPECT_EQ(pane.progressMax, 4);
    EXPECT_EQ(engine->GetDuration(), 4);
    EXPECT_EQ(pane.clip, "Second Song\nThe Band\n");
    EXPECT_EQ(window.timers.at(EngineTimer::Position), 500);
    EXPECT_TRUE(pane.HasMessage("MuteLook:off"));
}

TEST_F(CdEngineTest, PositionTickShowsPlaceAndLengthOfTheTrack) {
    Start("Track03.cda");
    // Frame 525 + 4575 + 10 = 5110 lies 4585 frames into track 3, which is 61 seconds and 10
    // frames. The pane shows 61, "01:01" and a length of 125 s, "02:05".
    cd->at = 525 + 75 * 61 + 10;
    engine->OnPositionTick();
    EXPECT_EQ(pane.progressPos, 61);
    EXPECT_EQ(pane.time, "01:01 / 02:05");
    // The tick itself never ends the track.
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::Next), 0);
}

// Pause sends one "stop" to the service and stops the position timer. Play then resumes from frame
// 325, the place it paused, and keeps the track's end at 525.
TEST_F(CdEngineTest, PauseAndPlayResumeWhereItWasAndStillStopAtTheTrackEnd) {
    Start("Track02.cda");
    cd->at = 225 + 100;
    engine->Pause();
    EXPECT_EQ(engine->State(), Own::Paused);
    EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Paused);
    EXPECT_EQ(pane.status, "Paused");
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(count("stop"), 1);
    engine->Play(false);
    EXPECT_EQ(lastPlay(), "play:325-525");
    EXPECT_EQ(engine->State(), Own::Playing);
    EXPECT_TRUE(window.running(EngineTimer::Position));
}

// A Stop after a Pause sends no second "stop" and changes neither state.
TEST_F(CdEngineTest, StopWhilePausedLeavesThePause) {
    Start("Track02.cda");
    engine->Pause();
    engine->Stop();
    EXPECT_EQ(engine->State(), Own::Paused);
    EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Paused);
    EXPECT_EQ(count("stop"), 1);
    EXPECT_EQ(pane.status, "Paused");
}

// Stop while playing moves both states to Stopped and stops the timer.
TEST_F(CdEngineTest, StopWhilePlaying) {
    Start("Track02.cda");
    engine->Stop();
    EXPECT_EQ(engine->State(), Own::Stopped);
    EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Stopped);
    EXPECT_EQ(pane.status, "Stopped");
    EXPECT_FALSE(window.running(EngineTimer::Position));
    // Play again starts the track from its start.
    engine->Play(false);
    EXPECT_EQ(lastPlay(), "play:225-525");
}

// A Play of either kind while a track plays sends the service nothing.
TEST_F(CdEngineTest, PlayWhilePlayingDoesNothing) {
    Start("Track02.cda");
    const auto calls = cd->calls.size();
    engine->Play(false);
    engine->Play(true);
    EXPECT_EQ(cd->calls.size(), calls);
}

TEST_F(CdEngineTest, TheTrackPlayedOutTellsThePaneToGoOn) {
    Start("Track02.cda");
    // PlayOut has the service reach the track's end. The pane gets one Next event, the timer stops
    // and the progress shows the full 4 seconds.
    cd->PlayOut();
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::Next), 1);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(pane.progressPos, 4);
    // Nothing followed: Play starts the track again instead of being ignored.
    engine->Play(false);
    EXPECT_EQ(lastPlay(), "play:225-525");
    EXPECT_EQ(engine->State(), Own::Playing);
}

TEST_F(CdEngineTest, NoticesThatAreIgnored) {
    struct Case {
        const char* what;
        CdNotice notice;
        bool pause;
    };
    const Case cases[] = {{"superseded", CdNotice::Superseded, false},
                          {"aborted", CdNotice::Aborted, false},
                          {"end while paused", CdNotice::Successful, true},
                          {"failure while paused", CdNotice::Failure, true}};
    // Each case reopens track 1 and pauses when asked. A notice that is superseded or aborted, or
    // that comes while paused, raises no pane event; after Close even a Successful notice raises
    // none.
    for (const Case& c : cases) {
        engine->Close();
        pane.events.clear();
        Start("Track01.cda");
        if (c.pause) engine->Pause();
        cd->Send(c.notice);
        EXPECT_TRUE(pane.events.empty()) << c.what;
    }
    engine->Close();
    pane.events.clear();
    cd->Send(CdNotice::Successful);  // closed
    EXPECT_TRUE(pane.events.empty());
}

TEST_F(CdEngineTest, DeviceFailureClosesAndShowsThePlainPicture) {
    Start("Track01.cda");
    // A failure while playing raises CdDeviceFailure, closes the engine and the device, and shows
    // the plain audio picture without a More Info area.
    cd->Send(CdNotice::Failure);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::CdDeviceFailure), 1);
    EXPECT_EQ(engine->State(), Own::None);
    EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Closed);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.bitmap, engine_ids::kBitmapAudioEngine);
    EXPECT_TRUE(engine->MoreInfoArea().empty());
}

TEST_F(CdEngineTest, NothingPlaysWithoutADisc) {
    // Without a disc no play call is made, the engine stays in None and the pane shows the no-disc
    // text.
    cd->hasDisc = false;
    Start("Track01.cda");
    EXPECT_EQ(lastPlay(), "");
    EXPECT_EQ(engine->State(), Own::None);
    EXPECT_EQ(pane.status, "There is no disc in the drive.");
    EXPECT_FALSE(window.running(EngineTimer::Position));
}

TEST_F(CdEngineTest, TracksTheDiscCannotPlayAreRefused) {
    // Track 4 is the data track, track 9 lies beyond the disc and track 0 comes before the first.
    // Each is refused with the device left closed.
    for (const char* address : {"Track04.cda", "Track09.cda", "Track00"}) {
        engine->Close();
        Start(address);
        EXPECT_EQ(lastPlay(), "") << address;
        EXPECT_NE(pane.status.find("not an audio track"), std::string::npos) << address;
        EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Closed) << address;
    }
}

TEST_F(CdEngineTest, CloseStopsAndClosesTheDevice) {
    Start("Track01.cda");
    // Close leaves "close" as the service's last call and clears the clip text.
    engine->Close();
    EXPECT_EQ(engine->State(), Own::None);
    EXPECT_EQ(engine->Device().CurrentState(), DeviceState::Closed);
    EXPECT_EQ(cd->calls.back(), "close");
    EXPECT_FALSE(cd->isOpen());
    EXPECT_EQ(pane.clip, "");
}

// For a 320 × 240 window the area starts at half the width, 160, and is 56 wide, ending at 216.
// Its top is (240 − 72) / 2 = 84 and it is 19 high, ending at 103.
TEST_F(CdEngineTest, MoreInfoAreaLightsAndClicksWhenConnected) {
    window.width = 320;
    window.height = 240;
    Start("Track01.cda");
    EXPECT_EQ(engine->Picture(), engine_ids::kBitmapAudioView);
    EXPECT_EQ(window.bitmap, engine_ids::kBitmapAudioView);
    const auto& a = engine->MoreInfoArea();
    EXPECT_EQ(a.left, 160);
    EXPECT_EQ(a.top, (240 - 72) / 2);
    EXPECT_EQ(a.right, 216);
    EXPECT_EQ(a.bottom, (240 - 72) / 2 + 19);

    // A hit inside draws the lit overlay two pixels left of the area, at 158, 84, and sets the
    // pointing cursor. A miss removes both.
    EXPECT_TRUE(engine->HitTest(170, 90));
    EXPECT_EQ(window.overlay, AudioCdEngine::kBitmapMoreInfoLit);
    EXPECT_EQ(window.overlayX, 158);
    EXPECT_EQ(window.overlayY, 84);
    EXPECT_TRUE(window.pointing);
    EXPECT_FALSE(engine->HitTest(10, 10));
    EXPECT_EQ(window.overlay, 0);
    EXPECT_FALSE(window.pointing);

    // A click counts only inside the area.
    engine->OnClick(0, 10, 10);
    EXPECT_EQ(moreInfo, 0);
    engine->OnClick(0, 170, 90);
    EXPECT_EQ(moreInfo, 1);

    // After OnSize(500, 100) the area moves to 500 / 2 = 250 and (100 − 72) / 2 = 14.
    engine->OnSize(500, 100);
    EXPECT_EQ(engine->MoreInfoArea().left, 250);
    EXPECT_EQ(engine->MoreInfoArea().top, 14);
}

TEST_F(CdEngineTest, OfflineThePictureHasNoMoreInfo) {
    // Offline, the plain picture is shown, so there is no area to hit or click.
    connected = false;
    Start("Track01.cda");
    EXPECT_EQ(window.bitmap, engine_ids::kBitmapAudioEngine);
    EXPECT_TRUE(engine->MoreInfoArea().empty());
    EXPECT_FALSE(engine->HitTest(170, 90));
    engine->OnClick(0, 170, 90);
    EXPECT_EQ(moreInfo, 0);
}

TEST_F(CdEngineTest, MuteAndVolumeDriveTheCdStream) {
    // Mute reaches the service even before a clip plays. The pane's mute look follows the engine's
    // state at Play.
    engine->SetMute(true);
    EXPECT_TRUE(cd->muted_);
    EXPECT_TRUE(engine->IsMuted());
    Start("Track01.cda");
    EXPECT_TRUE(pane.HasMessage("MuteLook:on"));
    engine->SetMute(false);
    EXPECT_FALSE(cd->muted_);
    // The engine's volume runs from 0 to 13 and maps onto the service's 0 to 100: 13 gives 100,
    // and 6 gives 600 / 13 = 46 in integer division. GetVolume returns the engine's own scale.
    engine->SetVolume(13);
    EXPECT_EQ(cd->volume_, 100);
    engine->SetVolume(0);
    EXPECT_EQ(cd->volume_, 0);
    engine->SetVolume(6);
    EXPECT_EQ(cd->volume_, 6 * 100 / 13);
    EXPECT_EQ(engine->GetVolume(), 6);
}
