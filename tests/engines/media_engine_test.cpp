/*
 * Checks the behaviour MediaEngine gives every engine by default, through a subclass that fills in
 * only the pure virtual calls. BareEngine counts Stop calls and exposes the clip info, so the
 * tests can see the defaults, the clip facts read from the clip info, the picture test on the
 * address, the Create, Close and Destroy steps against a fake window and recording pane, and the
 * status the position timer writes.
 */
#include "engines/clip_info.h"
#include "engines/engine_ids.h"
#include "engines/media_engine.h"
#include "support/fake_engine_window.h"
#include "support/recording_player_pane.h"

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::engine_ids;

namespace {

// The base behaviour alone: an engine that replaces only what must be replaced.
class BareEngine : public MediaEngine {
public:
    // Counted so the close test can prove Close stops the engine once, no more.
    int stops = 0;
    void Pause() override {}
    void Stop() override { ++stops; }
    void Play(bool) override {}
    void SetMute(bool) override {}
    // Gives the tests write access to the clip info that the Get calls read from.
    ClipInfo& info() { return clipInfo_; }
};

}  // namespace

TEST(MediaEngine, BaseDefaults) {
    BareEngine e;
    std::tm date{};
    std::map<std::string, std::string> codecs;
    EXPECT_TRUE(e.HitTest(1, 1));
    EXPECT_EQ(e.SaveAs(), 0);
    EXPECT_EQ(e.GetPlayState(), PlayState::NoClip);
    EXPECT_EQ(e.GetBufferingPercent(), 0);
    EXPECT_EQ(e.GetPosition(), 0);
    EXPECT_EQ(e.GetErrorCorrection(), "None");
    EXPECT_EQ(e.GetConnectionSpeed(), 0);
    EXPECT_EQ(e.GetVolume(), 0);
    EXPECT_FALSE(e.GetCreationDate(date));
    EXPECT_EQ(e.GetCodecs(codecs), 0);
    // -1 is the "no figure" answer for all six packet and quality readings, kept apart from a real
    // count of zero.
    for (int v : {e.GetLatePackets(), e.GetLostPackets(), e.GetRecoveredPackets(), e.GetReceivedPackets(),
                  e.GetTotalPackets(), e.GetReceptionQuality()})
        EXPECT_EQ(v, -1);
    EXPECT_FALSE(e.IsMuted());
    EXPECT_FALSE(e.CanSeek());

    // Clip facts come from the clip info.
    e.info().title = "T";
    e.info().author = "A";
    e.info().copyright = "C";
    e.info().bandwidth = 64000;
    e.info().duration = 90;
    EXPECT_EQ(e.GetTitle(), "T");
    EXPECT_EQ(e.GetAuthor(), "A");
    EXPECT_EQ(e.GetCopyright(), "C");
    EXPECT_EQ(e.GetBandwidth(), 64000);
    EXPECT_EQ(e.GetDuration(), 90);
    // After Reset the getters return empty and zero again, so they read the clip info on each
    // call.
    e.info().Reset();
    EXPECT_EQ(e.GetTitle(), "");
    EXPECT_EQ(e.GetDuration(), 0);
}

TEST(MediaEngine, HasPictureFollowsTheAudioOnlyTest) {
    BareEngine e;
    EXPECT_FALSE(e.HasPicture());  // no address
    struct Case {
        const char* address;
        bool picture;
    };
    for (const Case c : {Case{"/v/a.avi", true}, Case{"/m/a.mp3", false}, Case{"Track03", false},
                         Case{"http://x.test/live", true}}) {
        e.SetAddress(c.address);
        EXPECT_EQ(e.HasPicture(), c.picture) << c.address;
    }
}

TEST(MediaEngine, CreationLinksThePaneAndCloseClearsIt) {
    BareEngine e;
    test::FakeEngineWindow window;
    test::RecordingPlayerPane pane;
    pane.status = "old";
    // Create wipes the pane status set to "old" just before.
    e.Create(&window, &pane);
    EXPECT_EQ(pane.status, "");
    EXPECT_EQ(e.Pane(), &pane);

    window.visible = true;
    // Armed first so that Close's killing of the timer shows.
    window.timers[EngineTimer::Position] = 500;
    pane.clip = pane.status = pane.time = "x";
    e.Close();
    EXPECT_EQ(e.stops, 1);
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(pane.clip + pane.status + pane.time, "");

    // Armed again so Destroy is shown to kill the timer itself.
    window.timers[EngineTimer::Position] = 500;
    e.Destroy();
    EXPECT_FALSE(window.running(EngineTimer::Position));
}

TEST(MediaEngine, TimerShowsPlayingOnlyInStateTwo) {
    struct PlayingEngine : BareEngine {
        PlayState state = PlayState::Playing;
        PlayState GetPlayState() override { return state; }
        double GetDuration() override { return 10; }
    } e;
    test::FakeEngineWindow window;
    test::RecordingPlayerPane pane;
    e.Create(&window, &pane);
    e.OnTimer(EngineTimer::Position);
    EXPECT_EQ(pane.status, "Playing");
    // Preset to "Paused": if the timer wrote "Playing" outside the playing state, the check below
    // would catch it.
    pane.status = "Paused";
    e.state = PlayState::Paused;
    e.OnTimer(EngineTimer::Position);
    EXPECT_EQ(pane.status, "Paused");
}
