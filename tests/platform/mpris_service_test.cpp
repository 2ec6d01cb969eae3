// The remote-control service on a private session bus, driven by a client on
// its own connection, with a player that answers a set state.
#include "platform/mpris_service.h"

#include "support/bus_client.h"
#include "support/fake_remote_player.h"
#include "support/private_session_bus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace myravia;
using myravia::test::BusClient;
using myravia::test::FakeRemotePlayer;
using myravia::test::PrivateSessionBus;

namespace {

// The two interface names from the MPRIS specification that the client reads and calls. The bus
// name and object path come from MprisService itself, so the client addresses exactly what the
// service registers.
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kName = QString::fromLatin1(MprisService::kName);
const QString kPath = QString::fromLatin1(MprisService::kPath);

// Each test gets its own dbus-daemon, a fake player in a known state, a service on its own named
// connection and a client on a separate connection. The known state is playing, a 3 s track,
// volume 0.5 and position 1.25 s. Calls between client and service therefore go over the bus and
// are never made in-process.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing daemon program skips the test instead of failing it, because no bus can be
        // started without it.
        if (!PrivateSessionBus::DaemonAvailable()) GTEST_SKIP() << "the dbus-daemon program is needed";
        bus = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(bus->address().isEmpty());
        // The player's state is set before the service is made. The property and metadata cases
        // below read exactly these values, for example Position 1250000 and mpris:length 3000000,
        // both in microseconds as MPRIS uses.
        player.state.status = RemoteStatus::Playing;
        // The fields are, in order: track id, title, artist list, length, address and album, as
        // the metadata test reads them back.
        player.state.track = {"/org/myravia/Track/3",   "Sine", {"Test Band"}, 3000000,
                              "file:///music/tone.wav", "Tones"};
        player.state.volume = 0.5;
        player.state.canPlay = player.state.canPause = player.state.canSeek = true;
        player.positionUs = 1250000;
        service = Make(&player, QStringLiteral("service-a"));
        // Start must have registered the name before the client connects, because the client is
        // built to address kName at kPath.
        ASSERT_TRUE(service->Start());
        client = std::make_unique<BusClient>(bus->address(), kName, kPath);
        ASSERT_TRUE(client->connected());
    }
    // The client and the service are destroyed before their named connections are closed. The
    // service is constructed with a connection of that name, so it is gone before that connection
    // is.
    void TearDown() override {
        client.reset();
        service.reset();
        for (const QString& name : connections) QDBusConnection::disconnectFromBus(name);
    }
    // Each service gets its own connection name, so two services on one bus are two separate bus
    // clients, which the second-player test needs. The name is recorded so TearDown can disconnect
    // it. Qt's connectToBus hands back the existing connection when a name is reused, so the names
    // must differ.
    std::unique_ptr<MprisService> Make(RemotePlayer* p, const QString& connectionName) {
        connections.push_back(connectionName);
        return std::make_unique<MprisService>(p,
                                              QDBusConnection::connectToBus(bus->address(), connectionName));
    }

    std::unique_ptr<PrivateSessionBus> bus;
    // Declared before service so it is destroyed after it; the service is given a pointer to this
    // player.
    FakeRemotePlayer player;
    std::vector<QString> connections;
    std::unique_ptr<MprisService> service;
    std::unique_ptr<BusClient> client;
};

// The metadata map as the bus delivers it: a{sv} with typed values.
QVariantMap MapOf(const QVariant& v) {
    // A property read over the bus may arrive still marshalled as a QDBusArgument holding a{sv},
    // which qdbus_cast unpacks. Otherwise it arrives as a ready map.
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

}  // namespace

TEST_F(ServiceFixture, WhoThePlayerIs) {
    // The first service on the bus takes the plain name with no instance suffix.
    EXPECT_EQ(service->ServiceName(), kName);
    struct Case {
        const char* property;
        QVariant value;
    };
    const Case cases[] = {
        {"Identity", QStringLiteral("Myravia")},
        {"DesktopEntry", QStringLiteral("myravia")},
        {"CanQuit", true},
        {"CanRaise", true},
        {"HasTrackList", false},
        {"SupportedUriSchemes", QStringList()},
        {"SupportedMimeTypes", QStringList()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client->Get(kRoot, QString::fromLatin1(c.property)), c.value) << c.property;
}

// The player interface's properties mirror the fake's state. Rate and its bounds are fixed at 1.0,
// and CanControl reads true.
TEST_F(ServiceFixture, PlayerPropertiesFollowThePlayer) {
    struct Case {
        const char* property;
        QVariant value;
    };
    const Case cases[] = {
        {"PlaybackStatus", QStringLiteral("Playing")},
        {"Volume", 0.5},
        {"Position", qlonglong(1250000)},
        {"Rate", 1.0},
        {"MinimumRate", 1.0},
        {"MaximumRate", 1.0},
        {"CanPlay", true},
        {"CanPause", true},
        {"CanSeek", true},
        {"CanGoNext", false},
        {"CanGoPrevious", false},
        {"CanControl", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client->Get(kPlayer, QString::fromLatin1(c.property)), c.value) << c.property;

    // The state changes without any announcement, yet the next Get sees it. This shows each
    // property is read from the player at request time.
    player.state.status = RemoteStatus::Paused;
    player.state.canGoNext = true;
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Paused"));
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("CanGoNext")), true);
}

// Metadata must carry MPRIS types: the track id as an object path, artists as a string list and
// the length as a 64-bit integer.
TEST_F(ServiceFixture, MetadataCarriesTheInterfaceTypes) {
    const QVariantMap m = MapOf(client->Get(kPlayer, QStringLiteral("Metadata")));
    ASSERT_TRUE(m.contains(QStringLiteral("mpris:trackid")));
    EXPECT_EQ(m.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/myravia/Track/3"));
    EXPECT_EQ(m.value(QStringLiteral("xesam:title")), QStringLiteral("Sine"));
    EXPECT_EQ(m.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("Test Band")});
    // The type is checked as well as the value, because a 32-bit or floating value would compare
    // equal but break clients that expect the x type.
    EXPECT_EQ(m.value(QStringLiteral("mpris:length")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(m.value(QStringLiteral("mpris:length")).toLongLong(), 3000000);
    EXPECT_EQ(m.value(QStringLiteral("xesam:url")), QStringLiteral("file:///music/tone.wav"));
    EXPECT_EQ(m.value(QStringLiteral("xesam:album")), QStringLiteral("Tones"));

    // Nothing open: the track id alone, the "no track" path.
    player.state.track = RemoteState().track;
    const QVariantMap none = MapOf(client->Get(kPlayer, QStringLiteral("Metadata")));
    // With no track, the map holds only mpris:trackid, set to RemoteState::kNoTrack.
    EXPECT_EQ(none.keys(), QStringList{QStringLiteral("mpris:trackid")});
    EXPECT_EQ(none.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QString::fromLatin1(RemoteState::kNoTrack));
}

// Each bus method must produce exactly one recorded call on the player, with its arguments as the
// fake formats them.
TEST_F(ServiceFixture, MethodsReachThePlayer) {
    struct Case {
        QString interface;
        const char* method;
        QVariantList args;
        const char* call;
    };
    const Case cases[] = {
        {kPlayer, "Play", {}, "Play"},
        {kPlayer, "Pause", {}, "Pause"},
        {kPlayer, "PlayPause", {}, "PlayPause"},
        {kPlayer, "Stop", {}, "Stop"},
        {kPlayer, "Next", {}, "Next"},
        {kPlayer, "Previous", {}, "Previous"},
        {kPlayer, "Seek", {qlonglong(-2500000)}, "SeekBy -2500000"},
        {kPlayer, "Seek", {qlonglong(std::numeric_limits<qlonglong>::min())}, "SeekBy -9223372036854775808"},
        {kPlayer,
         "SetPosition",
         {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/myravia/Track/3"))), qlonglong(2000000)},
         "SetPosition /org/myravia/Track/3 2000000"},
        {kRoot, "Raise", {}, "Raise"},
        {kRoot, "Quit", {}, "Quit"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the check below sees only this call.
        player.calls.clear();
        const QDBusMessage reply = client->Call(c.interface, QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << c.method << " " << reply.errorMessage().toStdString();
        EXPECT_EQ(player.calls, std::vector<std::string>{c.call}) << c.method;
    }
    player.calls.clear();
    // Volume is written through the Properties interface and reaches the player as SetVolume.
    // std::to_string prints 0.25 as "0.250000".
    EXPECT_TRUE(client->Set(kPlayer, QStringLiteral("Volume"), 0.25));
    EXPECT_EQ(player.calls, std::vector<std::string>{"SetVolume 0.250000"});
}

// Each bad call must return a D-Bus error and leave the player untouched.
TEST_F(ServiceFixture, WrongCallsAreAnsweredWithErrorsAndReachNothing) {
    struct Case {
        QString interface;
        const char* method;
        QVariantList args;
        std::string error;
    };
    // Wrong argument types come back as UnknownMethod, because no member matches that name with
    // that signature.
    const std::string unknown = "org.freedesktop.DBus.Error.UnknownMethod";
    const Case cases[] = {
        // Arguments of the wrong types.
        {kPlayer, "Seek", {QStringLiteral("ten")}, unknown},
        {kPlayer, "SetPosition", {QStringLiteral("/org/myravia/Track/3"), qlonglong(1)}, unknown},
        {kPlayer, "SetPosition", {}, unknown},
        // No such member.
        {kPlayer, "Eject", {}, unknown},
        // No address is opened from the bus.
        {kPlayer,
         "OpenUri",
         {QStringLiteral("file:///etc/passwd")},
         "org.freedesktop.DBus.Error.NotSupported"},
    };
    for (const Case& c : cases) {
        const QDBusMessage reply = client->Call(c.interface, QString::fromLatin1(c.method), c.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method;
        EXPECT_EQ(reply.errorName().toStdString(), c.error) << c.method;
    }
    // Read-only properties stay so.
    EXPECT_FALSE(client->Set(kPlayer, QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));
    EXPECT_FALSE(client->Set(kPlayer, QStringLiteral("Rate"), 2.0));
    // Volume is writable but only as a double, so a string value is refused.
    EXPECT_FALSE(client->Set(kPlayer, QStringLiteral("Volume"), QStringLiteral("loud")));
    // None of the refused calls or sets reached the player.
    EXPECT_TRUE(player.calls.empty()) << player.calls.front();
}

// Changed(state, mask) sends PropertiesChanged on the player interface carrying only the
// properties whose bits are set. Seeked sends its own signal.
TEST_F(ServiceFixture, ChangesAreAnnounced) {
    RemoteState now = player.state;
    now.status = RemoteStatus::Paused;
    now.volume = 1.0;
    now.canGoNext = true;
    service->Changed(now, kRemoteStatus | kRemoteVolume | kRemoteCanGoNext);
    // Signals arrive asynchronously on the client's connection, so the event loop is spun until
    // one lands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->changes().empty(); }, 5000));
    const BusClient::Change& c = client->changes().front();
    EXPECT_EQ(c.interface, kPlayer);
    // QVariantMap::keys() is sorted, so this order holds whatever order the service inserted them
    // in.
    EXPECT_EQ(c.changed.keys(), (QStringList{QStringLiteral("CanGoNext"), QStringLiteral("PlaybackStatus"),
                                             QStringLiteral("Volume")}));
    EXPECT_EQ(c.changed.value(QStringLiteral("PlaybackStatus")), QStringLiteral("Paused"));
    EXPECT_EQ(c.changed.value(QStringLiteral("Volume")), 1.0);
    EXPECT_EQ(c.changed.value(QStringLiteral("CanGoNext")), true);
    EXPECT_TRUE(c.invalidated.isEmpty());

    // A new clip: its metadata travels with the notice.
    client->ClearAnnouncements();
    // Only the track bit is set next, so the notice carries Metadata built from the new track.
    now.track.id = "/org/myravia/Track/4";
    now.track.title = "Other";
    service->Changed(now, kRemoteTrack);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->changes().empty(); }, 5000));
    const QVariantMap m = MapOf(client->changes().front().changed.value(QStringLiteral("Metadata")));
    EXPECT_EQ(m.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/myravia/Track/4"));
    EXPECT_EQ(m.value(QStringLiteral("xesam:title")), QStringLiteral("Other"));

    service->Seeked(2000000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client->seeks().empty(); }, 5000));
    EXPECT_EQ(client->seeks(), std::vector<qlonglong>{2000000});
    // Seeked sent only the Seeked signal, so the single PropertiesChanged left is the track
    // notice.
    EXPECT_EQ(client->changes().size(), 1u);  // nothing announced for no change
}

// The plain name is held by the first service. A second one registers kName + ".instance" + its
// process id, and both answer independently.
TEST_F(ServiceFixture, ASecondPlayerTakesItsOwnName) {
    FakeRemotePlayer second;
    second.state.status = RemoteStatus::Paused;
    std::unique_ptr<MprisService> other = Make(&second, QStringLiteral("service-b"));
    ASSERT_TRUE(other->Start());
    const QString own = kName + QStringLiteral(".instance") + QString::number(::getpid());
    EXPECT_EQ(other->ServiceName(), own);
    EXPECT_TRUE(client->Names().contains(own));
    // The first still answers under the plain name; the second under its own.
    EXPECT_EQ(client->Get(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"));
    // A client addressing the instance name reaches only the second player. The first player's
    // call list stays empty.
    BusClient secondClient(bus->address(), own, kPath);
    EXPECT_EQ(secondClient.Get(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Paused"));
    secondClient.Call(kPlayer, QStringLiteral("Stop"));
    EXPECT_EQ(second.calls, std::vector<std::string>{"Stop"});
    EXPECT_TRUE(player.calls.empty());

    // A player that closes gives its name back.
    service.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !client->Names().contains(kName); }, 5000));
    EXPECT_TRUE(client->Names().contains(own));
}

TEST(MprisServiceWithoutBus, StartsNothing) {
    FakeRemotePlayer player;
    // A bus address where no bus listens.
    MprisService dead(&player, QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                             QStringLiteral("dead-bus")));
    EXPECT_FALSE(dead.Start());
    EXPECT_TRUE(dead.ServiceName().isEmpty());
    // Announcing on a service that never started must not reach the player or fail.
    dead.Changed(player.state, kRemoteStatus);  // announcing into nothing is harmless
    dead.Seeked(1);
    QDBusConnection::disconnectFromBus(QStringLiteral("dead-bus"));

    // No session bus address at all.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(MprisService::OnSessionBus(&player), nullptr);
    if (!saved.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    EXPECT_TRUE(player.calls.empty());
}
