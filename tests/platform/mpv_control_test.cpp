// The libmpv control on its own: what it reports when a clip cannot play.
#include "platform/mpv_control.h"
#include "support/test_media.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace myravia;
using myravia::test::TestMedia;

namespace {

// Events in arrival order, with the description read when the error arrives.
class RecordingEvents : public MediaPlayerControlEvents {
public:
    explicit RecordingEvents(const MediaPlayerControl& control) : control_(control) {}
    std::vector<std::string> errors;
    std::vector<std::string> order;  // "error", "stopped", "playing"
    // Every play and open state and the end, with the clip's name at each opening.
    std::vector<std::string> all;

    void OnEndOfStream(int) override { all.push_back("end"); }
    void OnBuffering(bool) override {}
    void OnError() override {
        order.push_back("error");
        errors.push_back(control_.GetIsErrorPending() ? control_.GetErrorDescription() : "(none pending)");
    }
    void OnOpenStateChange(OpenState, OpenState state) override {
        if (state == OpenState::Open) all.push_back("open " + control_.GetFileName());
        if (state == OpenState::Closed) all.push_back("closed");
    }
    void OnPlayStateChange(PlayState, PlayState state) override {
        all.push_back("play state " + std::to_string(static_cast<int>(state)));
        if (state == PlayState::Stopped) order.push_back("stopped");
        if (state == PlayState::Playing) order.push_back("playing");
    }

private:
    const MediaPlayerControl& control_;
};

class MpvControlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        MpvControl::Options options;
        options.videoOutput = false;
        options.nullAudio = true;
        control = MpvControl::Create(options);
        ASSERT_NE(control, nullptr);
        events = std::make_unique<RecordingEvents>(*control);
        control->SetEvents(events.get());
    }
    void TearDown() override {
        if (control) control->SetEvents(nullptr);
    }

    // 100 KB that no demuxer recognises, under a name that promises a video.
    std::string RandomBytes(const std::string& name) {
        std::mt19937 random(7);
        std::string bytes(100 * 1024, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xff);
        return media.WriteBytes(name, bytes);
    }

    TestMedia media;
    std::unique_ptr<MpvControl> control;
    std::unique_ptr<RecordingEvents> events;
};

}  // namespace

TEST_F(MpvControlFixture, AClipThatCannotPlayReportsAClearDescription) {
    struct Case {
        const char* name;
        std::string address;
        const char* description;
    };
    const Case cases[] = {
        {"random bytes named .mp4", RandomBytes("random.mp4"),
         "The file is not in a format that can be played, or it is damaged."},
        {"missing file", media.Path("missing.mp4"), "The file was not found."},
        {"refused address", "http://127.0.0.1:1/clip.mp4", "The address could not be opened."},
        // The playback library's own schemes never reach it, whoever asks.
        {"edit list", "edl://" + RandomBytes("a.mp4") + ",0,1", "The address is not supported."},
        {"filter graph", "av://lavfi:sine", "The address is not supported."},
        {"descriptor", "fd://0", "The address is not supported."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->errors.clear();
        events->order.clear();
        control->Open(c.address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !events->errors.empty(); }, 10000));
        EXPECT_EQ(events->errors, std::vector<std::string>{c.description});
        EXPECT_TRUE(control->GetIsErrorPending());
        // The error comes before the stop, so the stop is what a display shows last;
        // an address refused at once leaves a stopped control stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->GetPlayState() == PlayState::Stopped; }, 3000));
        if (events->order.size() == 1) {
            EXPECT_EQ(events->order.back(), "error");
            EXPECT_EQ(std::string(c.description), "The address is not supported.");
            continue;
        }
        EXPECT_EQ(events->order.back(), "stopped");
        EXPECT_EQ(events->order[events->order.size() - 2], "error");
    }
}

TEST_F(MpvControlFixture, AnErrorOfAClipAlreadyReplacedIsNotReported) {
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    control->Open(RandomBytes("random.mp4"));
    control->Open(wav);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->GetPlayState() == PlayState::Playing; }, 10000));
    // mpv's notices come in order: the replaced clip's end arrived before the
    // new clip played, and it was dropped.
    EXPECT_TRUE(events->errors.empty());
    EXPECT_FALSE(control->GetIsErrorPending());
    EXPECT_EQ(events->order, std::vector<std::string>{"playing"});
}

// Addresses that would turn the playback library against the user's files,
// given directly and inside the play lists it reads itself: the victim file
// keeps its contents, and a direct address is refused with a message.
TEST_F(MpvControlFixture, HostileAddressesAndListEntriesWriteNoFile) {
    const std::string victim = media.WriteBytes("victim.txt", "original");
    const std::string graph =
        "av://lavfi:sine=d=1,ametadata=mode=add:key=k:value=X,ametadata=mode=print:file=" + victim + ":key=k";
    const std::string wrapped = "file://" + graph;
    struct Case {
        const char* name;
        std::string address;
        bool refusedAtOnce;
    };
    const Case cases[] = {
        {"filter graph", graph, true},
        {"filter graph behind file://", wrapped, true},
        {"filter graph behind file:// with a host", "file://localhost/" + graph, false},
        {".m3u", media.WriteBytes("list.m3u", "#EXTM3U\n" + wrapped + "\n" + graph + "\n"), false},
        {".pls",
         media.WriteBytes("list.pls",
                          "[playlist]\nFile1=" + wrapped + "\nFile2=" + graph + "\nNumberOfEntries=2\n"),
         false},
        {".asx",
         media.WriteBytes("list.asx", "<asx version=\"3.0\"><entry><ref href=\"" + wrapped +
                                          "\"/></entry><entry><ref href=\"" + graph + "\"/></entry></asx>\n"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        media.WriteBytes("victim.txt", "original");
        events->errors.clear();
        events->order.clear();
        control->Open(c.address);
        const bool refused = events->errors.size() == 1 && !events->errors[0].empty();
        EXPECT_TRUE(refused || !c.refusedAtOnce);
        // Whatever was opened has ended, with an error or the end of the list.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !events->errors.empty() ||
                       (!events->order.empty() && control->GetPlayState() == PlayState::Stopped);
            },
            10000));
        QTest::qWait(300);
        EXPECT_TRUE(media.ReadBytes(victim) == "original") << "the victim file was written";
    }
}

// A file address is decoded (RFC 8089): "%20" is a blank of the name.
TEST_F(MpvControlFixture, AFileAddressWithEscapesPlaysTheFileItNames) {
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    const std::string wav = media.SineWav("a b.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    std::string escaped = "file://";
    for (char c : wav) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    control->Open(escaped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->GetPlayState() == PlayState::Playing; }, 10000))
        << (events->errors.empty() ? std::string() : events->errors[0]);
    EXPECT_TRUE(events->errors.empty());
}

// A play list opened as one clip: libmpv plays its entries one after the
// other, and the clip is over (closed, stopped, at its end) only after the
// last; an entry that cannot play is passed over.
TEST_F(MpvControlFixture, APlayListPlaysThroughItsEntriesAsOneClip) {
    const std::string a = media.SineWav("a.wav", 0.4);
    const std::string b = media.SineWav("b.wav", 0.4);
    const std::string broken = RandomBytes("broken.wav");
    const std::string list = media.WriteBytes("list.m3u", "#EXTM3U\n" + a + "\n" + broken + "\n" + b + "\n");
    control->Open(list);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::find(events->all.begin(), events->all.end(), "end") != events->all.end(); },
        20000));
    QTest::qWait(100);
    const std::vector<std::string>& all = events->all;
    std::vector<std::string> opened;
    for (const std::string& e : all)
        if (e.rfind("open ", 0) == 0) opened.push_back(e.substr(5));
    EXPECT_EQ(opened, (std::vector<std::string>{a, b}));
    // Stopped and closed once, at the very end.
    const std::string stopped = "play state " + std::to_string(static_cast<int>(PlayState::Stopped));
    EXPECT_EQ(std::count(all.begin(), all.end(), stopped), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "closed"), 1);
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
              (std::vector<std::string>{stopped, "closed", "end"}));
    EXPECT_FALSE(control->GetIsErrorPending());

    // Stopped while the list plays: stopped at once, and nothing follows.
    control->Open(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->GetPlayState() == PlayState::Playing; }, 10000));
    events->all.clear();
    control->Stop();
    QTest::qWait(1200);
    EXPECT_EQ(std::count(events->all.begin(), events->all.end(),
                         "play state " + std::to_string(static_cast<int>(PlayState::Playing))),
              0);
}

// Frames are handed to the window without a copy: a frame the window still
// holds is never drawn over by the frames after it, every pixel is opaque (a
// translucent window would show through), and a new size is drawn at once
// the window asks for it.
TEST(MpvControlPicture, AHeldFrameStaysAsDrawnWhileLaterFramesComeAndANewSizeIsDrawn) {
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    TestMedia media;
    // A moving picture: every frame differs from the one before.
    const std::string clip =
        media.Encode("moving.mp4", "-f lavfi -i testsrc2=size=160x120:rate=25:duration=4",
                     "-c:v mpeg4 -q:v 3 -pix_fmt yuv420p");
    ASSERT_FALSE(clip.empty());
    MpvControl::Options options;
    options.videoOutput = true;
    options.nullAudio = true;
    std::unique_ptr<MpvControl> control = MpvControl::Create(options);
    ASSERT_NE(control, nullptr);
    struct FrameCount : RecordingEvents {
        using RecordingEvents::RecordingEvents;
        int count = 0;
        void OnVideoFrame() override { ++count; }
    } frames(*control);
    control->SetEvents(&frames);
    control->Open(clip);

    VideoFrame held;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            held = control->LatestVideo(160, 120);
            return !held.empty() && held.width == 160;
        },
        10000));
    const std::vector<std::uint32_t> asDrawn = *held.pixels;
    const int seen = frames.count;
    VideoFrame later;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            later = control->LatestVideo(160, 120);
            return frames.count >= seen + 8 && !later.empty() && later.pixels != held.pixels &&
                   *later.pixels != asDrawn;
        },
        10000));
    EXPECT_EQ(*held.pixels, asDrawn) << "a frame the window holds was drawn over";
    for (const VideoFrame* frame : {&held, &later}) {
        const bool opaque = std::all_of(frame->pixels->begin(), frame->pixels->end(),
                                        [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
        EXPECT_TRUE(opaque);
    }

    VideoFrame smaller;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            smaller = control->LatestVideo(80, 60);
            return !smaller.empty() && smaller.width == 80 && smaller.height == 60;
        },
        10000));
    EXPECT_EQ(smaller.pixels->size(), 80u * 60u);
    control->SetEvents(nullptr);
}
