/*
 * Tests MpvQuickTimeMovie over a fake media player control whose fields the test sets and whose
 * open, play, end and error events it raises by hand. The movie reports time in units of 600 per
 * second, so 2.5 s reads as 1500 and a time of 900 seeks to 1.5 s. Volume runs from 0 to 256 and
 * is passed on as hundredths of a decibel. Requests made before the clip is loaded, such as going
 * to the beginning, are held and carried out when the Open event comes.
 */
#include "platform/mpv_quick_time_movie.h"
#include "support/fake_media_player_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;

namespace {

struct MovieAdapterFixture : ::testing::Test {
    FakeMediaPlayerControl* fake = nullptr;
    std::unique_ptr<MpvQuickTimeMovie> movie;
    std::filesystem::path file;

    void SetUp() override {
        auto f = std::make_unique<FakeMediaPlayerControl>();
        // The raw pointer is taken before ownership moves to the movie. It stays valid as long as
        // the movie lives.
        fake = f.get();
        movie = std::make_unique<MpvQuickTimeMovie>(std::move(f));
        file = std::filesystem::temp_directory_path() / "mv_qt_adapter.mov";
        // Writes a small real file so the path passes OpenFile's checks that reject missing files
        // and folders.
        std::ofstream(file) << "moov";
    }
    void TearDown() override { std::filesystem::remove(file); }

    // The control opens the clip: 320x240, 2.5 seconds, playing.
    void Loaded() {
        // Size and duration are set before the Open event, because the movie reads them when that
        // event arrives.
        fake->width = 320;
        fake->height = 240;
        fake->duration = 2.5;
        fake->RaiseOpenState(OpenState::Open);
        fake->RaisePlayState(PlayState::Playing);
    }
};

}  // namespace

TEST_F(MovieAdapterFixture, OpenRequestsThatCannotBeMadeFailAtOnce) {
    EXPECT_FALSE(movie->OpenFile(""));
    EXPECT_FALSE(movie->OpenFile("/no/such/movie.mov"));
    EXPECT_FALSE(movie->OpenFile(std::filesystem::temp_directory_path().string()));  // a folder
    EXPECT_FALSE(movie->OpenUrl(""));
    // Every refused request is refused before the control is asked to open anything, and the state
    // stays None.
    EXPECT_TRUE(fake->opened.empty());
    EXPECT_EQ(movie->GetOpenState(), MovieOpenState::None);
}

TEST_F(MovieAdapterFixture, OpensHeldAtTheBeginningUntilStarted) {
    ASSERT_TRUE(movie->OpenFile(file.string()));
    EXPECT_EQ(movie->GetOpenState(), MovieOpenState::Opening);
    // Asked before loading, the stop is kept and carried out on Open, so the Open event brings a
    // pause and a seek to 0.0.
    movie->GoToBeginningAndStop();  // before the clip is loaded: done when it is
    fake->width = 320;
    fake->height = 240;
    fake->duration = 2.5;
    fake->RaiseOpenState(OpenState::Open);
    EXPECT_EQ(movie->GetOpenState(), MovieOpenState::Open);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"open", "pause"}));
    EXPECT_EQ(fake->seeks, std::vector<double>{0.0});
    // 2.5 s × 600 = 1500.
    EXPECT_EQ(movie->GetDuration(), 1500);
    EXPECT_EQ(movie->GetNaturalWidth(), 320);
    EXPECT_EQ(movie->GetNaturalHeight(), 240);

    // The fake reads as paused so that Start sends play.
    fake->playState = PlayState::Paused;
    movie->Start();
    EXPECT_EQ(fake->calls.back(), "play");
}

TEST_F(MovieAdapterFixture, TheEndReadsAsTheDurationAndStartPlaysAgain) {
    ASSERT_TRUE(movie->OpenFile(file.string()));
    Loaded();
    fake->position = 1.0;
    // 1.0 s × 600 = 600.
    EXPECT_EQ(movie->GetTime(), 600);
    fake->position = 0;  // the control lets the clip go at its end
    fake->RaisePlayState(PlayState::Stopped);
    fake->RaiseEndOfStream();
    // After the end of stream the time reads as the full duration, even though the control's
    // position went back to 0.
    EXPECT_EQ(movie->GetTime(), movie->GetDuration());
    movie->GoToBeginningAndStop();
    EXPECT_EQ(movie->GetTime(), 0);
    movie->Start();
    // The control let the clip go at its end, so Start after the end opens the same file a second
    // time.
    EXPECT_EQ(fake->opened, (std::vector<std::string>{file.string(), file.string()}));
    movie->SetTime(900);
    // 900 / 600 = 1.5 s.
    EXPECT_EQ(fake->seeks.back(), 1.5);
}

TEST_F(MovieAdapterFixture, FailuresWhileOpeningAreReported) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"error", [&] { fake->RaiseError("unrecognized file format"); }},
        {"stopped", [&] { fake->RaisePlayState(PlayState::Stopped); }},
    };
    for (const Case& c : cases) {
        // Each case reopens from a waiting state, so an error or a stop before Open marks the open
        // as Failed.
        fake->playState = PlayState::Waiting;
        ASSERT_TRUE(movie->OpenUrl("http://host.example/a.mov"));
        c.fail();
        EXPECT_EQ(movie->GetOpenState(), MovieOpenState::Failed) << c.name;
    }
    // Once open, a later error does not undo the open.
    ASSERT_TRUE(movie->OpenFile(file.string()));
    Loaded();
    fake->RaiseError("late");
    EXPECT_EQ(movie->GetOpenState(), MovieOpenState::Open);
}

TEST_F(MovieAdapterFixture, VolumeTextsAndRate) {
    struct V {
        int volume, db;
    };
    // 256 is full volume (0 dB) and anything above it reads the same. Zero or less is silence
    // (-10000). Half volume, 128, gives -602, about -6.02 dB.
    for (const V v : {V{256, 0}, V{300, 0}, V{0, -10000}, V{128, -602}, V{-4, -10000}})
        EXPECT_EQ(MpvQuickTimeMovie::HundredthsDbFromVolume(v.volume), v.db) << v.volume;
    movie->SetVolume(400);
    // 400 is clamped to 256.
    EXPECT_EQ(movie->GetVolume(), 256);
    movie->SetVolume(19);
    EXPECT_EQ(movie->GetVolume(), 19);
    EXPECT_EQ(fake->volume, MpvQuickTimeMovie::HundredthsDbFromVolume(19));

    fake->infoStrings[MediaInfoKind::Title] = "Movie Title";
    fake->infoStrings[MediaInfoKind::Author] = "Vantrel";
    EXPECT_EQ(movie->GetUserDataText(MovieTextType::Title).value_or(""), "Movie Title");
    EXPECT_EQ(movie->GetUserDataText(MovieTextType::Author).value_or(""), "Vantrel");
    EXPECT_FALSE(movie->GetUserDataText(MovieTextType::Copyright).has_value());
    // A text type with no mapping reads as absent, just like a missing tag.
    EXPECT_FALSE(movie->GetUserDataText(static_cast<MovieTextType>(0x12345678)).has_value());
    fake->bandwidth = 96000;
    EXPECT_EQ(movie->GetDataRate(), 96000);
}
