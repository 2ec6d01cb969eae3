// Downloads of guide movies and the freshness check of a cached copy against
// servers that never stop sending, go silent, or send a byte at a time: each
// ends by its own deadline or at the movie's length, and leaves no stray file.
#include "base/download_cache.h"
#include "support/fake_http_server.h"
#include "swf/host/cache_freshness.h"
#include "swf/host/movie_download.h"
#include "support/test_movies.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

using namespace myravia;
using myravia::test::FakeHttpServer;
using myravia::test::TestMovies;
using namespace std::chrono_literals;

namespace {

class MovieDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        cache = std::make_unique<DownloadCache>(dir.filePath("cache").toStdString(), lock);
    }
    int FilesInCache() const {
        int files = 0;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(cache->Folder(), ec))
            files += f.is_regular_file();
        return files;
    }

    QTemporaryDir dir;
    std::mutex lock;
    std::unique_ptr<DownloadCache> cache;
};

QByteArray Head(const QByteArray& length) {
    return "HTTP/1.0 200 OK\r\nContent-Type: application/x-shockwave-flash\r\n" +
           (length.isEmpty() ? QByteArray() : "Content-Length: " + length + "\r\n") + TestMovies::kDates +
           "\r\n";
}

struct Outcome {
    bool called = false;
    bool ok = false;
    std::string file;
};

}  // namespace

// A movie whose bytes keep coming: the download takes its announced length and
// no more; one that goes silent or drips ends at the deadline, not when Qt's
// per-byte time-out would (never, for a drip).
TEST_F(MovieDownloadTest, EveryDownloadEndsWhateverTheServerDoes) {
    constexpr qint64 kLength = 300000;
    struct Case {
        const char* name;
        FakeHttpServer::Mode mode;
        QByteArray length;
        bool ok;
    } cases[] = {
        {"endless, with a length", FakeHttpServer::Mode::Endless, QByteArray::number(kLength), true},
        {"endless, without a length", FakeHttpServer::Mode::Endless, "", false},
        {"headers then silence", FakeHttpServer::Mode::Stall, QByteArray::number(kLength), false},
        {"a byte at a time", FakeHttpServer::Mode::Drip, QByteArray::number(kLength), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server("FWS movie bytes ", c.mode, Head(c.length));
        const std::string address = server.baseUrl() + "/top.swf";
        Outcome outcome;
        MovieDownload download(*cache, address, [&outcome](bool ok, const std::string& file) {
            outcome = {true, ok, file};
        });
        download.setDeadline(300ms);
        download.start();
        ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome.called; }, 10000));  // Qt's own: 30 s
        EXPECT_EQ(outcome.ok, c.ok);
        CacheEntry entry;
        EXPECT_EQ(cache->Find(address, entry), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::filesystem::file_size(outcome.file), static_cast<std::uintmax_t>(kLength));
        }
        EXPECT_EQ(FilesInCache(), c.ok ? 1 : 0);
        if (c.ok) std::filesystem::remove(outcome.file);
    }
}

// The check of a cached copy wants only the headers: headers that never end
// leave the copy as it is once the deadline passes.
TEST_F(MovieDownloadTest, AFreshnessCheckEndsAtItsDeadline) {
    for (FakeHttpServer::Mode mode : {FakeHttpServer::Mode::Stall, FakeHttpServer::Mode::Drip}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The status line and then header bytes, never the blank line.
        FakeHttpServer server("X-Filler: abcdefghij", mode, QByteArray("HTTP/1.0 200 OK\r\n"));
        bool stale = false;
        CacheFreshness check(*cache, server.baseUrl() + "/top.swf", [&stale] { stale = true; });
        check.setDeadline(300ms);
        check.start();
        EXPECT_TRUE(
            QTest::qWaitFor([&check] { return check.done(); }, 5000));  // well before Qt's own time-out
        EXPECT_FALSE(stale);
        EXPECT_TRUE(QTest::qWaitFor([&server] { return server.hangUps() == 1; }, 10000));
    }
}
