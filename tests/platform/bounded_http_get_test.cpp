// Our own HTTP reader: the answer read from its bytes in any chunks, and the
// GET against loopback servers that answer, never stop, stall or drip.
#include "platform/bounded_http_get.h"
#include "platform/http_answer_reader.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

#include <QTcpServer>

#include <string>
#include <thread>

namespace myravia {
namespace {

using myravia::test::FakeHttpServer;
using namespace std::chrono_literals;
using State = HttpAnswerReader::State;

TEST(HttpAnswerReader, ReadsStatusLengthAndBodyInAnyChunks) {
    struct Case {
        const char* name;
        std::string bytes;
        State state;
        bool headersDone;
        int status;
        std::string body;
        bool chunked = false;
    } cases[] = {
        {"with length", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", State::Complete, true, 200,
         "hello"},
        {"more than the length", "HTTP/1.1 200 OK\r\ncontent-length:  3 \r\n\r\nhello", State::Complete, true,
         200, "hel"},
        {"without length", "HTTP/1.0 200 OK\r\nX: y\r\n\r\nhello", State::Reading, true, 200, "hello"},
        {"lines ending in LF", "HTTP/1.0 404 Not Found\nContent-Length: 2\n\nno", State::Complete, true, 404,
         "no"},
        {"head cut short", "HTTP/1.0 200 OK\r\nContent-Le", State::Reading, false, 0, ""},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\nrest", State::Reading, true, 0, "rest"},
        {"bad status", "HTTP/1.0 2000 OK\r\n\r\nx", State::Reading, true, 0, "x"},
        {"a length that is no number", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nab", State::Reading,
         true, 200, "ab"},
        {"a length too long to be true", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nab",
         State::Reading, true, 200, "ab"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         State::Reading, true, 200, "5\r\nhello\r\n0\r\n\r\n", true},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunk));
            HttpAnswerReader reader(1000);
            State state = State::Reading;
            for (std::size_t at = 0; at < c.bytes.size() && state == State::Reading; at += chunk)
                state = reader.Add(std::string_view(c.bytes).substr(at, chunk));
            EXPECT_EQ(state, c.state);
            EXPECT_EQ(reader.HeadersDone(), c.headersDone);
            EXPECT_EQ(reader.Status(), c.status);
            EXPECT_EQ(reader.Body(), c.body);
            EXPECT_EQ(reader.Chunked(), c.chunked);
        }
    }
}

TEST(HttpAnswerReader, KeepsNoMoreThanItsLimit) {
    HttpAnswerReader reader(64);
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    EXPECT_EQ(reader.Add(head), State::Reading);
    EXPECT_EQ(reader.Add(std::string(64 - head.size(), 'x')), State::Reading);
    EXPECT_EQ(reader.BytesKept(), 64u);
    EXPECT_EQ(reader.Add("y"), State::TooLarge);
    EXPECT_EQ(reader.Add(std::string(1 << 20, 'z')), State::TooLarge);
    EXPECT_EQ(reader.BytesKept(), 64u);
    EXPECT_EQ(reader.Body(), std::string(64 - head.size(), 'x'));

    // A head that never ends is held to the limit too.
    HttpAnswerReader endlessHead(64);
    EXPECT_EQ(endlessHead.Add("HTTP/1.0 200 OK\r\nX-" + std::string(100, 'a')), State::TooLarge);
    EXPECT_FALSE(endlessHead.HeadersDone());
    EXPECT_EQ(endlessHead.BytesKept(), 64u);
}

// Waits up to ten seconds for a condition another thread makes true.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

BoundedHttpGet::Clock::time_point in(std::chrono::milliseconds ms) {
    return BoundedHttpGet::Clock::now() + ms;
}

TEST(BoundedHttpGet, AnAnswerComesWholeWithItsRequest) {
    FakeHttpServer server("the body");
    const auto r = BoundedHttpGet(4096).Get("127.0.0.1", server.port(), "/path?a=b+c", in(10s));
    EXPECT_EQ(r.status, BoundedHttpGet::Status::Answered);
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, "the body");
    const std::string request = server.lastRequest();
    EXPECT_EQ(request.rfind("GET /path?a=b+c HTTP/1.0\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"),
              std::string::npos)
        << request;
}

// A server that keeps the connection open after the announced length: the
// answer is whole all the same, and no deadline is waited for.
TEST(BoundedHttpGet, TheAnnouncedLengthEndsTheAnswer) {
    FakeHttpServer server({}, FakeHttpServer::Mode::Stall,
                          "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nfour");
    const auto r = BoundedHttpGet(4096).Get("127.0.0.1", server.port(), "/", in(60s));
    EXPECT_EQ(r.status, BoundedHttpGet::Status::Answered);
    EXPECT_EQ(r.body, "four");
}

// However the server misbehaves, the GET ends with its error; a server that
// never stops is read no further than the limit.
TEST(BoundedHttpGet, EndlessStalledAndDrippingServersEndTheGet) {
    constexpr std::size_t kLimit = 100000;
    struct Case {
        const char* name;
        FakeHttpServer::Mode mode;
        BoundedHttpGet::Status status;
    } cases[] = {
        {"endless", FakeHttpServer::Mode::Endless, BoundedHttpGet::Status::TooLarge},
        {"headers then silence", FakeHttpServer::Mode::Stall, BoundedHttpGet::Status::TimedOut},
        {"a byte at a time", FakeHttpServer::Mode::Drip, BoundedHttpGet::Status::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server("TTITLE0=again and again\r\n", c.mode);
        // Long enough for a drip of several bytes, far shorter than a drip lasts.
        const auto r = BoundedHttpGet(kLimit).Get("127.0.0.1", server.port(), "/", in(300ms));
        EXPECT_EQ(r.status, c.status);
        EXPECT_LE(r.bytesRead, kLimit + 1);
        EXPECT_LE(r.body.size(), kLimit);
        if (c.mode == FakeHttpServer::Mode::Endless) {
            EXPECT_GT(r.bytesRead, kLimit);
        }
        if (c.mode == FakeHttpServer::Mode::Drip) {
            EXPECT_TRUE(r.headersDone);
        }
        // The client hung up; the server did not.
        EXPECT_TRUE(eventually([&server] { return server.hangUps() == 1; }));
    }
}

TEST(BoundedHttpGet, NobodyListeningIsNoConnection) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const auto r = BoundedHttpGet(4096).Get("127.0.0.1", port, "/", in(5s));
    EXPECT_EQ(r.status, BoundedHttpGet::Status::NoConnection);
    EXPECT_EQ(r.bytesRead, 0u);
}

// A name goes to the resolver on a thread of its own; "localhost" is answered
// from the hosts file, so nothing leaves the machine.
TEST(BoundedHttpGet, ANameIsResolved) {
    FakeHttpServer server("by name");
    const auto r = BoundedHttpGet(4096).Get("localhost", server.port(), "/", in(10s));
    EXPECT_EQ(r.status, BoundedHttpGet::Status::Answered);
    EXPECT_EQ(r.body, "by name");
}

}  // namespace
}  // namespace myravia
