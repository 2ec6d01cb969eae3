// Runs the real mvplayer program: one player, second starts that hand over,
// "/Uninstall", and the shutdown saves on SIGTERM.
#include "shell/settings_store.h"
#include "shell/single_instance.h"
#include "support/fake_http_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <unistd.h>

using myravia::SettingsStore;
using myravia::SingleInstance;
using myravia::testing::FakeHttpServer;

namespace {

// Gives each test a private temporary home with its own XDG folders, so the player's settings,
// cache and socket stay apart from the user's. TearDown kills any started process that is still
// running.
class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char* d : {"config", "cache", "data", "runtime"}) QDir(home.path()).mkpath(QString::fromLatin1(d));
        // The XDG base directory rules expect the runtime folder to be usable only by its owner.
        QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        // The offscreen platform lets the player create its windows without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The upgrade server says the installed version is current, so nothing is asked.
        settings().WriteProfileString("Options", "UpgradeServer", upgrade.baseUrl());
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
        // This ini file is the one the player writes its defaults to, as the first test checks, so
        // the tests can set options here before a start.
        return SettingsStore(home.filePath("config/Vantrel Corporation/Myravia Player.ini").toStdString());
    }
    QString socketName() const {
        // The socket name carries the user id, so each user has their own channel.
        return QDir(home.filePath("runtime")).filePath(QStringLiteral("myravia-player-%1.sock").arg(::getuid()));
    }
    // The fixture owns every process, so TearDown can kill them. Merged channels let readAll see
    // the error stream, where the "too long" refusal appears.
    QProcess* start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // MVPLAYER_PATH is a macro that must name the built player program.
        p->start(QStringLiteral(MVPLAYER_PATH), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    // Polls every 50 ms for up to 10 s until a probe finds a player listening on the socket. A
    // started process counts as the first player only from that moment.
    bool waitForListening() const {
        QElapsedTimer t;
        t.start();
        SingleInstance probe(socketName());
        while (t.elapsed() < 10000) {
            if (probe.isRunning()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Everything read is appended to seen and kept across calls, so text that arrived during an
    // earlier wait still matches. Returns false once timeoutMs passes without a match.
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

    // This member is declared first, so it is destroyed last and outlives the processes and the
    // temporary home.
    FakeHttpServer upgrade{"1.0;http://dl.example/new;1.0;\r\n"};
    QTemporaryDir home;
    QProcessEnvironment env;
    std::vector<std::unique_ptr<QProcess>> processes;
};

}  // namespace

TEST_F(PlayerProcessTest, SecondStartsHandOverAndSigtermSavesTheCache) {
    QProcess* player = start({});
    ASSERT_TRUE(waitForListening());
    // Fallback -1 tells a missing key apart from a written one. The first start writes
    // ShowMoreInfo 1 and OpenNewWindow 0.
    EXPECT_EQ(settings().GetProfileInt("Options", "ShowMoreInfo", -1), 1);
    EXPECT_EQ(settings().GetProfileInt("Options", "OpenNewWindow", -1), 0);

    QByteArray seen;
    struct Case {
        QStringList args;
        QByteArray received;
    };
    const Case cases[] = {
        {{"/PLAY", "/media/Lower Case/clip.mp3"}, "received /media/Lower Case/clip.mp3"},
        {{"relative name.ogg"}, "received relative name.ogg"},
        {{"http://example.test/live.asx?x=1"}, "received http://example.test/live.asx?x=1"},
    };
    for (const Case& c : cases) {
        QProcess* second = start(c.args);
        // Each second start must hand its argument over and exit with 0. On failure its output is
        // printed.
        ASSERT_TRUE(second->waitForFinished(10000));
        EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
        // For each hand-over the first player prints "received" and the path. The /PLAY switch is
        // gone and the blank inside the path survives.
        EXPECT_TRUE(waitForOutput(player, c.received, seen)) << seen.toStdString();
    }

    // Too long to hand over: refused with a message, nothing arrives.
    // It says so on its error stream and in a message box, which this test does not answer.
    QProcess* tooLong = start({"/" + QString(5000, 'x') + ".mp3"});
    QByteArray refusal;
    // A path of more than 5000 characters is refused on the merged output. The process then waits
    // on its message box, so it is killed.
    EXPECT_TRUE(waitForOutput(tooLong, "too long", refusal)) << refusal.toStdString();
    tooLong->kill();
    tooLong->waitForFinished(3000);
    // A short 1.5 s wait checks that none of the long name reached the first player.
    EXPECT_FALSE(waitForOutput(player, "xxxxxxxxxx", seen, 1500));

    ::kill(static_cast<pid_t>(player->processId()), SIGTERM);
    // SIGTERM must lead to a normal exit with code 0 after the cache index is saved.
    ASSERT_TRUE(player->waitForFinished(10000));
    EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player->exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath("cache/Vantrel Corporation/Myravia Player/Cache/mvCache.csf")));
    EXPECT_GE(upgrade.requestCount(), 1) << "the background check asked the upgrade server";
}

TEST_F(PlayerProcessTest, UninstallEndsAtOnceAndOpenNewWindowSkipsTheHandOver) {
    QProcess* uninstall = start({"/Uninstall"});
    ASSERT_TRUE(uninstall->waitForFinished(10000));
    EXPECT_EQ(uninstall->exitCode(), 0);
    // /Uninstall exits with 0 without starting a player.
    EXPECT_FALSE(QFile::exists(home.filePath("cache/Vantrel Corporation/Myravia Player/Cache/mvCache.csf")))
        << "a process that never loaded the index does not write one";

    // Without an upgrade server there is nobody to ask.
    settings().WriteProfileString("Options", "UpgradeServer", "");
    // The empty server address is written before the start, so this player reads it.
    QProcess* quiet = start({});
    ASSERT_TRUE(waitForListening());
    // Half a second gives a background check time to run, so a zero request count means something.
    QThread::msleep(500);
    ::kill(static_cast<pid_t>(quiet->processId()), SIGTERM);
    ASSERT_TRUE(quiet->waitForFinished(10000));
    EXPECT_EQ(quiet->exitCode(), 0);
    EXPECT_EQ(upgrade.requestCount(), 0);
    // Restores the server for the starts that follow.
    settings().WriteProfileString("Options", "UpgradeServer", upgrade.baseUrl());

    settings().WriteProfileInt("Options", "OpenNewWindow", 1);
    QProcess* first = start({});
    ASSERT_TRUE(waitForListening());
    QProcess* second = start({"/PLAY", "/media/a.mp3"});
    // With OpenNewWindow 1 the second start does not hand over. Still running after 1.5 s shows it
    // became a player of its own.
    EXPECT_FALSE(second->waitForFinished(1500)) << "a second window of its own keeps running";
    // The first player keeps the channel: a third start's hand-over reaches it.
    settings().WriteProfileInt("Options", "OpenNewWindow", 0);
    // This start reads OpenNewWindow 0 and hands over. The path reaches first, because second
    // never took the socket.
    QProcess* third = start({"/media/b.mp3"});
    ASSERT_TRUE(third->waitForFinished(10000));
    QByteArray seen;
    EXPECT_TRUE(waitForOutput(first, "received /media/b.mp3", seen)) << seen.toStdString();
    // SIGINT must also end each player with code 0.
    for (QProcess* p : {first, second}) {
        ::kill(static_cast<pid_t>(p->processId()), SIGINT);
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_EQ(p->exitCode(), 0);
    }
}
