#include "upgrade/upgrade_query.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <string>

using myravia::UpgradeQuery;

namespace {

// A loopback HTTP server on its own thread that answers every request with body.
class FakeUpgradeServer : public QThread {
public:
    explicit FakeUpgradeServer(QByteArray body) : body_(std::move(body)) {}
    quint16 port() const { return port_; }
    std::string lastRequest() const {
        std::lock_guard lock(m_);
        return request_;
    }
    void run() override {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port_ = server.serverPort();
        ready_ = true;
        while (!stop_) {
            if (!server.waitForNewConnection(50)) continue;
            QTcpSocket* s = server.nextPendingConnection();
            QByteArray req;
            while (!req.contains("\r\n\r\n") && s->waitForReadyRead(2000)) req += s->readAll();
            {
                std::lock_guard lock(m_);
                request_ = req.toStdString();
            }
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                     QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
            s->waitForBytesWritten(2000);
            s->disconnectFromHost();
            if (s->state() != QAbstractSocket::UnconnectedState) s->waitForDisconnected(2000);
            delete s;
        }
    }
    void waitReady() {
        while (!ready_) QThread::msleep(5);
    }
    std::atomic<bool> stop_{false};

private:
    QByteArray body_;
    std::atomic<quint16> port_{0};
    std::atomic<bool> ready_{false};
    mutable std::mutex m_;
    std::string request_;
};

}  // namespace

TEST(UpgradeQuery, AsksTheServerAndDecides) {
    FakeUpgradeServer server("2.5;http://dl.example/myravia-2.5.tar.gz;9.0;\r\nignored second line\r\n");
    server.start();
    server.waitReady();
    UpgradeQuery query("http://127.0.0.1:" + std::to_string(server.port()));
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
    server.stop_ = true;
    server.wait();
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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
