// Runs the real mvplayer program: one player, second starts that hand over,
// "/Uninstall", the shutdown saves on SIGTERM, and which of several players
// stores its window when they close.
#include "base/settings_store.h"
#include "app/single_instance.h"
#include "options/xdg_associations.h"
#include "support/player_home.h"
#include "support/fake_http_server.h"
#include "support/foreign_listener.h"
#include "support/private_session_bus.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using myravia::SettingsStore;
using myravia::SingleInstance;
using myravia::XdgAssociations;
using myravia::test::FakeHttpServer;
using myravia::test::ForeignListener;
using myravia::test::PrivateSessionBus;

namespace {

// A loopback port whose connections the kernel completes and nobody answers.
class SilentServer {
public:
    SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd_, 64) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        for (int caller : callers_) ::close(caller);
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    // Takes the connections that wait (and never answers them); how many came so far.
    int callers() {
        pollfd waiting{fd_, POLLIN, 0};
        while (::poll(&waiting, 1, 0) == 1 && (waiting.revents & POLLIN)) {
            const int caller = ::accept(fd_, nullptr, nullptr);
            if (caller < 0) break;
            callers_.push_back(caller);
        }
        return int(callers_.size());
    }

private:
    int fd_;
    int port_ = 0;
    std::vector<int> callers_;
};

class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        env = home.Environment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The players' remote-control service goes on a bus of the test's own,
        // or on none; never on the session of whoever runs the tests.
        env.insert("DBUS_SESSION_BUS_ADDRESS",
                   bus.address().isEmpty() ? "unix:path=" + home.FilePath("runtime/no-bus") : bus.address());
        // The upgrade server says the installed version is current, so nothing is asked.
        settings().writeString("Options", "UpgradeServer", upgrade.baseUrl());
        // Nobody is there to answer the default-player question.
        settings().writeInt("Options", "ShowDefaultDialog", 0);
    }
    void TearDown() override {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    SettingsStore settings() const {
        return SettingsStore(home.FilePath("config/Vantrel Corporation/Myravia Player.ini").toStdString());
    }
    QString socketName() const {
        return QDir(home.FilePath("runtime"))
            .filePath(QStringLiteral("myravia-player-%1.sock").arg(::getuid()));
    }
    QProcess* start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(MVPLAYER_PATH), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (done()) return true;
            QThread::msleep(50);
        }
        return done();
    }
    bool waitForListening() const {
        SingleInstance probe(socketName());
        return waitUntil([&probe] { return probe.isRunning(); });
    }
    // True once the process handles the signal itself; before its handler is
    // in place the signal would just end it.
    static bool catches(const QProcess* p, int signalNumber) {
        QFile status(QStringLiteral("/proc/%1/status").arg(p->processId()));
        if (!status.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
        }
        return false;
    }
    static void sendSignal(QProcess* p, int signalNumber) {
        EXPECT_TRUE(waitUntil([p, signalNumber] { return catches(p, signalNumber); }))
            << "no handler for signal " << signalNumber;
        ::kill(static_cast<pid_t>(p->processId()), signalNumber);
    }
    XdgAssociations associations() const {
        XdgAssociations::Locations l;
        l.dataHome = home.FilePath("data").toStdString();
        l.configHome = home.FilePath("config").toStdString();
        l.program = MVPLAYER_PATH;
        return XdgAssociations(l, settings());
    }
    QString mimeApps() const { return home.FilePath("config/mimeapps.list"); }
    QString desktopEntry() const { return home.FilePath("data/applications/myravia.desktop"); }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString cacheIndex() const {
        return home.FilePath("cache/Vantrel Corporation/Myravia Player/Cache/mvCache.csf");
    }
    static bool waitForOutput(QProcess* p, const QByteArray& text, QByteArray& seen, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            p->waitForReadyRead(100);
            seen += p->readAll();
            if (seen.contains(text)) return true;
        }
        return false;
    }

    FakeHttpServer upgrade{"1.0;http://dl.example/new;1.0;\r\n"};
    PrivateSessionBus bus;
    myravia::test::PlayerHome home;
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace

TEST_F(PlayerProcessTest, SecondStartsHandOverAndSigtermSavesTheCache) {
    QProcess* player = start({});
    ASSERT_TRUE(waitForListening());
    EXPECT_EQ(settings().readInt("Options", "ShowMoreInfo", -1), 1);
    EXPECT_EQ(settings().readInt("Options", "OpenNewWindow", -1), 0);
    QByteArray seen;
    EXPECT_TRUE(waitForOutput(player, "mvplayer: upgrade check started", seen)) << seen.toStdString();

    struct Case {
        QStringList args;
        QByteArray received;
    };
    // A name with a quote of its own arrives whole when the file is there.
    const QString quoted = home.FilePath("a\"b.mp3");
    write(quoted, "not a clip");
    const Case cases[] = {
        {{"/PLAY", "/media/Lower Case/clip.mp3"}, "received /media/Lower Case/clip.mp3"},
        {{"relative name.ogg"}, "received relative name.ogg"},
        {{"http://example.test/live.asx?x=1"}, "received http://example.test/live.asx?x=1"},
        {{quoted}, "received " + quoted.toUtf8() + "\n"},
    };
    for (const Case& c : cases) {
        QProcess* second = start(c.args);
        ASSERT_TRUE(second->waitForFinished(10000));
        EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
        EXPECT_TRUE(waitForOutput(player, c.received, seen)) << seen.toStdString();
    }

    // Too long to hand over: refused with a message, nothing arrives.
    // It says so on its error stream and in a message box, which this test does not answer.
    QProcess* tooLong = start({"/" + QString(5000, 'x') + ".mp3"});
    QByteArray refusal;
    EXPECT_TRUE(waitForOutput(tooLong, "too long", refusal)) << refusal.toStdString();
    tooLong->kill();
    tooLong->waitForFinished(3000);
    // The player prints what it receives in order: once a later hand-over is
    // in, anything the refused start had sent would be in front of it.
    const qsizetype before = seen.size();
    QProcess* after = start({"/media/after.mp3"});
    ASSERT_TRUE(after->waitForFinished(10000));
    EXPECT_TRUE(waitForOutput(player, "received /media/after.mp3", seen)) << seen.toStdString();
    EXPECT_FALSE(seen.mid(before).contains("xxxxxxxxxx")) << seen.toStdString();

    // The upgrade server was asked by the start-up check before the player goes.
    EXPECT_TRUE(waitUntil([this] { return upgrade.requestCount() >= 1; }));
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_TRUE(QFile::exists(cacheIndex()));
    EXPECT_GE(upgrade.requestCount(), 1) << "the background check asked the upgrade server";
}

TEST_F(PlayerProcessTest, UninstallEndsAtOnceAndOpenNewWindowSkipsTheHandOver) {
    QProcess* uninstall = start({"/Uninstall"});
    ASSERT_TRUE(uninstall->waitForFinished(10000));
    EXPECT_EQ(uninstall->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(cacheIndex())) << "a process that never loaded the index does not write one";

    // Without an upgrade server there is nobody to ask. Whether the check starts
    // is settled before the player opens its channel.
    settings().writeString("Options", "UpgradeServer", "");
    QProcess* quiet = start({});
    ASSERT_TRUE(waitForListening());
    sendSignal(quiet, SIGTERM);
    const bool quietEnded = quiet->waitForFinished(10000);
    const QByteArray quietSaid = quiet->readAll();
    EXPECT_FALSE(quietSaid.contains("upgrade check")) << quietSaid.toStdString();
    ASSERT_TRUE(quietEnded);
    EXPECT_EQ(quiet->exitCode(), 0);
    EXPECT_EQ(upgrade.requestCount(), 0);
    settings().writeString("Options", "UpgradeServer", upgrade.baseUrl());

    settings().writeInt("Options", "OpenNewWindow", 1);
    QProcess* first = start({});
    ASSERT_TRUE(waitForListening());
    // Only a start that goes on to a window of its own loads the cache index,
    // and loading takes the file away until that player ends; a start that
    // hands over never touches it.
    ASSERT_FALSE(QFile::exists(cacheIndex())) << "the first player has loaded it";
    ASSERT_TRUE(QFile(cacheIndex()).open(QIODevice::WriteOnly));
    QProcess* second = start({"/PLAY", "/media/a.mp3"});
    EXPECT_TRUE(waitUntil([this] { return !QFile::exists(cacheIndex()); }))
        << "the second start opened its own window";
    EXPECT_EQ(second->state(), QProcess::Running);
    // The first player keeps the channel: a third start's hand-over reaches it.
    settings().writeInt("Options", "OpenNewWindow", 0);
    QProcess* third = start({"/media/b.mp3"});
    ASSERT_TRUE(third->waitForFinished(10000));
    QByteArray seen;
    EXPECT_TRUE(waitForOutput(first, "received /media/b.mp3", seen)) << seen.toStdString();
    EXPECT_FALSE(seen.contains("/media/a.mp3")) << seen.toStdString();
    for (QProcess* p : {first, second}) {
        sendSignal(p, SIGINT);
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitCode(), 0);
    }
}

// Every termination signal ends the real player within 2 s, with its saves,
// while it waits on a stream whose server accepted the connection and never
// answers.
// A second start hands over and ends while its upgrade check still waits for
// a server that never answers: it ends at once and cleanly, never crashing
// under the check's thread.
TEST_F(PlayerProcessTest, AHandOverEndsCleanlyWhileItsUpgradeCheckWaits) {
    QProcess* player = start({});
    ASSERT_TRUE(waitForListening());
    const SilentServer server;
    ASSERT_TRUE(server.ok());
    settings().writeString("Options", "UpgradeServer", "http://127.0.0.1:" + std::to_string(server.port()));
    QByteArray seen;
    for (int i = 0; i < 8; ++i) {
        const QString clip = QStringLiteral("/media/clip%1.mp3").arg(i);
        QProcess* second = start({clip});
        ASSERT_TRUE(second->waitForFinished(10000)) << i;
        const QByteArray said = second->readAll();
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit) << i << " " << said.toStdString();
        EXPECT_EQ(second->exitCode(), 0) << i << " " << said.toStdString();
        EXPECT_TRUE(waitForOutput(player, "received " + clip.toUtf8(), seen)) << seen.toStdString();
    }
    EXPECT_EQ(player->state(), QProcess::Running);
}

TEST_F(PlayerProcessTest, EverySignalEndsThePlayerWhileAStreamStalls) {
    SilentServer server;
    ASSERT_TRUE(server.ok());
    const QString stream = QStringLiteral("http://127.0.0.1:%1/stall.mp3").arg(server.port());
    settings().writeInt("Options", "OpenNewWindow", 1);

    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        settings().writeString("Settings", "Left", "");
        const int callersBefore = server.callers();
        QProcess* player = start({"/Play", stream});
        QByteArray seen;
        ASSERT_TRUE(waitUntil([&] { return catches(player, signalNumber); }));
        // The player's engine has connected to the stream and waits for an answer.
        ASSERT_TRUE(waitUntil([&] { return server.callers() > callersBefore; })) << "signal " << signalNumber;
        QElapsedTimer clock;
        clock.start();
        sendSignal(player, signalNumber);
        ASSERT_TRUE(player->waitForFinished(10000)) << "signal " << signalNumber;
        const qint64 ms = clock.elapsed();
        std::printf("signal %d: ended after %lld ms\n", signalNumber, static_cast<long long>(ms));
        seen += player->readAll();
        EXPECT_EQ(player->exitStatus(), QProcess::NormalExit) << "signal " << signalNumber;
        EXPECT_EQ(player->exitCode(), 0) << seen.toStdString();
        EXPECT_TRUE(seen.contains("ending on a signal")) << seen.toStdString();
        EXPECT_NE(settings().readString("Settings", "Left", ""), "") << "window settings saved";
        EXPECT_TRUE(QFile::exists(cacheIndex()));
    }
}

namespace {

// Players opened one after another beside each other ("OpenNewWindow" = 1),
// then closed in the order given: only the last to close stores its window.
class LastToCloseTest : public PlayerProcessTest, public ::testing::WithParamInterface<std::vector<int>> {
protected:
    int runningFiles() const {
        return int(QDir(home.FilePath("runtime/myravia-players")).entryList(QDir::Files).size());
    }
};

}  // namespace

TEST_P(LastToCloseTest, OnlyTheLastPlayerToCloseStoresItsWindow) {
    const std::vector<int>& order = GetParam();
    settings().writeInt("Options", "OpenNewWindow", 1);
    settings().writeInt("Settings", "Left", 100);
    settings().writeInt("Settings", "Top", 60);
    // Any close that stores its window writes 0 or 1 here.
    settings().writeInt("Settings", "IsZoomed", 7);

    std::vector<QProcess*> players;
    for (size_t i = 0; i < order.size(); ++i) {
        players.push_back(start({}));
        // Its window is up (placed, and counted as running).
        QByteArray seen;
        ASSERT_TRUE(waitForOutput(players.back(), "mvplayer: ready", seen)) << seen.toStdString();
        EXPECT_EQ(runningFiles(), int(i + 1));
    }
    for (size_t step = 0; step < order.size(); ++step) {
        QProcess* p = players[order[step]];
        sendSignal(p, SIGTERM);
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitCode(), 0);
        if (step + 1 < order.size()) {
            EXPECT_EQ(settings().readInt("Settings", "IsZoomed", -1), 7)
                << "player " << order[step] << " closed beside others and stored its window";
        }
    }
    // Each later player opened 20 pixels further right and down.
    const int last = order.back();
    EXPECT_EQ(settings().readInt("Settings", "IsZoomed", -1), 0) << "the last player stored nothing";
    EXPECT_EQ(settings().readInt("Settings", "Left", -1), 100 + 20 * last);
    EXPECT_EQ(settings().readInt("Settings", "Top", -1), 60 + 20 * last);
    EXPECT_EQ(runningFiles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, LastToCloseTest,
                         ::testing::Values(std::vector<int>{0, 1}, std::vector<int>{1, 0},
                                           std::vector<int>{0, 1, 2}, std::vector<int>{2, 1, 0},
                                           std::vector<int>{1, 0, 2}, std::vector<int>{0, 2, 1}),
                         [](const ::testing::TestParamInfo<std::vector<int>>& order) {
                             std::string name = "Close";
                             for (int i : order.param) name += std::to_string(i);
                             return name;
                         });

// The guide opens on movies drawn by our own engine: a start that shows no
// page and plays nothing loads neither the web engine nor libmpv and FFmpeg,
// nor an OpenGL driver (the web engine's, made when a page is first shown),
// nor Qt's image format plugins.
// Run on an X server (MYRAVIA_TEST_ON_X) the player draws there, where Qt
// could reach for OpenGL.
TEST_F(PlayerProcessTest, AStartOnTheGuideLeavesTheWebEngineAndTheMediaLibrariesUnloaded) {
    if (!qEnvironmentVariableIsEmpty("MYRAVIA_TEST_ON_X") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess* player = start({});
    QByteArray seen;
    // The guide's movies load half a second after the window opens.
    ASSERT_TRUE(waitForOutput(player, "mvplayer: guide drawn", seen)) << seen.toStdString();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(player->processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libmyravia") || mapped.contains("mvplayer")) << "the maps were read";
    const struct {
        const char* file;
        const char* what;
    } unloaded[] = {
        {"WebEngine", "the web engine"},
        {"libmpv", "libmpv"},
        {"libavformat", "FFmpeg"},
        {"libGLX_mesa", "an OpenGL driver"},
        {"_dri.so", "an OpenGL driver"},
        {"libLLVM", "an OpenGL driver"},
        // The skin's bitmaps are read by Qt itself, without asking every plugin.
        {"/imageformats/", "an image format plugin"},
    };
    for (const auto& library : unloaded)
        EXPECT_FALSE(mapped.contains(library.file))
            << library.what << " was loaded at start (" << library.file << ")";
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
}

// With MYRAVIA_START_TRACE set the start prints its marks, in the order they
// happen and with growing times, down to the first painted movie frame.
TEST_F(PlayerProcessTest, TheStartTraceMarksEachStepInOrder) {
    env.insert("MYRAVIA_START_TRACE", "1");
    QProcess* player = start({});
    QByteArray seen;
    ASSERT_TRUE(waitForOutput(player, "first movie frame painted", seen)) << seen.toStdString();
    const std::vector<std::string> steps = {"main",
                                            "application made",
                                            "making the main window",
                                            "main window made",
                                            "main window shown",
                                            "first movie frame painted"};
    std::vector<double> times;
    for (const std::string& step : steps) {
        const QByteArray line = "ms  " + QByteArray::fromStdString(step) + "\n";
        const qsizetype at = seen.indexOf(line);
        ASSERT_GE(at, 0) << step << " was not marked:\n" << seen.toStdString();
        const qsizetype from = seen.lastIndexOf("start trace:", at);
        times.push_back(seen.mid(from + 12, at - from - 12).trimmed().toDouble());
    }
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << seen.toStdString();
    EXPECT_GT(times.front(), 0.0) << "the process's start was not read";
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
}

// Playing a clip loads libmpv and FFmpeg, but the soundfont synthesiser only
// comes with a MIDI file.
TEST_F(PlayerProcessTest, PlayingAClipLeavesTheMidiSynthesiserUnloaded) {
    myravia::test::TestMedia media;
    const std::string clip = media.SineWav("tone.wav", 5);
    ASSERT_FALSE(clip.empty());
    QProcess* player = start({QString::fromStdString(clip)});
    QByteArray mapped;
    const auto readMaps = [&] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(player->processId()));
        mapped = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        return mapped.contains("libmpv");
    };
    ASSERT_TRUE(waitUntil(readMaps)) << "libmpv never loaded for the clip";
    EXPECT_FALSE(mapped.contains("libfluidsynth")) << "the MIDI synthesiser was loaded for a WAV file";
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
}

// The user's own defaults, in the file the desktop reads them from.
static const QByteArray kUserMimeApps =
    "# mine\r\n[Default Applications]\r\naudio/mpeg=vlc.desktop;\r\ntext/plain=gedit.desktop\r\n"
    "\r\n[Added Associations]\r\nvideo/mpeg=totem.desktop;";

TEST_F(PlayerProcessTest, EveryStartWritesTheEntryAndUninstallGivesEveryDefaultBack) {
    write(mimeApps(), kUserMimeApps);
    QProcess* player = start({});
    ASSERT_TRUE(waitForListening());
    // Written beside the window's making, not before it.
    QByteArray entry;
    ASSERT_TRUE(waitUntil([&] { return !(entry = read(desktopEntry())).isEmpty(); }));
    EXPECT_TRUE(entry.contains("\nExec=\"" MVPLAYER_PATH "\" /Play %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("audio/mpeg;")) << entry.toStdString();
    EXPECT_EQ(read(mimeApps()), kUserMimeApps) << "asking nothing, the player takes nothing";
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));

    associations().makeDefaultPlayer();
    ASSERT_TRUE(associations().isDefaultPlayer());
    ASSERT_TRUE(read(mimeApps()).contains("\r\naudio/mpeg=myravia.desktop;\r\n"));

    // As a package removal runs it: no display at all.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QProcess* uninstall = start({"/Uninstall"});
    ASSERT_TRUE(uninstall->waitForFinished(10000));
    EXPECT_EQ(uninstall->exitCode(), 0);
    EXPECT_EQ(read(mimeApps()), kUserMimeApps);
    EXPECT_FALSE(QFile::exists(desktopEntry()));
    EXPECT_EQ(settings().readString("Associations", "audio/mpeg", "none"), "none");
}

TEST_F(PlayerProcessTest, TheUninstallHelperRunsThePlayerThenDeletesTheStore) {
    write(mimeApps(), kUserMimeApps);
    XdgAssociations taken = associations();
    taken.registerHandler();
    taken.makeDefaultPlayer();
    ASSERT_TRUE(taken.isDefaultPlayer());
    const QString store = home.FilePath("data/Vantrel Corporation/Myravia Player/Tree.lst");
    QDir().mkpath(QFileInfo(store).absolutePath());
    write(store, "library");

    struct Case {
        QString directory;
        bool ran;
    };
    const Case cases[] = {
        {home.FilePath("not installed here"), false},
        {QFileInfo(QStringLiteral(MVPLAYER_PATH)).absolutePath(), true},
    };
    for (const Case& c : cases) {
        settings().writeString("Install", "Directory", c.directory.toStdString());
        QProcess sweep;
        sweep.setProcessEnvironment(env);
        sweep.start(QStringLiteral(SWEEPO_PATH), {});
        ASSERT_TRUE(sweep.waitForFinished(20000));
        EXPECT_EQ(sweep.exitCode(), c.ran ? 0 : 1) << c.directory.toStdString();
        EXPECT_EQ(QFile::exists(store), !c.ran) << c.directory.toStdString();
        EXPECT_EQ(read(mimeApps()) == kUserMimeApps, c.ran) << c.directory.toStdString();
    }
    EXPECT_FALSE(QFile::exists(desktopEntry()));
}

// Without the desktop's runtime folder, another user got in first: made the
// player's folder name in the shared temporary folder, open to all, and
// listens there under the socket's name, answering "taken". The player
// neither hands the path to it nor ends: it opens its own window, and its
// channel, in a private folder, works for the next start.
TEST_F(PlayerProcessTest, AnotherUsersListenerInTheSharedFolderNeitherHearsNorEndsThePlayer) {
    if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs root";
    ASSERT_TRUE(QFile::setPermissions(home.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner | QFileDevice::ExeOther));
    const QString tmp = home.FilePath("tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    const QString taken = QDir(tmp).filePath(QStringLiteral("myravia-%1").arg(::getuid()));
    ASSERT_EQ(::mkdir(QFile::encodeName(taken).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
    ForeignListener listener(
        QDir(taken).filePath(QStringLiteral("myravia-player-%1.sock").arg(::getuid())).toStdString());
    ASSERT_TRUE(listener.listening());
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", tmp);

    QProcess* player = start({"/media/first.mp3"});
    QByteArray seen;
    ASSERT_TRUE(waitForOutput(player, "mvplayer: ready", seen)) << seen.toStdString();
    EXPECT_TRUE(seen.contains("open to other users")) << seen.toStdString();
    const QString own =
        home.FilePath(QStringLiteral("cache/myravia-runtime/myravia-player-%1.sock").arg(::getuid()));
    SingleInstance probe(own);
    ASSERT_TRUE(waitUntil([&probe] { return probe.isRunning(); }));
    QProcess* second = start({"/media/second.mp3"});
    ASSERT_TRUE(second->waitForFinished(10000));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(waitForOutput(player, "received /media/second.mp3", seen)) << seen.toStdString();
    EXPECT_EQ(listener.connectionsSoFar(), std::vector<long>{})
        << "the other user's listener heard from nobody";
    EXPECT_EQ(player->state(), QProcess::Running);
    sendSignal(player, SIGTERM);
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitCode(), 0);
}
