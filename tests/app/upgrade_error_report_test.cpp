// The first failed upgrade query is shown to the user whichever thread ran
// it: the options sheet's buttons query on the window's thread, the start-up
// check on a thread of its own.
#include "app/player_app.h"
#include "base/app_paths.h"
#include "base/settings_store.h"
#include "upgrade/upgrade_query.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace myravia;

namespace {

// A loopback port nobody listens on.
quint16 RefusedPort() {
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost)) return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

struct Shown {
    std::string text;
    QThread* thread = nullptr;
};

class UpgradeErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        AppPaths::overrideRoot(home.filePath("data").toStdString());
        QDir(home.path()).mkpath(QStringLiteral("data"));
        SettingsStore settings(home.filePath("player.ini").toStdString());
        // No start-up check: each case runs its own query.
        settings.writeString("Options", "UpgradeServer", "");
        PlayerApp::Options options;
        options.settings = settings;
        options.instanceServerName = home.filePath("player.sock");
        options.cacheFolder = home.filePath("cache").toStdString();
        options.askQuestions = false;
        options.askYesNo = [](const std::string&) { return true; };
        options.showError = [this](const std::string& text) {
            shown.push_back({text, QThread::currentThread()});
        };
        app = std::make_unique<PlayerApp>(CommandLine(std::string()), options);
        ASSERT_TRUE(app->startUp());
        port = RefusedPort();
        ASSERT_NE(port, 0);
        UpgradeQuery::resetErrorReportForTests();
    }
    void TearDown() override {
        if (app) app->shutDown();
        app.reset();
        UpgradeQuery::resetErrorReportForTests();
        AppPaths::overrideRoot({});
    }

    std::string server() const { return "http://127.0.0.1:" + std::to_string(port); }

    QTemporaryDir home;
    std::unique_ptr<PlayerApp> app;
    std::vector<Shown> shown;
    quint16 port = 0;
};

}  // namespace

// A blocking call queued to the window's own thread waits on itself: the error
// is never shown and the thread stays stuck (the case then ends on its time limit).
TEST_F(UpgradeErrorReportTest, AQueryOnTheWindowThreadShowsItsErrorAtOnce) {
    EXPECT_EQ(UpgradeQuery(server()).run("1.0", "Quorvix", 1).answer, "Unknown");
    ASSERT_EQ(shown.size(), 1u) << "the first error was lost";
    EXPECT_FALSE(shown[0].text.empty());
    EXPECT_EQ(shown[0].thread, app->thread());
    // Only the first failure of the run is shown.
    UpgradeQuery(server()).run("1.0", "Quorvix", 1);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(UpgradeErrorReportTest, AQueryOnAnotherThreadShowsItsErrorOnTheWindowThread) {
    std::string answer;
    std::thread worker([&] { answer = UpgradeQuery(server()).run("1.0", "Quorvix", 1).answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 20000));
    worker.join();
    EXPECT_EQ(answer, "Unknown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].text.empty());
    EXPECT_EQ(shown[0].thread, app->thread());
}

TEST_F(UpgradeErrorReportTest, NothingIsShownOnceThePlayerHasShutDown) {
    app->shutDown();
    UpgradeQuery(server()).run("1.0", "Quorvix", 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.empty());
}
