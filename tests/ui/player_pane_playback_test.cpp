// The player pane over the real libmpv control with null outputs.
#include "engines/engine_ids.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "engines/windows_media_engine.h"
#include "base/app_paths.h"
#include "platform/mpv_control.h"
#include "base/settings_store.h"
#include "skin/skin_label.h"
#include "skin/skin_progress.h"
#include "support/skin_fixture.h"
#include "support/test_media.h"
#include "ui/library_pane_link.h"
#include "ui/player_pane.h"
#include "ui/player_pane_frame_link.h"

#include <QTest>

#include <gtest/gtest.h>

#include <regex>

using namespace myravia;
using myravia::test::SkinFixture;
using myravia::test::TestMedia;

namespace {

class FrameStandIn : public PlayerPaneFrameLink {
public:
    QRect frame{0, 0, 481, 284};
    QSize natural{480, 283};
    std::vector<std::string> calls;
    std::vector<PlaybackEvent> events;
    std::vector<std::string> entryFiles;

    QRect FrameRect() const override { return frame; }
    bool IsFrameMaximized() const override { return false; }
    void RestoreFrame() override {}
    QSize FrameNaturalSize() const override { return natural; }
    QSize SnapFrameSize(const QSize& s) const override { return s.expandedTo(natural); }
    void MoveFrame(const QRect& r) override { frame = r; }
    void OnPlaybackEvent(PlaybackNotice n, MediaEntry* e) override {
        events.push_back(n.event);
        entryFiles.push_back(e ? e->file : "");
    }
    LibraryPaneLink* LibraryPane() override { return nullptr; }
    void ShowFullScreen(MediaView*) override {}
    void OnClipAboutToStart() override { calls.push_back("ClipAboutToStart"); }
    void OnMissingPlayer(const std::string& p) override { calls.push_back("MissingPlayer:" + p); }
    void OnMaximize() override {}

    int count(PlaybackEvent event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

class PanePlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
        AppPaths::overrideRoot(media.dir());
        settings = std::make_unique<SettingsStore>(media.Path("player.ini"));
        pane = std::make_unique<PlayerPane>(
            &owner, settings.get(),
            [] {
                MpvControl::Options options;
                options.videoOutput = false;
                options.nullAudio = true;
                return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
            },
            nullptr, &skins.manager());
        pane->show();
    }

    TestMedia media;
    SkinFixture skins;
    FrameStandIn owner;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<PlayerPane> pane;
};

}  // namespace

TEST_F(PanePlaybackFixture, WavPlaysThroughThePaneToTheMainWindow) {
    const std::string wav = media.SineWav("tone.wav", 3.0);
    ASSERT_FALSE(wav.empty());
    pane->OpenMedia(wav);
    EXPECT_EQ(owner.calls, std::vector<std::string>{"ClipAboutToStart"});

    // The time display runs while the clip plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->timeDisplay()->text().isEmpty(); }, 10000));
    const std::string time = pane->timeDisplay()->text().toStdString();
    EXPECT_TRUE(std::regex_match(time, std::regex("00:0[0-3] / 00:03"))) << time;
    EXPECT_EQ(pane->positionSlider()->maximum(), 3);

    // Seeking by the slider.
    pane->positionSlider()->SetPosition(2);
    pane->SeekToSlider();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->mediaView()->GetPosition() >= 2.0; }, 3000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.count(PlaybackEvent::EndOfMedia) > 0; }, 10000));
    EXPECT_EQ(owner.events.front(), PlaybackEvent::PlayStateChanged);  // play state first
    EXPECT_EQ(owner.entryFiles.back(), wav);
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 0);
}

TEST_F(PanePlaybackFixture, VideoFitsTheWindowToItsPicture) {
    const std::string clip = media.SolidVideo("blue.mp4", 320, 240, 1.0, "0000ff", false);
    ASSERT_FALSE(clip.empty());
    pane->OpenMedia(clip);
    // 320 by 240 in the 230 by 170 video area: 90 by 70 more than the natural size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->mediaSize() == QSize(320, 240); }, 10000));
    EXPECT_EQ(owner.frame.size(), owner.natural + QSize(90, 70));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.count(PlaybackEvent::EndOfMedia) > 0; }, 10000));
}

// A Real clip smaller than the video area: the frame stays at its natural
// size, and the drawn picture sits in the middle of the view at its own size.
TEST_F(PanePlaybackFixture, ASmallRealClipIsDrawnInTheMiddleOfTheVideoArea) {
    pane = std::make_unique<PlayerPane>(
        &owner, settings.get(),
        [] {
            MpvControl::Options options;
            options.videoOutput = true;
            options.nullAudio = true;
            return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
        },
        nullptr, &skins.manager());
    pane->show();
    const std::string clip = media.Encode(
        "small.rm", "-f lavfi -i color=c=red:size=176x144:rate=15:duration=3 -f lavfi -i sine=duration=3",
        "-c:v rv20 -c:a ac3");
    ASSERT_FALSE(clip.empty());
    pane->OpenMedia(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->mediaSize() == QSize(176, 144); }, 10000));
    EXPECT_EQ(owner.frame.size(), owner.natural);
    MediaView* view = pane->mediaView();
    ASSERT_GT(view->width(), 176);
    ASSERT_GT(view->height(), 144);
    EngineWidget* widget = view->CurrentEngineWidget();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget->Picture().isNull(); }, 10000));

    // The red box of the drawn view.
    const QImage shot = view->grab().toImage();
    QRect red;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_EQ(red, QRect((view->width() - 176) / 2, (view->height() - 144) / 2, 176, 144))
        << "red at " << red.x() << "," << red.y() << " size " << red.width() << "x" << red.height() << " in "
        << view->width() << "x" << view->height();
}

TEST_F(PanePlaybackFixture, StopAndMissingFile) {
    const std::string wav = media.SineWav("tone.wav", 5.0);
    pane->OpenMedia(wav);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pane->mediaView()->GetPlayState() == PlayState::Playing; }, 10000));
    pane->onButtonCommand(ToCommandId(PlayerPaneCommand::Stop), nullptr);  // Stop
    pane->onButtonCommand(ToCommandId(PlayerPaneCommand::Stop), nullptr);
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 1);

    // A missing file: the engine reports mpv's error for it. mpv's notices
    // come in order, so the stopped clip's own end has arrived before it.
    auto* engine = dynamic_cast<WindowsMediaEngine*>(pane->mediaView()->Engine(EngineKind::WindowsMedia));
    ASSERT_NE(engine, nullptr);
    pane->OpenMedia(media.Path("nowhere.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->LastError().empty(); }, 10000));
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 1);
    EXPECT_EQ(owner.count(PlaybackEvent::EndOfMedia), 0);
    EXPECT_EQ(pane->mediaView()->GetPlayState(), PlayState::Stopped);
}

TEST_F(PanePlaybackFixture, UnplayableClipInAPlaylistRunIsLoggedAndTheRunPlaysOn) {
    std::string bytes(100 * 1024, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const std::string garbage = media.WriteBytes("garbage.mp4", bytes);
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    auto* engine = dynamic_cast<WindowsMediaEngine*>(pane->mediaView()->Engine(EngineKind::WindowsMedia));
    ASSERT_NE(engine, nullptr);

    MediaEntry bad = *MediaEntry::Create(garbage);
    pane->PlayEntry(PlayMode::PlayAll, &bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->LastError().empty(); }, 10000));
    const QString why = QStringLiteral("The file is not in a format that can be played, or it is damaged.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->statusDisplay()->text() == why; }, 3000))
        << pane->statusDisplay()->text().toStdString();
    const auto rows = PlayerErrorLog(pane->mediaView()->ErrorLogPath()).Read();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].second,
              garbage + ": The file is not in a format that can be played, or it is damaged.");

    MediaEntry good = *MediaEntry::Create(wav);
    pane->PlayEntry(PlayMode::PlayAll, &good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->statusDisplay()->text() == "Playing"; }, 10000));
    EXPECT_EQ(PlayerErrorLog(pane->mediaView()->ErrorLogPath()).Read().size(), 1u);
}

// The clip box shows the file's tags, the file's name without them; the
// entry keeps the file's own bit rate, not a figure measured while playing.
TEST_F(PanePlaybackFixture, TheClipBoxShowsTheTagsAndTheEntryKeepsTheFilesBitRate) {
    const std::string tagged = media.Encode(
        "song.ogg", "-f lavfi -i sine=duration=3",
        "-c:a libvorbis -metadata title=Evening -metadata artist='Ann Other' -metadata album=Ways");
    ASSERT_FALSE(tagged.empty());
    MediaEntry entry = *MediaEntry::Create(tagged);
    entry.bitrate = 45;
    pane->PlayEntry(PlayMode::OneEntry, &entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->clipDisplay()->text().isEmpty(); }, 10000));
    EXPECT_EQ(pane->clipDisplay()->text().toStdString(), "Evening\nAnn Other\nWays\n");
    // At the end of the clip the entry takes what the player learnt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry.tagTitle == "Evening"; }, 10000));
    EXPECT_EQ(entry.album, "Ways");
    EXPECT_EQ(entry.bitrate, 45);
    EXPECT_EQ(entry.author, "Ann Other");

    const std::string plain = media.SineWav("plain tone.wav", 1.0);
    pane->OpenMedia(plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->clipDisplay()->text() == "plain tone.wav"; }, 10000))
        << "[" << pane->clipDisplay()->text().toStdString() << "]";
}
