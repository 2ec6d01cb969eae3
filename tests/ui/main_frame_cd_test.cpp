#include "base/app_paths.h"
#include "base/settings_store.h"
#include "cd/audio_cd_engine.h"
#include "cd/disc_lookup.h"
#include "engines/media_view.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "support/skin_fixture.h"
#include "support/disc_image_builder.h"
#include "support/fake_cddb_server.h"
#include "support/fake_media_player_control.h"
#include "support/modal_sequence.h"
#include "platform/connection_state.h"
#include "app/frame_assembler.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace myravia;
using myravia::test::DiscImageBuilder;
using myravia::test::FakeCddbServer;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::ModalSequence;
using myravia::test::SkinFixture;

namespace {

// A main window whose "Options"/"CdDevice" names a disc image of three
// one-second tracks, with no CD database to ask.
class CdFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        std::filesystem::create_directories(skins.path("discs"));
        cue = DiscImageBuilder::Write(skins.path("discs"), "disc", DiscImageBuilder::AudioTracks({1, 1, 1}));
        settings->writeString("Options", "CdDevice", cue);
        settings->writeString("Options", "CddbServer", "");
        frame = std::make_unique<MainFrame>(
            settings.get(), [] { return std::make_unique<FakeMediaPlayerControl>(); }, &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        frame->Library()->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
        frame->Library()->messageBox = [](const QString&, const QString&, int) {
            return int(QMessageBox::Ok);
        };
        frame->show();
    }
    void TearDown() override { frame.reset(); }

    // The disc lookup the main window hands the track list, told that the
    // machine is on line: its CD database is on the loopback, whatever the
    // desktop says of the network.
    void LookUpOnLine() {
        DiscLookup::Hooks hooks;
        hooks.connected = [] { return true; };
        hooks.owner = [this]() -> QWidget* { return frame.get(); };
        frame->SetDiscLookup(new DiscLookup(*settings, std::move(hooks), frame.get()));
    }

    // The CD database knows the fake drive's disc, and the settings name it.
    void ServeTheDisc(FakeCddbServer& server) {
        server.answerQuery("200 rock 0a000303 The Hollow Pines / Night Songs\r\n");
        server.answerRead(FakeCddbServer::record("rock", "0a000303", "The Hollow Pines / Night Songs",
                                                 "Indie Rock", {"Morning", "Noon", "Evening"},
                                                 {150, 225, 300}, 5));
        settings->writeString("Options", "CddbServer", server.address());
    }

    AudioCdEngine* cdEngine() const {
        return dynamic_cast<AudioCdEngine*>(frame->Player()->View()->Engine(EngineKind::AudioCd));
    }
    // The event loop runs until the CD engine plays this track.
    bool WaitForTrack(int track, int timeoutMs = 15000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            QTest::qWait(20);
            AudioCdEngine* e = cdEngine();
            if (e && e->State() == AudioCdEngine::OwnState::Playing && e->Device().CurrentTrack() == track)
                return true;
        }
        return false;
    }

    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    std::string cue;
    std::unique_ptr<MainFrame> frame;
};

}  // namespace

TEST(MainFrameCd, TrackAddressesOfTheCommandLine) {
    struct Case {
        const char* path;
        int track;
    };
    const Case cases[] = {{"Track02.cda", 2},    {"/media/cdrom/Track02.cda", 2}, {"discs/Track11.cda", 11},
                          {"Track05", 5},        {"/music/Track05.mp3", 0},       {"/music/track05.cda", 0},
                          {"/music/song.cda", 0}};
    for (const Case& c : cases) EXPECT_EQ(MainFrame::CdTrackOf(c.path), c.track) << c.path;
}

TEST_F(CdFrameFixture, CdAudioIsOfferedAndPlaysTheDiscFromItsFirstTrack) {
    ASSERT_NE(cdEngine(), nullptr);
    std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
    QAction* cd = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "&CD Audio") cd = a;
    ASSERT_NE(cd, nullptr);
    EXPECT_TRUE(cd->isEnabled());
    frame->RunCommand(FrameCommand::CdAudio);
    ASSERT_TRUE(WaitForTrack(1)) << frame->Player()->GetStatusText();
    EXPECT_TRUE(frame->Player()->isVisible());
    EXPECT_EQ(frame->Library()->cdTrackView()->model().rowCount() >= 3, true);
    // Each track played out starts the next.
    EXPECT_TRUE(WaitForTrack(2));
    EXPECT_TRUE(WaitForTrack(3));
}

TEST_F(CdFrameFixture, TheCdButtonShowsThePlayerAndStartsTheDisc) {
    frame->RunCommand(FrameCommand::Library);
    ASSERT_FALSE(frame->Player()->isVisible());
    frame->RunCommand(FrameCommand::OpenCd);
    EXPECT_TRUE(frame->Player()->isVisible());
    ASSERT_TRUE(WaitForTrack(1)) << frame->Player()->GetStatusText();
}

// The main window gives the track list its disc lookup: the titles come from
// the CD database named by "Options"/"CddbServer".
TEST_F(CdFrameFixture, CdAudioListsTheTitlesFromTheCdDatabase) {
    LookUpOnLine();
    FakeCddbServer server;
    ASSERT_TRUE(server.ok());
    ServeTheDisc(server);
    frame->RunCommand(FrameCommand::CdAudio);
    MediaListModel& model = frame->Library()->cdTrackView()->model();
    auto cell = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    };
    // The folder's playlists come first, then one row per track.
    auto rowOf = [&](const QString& title) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (cell(r, 0) == title) return r;
        return -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowOf("Morning") >= 0; }, 15000)) << "the titles never came";
    const int first = rowOf("Morning");
    EXPECT_EQ(cell(first + 1, 0), "Noon");
    EXPECT_EQ(cell(first + 2, 0), "Evening");
    EXPECT_EQ(cell(first, 1), "The Hollow Pines");
    EXPECT_FALSE(server.commands().empty());
}

// The list reads the disc each time the library shows the Audio CD folder.
// With the CD database failing, the "CDDB" box shows once for the disc, not
// on every read; another disc gets its own.
TEST_F(CdFrameFixture, AFailingCdDatabaseIsShownOncePerDisc) {
    LookUpOnLine();
    FakeCddbServer server;
    ASSERT_TRUE(server.ok());
    server.answerQuery("500 Internal server error\r\n");
    settings->writeString("Options", "CddbServer", server.address());
    ModalSequence boxes({});
    auto queries = [&] {
        std::size_t n = 0;
        for (const std::string& c : server.commands()) n += c.rfind("cddb query", 0) == 0;
        return n;
    };
    frame->RunCommand(FrameCommand::Library);
    MediaLibraryPane* library = frame->Library();
    auto showDisc = [&] {
        library->selectNode(library->tree().recentFiles());
        library->selectNode(library->tree().audioCd());
    };
    for (std::size_t n : {1u, 2u, 3u}) {
        showDisc();
        ASSERT_TRUE(QTest::qWaitFor([&] { return queries() >= n; }, 15000)) << queries();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen().empty(); }, 15000));
    EXPECT_EQ(boxes.seen()[0].title, "CDDB");

    // Another disc: its failure is news.
    const std::string other =
        DiscImageBuilder::Write(skins.path("discs"), "other", DiscImageBuilder::AudioTracks({2, 2}));
    settings->writeString("Options", "CdDevice", other);
    server.answerQuery("409 No handshake\r\n");
    showDisc();
    // Told apart by the database's other error.
    const QString first = boxes.seen()[0].text;
    auto otherShown = [&] {
        for (const ModalSequence::Seen& seen : boxes.seen())
            if (seen.text != first) return true;
        return false;
    };
    auto texts = [&] {
        QStringList all;
        for (const ModalSequence::Seen& seen : boxes.seen()) all << seen.text;
        return all.join(QStringLiteral(" | ")).toStdString();
    };
    ASSERT_TRUE(QTest::qWaitFor(otherShown, 15000)) << texts();
    // The first disc's later answers came before the other disc's.
    EXPECT_EQ(boxes.seen().size(), 2u) << texts();
}

// The player's one "connected" state (false once the user chose to go on
// without the Internet) decides whether the CD database is asked and whether
// the CD picture offers "More Info"; the desktop is not asked again.
TEST_F(CdFrameFixture, TheConnectedStateDecidesWhetherTheDiscIsLookedUp) {
    FakeCddbServer server;
    ASSERT_TRUE(server.ok());
    ServeTheDisc(server);
    bool online = false;
    FrameAssembler::Assemble(*frame, settings.get(), [&online] { return online; });
    frame->RunCommand(FrameCommand::Library);
    MediaLibraryPane* library = frame->Library();
    auto showDisc = [&] {
        library->selectNode(library->tree().recentFiles());
        library->selectNode(library->tree().audioCd());
    };
    showDisc();
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->cdTrackView()->hasTracks(); }, 15000));
    QTest::qWait(200);  // the span in which a query would have gone out
    EXPECT_TRUE(server.commands().empty());
    EXPECT_FALSE(library->cdTrackView()->discLookup()->prepare());

    online = true;
    EXPECT_TRUE(library->cdTrackView()->discLookup()->prepare());
    showDisc();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.commands().empty(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->cdTrackView()->discRecognised(); }, 15000));
}

TEST_F(CdFrameFixture, PlayTrack02FromTheCommandLine) {
    for (const char* line : {"/Play Track02.cda", "/Play \"/elsewhere/Track02.cda\""}) {
        frame->ActOnCommandLine(line);
        ASSERT_TRUE(WaitForTrack(2)) << line << ": " << frame->Player()->GetStatusText();
        EXPECT_EQ(frame->Player()->View()->GetEngineKind(), EngineKind::AudioCd);
        EXPECT_EQ(frame->Player()->GetStatusText(), "Playing");
        frame->Player()->View()->Close();
    }
}

TEST_F(CdFrameFixture, ABadImageShowsTheLibraryWithTheReason) {
    const std::string bad = DiscImageBuilder::WriteSheetOnly(skins.path("discs"), "bad", "gone.bin",
                                                             DiscImageBuilder::AudioTracks({1}));
    settings->writeString("Options", "CdDevice", bad);
    frame->ActOnCommandLine("/Play Track01.cda");
    QElapsedTimer t;
    t.start();
    while (!frame->Library()->isVisible() && t.elapsed() < 5000) QTest::qWait(20);
    EXPECT_TRUE(frame->Library()->isVisible());
    EXPECT_FALSE(frame->Library()->cdTrackView()->hasTracks());
    EXPECT_EQ(frame->Library()->cdTrackView()->noDiscReason(),
              "The disc image names gone.bin, which is missing.");
    EXPECT_NE(cdEngine()->State(), AudioCdEngine::OwnState::Playing);
}
