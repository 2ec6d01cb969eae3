#include "upgrade/upgrade_query.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

#include <QTcpServer>

#include <string>

using myravia::UpgradeQuery;

using myravia::testing::FakeHttpServer;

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
    // Nothing listens on this port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = probe.serverPort();
    probe.close();
    UpgradeQuery dead("http://127.0.0.1:" + std::to_string(closedPort));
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
