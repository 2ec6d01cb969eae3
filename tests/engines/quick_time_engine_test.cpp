/*
 * Drives QuickTimeEngine against a FakeQuickTimeMovie and a FakeEngineWindow, checking the calls
 * made on the movie, the timers and bitmap set on the window, and what reaches the recording pane.
 * The fixture's factory makes each movie, records it in made, and lets the test steer its open
 * result. The engine opens a movie on Play(true); a MovieOpened timer tick then polls the movie's
 * open state, and only a movie that has opened is sized, shown and started with a Position timer.
 * Three plain tests cover the static text filter, the box fit and a missing movie layer.
 */
#include "engines/engine_ids.h"
#include "engines/movie_box.h"
#include "engines/quick_time_engine.h"
#include "media/media_entry.h"
#include "support/fake_engine_window.h"
#include "support/fake_quick_time_movie.h"
#include "support/recording_player_pane.h"

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::FakeEngineWindow;
using myravia::test::FakeQuickTimeMovie;
using myravia::test::RecordingPlayerPane;

namespace {

// made and openSucceeds are declared before engine, so they are constructed first and its factory
// can use them whenever it runs. Each new movie copies openSucceeds at that moment.
struct MovieFixture : ::testing::Test {
    std::vector<FakeQuickTimeMovie*> made;
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    bool openSucceeds = true;
    QuickTimeEngine engine{[this] {
        auto m = std::make_unique<FakeQuickTimeMovie>();
        m->openSucceeds = openSucceeds;
        made.push_back(m.get());
        return m;
    }};

    // The static_cast holds because the factory only ever makes FakeQuickTimeMovie. It is null
    // while the engine holds no movie.
    FakeQuickTimeMovie* movie() const { return static_cast<FakeQuickTimeMovie*>(engine.Movie()); }

    void SetUp() override {
        // A 400x400 window gives a 320x240 movie the box {0, 50, 400, 350}.
        window.width = 400;
        window.height = 400;
        engine.Create(&window, &pane);
    }

    // Opens a 320x240 movie of 10 seconds and lets the open notice run.
    void OpenAndStart(const std::string& address = "/media/clip.mov") {
        engine.SetAddress(address);
        engine.Play(true);
        ASSERT_NE(movie(), nullptr);
        movie()->width = 320;
        movie()->height = 240;
        // 6000 time units make the 10 seconds at a scale of 600; see TimesInTheMoviesScale.
        movie()->duration = 6000;
        movie()->openState = MovieOpenState::Open;
        // Calling OnTimer directly runs the open check that the window's timer would trigger.
        engine.OnTimer(EngineTimer::MovieOpened);
    }
};

}  // namespace

TEST(QuickTimeEngine, UserDataTextKeepsItsLeadingRunOfAllowedCharacters) {
    struct Case {
        std::string raw, shown;
    };
    const Case cases[] = {
        {"Movie Title: extra", "Movie Title"},
        {"Name, the second", "Name"},
        {"Version 1.5", "Version 1"},
        {"\xC2\xA9 2026 Vantrel", "\xC2\xA9 2026 Vantrel"},  // UTF-8 copyright sign
        {"\xA9"
         "2026",
         "\xC2\xA9"
         "2026"},  // Latin-1 copyright sign
        {"~`!@#$%^&*()_-+=/ ok", "~`!@#$%^&*()_-+=/ ok"},
        {"Caf\xC3\xA9 au lait", "Caf"},  // other letters end it
        {"Bad \xFF\xFE bytes", "Bad "},  // invalid UTF-8 ends it
        {std::string("Nul\0after", 9), "Nul"},
        {"", ""},
        {":leading colon", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuickTimeEngine::KeepUserDataText(c.raw), c.shown) << c.raw;
    // A huge tag is cut to a size a display can take.
    const std::string huge(1 << 20, 'a');
    EXPECT_EQ(QuickTimeEngine::KeepUserDataText(huge).size(), QuickTimeEngine::kMaxTextBytes);
}

// The aspect is height over width, and the box is left, top, right, bottom. A 0.75 picture in
// 400x400 is 400 wide and 300 high, leaving 50 above and 50 below. An aspect of 0 fills the
// window, and a 0x0 window gives an empty box.
TEST(QuickTimeEngine, FitKeepsTheAspectRatioCentred) {
    struct Case {
        int w, h;
        double aspect;
        MovieBox box;
    };
    const Case cases[] = {
        {400, 400, 0.75, {0, 50, 400, 350}},  // 320x240 in a square: bands above and below
        {400, 400, 240.0 / 320.0, {0, 50, 400, 350}},
        {400, 300, 1.0, {50, 0, 350, 300}},  // a square in a wide window: bands left and right
        {320, 240, 0.75, {0, 0, 320, 240}},  // the same ratio: the whole window
        {400, 300, 0.0, {0, 0, 400, 300}},   // no picture size known yet
        {0, 0, 0.75, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(MovieBox::fit(c.w, c.h, c.aspect), c.box) << c.w << "x" << c.h;
}

// A factory that returns no movie leaves the engine failed, with the missing bitmap shown. Play
// and stop then do nothing, and the engine reports no duration and NoClip.
TEST(QuickTimeEngine, MovieLayerMissingLeavesItsBitmapAndFails) {
    FakeEngineWindow window;
    RecordingPlayerPane pane;
    QuickTimeEngine engine([] { return std::unique_ptr<QuickTimeMovie>(); });
    engine.Create(&window, &pane);
    EXPECT_TRUE(engine.LoadFailed());
    EXPECT_EQ(window.bitmap, QuickTimeEngine::kBitmapMissing);
    EXPECT_EQ(pane.statusHistory.back(), "Initializing ...");
    engine.Play(false);
    engine.Stop();
    EXPECT_EQ(engine.GetDuration(), 0);
    EXPECT_EQ(engine.GetPlayState(), PlayState::NoClip);
}

// With a movie layer present, the engine is ready at once and sets no bitmap, unlike the failed
// case.
TEST_F(MovieFixture, CreationIsReadyWithoutABitmap) {
    EXPECT_TRUE(engine.IsReady());
    EXPECT_EQ(window.bitmap, 0);
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::None);
}

TEST_F(MovieFixture, AddressesOpenAsFileOrUrl) {
    struct Case {
        std::string address, call;
    };
    const Case cases[] = {
        {"/media/clip.mov", "openfile:/media/clip.mov"},
        {"file:///media/clip.mov", "openfile:/media/clip.mov"},
        {"http://host.example/clip.mov", "openurl:http://host.example/clip.mov"},
        {"rtsp://host.example/live.mov", "openurl:rtsp://host.example/live.mov"},
    };
    for (const Case& c : cases) {
        engine.SetAddress(c.address);
        engine.Play(true);
        ASSERT_NE(movie(), nullptr);
        ASSERT_GE(movie()->calls.size(), 2u) << c.address;
        EXPECT_EQ(movie()->calls[0], c.call);
        EXPECT_EQ(movie()->calls[1], "rewind");
        EXPECT_EQ(pane.status, "Loading ...");
        EXPECT_EQ(window.timers[EngineTimer::MovieOpened], QuickTimeEngine::kOpenWaitMs);
        EXPECT_FALSE(window.hostedVisible);
    }
}

// The pane's library title is set, yet the movie's own Title and Author texts fill the clip
// display.
TEST_F(MovieFixture, OpenNoticeWaitsForTheMovieThenStartsIt) {
    MediaEntry entry;
    entry.title = "Library Title";
    pane.entry = &entry;
    engine.SetAddress("/media/clip.mov");
    engine.Play(true);
    movie()->openState = MovieOpenState::Opening;
    engine.OnTimer(EngineTimer::MovieOpened);  // not open yet: asked again later
    EXPECT_TRUE(window.running(EngineTimer::MovieOpened));
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::None);

    movie()->width = 320;
    movie()->height = 240;
    movie()->duration = 6000;
    movie()->dataRate = 128000;
    movie()->texts[MovieTextType::Title] = "Movie Title: extra";
    movie()->texts[MovieTextType::Author] = "Vantrel";
    movie()->openState = MovieOpenState::Open;
    engine.OnTimer(EngineTimer::MovieOpened);
    EXPECT_FALSE(window.running(EngineTimer::MovieOpened));
    EXPECT_TRUE(pane.HasMessage("PictureSize:Native:320x240"));
    EXPECT_TRUE(window.hostedVisible);
    // 6000 units at a scale of 600 give a progress range of 10 seconds.
    EXPECT_EQ(pane.progressMax, 10);
    EXPECT_EQ(movie()->calls.back(), "start");
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::Playing);
    EXPECT_TRUE(window.running(EngineTimer::Position));
    EXPECT_EQ(pane.clip, "Movie Title\nVantrel\n");
    // The bandwidth is the movie's data rate, passed through unchanged.
    EXPECT_EQ(engine.GetBandwidth(), 128000);
    // {0, 50, 400, 350} centres the 320x240 picture in the 400x400 window.
    EXPECT_EQ(engine.Box(), (MovieBox{0, 50, 400, 350}));
    EXPECT_EQ(engine.GetImageWidth(), 320);
}

TEST_F(MovieFixture, MovieThatCannotOpenEndsSilently) {
    made.front()->openSucceeds = false;  // the movie made with the engine serves the first play
    engine.SetAddress("/media/missing.mov");
    // A refused open stops before the MovieOpened timer starts, and the status stays at Loading.
    engine.Play(true);
    EXPECT_EQ(pane.status, "Loading ...");
    EXPECT_FALSE(window.running(EngineTimer::MovieOpened));

    // The second play makes a new movie, which opens but later reports Failed. The tick then stops
    // the timer without showing the window or sending any event.
    engine.SetAddress("/media/broken.mov");
    engine.Play(true);
    movie()->openState = MovieOpenState::Failed;  // the layer gave up later
    engine.OnTimer(EngineTimer::MovieOpened);
    EXPECT_FALSE(window.running(EngineTimer::MovieOpened));
    EXPECT_EQ(pane.status, "Loading ...");
    EXPECT_FALSE(window.hostedVisible);
    EXPECT_TRUE(pane.events.empty());

    // Play pressed before any movie opened starts nothing that could fake an end.
    engine.Play(false);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::None);
}

// Pause records Paused and stops position ticks. Stop while paused touches nothing, while Stop
// while playing rewinds the time to 0.
TEST_F(MovieFixture, PauseStopAndPlayFollowTheOwnState) {
    OpenAndStart();
    movie()->time = 1200;
    engine.Pause();
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::Paused);
    EXPECT_EQ(pane.status, "Paused");
    EXPECT_FALSE(window.running(EngineTimer::Position));

    movie()->calls.clear();
    engine.Stop();  // stop while paused does nothing
    EXPECT_TRUE(movie()->calls.empty());
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::Paused);
    EXPECT_EQ(engine.GetPlayState(), PlayState::Playing);  // the position says so, the state stays
    engine.Stop();
    EXPECT_TRUE(movie()->calls.empty());

    engine.Play(false);  // continues from the paused point
    EXPECT_EQ(movie()->calls, std::vector<std::string>{"start"});
    EXPECT_EQ(movie()->time, 1200);
    engine.Stop();
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::Stopped);
    EXPECT_EQ(pane.status, "Stopped");
    EXPECT_EQ(movie()->time, 0);
}

// At a scale of 600, time 3000 shows as 00:05 of 00:10. A tick at time 6000, the duration, sends
// one EndOfMedia, marks the state Ended and rewinds, and GetPlayState then says NoClip.
TEST_F(MovieFixture, PositionTickAtTheDurationEndsAndRewinds) {
    OpenAndStart();
    movie()->time = 3000;
    engine.OnTimer(EngineTimer::Position);
    EXPECT_EQ(pane.time, "00:05 / 00:10");
    EXPECT_TRUE(pane.events.empty());
    movie()->time = 6000;
    engine.OnTimer(EngineTimer::Position);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::EndOfMedia), 1);
    EXPECT_EQ(engine.State(), QuickTimeEngine::OwnState::Ended);
    EXPECT_EQ(movie()->calls.back(), "rewind");
    EXPECT_EQ(engine.GetPlayState(), PlayState::NoClip);
}

TEST_F(MovieFixture, TimesInTheMoviesScale) {
    OpenAndStart();
    struct Case {
        long scale, value;
        double seconds;
    };
    // Seconds are units divided by the scale: 6000 / 600 = 10 and 2500 / 1000 = 2.5. Scales of 1,
    // 2 and -2 give 0, while 3 already divides, 6000 / 3 = 2000.
    for (const Case c : {Case{600, 6000, 10}, Case{1, 6000, 0}, Case{2, 6000, 0}, Case{-2, 6000, 0},
                         Case{3, 6000, 2000}, Case{1000, 2500, 2.5}}) {
        movie()->timeScale = c.scale;
        movie()->duration = c.value;
        movie()->time = c.value;
        EXPECT_DOUBLE_EQ(engine.GetDuration(), c.seconds) << c.scale;
        EXPECT_DOUBLE_EQ(engine.GetPosition(), c.seconds) << c.scale;
    }
    // At a scale of 600, one scan step is 600 units. FastForward takes 3000 to 3600, FastReverse
    // from 300 stops at 0 instead of -300, and Seek(4) sets 4 x 600 = 2400.
    movie()->timeScale = 600;
    movie()->time = 3000;
    engine.FastForward();
    EXPECT_EQ(movie()->time, 3600);
    movie()->time = 300;
    engine.FastReverse();
    EXPECT_EQ(movie()->time, 0);
    engine.Seek(4);
    EXPECT_EQ(movie()->time, 2400);
}

// The volume is 8.8 fixed point, so 256 is full volume. Levels 0, 1, 7, 12 and 13 give 256, 228,
// 114, 19 and 0.
TEST_F(MovieFixture, VolumeAndMuteInEightDotEight) {
    OpenAndStart();
    struct V {
        int level, volume;
    };
    for (const V v : {V{0, 256}, V{1, 228}, V{7, 114}, V{12, 19}, V{13, 0}}) {
        engine.SetVolume(v.level);
        EXPECT_EQ(movie()->volume, v.volume) << v.level;
    }
    movie()->volumePuts.clear();
    engine.SetVolume(14);  // 247 - 266 is below silence: not set
    EXPECT_TRUE(movie()->volumePuts.empty());
    // VolumeUp and VolumeDown move by 10 units, and VolumeUp stops at 256, so 250 becomes 256.
    movie()->volume = 100;
    engine.VolumeUp();
    EXPECT_EQ(movie()->volume, 110);
    engine.VolumeDown();
    engine.VolumeDown();
    EXPECT_EQ(movie()->volume, 90);
    movie()->volume = 250;
    engine.VolumeUp();
    EXPECT_EQ(movie()->volume, 256);
    engine.SetMute(true);
    EXPECT_TRUE(engine.IsMuted());
    EXPECT_TRUE(engine.GetMenuState().muted);
    // Unmuting puts back 256, the volume that was set before muting.
    engine.SetMute(false);
    EXPECT_EQ(movie()->volume, 256);
    // The menu offers scanning, but neither preview nor statistics.
    const EngineMenuState menu = engine.GetMenuState();
    EXPECT_TRUE(menu.scan);
    EXPECT_FALSE(menu.preview);
    EXPECT_FALSE(menu.statistics);
}

// The first movie comes from engine creation and the second open makes another, so two exist.
// Close removes the current movie, hides the window, stops position ticks and empties the clip
// display.
TEST_F(MovieFixture, NewPlayReplacesTheMovieAndCloseDeletesIt) {
    OpenAndStart();
    OpenAndStart("/media/second.mov");
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(movie(), made.back());
    EXPECT_EQ(movie()->calls.front(), "openfile:/media/second.mov");
    engine.Close();
    EXPECT_EQ(engine.Movie(), nullptr);
    EXPECT_FALSE(window.hostedVisible);
    EXPECT_FALSE(window.running(EngineTimer::Position));
    EXPECT_EQ(pane.clip, "");
}
