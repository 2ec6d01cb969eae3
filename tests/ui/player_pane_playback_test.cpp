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

#include <QMenu>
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
        MakePane(false);
    }
    // A shown pane on libmpv, silent; with videoOutput the picture is drawn.
    void MakePane(bool videoOutput) {
        pane = std::make_unique<PlayerPane>(
            &owner, settings.get(),
            [videoOutput] {
                MpvControl::Options options;
                options.videoOutput = videoOutput;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->TimeDisplay()->text().isEmpty(); }, 10000));
    const std::string time = pane->TimeDisplay()->text().toStdString();
    EXPECT_TRUE(std::regex_match(time, std::regex("00:0[0-3] / 00:03"))) << time;
    EXPECT_EQ(pane->PositionSlider()->maximum(), 3);

    // Seeking by the slider.
    pane->PositionSlider()->SetPosition(2);
    pane->SeekToSlider();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->View()->GetPosition() >= 2.0; }, 3000));

    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.count(PlaybackEvent::EndOfMedia) > 0; }, 10000));
    EXPECT_EQ(owner.events.front(), PlaybackEvent::PlayStateChanged);  // play state first
    EXPECT_EQ(owner.entryFiles.back(), wav);
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 0);
}

// Each of today's formats plays in the general engine, to its end.
TEST_F(PanePlaybackFixture, TodaysFormatsPlayInTheGeneralEngine) {
    for (const std::string& ext : TestMedia::ModernExtensions()) {
        SCOPED_TRACE(ext);
        const std::string clip = media.ModernClip("clip" + ext, "T", "A", "B");
        ASSERT_FALSE(clip.empty());
        const int ends = owner.count(PlaybackEvent::EndOfMedia);
        pane->OpenMedia(clip);
        EXPECT_EQ(pane->View()->CurrentEngine(), pane->View()->Engine(EngineKind::WindowsMedia));
        ASSERT_TRUE(QTest::qWaitFor([&] { return owner.count(PlaybackEvent::EndOfMedia) > ends; }, 10000));
        EXPECT_GE(pane->View()->GetDuration(), 0.0);
        EXPECT_EQ(owner.entryFiles.back(), clip);
    }
}

TEST_F(PanePlaybackFixture, VideoFitsTheWindowToItsPicture) {
    const std::string clip = media.SolidVideo("blue.mp4", 320, 240, 1.0, "0000ff", false);
    ASSERT_FALSE(clip.empty());
    pane->OpenMedia(clip);
    // 320 by 240 in the 230 by 170 video area: 90 by 70 more than the natural size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->MediaSize() == QSize(320, 240); }, 10000));
    EXPECT_EQ(owner.frame.size(), owner.natural + QSize(90, 70));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.count(PlaybackEvent::EndOfMedia) > 0; }, 10000));
}

// A Real clip smaller than the video area: the frame stays at its natural
// size, and the drawn picture sits in the middle of the view at its own size.
TEST_F(PanePlaybackFixture, ASmallRealClipIsDrawnInTheMiddleOfTheVideoArea) {
    MakePane(true);
    const std::string clip = media.Encode(
        "small.rm", "-f lavfi -i color=c=red:size=176x144:rate=15:duration=3 -f lavfi -i sine=duration=3",
        "-c:v rv20 -c:a ac3");
    ASSERT_FALSE(clip.empty());
    pane->OpenMedia(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->MediaSize() == QSize(176, 144); }, 10000));
    EXPECT_EQ(owner.frame.size(), owner.natural);
    MediaView* view = pane->View();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->View()->GetPlayState() == PlayState::Playing; }, 10000));
    pane->OnButtonCommand(ToCommandId(PlayerPaneCommand::Stop), nullptr);  // Stop
    pane->OnButtonCommand(ToCommandId(PlayerPaneCommand::Stop), nullptr);
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 1);

    // A missing file: the engine reports mpv's error for it. mpv's notices
    // come in order, so the stopped clip's own end has arrived before it.
    auto* engine = dynamic_cast<WindowsMediaEngine*>(pane->View()->Engine(EngineKind::WindowsMedia));
    ASSERT_NE(engine, nullptr);
    pane->OpenMedia(media.Path("nowhere.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->LastError().empty(); }, 10000));
    EXPECT_EQ(owner.count(PlaybackEvent::StoppedByUser), 1);
    EXPECT_EQ(owner.count(PlaybackEvent::EndOfMedia), 0);
    EXPECT_EQ(pane->View()->GetPlayState(), PlayState::Stopped);
}

TEST_F(PanePlaybackFixture, UnplayableClipInAPlaylistRunIsLoggedAndTheRunPlaysOn) {
    std::string bytes(100 * 1024, '\0');
    unsigned state = 12345;
    for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const std::string garbage = media.WriteBytes("garbage.mp4", bytes);
    const std::string wav = media.SineWav("tone.wav", 2.0);
    ASSERT_FALSE(wav.empty());
    auto* engine = dynamic_cast<WindowsMediaEngine*>(pane->View()->Engine(EngineKind::WindowsMedia));
    ASSERT_NE(engine, nullptr);

    MediaEntry bad = *MediaEntry::Create(garbage);
    pane->PlayEntry(PlayMode::PlayAll, &bad);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->LastError().empty(); }, 10000));
    const QString why = QStringLiteral("The file is not in a format that can be played, or it is damaged.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->StatusDisplay()->text() == why; }, 3000))
        << pane->StatusDisplay()->text().toStdString();
    const auto rows = PlayerErrorLog(pane->View()->ErrorLogPath()).Read();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].second,
              garbage + ": The file is not in a format that can be played, or it is damaged.");

    MediaEntry good = *MediaEntry::Create(wav);
    pane->PlayEntry(PlayMode::PlayAll, &good);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->StatusDisplay()->text() == "Playing"; }, 10000));
    EXPECT_EQ(PlayerErrorLog(pane->View()->ErrorLogPath()).Read().size(), 1u);
}

namespace {

// A black clip with two audio tracks and two subtitle tracks, none flagged
// "default": the first subtitle is a row of full blocks, the second a short word.
std::string TwoTrackMkv(TestMedia& media) {
    const std::string blocks =
        media.WriteBytes("blocks.srt",
                         "1\n00:00:00,000 --> 00:00:30,000\n\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88"
                         "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\n");
    const std::string word = media.WriteBytes("word.srt", "1\n00:00:00,000 --> 00:00:30,000\nhi\n");
    return media.Encode(
        "tracks.mkv",
        "-f lavfi -i color=c=black:size=320x240:rate=10:duration=30 -f lavfi -i "
        "sine=frequency=300:duration=30 "
        "-f lavfi -i sine=frequency=600:duration=30 -i '" +
            blocks + "' -i '" + word + "'",
        "-map 0:v -map 1:a -map 2:a -map 3:s -map 4:s -c:v mpeg4 -c:a aac -c:s srt "
        "-metadata:s:a:0 language=eng -metadata:s:a:1 language=fra -metadata:s:s:0 title=Blocks "
        "-metadata:s:s:1 title=Word -disposition:s:0 0 -disposition:s:1 0 -disposition:a:0 default");
}

// Bright pixels in the lower half of a picture that is black elsewhere: where
// a subtitle is drawn.
QRect BrightBelowMiddle(const QImage& shot) {
    QRect found;
    for (int y = shot.height() / 2; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 200) found |= QRect(x, y, 1, 1);
    return found;
}

QMenu* SubMenu(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (a->menu() && a->text() == title) return a->menu();
    return nullptr;
}

QStringList Texts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isChecked() ? "* " : "  ") + a->text();
    return out;
}

}  // namespace

// A subtitle track not flagged "default" is drawn into the picture, and the
// picture's menu lists the clip's tracks and switches them.
TEST_F(PanePlaybackFixture, SubtitlesAreDrawnAndTheTrackMenusSwitchTracks) {
    MakePane(true);
    const std::string clip = TwoTrackMkv(media);
    ASSERT_FALSE(clip.empty());
    pane->OpenMedia(clip);
    MediaView* view = pane->View();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetPlayState() == PlayState::Playing; }, 10000));
    EngineWidget* widget = view->CurrentEngineWidget();
    ASSERT_NE(widget, nullptr);

    // The blocks: a wide bright bar low in the black picture.
    QRect bar;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bar = BrightBelowMiddle(view->grab().toImage());
            return bar.width() > 40 && bar.height() > 8;
        },
        10000))
        << "bright " << bar.width() << "x" << bar.height();
    EXPECT_GT(bar.width(), bar.height());

    std::unique_ptr<QMenu> menu = widget->BuildContextMenu();
    QMenu* subtitles = SubMenu(menu.get(), "Subtitles");
    QMenu* audio = SubMenu(menu.get(), "Audio track");
    ASSERT_NE(subtitles, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(Texts(subtitles), (QStringList{"  Off", "* 1: Blocks (subrip)", "  2: Word (subrip)"}));
    EXPECT_EQ(Texts(audio), (QStringList{"* 1: [eng] (aac)", "  2: [fra] (aac)"}));

    // Off: the bar goes; the second audio track plays.
    subtitles->actions()[0]->trigger();
    audio->actions()[1]->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return BrightBelowMiddle(view->grab().toImage()).isEmpty(); }, 10000));
    menu = widget->BuildContextMenu();
    EXPECT_EQ(Texts(SubMenu(menu.get(), "Subtitles")),
              (QStringList{"* Off", "  1: Blocks (subrip)", "  2: Word (subrip)"}));
    EXPECT_EQ(Texts(SubMenu(menu.get(), "Audio track")),
              (QStringList{"  1: [eng] (aac)", "* 2: [fra] (aac)"}));

    // The choice stays with the clip when it plays again after a stop.
    pane->OnButtonCommand(ToCommandId(PlayerPaneCommand::Stop), nullptr);
    pane->OnButtonCommand(ToCommandId(PlayerPaneCommand::Play), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetPlayState() == PlayState::Playing; }, 10000));
    menu = widget->BuildContextMenu();
    EXPECT_EQ(Texts(SubMenu(menu.get(), "Subtitles")),
              (QStringList{"* Off", "  1: Blocks (subrip)", "  2: Word (subrip)"}));
    EXPECT_EQ(Texts(SubMenu(menu.get(), "Audio track")),
              (QStringList{"  1: [eng] (aac)", "* 2: [fra] (aac)"}));

    // The word instead: a short bright mark, not the bar.
    SubMenu(menu.get(), "Subtitles")->actions()[2]->trigger();
    QRect word;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            word = BrightBelowMiddle(view->grab().toImage());
            return !word.isEmpty();
        },
        10000));
    EXPECT_LT(word.width(), bar.width());
}

// Subtitles in a file beside the clip, with its name, are loaded and shown.
TEST_F(PanePlaybackFixture, ASubtitleFileBesideTheClipIsShown) {
    const std::string clip = media.SolidVideo("beside.mkv", 320, 240, 3.0, "000000", false);
    ASSERT_FALSE(clip.empty());
    media.WriteBytes("beside.srt", "1\n00:00:00,000 --> 00:00:30,000\nhello\n");
    pane->OpenMedia(clip);
    MediaView* view = pane->View();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetPlayState() == PlayState::Playing; }, 10000));
    EngineWidget* widget = view->CurrentEngineWidget();
    ASSERT_NE(widget, nullptr);
    std::unique_ptr<QMenu> menu = widget->BuildContextMenu();
    QMenu* subtitles = SubMenu(menu.get(), "Subtitles");
    ASSERT_NE(subtitles, nullptr);
    EXPECT_TRUE(subtitles->isEnabled());
    ASSERT_EQ(subtitles->actions().size(), 2);
    EXPECT_TRUE(subtitles->actions()[1]->isChecked());
    EXPECT_TRUE(subtitles->actions()[1]->text().endsWith("external)"))
        << subtitles->actions()[1]->text().toStdString();
    // A clip without audio offers no audio track.
    EXPECT_FALSE(SubMenu(menu.get(), "Audio track")->isEnabled());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->ClipDisplay()->text().isEmpty(); }, 10000));
    EXPECT_EQ(pane->ClipDisplay()->text().toStdString(), "Evening\nAnn Other\nWays\n");
    // At the end of the clip the entry takes what the player learnt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry.tagTitle == "Evening"; }, 10000));
    EXPECT_EQ(entry.album, "Ways");
    EXPECT_EQ(entry.bitrate, 45);
    EXPECT_EQ(entry.author, "Ann Other");

    const std::string plain = media.SineWav("plain tone.wav", 1.0);
    pane->OpenMedia(plain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->ClipDisplay()->text() == "plain tone.wav"; }, 10000))
        << "[" << pane->ClipDisplay()->text().toStdString() << "]";
}
