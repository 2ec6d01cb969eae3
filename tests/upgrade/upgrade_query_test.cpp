/*
 * Runs UpgradeQuery against a local fake HTTP server and against a refused loopback port. The
 * tests check the request it sends, the decision it draws from the reply's first line, and that
 * any failure becomes the answer "Unknown". They also check that replies are bounded by
 * kMaxReplyBytes and by the query's deadline. The error reporter and its once-only flag are static
 * state shared by every query, so tests reset the flag first and clear the reporter before
 * leaving.
 */
#include "upgrade/upgrade_query.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using myravia::UpgradeQuery;

using myravia::test::FakeHttpServer;
using namespace std::chrono_literals;

namespace {

// A loopback port held bound but never listening for as long as the object
// lives: nothing else can take it, and every connection to it is refused.
class RefusingPort {
public:
    // Binding to port 0 lets the system pick a free port, and getsockname reads back which one. If
    // any step fails, port_ stays 0, which the test asserts against.
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

TEST(UpgradeQuery, AsksTheServerAndDecides) {
    FakeHttpServer server("2.5;http://dl.example/myravia-2.5.tar.gz;9.0;\r\nignored second line\r\n");
    UpgradeQuery query(server.baseUrl());
    // Mode 1 compares "1.0.0" with the reply's first field "2.5", so the second field's address
    // comes back.
    const auto r = query.run("1.0.0", "Quorvix", 1);
    EXPECT_EQ(r.answer, "http://dl.example/myravia-2.5.tar.gz");
    EXPECT_EQ(r.latestVersion, "2.5");
    const std::string req = server.lastRequest();
    // The trailing space shows that Player and OS are the only query parameters before the HTTP
    // version.
    EXPECT_NE(req.find("GET /mvplayer/upgrade.asp?Player=Quorvix&OS=LINUX "), std::string::npos) << req;
    EXPECT_NE(req.find("User-Agent: Mozilla/2.0 (compatible; MSIE 5.00; Windows 98)"), std::string::npos)
        << req;
    EXPECT_NE(req.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos) << req;

    // Mode 0 compares "9.0" with the third field "9.0", so the answer is empty and the installed
    // version is current.
    const auto same = query.run("9.0", "WMP", 0);
    EXPECT_EQ(same.answer, "");
    EXPECT_EQ(same.latestVersion, "9.0");
}

TEST(UpgradeQuery, FailuresAnswerUnknownAndAreReportedOnce) {
    // The once-only flag is static, so an earlier test could already have used it up.
    UpgradeQuery::resetErrorReportForTests();
    int reports = 0;
    UpgradeQuery::setErrorReporter([&](const std::string&) { ++reports; });
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    UpgradeQuery dead("http://127.0.0.1:" + std::to_string(closed.port()));
    EXPECT_EQ(dead.run("1.0", "Quorvix", 1).answer, "Unknown");
    EXPECT_EQ(dead.run("1.0", "Quorvix", 1).answer, "Unknown");
    EXPECT_EQ(reports, 1);

    // Another scheme, unparsable text and an empty string all give no request URL, and run then
    // answers "Unknown".
    for (const char* bad : {"ftp://example.test", "not a url", "file:///etc/passwd", ""}) {
        UpgradeQuery q(bad);
        EXPECT_EQ(q.requestUrl("QT"), "") << bad;
        EXPECT_EQ(q.run("1.0", "QT", 0).answer, "Unknown") << bad;
    }
    // Clearing the reporter keeps the lambda, which captures a local by reference, from being
    // called after the test ends.
    UpgradeQuery::setErrorReporter(nullptr);
}

// However the server sends its reply, the query ends with a failure that the
// error reporter hears: a reply without end is read no further than the cap,
// and one that never finishes (silence after the headers, or a byte at a time
// that Qt's own time-out keeps forgiving) ends at the deadline.
TEST(UpgradeQuery, RepliesWithoutEndFailAtTheCapOrTheDeadline) {
    struct Case {
        const char* name;
        FakeHttpServer::Mode mode;
        const char* error;
    } cases[] = {
        {"endless", FakeHttpServer::Mode::Endless, "The upgrade server's reply is longer than 65536 bytes."},
        {"headers then silence", FakeHttpServer::Mode::Stall,
         "The upgrade server's reply did not come in time."},
        {"a byte at a time", FakeHttpServer::Mode::Drip, "The upgrade server's reply did not come in time."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server("2.5;http://dl.example/myravia-2.5.tar.gz;9.0;\r\n", c.mode);
        // A 300 ms deadline keeps the stall and drip cases short.
        const UpgradeQuery query(server.baseUrl(), 300ms);
        const UpgradeQuery::Reply reply = query.fetch(query.requestUrl("Quorvix"));
        EXPECT_TRUE(reply.failed);
        EXPECT_EQ(reply.error, c.error);
        EXPECT_EQ(reply.body, "");
        // bytesRead may reach one past the cap, because reading stops at the first byte beyond
        // kMaxReplyBytes. That is how an endless reply is told apart from one exactly at the cap.
        EXPECT_LE(reply.bytesRead, UpgradeQuery::kMaxReplyBytes + 1);
        if (c.mode == FakeHttpServer::Mode::Endless) {
            EXPECT_EQ(reply.bytesRead, UpgradeQuery::kMaxReplyBytes + 1);
        } else if (c.mode == FakeHttpServer::Mode::Drip) {
            EXPECT_GT(reply.bytesRead, 0);  // it did trickle in
        }

        // Reset inside the loop so each case's failure is reported afresh, not swallowed by the
        // previous case's report.
        UpgradeQuery::resetErrorReportForTests();
        std::vector<std::string> reports;
        UpgradeQuery::setErrorReporter([&reports](const std::string& error) { reports.push_back(error); });
        EXPECT_EQ(query.run("1.0", "Quorvix", 1).answer, "Unknown");
        EXPECT_EQ(reports, std::vector<std::string>{c.error});
        UpgradeQuery::setErrorReporter(nullptr);
    }
}

// A reply of exactly the cap is still a reply.
TEST(UpgradeQuery, AReplyAsLongAsTheCapIsRead) {
    QByteArray body = "2.5;http://dl.example/new;9.0;\r\n";
    // The first line is padded with 'x' to exactly kMaxReplyBytes. Only that first line feeds the
    // decision, so the answer is still its address.
    body += QByteArray(UpgradeQuery::kMaxReplyBytes - body.size(), 'x');
    FakeHttpServer server(body);
    // A generous deadline so a slow machine does not turn this case into a time-out.
    const UpgradeQuery query(server.baseUrl(), 10s);
    const UpgradeQuery::Reply reply = query.fetch(query.requestUrl("Quorvix"));
    EXPECT_FALSE(reply.failed) << reply.error;
    EXPECT_EQ(reply.body.size(), static_cast<std::size_t>(UpgradeQuery::kMaxReplyBytes));
    EXPECT_EQ(query.run("1.0", "Quorvix", 1).answer, "http://dl.example/new");
}
