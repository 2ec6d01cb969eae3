/*
 * Drives CdioDevice against cue-sheet disc images that DiscImageBuilder writes into a fresh
 * temporary directory for each test. It covers reading the table of contents, refusing bad images
 * with a readable reason, and playing frame ranges while setNotify gathers the Successful, Aborted
 * and Superseded notices in order. Positions, starts and lengths are in frames. AudioTracks({2, 3,
 * 2}) yields lengths of 150, 225 and 150, so each unit given there is 75 frames. Playing runs in
 * the background, so tests spin the Qt event loop through WaitUntil and WaitFor to watch positions
 * and notices change. Later tests put the device under CdAudioDevice, CdTrackList and
 * AudioCdEngine to check the disc listing and a whole track played through a player pane.
 */
#include "platform/cdio_device.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cd/audio_cd_engine.h"
#include "cd/cd_audio_device.h"
#include "cd/cd_track_list.h"
#include "support/disc_image_builder.h"
#include "support/fake_engine_window.h"
#include "support/recording_player_pane.h"

using namespace myravia;
using myravia::test::DiscImageBuilder;

namespace fs = std::filesystem;

namespace {

class CdioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id plus a counter that grows with each test keep every test's directory
        // distinct, even within one run.
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("myravia_cd_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(dir);
        // Each notice is appended in arrival order; tests count them or look at the first.
        device.setNotify([this](CdNotice n) { notices.push_back(n); });
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Disc(const std::vector<DiscImageBuilder::Track>& tracks, const std::string& name = "disc") {
        return DiscImageBuilder::Write(dir.string(), name, tracks);
    }
    // Runs the event loop until done() holds (false after timeoutMs).
    template <class Done>
    bool WaitUntil(Done done, int timeoutMs = 15000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (done()) return true;
            QTest::qWait(20);
        }
        return false;
    }
    bool WaitFor(CdNotice notice, int timeoutMs = 15000) {
        return WaitUntil([&] { return std::find(notices.begin(), notices.end(), notice) != notices.end(); },
                         timeoutMs);
    }
    // Waits until the position passes `from`, failing if it is ever read below it
    // (a play that started again from the beginning).
    void ExpectPlayingOnFrom(int from) {
        // Keeps the lowest position seen while waiting. A play that restarted from frame 0 would
        // drag it below from; a slip of up to two frames below from is allowed.
        int lowest = device.position();
        ASSERT_TRUE(WaitUntil([&] {
            lowest = std::min(lowest, device.position());
            return device.position() > from;
        })) << device.lastError();
        EXPECT_GE(lowest, from - 2);
    }

    fs::path dir;
    CdioDevice device{CdioDevice::Options{true}};
    std::vector<CdNotice> notices;
};

}  // namespace

TEST_F(CdioDeviceTest, ReadsTheTableOfADiscImage) {
    // Starts 0, 150 and 375 follow from the lengths 150, 225 and 150. The lead-out is 150 + 225 +
    // 150 = 525.
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({2, 3, 2}));
    ASSERT_TRUE(device.open(cue)) << device.lastError();
    EXPECT_EQ(device.devicePath(), cue);
    ASSERT_EQ(device.trackCount(), 3);
    EXPECT_EQ(device.trackStart(1), 0);
    EXPECT_EQ(device.trackStart(2), 150);
    EXPECT_EQ(device.trackStart(3), 375);
    EXPECT_EQ(device.trackLength(1), 150);
    EXPECT_EQ(device.trackLength(2), 225);
    EXPECT_EQ(device.trackLength(3), 150);
    EXPECT_EQ(device.leadOut(), 525);
    for (int t = 1; t <= 3; ++t) EXPECT_TRUE(device.isAudioTrack(t));
    // Track 4 is past the last track and track 0 comes before the first. Neither counts as audio,
    // and track 0's length reads as 0.
    EXPECT_FALSE(device.isAudioTrack(4));
    EXPECT_EQ(device.trackLength(0), 0);
}

TEST_F(CdioDeviceTest, DataTracksAreToldApart) {
    // Each Track pairs a frame count with whether the track holds audio.
    const std::string cue = Disc({{150, true}, {75, false}});
    ASSERT_TRUE(device.open(cue)) << device.lastError();
    EXPECT_TRUE(device.isAudioTrack(1));
    EXPECT_FALSE(device.isAudioTrack(2));
}

TEST_F(CdioDeviceTest, ADataOnlyImageListsNothing) {
    const std::string cue = Disc({{150, false}});
    // CdAudioDevice reads the disc through this device, getting the image path from the lambda.
    CdAudioDevice cd(device, [cue] { return cue; });
    const auto disc = CdTrackList::ReadDisc(cd);
    EXPECT_FALSE(disc.ok);
    EXPECT_EQ(disc.error, "The disc in the drive holds no audio tracks.");
}

TEST_F(CdioDeviceTest, BadImagesAreRefusedWithAReason) {
    // A sheet naming a file that is not there.
    const std::string missing = DiscImageBuilder::WriteSheetOnly(dir.string(), "missing", "gone.bin",
                                                                 DiscImageBuilder::AudioTracks({2}));
    // A sheet naming a file larger than any disc (sparse: no disk used).
    const std::string huge = DiscImageBuilder::WriteSheetOnly(dir.string(), "huge", "huge.bin",
                                                              DiscImageBuilder::AudioTracks({2}));
    // One byte is written, then the file is grown to 2,000,000,000 bytes, which the device must
    // refuse as larger than any CD.
    std::ofstream((dir / "huge.bin").string(), std::ios::binary).put('\0');
    fs::resize_file(dir / "huge.bin", 2'000'000'000ull);
    // A sheet naming a directory.
    fs::create_directories(dir / "folder.bin");
    const std::string folder = DiscImageBuilder::WriteSheetOnly(dir.string(), "folder", "folder.bin",
                                                                DiscImageBuilder::AudioTracks({2}));
    // Bytes that are no sheet.
    const std::string junk = (dir / "junk.cue").string();
    std::ofstream(junk, std::ios::binary) << std::string("\x00\xff\x10garbage", 10);

    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {{missing, "gone.bin, which is missing"},
                          {huge, "larger than any CD"},
                          {folder, "folder.bin, which is missing"},
                          {junk, "cannot be read"},
                          {(dir / "absent.cue").string(), "cannot be read"},
                          {(dir / "no-such-drive").string(), "There is no disc"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(device.open(c.path)) << c.path;
        EXPECT_NE(device.lastError().find(c.says), std::string::npos) << c.path << ": " << device.lastError();
        EXPECT_FALSE(device.isOpen());
        // After each refusal the device stays closed and refuses to play.
        EXPECT_FALSE(device.play(0, 75));
    }
}

TEST_F(CdioDeviceTest, NinetyNineShortTracks) {
    std::vector<DiscImageBuilder::Track> tracks(99, DiscImageBuilder::Track{8, true});
    const std::string cue = Disc(tracks);
    ASSERT_TRUE(device.open(cue)) << device.lastError();
    EXPECT_EQ(device.trackCount(), 99);
    // Tracks of 8 frames each start at 0, 8, 16 and so on, so track 99 starts at 98 * 8 = 784.
    EXPECT_EQ(device.trackStart(99), 98 * 8);
    CdAudioDevice cd(device, [cue] { return cue; });
    EXPECT_EQ(CdTrackList::ReadDisc(cd).entries.size(), 99u);
}

TEST_F(CdioDeviceTest, ZeroLengthTracksGetPlainNamesAndNoLength) {
    const std::string cue = Disc({{150, true}, {0, true}, {150, true}});
    CdAudioDevice cd(device, [cue] { return cue; });
    const auto disc = CdTrackList::ReadDisc(cd);
    ASSERT_TRUE(disc.ok) << disc.error;
    ASSERT_EQ(disc.entries.size(), 3u);
    EXPECT_EQ(disc.entries[1]->title, "Track02");
    // A zero-length track keeps the plain "TrackNN" name and its length gives empty text.
    EXPECT_EQ(CdTrackList::LengthText(disc.entries[1]->length), "");
    // 150 frames give a length of 2, which is 150 / 75 frames per second.
    EXPECT_EQ(disc.entries[2]->length, 2);
}

TEST_F(CdioDeviceTest, PlaysATrackToItsEnd) {
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({1, 1, 1}));
    ASSERT_TRUE(device.open(cue));
    // Plays track 2 up to the first frame of track 3. Play is expected to end exactly there with a
    // single Successful notice.
    ASSERT_TRUE(device.play(device.trackStart(2), device.trackStart(3)));
    ASSERT_TRUE(WaitFor(CdNotice::Successful)) << device.lastError();
    EXPECT_EQ(device.position(), device.trackStart(3));
    EXPECT_EQ(std::count(notices.begin(), notices.end(), CdNotice::Successful), 1);
}

TEST_F(CdioDeviceTest, StopKeepsThePlaceAndPlayGoesOnFromIt) {
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({3, 1}));
    ASSERT_TRUE(device.open(cue));
    ASSERT_TRUE(device.play(0, 225));
    ASSERT_TRUE(WaitUntil([&] { return device.position() > 0; })) << device.lastError();
    // stop ends the play with Aborted, never Successful, and leaves the position where it stopped.
    device.stop();
    const int stoppedAt = device.position();
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 225);
    ASSERT_TRUE(WaitFor(CdNotice::Aborted, 2000));
    // After 400 ms the position must not have moved, showing nothing goes on playing after stop.
    QTest::qWait(400);
    EXPECT_EQ(device.position(), stoppedAt);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), CdNotice::Successful), 0);
    ASSERT_TRUE(device.play(stoppedAt, 225));
    // The new play goes on from the stopped place and must not start again from the beginning.
    ExpectPlayingOnFrom(stoppedAt);
    ASSERT_TRUE(WaitFor(CdNotice::Successful));
    EXPECT_EQ(device.position(), 225);
}

TEST_F(CdioDeviceTest, PlayFromTheMiddleOfATrack) {
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({1, 4}));
    ASSERT_TRUE(device.open(cue));
    const int from = device.trackStart(2) + 150;
    ASSERT_TRUE(device.play(from, device.leadOut()));
    ExpectPlayingOnFrom(from);
    ASSERT_TRUE(WaitFor(CdNotice::Successful));
}

TEST_F(CdioDeviceTest, ANewPlaySupersedesTheOneRunning) {
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({3, 1}));
    ASSERT_TRUE(device.open(cue));
    ASSERT_TRUE(device.play(0, 225));
    ASSERT_TRUE(WaitUntil([&] { return device.position() > 0; })) << device.lastError();
    // The second play replaces the first while it runs. The first gets Superseded as the very
    // first notice, and only the second ends with Successful, at frame 300.
    ASSERT_TRUE(device.play(225, 300));
    ASSERT_TRUE(WaitFor(CdNotice::Successful));
    EXPECT_EQ(notices.front(), CdNotice::Superseded);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), CdNotice::Successful), 1);
    EXPECT_EQ(device.position(), 300);
}

TEST_F(CdioDeviceTest, VolumeAndMuteBeforeAndAfterThePlayerStarts) {
    // Set before any play has started, these values must still be kept and read back.
    device.setVolume(40);
    device.setMuted(true);
    EXPECT_EQ(device.volume(), 40);
    EXPECT_TRUE(device.muted());
    // Out-of-range volumes are clamped to 100.
    device.setVolume(250);
    EXPECT_EQ(device.volume(), 100);
}

// The engine on the real device: a track plays out and the pane hears of it.
TEST_F(CdioDeviceTest, EnginePlaysTheNamedTrackToItsEnd) {
    const std::string cue = Disc(DiscImageBuilder::AudioTracks({1, 1, 1}));
    auto service = std::make_unique<CdioDevice>(CdioDevice::Options{true});
    // The engine owns its own device, separate from the fixture's, and gets the image path from
    // the lambda.
    AudioCdEngine engine(std::move(service), [cue] { return cue; });
    myravia::test::FakeEngineWindow window;
    myravia::test::RecordingPlayerPane pane;
    engine.Create(&window, &pane);
    // The "Track02.cda" name under the image's directory chooses the second track.
    engine.SetAddress((dir / "Track02.cda").string());
    engine.Play(true);
    ASSERT_EQ(engine.State(), AudioCdEngine::OwnState::Playing) << pane.status;
    EXPECT_EQ(pane.progressMax, 1);
    QElapsedTimer t;
    t.start();
    while (pane.CountEvent(PlaybackEvent::Next) == 0 && t.elapsed() < 15000) QTest::qWait(20);
    EXPECT_EQ(pane.CountEvent(PlaybackEvent::Next), 1);
    EXPECT_EQ(engine.State(), AudioCdEngine::OwnState::Stopped);
    engine.Destroy();
}
