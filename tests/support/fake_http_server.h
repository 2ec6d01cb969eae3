#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <mutex>
#include <string>

namespace myravia::test {

// A loopback HTTP server on its own thread that answers every request with
// the same body; stops when destroyed.
class FakeHttpServer : public QThread {
public:
    explicit FakeHttpServer(QByteArray body);
    ~FakeHttpServer() override;

    quint16 port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string lastRequest() const;
    int requestCount() const { return requests_; }

protected:
    void run() override;

private:
    QByteArray body_;
    std::atomic<quint16> port_{0};
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string request_;
};

}  // namespace myravia::test
