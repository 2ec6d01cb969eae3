// The host window on the real engine: local movies, downloads through the
// cache (a loopback server answering well, badly or not at all), the mouse,
// and what FSCommand "exec" may start.
#include "base/download_cache.h"
#include "support/local_http_server.h"
#include "swf/host/swf_host_window.h"
#include "support/test_movies.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>

using namespace myravia;
using myravia::test::LocalHttpServer;
using myravia::test::TestMovies;

namespace {

constexpr const char* kDates = TestMovies::kDates;

QByteArray Answer(const QByteArray& body, const QByteArray& headers = kDates) {
    return TestMovies::HttpAnswer(body, headers);
}

class SwfHostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cache = std::make_unique<DownloadCache>(dir.filePath("cache").toStdString(), lock);
        window = std::make_unique<SwfHostWindow>(cache.get(), nullptr);
        window->resize(80, 60);
        window->show();
    }
    // Loads and waits for the window to say it is done.
    bool LoadAndWait(const std::string& location, int timeoutMs = 10000) {
        QSignalSpy done(window.get(), &SwfHostWindow::LoadFinished);
        window->SetLocation(location);
        window->Load();
        return done.count() > 0 || done.wait(timeoutMs);
    }
    QRgb Centre() { return window->grab().toImage().pixel(40, 30); }

    QTemporaryDir dir;
    std::mutex lock;
    std::unique_ptr<DownloadCache> cache;
    std::unique_ptr<SwfHostWindow> window;
};

}  // namespace

TEST_F(SwfHostWindowTest, LocalMovieIsDrawnScaledToTheWindowAndAMissingOneSaysSo) {
    const QString path = dir.filePath("red.swf");
    ASSERT_TRUE(TestMovies::Write(path, TestMovies::Red(40, 30)));
    ASSERT_TRUE(LoadAndWait(path.toStdString()));
    EXPECT_FALSE(window->NotFound());
    EXPECT_EQ(qRed(Centre()), 220);
    EXPECT_EQ(qRed(window->grab().toImage().pixel(78, 58)), 220) << "scaled to the whole window";

    ASSERT_TRUE(LoadAndWait(dir.filePath("none.swf").toStdString()));
    EXPECT_TRUE(window->NotFound());
    EXPECT_EQ(window->grab().toImage().pixel(70, 55), qRgb(255, 255, 255)) << "white below the text";
}

TEST_F(SwfHostWindowTest, DownloadsGoThroughTheCacheAndBadAnswersShowNotFound) {
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    const QByteArray movie = TestMovies::Red(40, 30);
    server.ServeRaw("/good.swf", Answer(movie));
    server.ServeRaw("/no-dates.swf", Answer(movie, ""));
    server.ServeRaw("/garbage.swf", Answer(QByteArray(5000, 'g')));
    server.ServeRaw("/loop.swf", "HTTP/1.1 302 Found\r\nLocation: /loop.swf\r\nContent-Length: 0\r\n\r\n");
    server.ServeRaw("/huge.swf",
                    "HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n" + QByteArray(kDates) + "\r\n");

    struct Case {
        const char* path;
        bool notFound;
        bool cached;
        bool red;
    };
    const Case cases[] = {
        {"/good.swf", false, true, true},      {"/missing.swf", true, false, false},  // 404
        {"/no-dates.swf", true, false, false},  // the headers the cache needs are missing
        {"/garbage.swf", false, true, false},   // not a movie: nothing drawn
        {"/loop.swf", true, false, false},      // redirects without end
        {"/huge.swf", true, false, false},      // larger than any movie may be
    };
    for (const Case& c : cases) {
        const std::string url = server.Url(c.path);
        ASSERT_TRUE(LoadAndWait(url)) << c.path;
        EXPECT_EQ(window->NotFound(), c.notFound) << c.path;
        CacheEntry entry;
        EXPECT_EQ(cache->Find(url, entry), c.cached) << c.path;
        if (c.cached) {
            EXPECT_TRUE(DownloadCache::IsInsideFolder(cache->Folder(), entry.localFile)) << entry.localFile;
            EXPECT_EQ(entry.lastModified.year, 2026);
        }
        EXPECT_EQ(qRed(Centre()) == 220, c.red) << c.path;
    }
    // Every file in the cache folder belongs to an entry.
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(cache->Folder())) files += f.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST_F(SwfHostWindowTest, AStalledServerLeavesTheWindowWorkingAndClosingCancelsTheDownload) {
    LocalHttpServer server;
    server.Stall("/stall.swf");
    window->SetLocation(server.Url("/stall.swf"));
    window->Load();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(window->Downloading());
    window.reset();
    QTest::qWait(50);
    int files = 0;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(cache->Folder(), ec))
        files += f.is_regular_file();
    EXPECT_EQ(files, 0);
}

TEST_F(SwfHostWindowTest, ButtonsTakeTheMouseAndOwnTargetsGoToTheOwner) {
    const QString path = dir.filePath("button.swf");
    ASSERT_TRUE(TestMovies::Write(path, TestMovies::WithButton(40, 30, "clip.mp4", "video")));
    // The clip lies beside the movie: it is for the player, not for this window.
    ASSERT_TRUE(TestMovies::Write(dir.filePath("clip.mp4"), QByteArray(4096, 'c')));
    ASSERT_TRUE(LoadAndWait(path.toStdString()));
    QSignalSpy relayed(window.get(), &SwfHostWindow::Relayed);
    QTest::mouseMove(window.get(), QPoint(40, 30));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(40, 30));
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed[0][0].value<swf::RelayTarget>(), swf::RelayTarget::Video);
    EXPECT_EQ(relayed[0][1].toString(), QStringLiteral("clip.mp4"));
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    QTest::qWait(100);
    EXPECT_EQ(qRed(Centre()), 220) << "the menu is still shown";
}

TEST_F(SwfHostWindowTest, ExecStartsOnlyABareNameFromTheProgramFolderForALocalMovie) {
    const QString programs = dir.filePath("fscommand");
    QDir().mkpath(programs);
    const QString marker = dir.filePath("ran");
    {
        QFile script(programs + "/hello");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"$@\" >> '" + marker.toUtf8() + "'\n");
    }
    QFile::setPermissions(programs + "/hello", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    window->SetProgramFolder(programs.toStdString());

    LocalHttpServer server;
    server.ServeRaw("/exec.swf", Answer(TestMovies::WithAction(40, 30, "FSCommand:exec", "hello x")));
    struct Case {
        const char* arguments;
        bool fromNetwork;
        bool runs;
    };
    const Case cases[] = {
        {"hello readme.txt", false, true},  // the program without its argument
        {"../fscommand/hello", false, false},
        {"/bin/sh -c true", false, false},
        {"missing", false, false},
        {"hello", true, false},
    };
    for (const Case& c : cases) {
        QFile::remove(marker);
        if (c.fromNetwork) {
            ASSERT_TRUE(LoadAndWait(server.Url("/exec.swf")));
        } else {
            const QString path = dir.filePath("exec.swf");
            ASSERT_TRUE(
                TestMovies::Write(path, TestMovies::WithAction(40, 30, "FSCommand:exec", c.arguments)));
            ASSERT_TRUE(LoadAndWait(path.toStdString()));
        }
        const bool ran = QTest::qWaitFor([&] { return QFile::exists(marker); }, c.runs ? 5000 : 300);
        EXPECT_EQ(ran, c.runs) << c.arguments;
        if (ran) {
            QFile f(marker);
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.open(QIODevice::ReadOnly) && f.size() > 0; }, 2000));
            EXPECT_EQ(f.readAll(), QByteArray("\n")) << "started without arguments";
        }
    }
}

// A movie whose first frame reads a file into its variables and whose second
// frame sends them on: a local movie may (its folder is its own), a movie from
// a server may not, neither on its first load nor from the cache's copy later.
TEST_F(SwfHostWindowTest, AMovieFromAServerNeverReadsThisDiskNotEvenFromTheCache) {
    const QString secret = dir.filePath("secret.txt");
    ASSERT_TRUE(TestMovies::Write(secret, "secret=TOPSECRET"));
    LocalHttpServer server;
    const std::string relative = "../secret.txt";  // from the cache folder to the secret
    server.ServeRaw("/absolute.swf",
                    Answer(TestMovies::Stealer(secret.toStdString(), server.Url("/x.mp3"), "video")));
    server.ServeRaw("/relative.swf", Answer(TestMovies::Stealer(relative, server.Url("/x.mp3"), "video")));
    server.ServeRaw("/fileurl.swf", Answer(TestMovies::Stealer("file://" + secret.toStdString(),
                                                               server.Url("/x.mp3"), "video")));

    // What the movie sent with its "video" request, or "" when it sent nothing.
    auto sent = [&](const std::string& location, const std::string& cachedCopy) {
        QSignalSpy relayed(window.get(), &SwfHostWindow::Relayed);
        QSignalSpy done(window.get(), &SwfHostWindow::LoadFinished);
        window->SetLocation(location, cachedCopy);
        window->Load();
        EXPECT_TRUE(done.count() > 0 || done.wait(10000)) << location;
        EXPECT_TRUE(relayed.count() > 0 || relayed.wait(5000)) << location;
        return relayed.isEmpty() ? QString() : relayed.last()[1].toString();
    };

    // The fault this guards against shows with a local movie, which may read its folder.
    const QString local = dir.filePath("stealer.swf");
    ASSERT_TRUE(
        TestMovies::Write(local, TestMovies::Stealer("secret.txt", "http://example.test/x.mp3", "video")));
    EXPECT_TRUE(sent(local.toStdString(), {}).contains("TOPSECRET"));

    for (const char* path : {"/absolute.swf", "/relative.swf", "/fileurl.swf"}) {
        const std::string url = server.Url(path);
        const QString first = sent(url, {});
        EXPECT_FALSE(first.contains("TOPSECRET")) << path << ": " << first.toStdString();
        EXPECT_EQ(window->Origin(), AddressOrigin::NetworkDocument);
        CacheEntry entry;
        ASSERT_TRUE(cache->Find(url, entry)) << path;
        // The next start plays the cache's copy: still the server's movie.
        const QString again = sent(url, entry.localFile);
        EXPECT_FALSE(again.contains("TOPSECRET")) << path << ": " << again.toStdString();
        EXPECT_EQ(window->LoadedFile(), entry.localFile) << "played from the cache";
        EXPECT_EQ(window->Origin(), AddressOrigin::NetworkDocument);
    }
    for (const QString& request : server.received())
        EXPECT_FALSE(request.contains("TOPSECRET")) << request.toStdString();
}

// Loads of a movie from a server go to that server only, bounded in size.
TEST_F(SwfHostWindowTest, AMovieFromAServerLoadsMoviesFromItsOwnServerOnly) {
    LocalHttpServer server;
    LocalHttpServer other;
    const QByteArray red = Answer(TestMovies::Red(40, 30));
    server.ServeRaw("/red.swf", red);
    other.ServeRaw("/red.swf", red);
    server.ServeRaw("/huge.swf", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + TestMovies::Red(40, 30) +
                                     QByteArray(SwfHostWindow::kMaxLoadBytes, 'x'));
    struct Case {
        const char* name;
        std::string url;
        bool red;
    };
    const Case cases[] = {
        {"relative", "red.swf", true},
        {"absolute on the same server", server.Url("/red.swf"), true},
        {"another server", other.Url("/red.swf"), false},
        {"a file here", "file://" + dir.filePath("red.swf").toStdString(), false},
        {"larger than a movie may be", "huge.swf", false},
    };
    ASSERT_TRUE(TestMovies::Write(dir.filePath("red.swf"), TestMovies::Red(40, 30)));
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "/loader" + std::to_string(++n) + ".swf";
        server.ServeRaw(path, Answer(TestMovies::Loader(c.url, "_level0")));
        const int before = server.requests();
        // The loader's level goes as it asks; the movie asked for takes its place.
        ASSERT_TRUE(LoadAndWait(server.Url(path))) << c.name;
        if (c.red) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return Centre() == qRgb(220, 0, 0); }, 5000)) << c.name;
        } else {
            // Whatever it asked for has been answered, or was never asked.
            (void)QTest::qWaitFor([&] { return server.requests() > before + 1; }, 2000);
            QTest::qWait(200);
            EXPECT_NE(Centre(), qRgb(220, 0, 0)) << c.name;
        }
    }
    EXPECT_EQ(other.requests(), 0);
}
