// The player driven from a private session bus as the desktop's media keys
// and sound applet drive it: a real clip through libmpv with null outputs.
#include "ui/remote_control.h"

#include "base/app_paths.h"
#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "engines/media_view.h"
#include "library/media_library_pane.h"
#include "media/media_entry.h"
#include "platform/mpris_service.h"
#include "platform/mpv_control.h"
#include "support/skin_fixture.h"
#include "support/bus_client.h"
#include "support/fake_media_player_control.h"
#include "support/recording_remote_bus.h"
#include "support/fake_page_view.h"
#include "support/private_session_bus.h"
#include "support/test_media.h"
#include "app/frame_assembler.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDialog>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace myravia;
using myravia::test::BusClient;
using myravia::test::PrivateSessionBus;
using myravia::test::SkinFixture;
using myravia::test::TestMedia;

namespace {

// The MPRIS player interface, for playback properties and commands.
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The MPRIS root interface, for Raise and Quit.
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");

// A D-Bus map may come back still marshalled as a QDBusArgument or already as a QVariantMap; both
// become a plain map.
QVariantMap MapOf(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

class RemoteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A real clip is encoded with ffmpeg, so the fixture skips without it.
        if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        frame = std::make_unique<MainFrame>(
            settings.get(),
            [] {
                MpvControl::Options options;
                options.videoOutput = false;
                options.nullAudio = true;
                // A real libmpv engine with video off and audio sent nowhere, so clips play
                // without a display or sound device.
                return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
            },
            &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        // Library dialogs are rejected and message boxes answered OK at once, so no run waits on a
        // modal window.
        frame->Library()->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
        frame->Library()->messageBox = [](const QString&, const QString&, int) {
            return int(QMessageBox::Ok);
        };
        frame->Browser()->setPageViewFactory(
            [](QWidget* owner) { return std::make_unique<myravia::test::FakePageView>(owner); });
        frame->show();
        // Constructed with the frame as its parent; the fixture keeps only a raw pointer and never
        // deletes it.
        remote = new RemoteControl(frame.get(), frame.get());
    }
    void TearDown() override {
        // The service goes before the client and the frame, then the named connection is dropped,
        // so the next test can connect under "player" again.
        service.reset();
        client.reset();
        frame.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("player"));
    }
    // The player on its own bus, and a client of it.
    void Publish() {
        // Each publish starts a private bus daemon, so the test never touches the desktop's own
        // session bus.
        bus = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(bus->address().isEmpty());
        service = std::make_unique<MprisService>(
            remote, QDBusConnection::connectToBus(bus->address(), QStringLiteral("player")));
        ASSERT_TRUE(service->Start());
        // The remote announces its changes through this service from now on.
        remote->SetBus(service.get());
        client = std::make_unique<BusClient>(bus->address(), QString::fromLatin1(MprisService::kName),
                                             QString::fromLatin1(MprisService::kPath));
    }
    QString Status() { return client->Get(kPlayer, QStringLiteral("PlaybackStatus")).toString(); }
    bool WaitForStatus(const char* status) {
        // Polls the bus for up to ten seconds, since status changes arrive asynchronously.
        return QTest::qWaitFor([&] { return Status() == QLatin1String(status); }, 10000);
    }
    // Whether a PropertiesChanged notice carried this value.
    bool Announced(const char* property, const QVariant& value) const {
        // Looks only at the player interface's changes and at the one property asked about.
        const auto& all = client->changes();
        return std::any_of(all.begin(), all.end(), [&](const BusClient::Change& c) {
            return c.interface == kPlayer && c.changed.value(QString::fromLatin1(property)) == value;
        });
    }
    bool WaitForAnnounced(const char* property, const QVariant& value) {
        return QTest::qWaitFor([&] { return Announced(property, value); }, 10000);
    }
    // MPRIS positions are in microseconds; this gives seconds.
    double Position() { return client->Get(kPlayer, QStringLiteral("Position")).toLongLong() / 1e6; }
    MediaView* view() const { return frame->Player()->View(); }

    TestMedia media;
    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainFrame> frame;
    RemoteControl* remote = nullptr;
    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<MprisService> service;
    std::unique_ptr<BusClient> client;
};

}  // namespace

TEST_F(RemoteFixture, TransportOverTheBus) {
    // Needs the dbus-daemon program for the private bus as well as ffmpeg.
    if (!PrivateSessionBus::DaemonAvailable()) GTEST_SKIP() << "the dbus-daemon program is needed";
    const std::string clip =
        media.Encode("tone.wav", "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=6",
                     "-c:a pcm_s16le -metadata artist=Tester");
    ASSERT_FALSE(clip.empty());
    Publish();

    // Nothing open: the play buttons would do nothing, and the remote's requests do nothing.
    EXPECT_EQ(Status(), QStringLiteral("Stopped"));
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("CanPlay")), false);
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("CanControl")), true);
    EXPECT_EQ(MapOf(client->Get(kPlayer, QStringLiteral("Metadata")))
                  .value(QStringLiteral("mpris:trackid"))
                  .value<QDBusObjectPath>()
                  .path(),
              QString::fromLatin1(RemoteState::kNoTrack));
    // The Play call is still answered with a reply, but no engine is made.
    EXPECT_EQ(client->Call(kPlayer, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(view()->CurrentEngine(), nullptr);

    // The clip plays; the remote hears of it.
    frame->RunCommand(FrameCommand::Library);
    ASSERT_TRUE(frame->OpenLocation(clip));
    // Opening from the library leaves the frame set to return to the library pane.
    ASSERT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Library);
    // While the clip loads the remote already shows it playing; its facts come once it has loaded.
    ASSERT_TRUE(WaitForStatus("Playing"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view()->GetPlayState() == PlayState::Playing && view()->GetDuration() > 0; }, 10000));
    EXPECT_TRUE(WaitForAnnounced("PlaybackStatus", QStringLiteral("Playing")));
    EXPECT_TRUE(WaitForAnnounced("CanPlay", true));
    const QVariantMap m = MapOf(client->Get(kPlayer, QStringLiteral("Metadata")));
    const QString track = m.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path();
    // Each track's id lies under /org/myravia/Track/.
    EXPECT_TRUE(track.startsWith(QStringLiteral("/org/myravia/Track/"))) << track.toStdString();
    // The file's tags: the wave file names its artist and no title, so its
    // file name stands for the title.
    EXPECT_EQ(m.value(QStringLiteral("xesam:title")).toString().toStdString(), "tone.wav");
    EXPECT_EQ(m.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("Tester")});
    // The length comes in microseconds; 6 seconds, within 0.2.
    EXPECT_NEAR(m.value(QStringLiteral("mpris:length")).toLongLong() / 1e6, 6.0, 0.2);
    EXPECT_EQ(m.value(QStringLiteral("xesam:url")).toString().toStdString(), "file://" + clip);
    // The metadata change must also have been announced with this track's id, not only readable.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(client->changes().begin(), client->changes().end(),
                               [&](const BusClient::Change& c) {
                                   return MapOf(c.changed.value(QStringLiteral("Metadata")))
                                              .value(QStringLiteral("mpris:trackid"))
                                              .value<QDBusObjectPath>()
                                              .path() == track;
                               });
        },
        10000));
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("CanSeek")), true);

    // Pause, and the position holds.
    client->Call(kPlayer, QStringLiteral("Pause"));
    ASSERT_TRUE(WaitForStatus("Paused"));
    EXPECT_EQ(view()->GetPlayState(), PlayState::Paused);
    EXPECT_TRUE(WaitForAnnounced("PlaybackStatus", QStringLiteral("Paused")));

    // To an absolute position of this clip; another clip's id is refused.
    client->ClearAnnouncements();
    client->Call(kPlayer, QStringLiteral("SetPosition"),
                 {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(4000000)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(view()->GetPosition() - 4.0) < 0.3; }, 5000))
        << view()->GetPosition();
    // The jump is announced to the client as a seek to about 4 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->seeks().empty(); }, 5000));
    EXPECT_NEAR(client->seeks().back() / 1e6, 4.0, 0.3);
    client->Call(
        kPlayer, QStringLiteral("SetPosition"),
        {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/myravia/Track/999"))), qlonglong(1000000)});
    QTest::qWait(300);
    EXPECT_NEAR(view()->GetPosition(), 4.0, 0.3);

    // Relative seeks: back, and past the end of a clip opened on its own (no Next).
    const double before = view()->GetPosition();
    // A relative seek of -3000000 microseconds, that is back 3 seconds from before.
    client->Call(kPlayer, QStringLiteral("Seek"), {qlonglong(-3000000)});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return std::fabs(view()->GetPosition() - (before - 3.0)) < 0.3; }, 5000))
        << before << " " << view()->GetPosition();
    QTest::qWait(300);  // the seek settles
    const double back = view()->GetPosition();
    // The position the bus reports agrees with the view's.
    EXPECT_NEAR(Position(), back, 0.05);
    // A 60 second jump runs past the end of a clip opened on its own: the position stays and the
    // state stays Paused.
    client->Call(kPlayer, QStringLiteral("Seek"), {qlonglong(60000000)});
    QTest::qWait(300);
    EXPECT_NEAR(view()->GetPosition(), back, 0.05);
    EXPECT_EQ(Status(), QStringLiteral("Paused"));

    // Next and Previous have no list to step through: refused, so the main
    // window keeps the pane it returns to when the clip ends.
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("CanGoNext")), false);
    client->Call(kPlayer, QStringLiteral("Next"));
    client->Call(kPlayer, QStringLiteral("Previous"));
    EXPECT_EQ(frame->Panes().ReturnCommand(), FrameCommand::Library);

    // Play-pause resumes.
    client->Call(kPlayer, QStringLiteral("PlayPause"));
    ASSERT_TRUE(WaitForStatus("Playing"));
    EXPECT_EQ(view()->GetPlayState(), PlayState::Playing);

    // Volume moves the pane's slider; while muted the slider is disabled and so is the remote's.
    EXPECT_TRUE(client->Set(kPlayer, QStringLiteral("Volume"), 0.0));
    // A remote volume of 0.0 puts the pane's slider at level 13, and 1.0 at level 0.
    EXPECT_EQ(frame->Player()->VolumeLevel(), 13);
    EXPECT_TRUE(WaitForAnnounced("Volume", 0.0));
    EXPECT_TRUE(client->Set(kPlayer, QStringLiteral("Volume"), 1.0));
    EXPECT_EQ(frame->Player()->VolumeLevel(), 0);
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("Volume")), 1.0);
    frame->Player()->OnButtonCommand(ToCommandId(PlayerPaneCommand::Mute), nullptr);
    // While muted the remote's volume request is refused, so the level stays 0.
    client->Set(kPlayer, QStringLiteral("Volume"), 0.0);
    EXPECT_EQ(frame->Player()->VolumeLevel(), 0);

    // Stop.
    client->Call(kPlayer, QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForStatus("Stopped"));
    EXPECT_EQ(view()->GetPlayState(), PlayState::Stopped);
    EXPECT_TRUE(WaitForAnnounced("PlaybackStatus", QStringLiteral("Stopped")));

    // Raise brings a minimised window back; Quit closes it as its close button does.
    frame->showMinimized();
    client->Call(kRoot, QStringLiteral("Raise"));
    EXPECT_FALSE(frame->isMinimized());
    client->Call(kRoot, QStringLiteral("Quit"));
    // Quit hides the frame; the wait gives the close time to happen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 5000));
}

// A desktop's player applet reads the title, artist and album of the file's tags.
TEST_F(RemoteFixture, TheFilesTagsReachTheBus) {
    if (!PrivateSessionBus::DaemonAvailable()) GTEST_SKIP() << "the dbus-daemon program is needed";
    const std::string clip = media.Encode(
        "song.flac", "-f lavfi -i sine=duration=6",
        "-c:a flac -metadata title='Night Song' -metadata artist='Ann Other' -metadata album='Long Ways'");
    ASSERT_FALSE(clip.empty());
    Publish();
    ASSERT_TRUE(frame->OpenLocation(clip));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->GetPlayState() == PlayState::Playing; }, 10000));
    QVariantMap m;
    // The album arrives later than the playing state, so the test waits for it before checking all
    // three tags.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            m = MapOf(client->Get(kPlayer, QStringLiteral("Metadata")));
            return m.contains(QStringLiteral("xesam:album"));
        },
        10000));
    EXPECT_EQ(m.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Night Song"));
    EXPECT_EQ(m.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("Ann Other")});
    EXPECT_EQ(m.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Long Ways"));
}

TEST_F(RemoteFixture, PlaysWithoutASessionBus) {
    const std::string clip = media.SineWav("tone.wav", 3.0);
    ASSERT_FALSE(clip.empty());
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // With no session bus address the service cannot start and OnSessionBus returns null; the old
    // address is put back at once for later tests.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(MprisService::OnSessionBus(remote), nullptr);
    if (!saved.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);

    frame->OpenPath(clip);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->GetPlayState() == PlayState::Playing; }, 10000));
    // The remote's rules still answer, with nowhere to announce to.
    remote->Refresh();
    EXPECT_EQ(remote->State().status, RemoteStatus::Playing);
    remote->Command(RemoteCommand::Pause);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view()->GetPlayState() == PlayState::Paused; }, 5000));
}

namespace {

// The player over a control whose state the test sets, announcing to a recorder.
class RemoteRulesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        frame = std::make_unique<MainFrame>(
            settings.get(),
            [this] {
                auto c = std::make_unique<myravia::test::FakeMediaPlayerControl>();
                control = c.get();
                return c;
            },
            &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        frame->Library()->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
        frame->Library()->messageBox = [](const QString&, const QString&, int) {
            return int(QMessageBox::Ok);
        };
        frame->Browser()->setPageViewFactory(
            [](QWidget* owner) { return std::make_unique<myravia::test::FakePageView>(owner); });
        frame->show();
        // Owned by the fixture and reset before the frame in TearDown.
        remote = std::make_unique<RemoteControl>(frame.get());
        // Announcements go to a recorder, so tests read them as a list of change masks with the
        // state each carried.
        remote->SetBus(&bus);
    }
    void TearDown() override {
        remote.reset();
        frame.reset();
    }
    // The clip opens and plays.
    void OpenAndPlay(double duration) {
        // The control here plays nothing, so a network address opens without any network access.
        ASSERT_TRUE(frame->OpenLocation("http://example.test/live.asf"));
        ASSERT_NE(control, nullptr);
        control->duration = duration;
        control->RaisePlayState(PlayState::Playing);
    }
    unsigned ChangesSeen() const {
        // Every change bit announced at any point, combined into one mask.
        unsigned all = 0;
        for (const auto& a : bus.changed) all |= a.changes;
        return all;
    }

    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainFrame> frame;
    myravia::test::FakeMediaPlayerControl* control = nullptr;
    myravia::test::RecordingRemoteBus bus;
    std::unique_ptr<RemoteControl> remote;
};

}  // namespace

TEST_F(RemoteRulesFixture, AnnouncesEachChangeOnce) {
    remote->Refresh();
    // Refreshing straight after the bus is set announces nothing.
    EXPECT_TRUE(bus.changed.empty());  // nothing happened since the bus was set

    OpenAndPlay(10.0);
    remote->Refresh();
    ASSERT_FALSE(bus.changed.empty());
    // The first play announces status, track and the three abilities; other bits may come too and
    // are masked out.
    EXPECT_EQ(
        ChangesSeen() & (kRemoteStatus | kRemoteTrack | kRemoteCanPlay | kRemoteCanPause | kRemoteCanSeek),
        kRemoteStatus | kRemoteTrack | kRemoteCanPlay | kRemoteCanPause | kRemoteCanSeek);
    const RemoteState playing = bus.changed.back().state;
    EXPECT_EQ(playing.status, RemoteStatus::Playing);
    EXPECT_EQ(playing.track.url, "http://example.test/live.asf");
    // A 10.0 second duration becomes a length of 10000000 microseconds.
    EXPECT_EQ(playing.track.lengthUs, 10000000);

    // Nothing new: nothing announced, however often the state is read.
    const size_t before = bus.changed.size();
    remote->Refresh();
    remote->Refresh();
    EXPECT_EQ(bus.changed.size(), before);

    control->RaisePlayState(PlayState::Paused);
    remote->Refresh();
    ASSERT_EQ(bus.changed.size(), before + 1);
    // A pause alone changes only the status bit.
    EXPECT_EQ(bus.changed.back().changes, unsigned(kRemoteStatus));
    EXPECT_EQ(bus.changed.back().state.status, RemoteStatus::Paused);

    // Another clip is another track.
    ASSERT_TRUE(frame->OpenLocation("http://example.test/other.asf"));
    control->RaisePlayState(PlayState::Playing);
    remote->Refresh();
    ASSERT_GT(bus.changed.size(), before + 1);
    // A new location gives a new track id even with the same engine state.
    EXPECT_NE(bus.changed.back().state.track.id, playing.track.id);
    EXPECT_TRUE(ChangesSeen() & kRemoteTrack);
}

TEST_F(RemoteRulesFixture, JumpsAreSeeksAndRunningIsNot) {
    OpenAndPlay(100.0);
    control->position = 10.0;
    remote->Refresh();
    // Starting from a known position, earlier seek notices are dropped.
    bus.seeked.clear();
    // Paused and still: no seek.
    control->RaisePlayState(PlayState::Paused);
    remote->Refresh();
    remote->Refresh();
    EXPECT_TRUE(bus.seeked.empty());
    // A jump while paused.
    control->position = 50.0;
    remote->Refresh();
    // Moving from 10 to 50 while paused is a jump, announced once as 50000000 microseconds.
    EXPECT_EQ(bus.seeked, std::vector<std::int64_t>{50000000});
    // A seek request goes where the slider's seek goes.
    remote->SeekBy(-20000000);
    // A relative -20 seconds from 50 seeks the engine to 30.
    EXPECT_EQ(control->seeks.back(), 30.0);
    // The current track's id, taken from the last announcement, is accepted: 70000000 microseconds
    // seeks to 70.
    remote->SetPosition(bus.changed.back().state.track.id, 70000000);
    EXPECT_EQ(control->seeks.back(), 70.0);
    const size_t seeks = control->seeks.size();
    remote->SetPosition("/org/myravia/Track/0", 1000000);
    remote->SeekBy(40000000);  // past the end, nothing to go on to
    // A wrong track id and a seek past the end of a 100 second clip add no seek.
    EXPECT_EQ(control->seeks.size(), seeks);
}

TEST_F(RemoteRulesFixture, RequestsTheButtonsWouldRefuse) {
    // Nothing open: Play and Pause do nothing, so no engine is even made.
    remote->Command(RemoteCommand::Play);
    remote->Command(RemoteCommand::PlayPause);
    // The remote's Play and PlayPause with nothing open make no engine, as the buttons would.
    EXPECT_EQ(control, nullptr);

    OpenAndPlay(10.0);
    control->calls.clear();
    remote->Command(RemoteCommand::PlayPause);
    EXPECT_EQ(control->calls, std::vector<std::string>{"pause"});
    control->RaisePlayState(PlayState::Paused);
    // PlayPause follows the reported state: pause while playing, play while paused.
    remote->Command(RemoteCommand::PlayPause);
    EXPECT_EQ(control->calls.back(), "play");

    // Volume follows the slider, and is refused while the mute button holds it.
    remote->SetVolume(0.0);
    // Volume 0.0 puts the slider at level 13 and announces a volume change.
    EXPECT_EQ(frame->Player()->VolumeLevel(), 13);
    EXPECT_TRUE(ChangesSeen() & kRemoteVolume);
    frame->Player()->OnButtonCommand(ToCommandId(PlayerPaneCommand::Mute), nullptr);
    const size_t puts = control->volumePuts.size();
    remote->SetVolume(1.0);
    // While muted the remote's volume leaves the slider at 13 and sends nothing to the engine.
    EXPECT_EQ(frame->Player()->VolumeLevel(), 13);
    EXPECT_EQ(control->volumePuts.size(), puts);
    frame->Player()->OnButtonCommand(ToCommandId(PlayerPaneCommand::Mute), nullptr);
    remote->SetVolume(1.0);
    // Unmuted again, volume 1.0 reaches level 0 and the engine is given a new volume.
    EXPECT_EQ(frame->Player()->VolumeLevel(), 0);
    EXPECT_GT(control->volumePuts.size(), puts);
}

TEST_F(RemoteRulesFixture, ALibraryEntryLendsItsTagsAndItsList) {
    MediaEntry entry = *MediaEntry::Create("http://example.test/song.mp3");
    entry.title = "A Song";
    entry.author = "A Singer";
    // An entry played from the library lends its title and author, and its list allows Next and
    // Previous.
    frame->Player()->PlayEntry(PlayMode::OneEntry, &entry);
    ASSERT_NE(control, nullptr);
    control->RaisePlayState(PlayState::Playing);
    RemoteState s = remote->State();
    EXPECT_EQ(s.track.title, "A Song");
    EXPECT_EQ(s.track.artists, std::vector<std::string>{"A Singer"});
    EXPECT_TRUE(s.canGoNext);
    EXPECT_TRUE(s.canGoPrevious);

    // The clip's own tags, once the engine has read them, come first.
    control->infoStrings[MediaInfoKind::Title] = "Tagged Title";
    control->RaiseBuffering(true);
    // A buffering cycle is when the engine's tags are read; its title then replaces the entry's,
    // and the artist stays the entry's because the engine gave none.
    control->RaiseBuffering(false);
    s = remote->State();
    EXPECT_EQ(s.track.title, "Tagged Title");
    EXPECT_EQ(s.track.artists, std::vector<std::string>{"A Singer"});
}
