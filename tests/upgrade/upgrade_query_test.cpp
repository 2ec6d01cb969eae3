#include "upgrade/upgrade_query.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using myravia::UpgradeQuery;

using myravia::test::FakeHttpServer;

namespace {

// A loopback port held bound but never listening for as long as the object
// lives: nothing else can take it, and every connection to it is refused.
class RefusingPort {
public:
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
    const auto r = query.Run("1.0.0", "Quorvix", 1);
    EXPECT_EQ(r.answer, "http://dl.example/myravia-2.5.tar.gz");
    EXPECT_EQ(r.latestVersion, "2.5");
    const std::string req = server.lastRequest();
    EXPECT_NE(req.find("GET /mvplayer/upgrade.asp?Player=Quorvix&OS=LINUX "), std::string::npos) << req;
    EXPECT_NE(req.find("User-Agent: Mozilla/2.0 (compatible; MSIE 5.00; Windows 98)"), std::string::npos) << req;
    EXPECT_NE(req.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos) << req;

    const auto same = query.Run("9.0", "WMP", 0);
    EXPECT_EQ(same.answer, "");
    EXPECT_EQ(same.latestVersion, "9.0");
}

TEST(UpgradeQuery, FailuresAnswerUnknownAndAreReportedOnce) {
    UpgradeQuery::resetErrorReportForTests();
    int reports = 0;
    UpgradeQuery::setErrorReporter([&](const std::string&) { ++reports; });
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    UpgradeQuery dead("http://127.0.0.1:" + std::to_string(closed.port()));
    EXPECT_EQ(dead.Run("1.0", "Quorvix", 1).answer, "Unknown");
    EXPECT_EQ(dead.Run("1.0", "Quorvix", 1).answer, "Unknown");
    EXPECT_EQ(reports, 1);

    for (const char* bad : {"ftp://example.test", "not a url", "file:///etc/passwd", ""}) {
        UpgradeQuery q(bad);
        EXPECT_EQ(q.requestUrl("QT"), "") << bad;
        EXPECT_EQ(q.Run("1.0", "QT", 0).answer, "Unknown") << bad;
    }
    UpgradeQuery::setErrorReporter(nullptr);
}
