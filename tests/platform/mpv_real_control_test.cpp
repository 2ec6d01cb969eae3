#include "platform/mpv_real_control.h"
#include "support/fake_media_player_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;

namespace {

// Records the Real events as short texts, in order.
struct RecordingRealEvents : RealPlayerControlEvents {
    std::vector<std::string> log;
    void OnStateChange(RealState o, RealState n) override {
        log.push_back("state:" + std::to_string(static_cast<int>(o)) + ">" + std::to_string(static_cast<int>(n)));
    }
    void OnBufferingProgress(int p) override { log.push_back("buffering:" + std::to_string(p)); }
    void OnPositionLength(int p, int l) override {
        log.push_back("position:" + std::to_string(p) + "/" + std::to_string(l));
    }
    void OnContacting(const std::string& h) override { log.push_back("contacting:" + h); }
    void OnStatusText(const std::string& t) override { log.push_back("status:" + t); }
    void OnClipOpened(const std::string& n, const std::string& a) override { log.push_back("opened:" + n + "|" + a); }
    void OnErrorReported(int, int, int, const std::string&, const std::string&, const std::string& t) override {
        log.push_back("error:" + t);
    }
};

// As the libmpv control: a stop reports the stopped state before it returns.
struct SyncStopControl : FakeMediaPlayerControl {
    void Stop() override {
        const PlayState old = playState;
        calls.push_back("stop");
        playState = PlayState::Stopped;
        if (events) events->OnPlayStateChange(old, PlayState::Stopped);
    }
};

struct RealAdapterFixture : ::testing::Test {
    SyncStopControl* fake = nullptr;
    std::unique_ptr<MpvRealControl> control;
    RecordingRealEvents events;

    void SetUp() override {
        auto f = std::make_unique<SyncStopControl>();
        fake = f.get();
        control = std::make_unique<MpvRealControl>(std::move(f));
        control->SetEvents(&events);
    }

    void Start(const std::string& address) {
        control->PutSource(address);
        control->Play();
    }
};

}  // namespace

TEST(MpvRealControl, ClipTextIsValidUtf8AndBounded) {
    struct Case { std::string raw, shown; };
    const Case cases[] = {
        {"Real Clip", "Real Clip"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"Bad \xFF end", "Bad ? end"},
        {"Cut \xE2\x82", "Cut ??"},            // a sequence cut short
        {"\xC0\xAF", "??"},                    // overlong form of '/'
        {"\xED\xA0\x80", "???"},               // a surrogate
        {"\xF4\x90\x80\x80", "????"},          // beyond the last code point
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MpvRealControl::ClipText(c.raw), c.shown) << c.raw;
    // Huge tags are cut, never in the middle of a character.
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += "\xC3\xA9";
    const std::string cut = MpvRealControl::ClipText(huge);
    EXPECT_LE(cut.size(), MpvRealControl::kMaxTextBytes);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(MpvRealControl::ClipText(std::string(1 << 20, 'x')).size(), MpvRealControl::kMaxTextBytes);
}

TEST(MpvRealControl, HostsAndVolumes) {
    struct H { const char* address; const char* host; };
    for (const H h : {H{"rtsp://media.example:554/a.rm", "media.example"}, H{"http://u:p@h.example/x", "h.example"},
                      H{"http://[::1]:8080/a.ram", "::1"}, H{"/local/file.rm", ""}, H{"http://", ""}})
        EXPECT_EQ(MpvRealControl::HostOfAddress(h.address), h.host) << h.address;
    struct V { int volume, db; };
    for (const V v : {V{100, 0}, V{0, -10000}, V{-5, -10000}, V{50, -602}, V{10, -2000}, V{1, -4000}})
        EXPECT_EQ(MpvRealControl::HundredthsDbFromVolume(v.volume), v.db) << v.volume;
}

TEST_F(RealAdapterFixture, EventsComeInTheRealControlsOrder) {
    struct Step {
        std::function<void()> act;
        std::vector<std::string> events;
    };
    fake->duration = 2.0;
    fake->fileName = "/media/clip.rm";
    const Step steps[] = {
        {[&] { Start("/media/clip.rm"); }, {}},
        {[&] { fake->RaisePlayState(PlayState::Waiting); }, {"state:0>2", "buffering:0"}},
        {[&] { fake->RaiseOpenState(OpenState::Open); }, {"opened:/media/clip.rm|/media/clip.rm"}},
        {[&] { fake->position = 0.25; fake->RaisePlayState(PlayState::Playing); },
         {"state:2>3", "position:250/2000", "status:Playing"}},
        {[&] { fake->RaisePlayState(PlayState::Paused); }, {"state:3>4", "status:Paused"}},
        {[&] { fake->RaisePlayState(PlayState::Playing); }, {"state:4>3", "position:250/2000", "status:Playing"}},
        // The end: the last position is the length, then the stop and its text.
        {[&] { fake->position = 0; fake->RaisePlayState(PlayState::Stopped); },
         {"position:2000/2000", "state:3>0", "status:Stopped"}},
    };
    for (const Step& s : steps) {
        events.log.clear();
        s.act();
        EXPECT_EQ(events.log, s.events);
    }
    EXPECT_EQ(fake->opened, std::vector<std::string>{"/media/clip.rm"});
    EXPECT_EQ(control->GetPosition(), 2000);
}

TEST_F(RealAdapterFixture, PlayingWithoutBufferingStillBuffersFirst) {
    Start("/media/clip.rm");
    fake->RaisePlayState(PlayState::Playing);
    ASSERT_GE(events.log.size(), 2u);
    EXPECT_EQ(events.log[0], "state:0>2");
    EXPECT_EQ(events.log[1], "state:2>3");
}

TEST_F(RealAdapterFixture, UserStopIsNotTheEndAndResumeDoesNotReopen) {
    fake->duration = 5.0;
    Start("/media/clip.rm");
    fake->RaisePlayState(PlayState::Playing);
    fake->RaisePlayState(PlayState::Paused);
    control->Play();  // resume
    EXPECT_EQ(fake->opened.size(), 1u);
    EXPECT_EQ(fake->calls.back(), "play");
    fake->RaisePlayState(PlayState::Playing);
    fake->position = 1.5;
    events.log.clear();
    control->Stop();
    EXPECT_EQ(events.log, (std::vector<std::string>{"state:3>0", "status:Stopped"}));
    EXPECT_EQ(control->state(), RealState::Stopped);
    EXPECT_NE(control->GetPosition(), 5000);  // not the length: the clip did not end
    control->Play();  // after a stop, play opens the source again
    EXPECT_EQ(fake->opened.size(), 2u);
}

TEST_F(RealAdapterFixture, ErrorsContactingAndHugeTags) {
    Start("rtsp://media.example/live.rm");
    fake->RaiseOpenState(OpenState::Connecting);
    EXPECT_EQ(events.log.back(), "contacting:media.example");
    fake->RaisePlayState(PlayState::Waiting);
    events.log.clear();
    fake->RaiseError("network error \xFF");
    fake->RaisePlayState(PlayState::Stopped);
    EXPECT_EQ(events.log, (std::vector<std::string>{"error:network error ?", "state:2>0", "status:Stopped"}));

    fake->infoStrings[MediaInfoKind::Title] = std::string(1 << 20, 't');
    fake->infoStrings[MediaInfoKind::Author] = "Bad \xC3";
    EXPECT_EQ(control->GetTitle()->size(), MpvRealControl::kMaxTextBytes);
    EXPECT_EQ(*control->GetAuthor(), "Bad ?");
    EXPECT_EQ(control->GetCopyright().value_or("missing"), "");
}

TEST_F(RealAdapterFixture, VolumeMuteAndPositionInTheRealScale) {
    control->SetVolume(42);
    EXPECT_EQ(control->GetVolume(), 42);
    EXPECT_EQ(fake->volume, MpvRealControl::HundredthsDbFromVolume(42));
    control->SetVolume(500);
    EXPECT_EQ(control->GetVolume(), 100);
    control->SetMute(true);
    EXPECT_TRUE(control->GetMute());
    control->SetPosition(6000);
    EXPECT_EQ(fake->seeks.back(), 6.0);
    control->SetPosition(-1000);
    EXPECT_EQ(fake->seeks.back(), 0.0);
    control->PutMaintainAspect(true);
    control->FitPictureToWindow();
    EXPECT_EQ(fake->displaySizes.back(), DisplaySize::FitToWindow);
}
