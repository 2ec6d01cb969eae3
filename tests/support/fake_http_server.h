#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace myravia::test {

// A loopback HTTP server on its own thread that answers every request the
// same way, one connection at a time; stops when destroyed.
class FakeHttpServer : public QThread {
public:
    enum class Mode {
        Whole,    // the head, the body, then close
        Endless,  // the head, then the body over and over until the client hangs up
        Stall,    // the head, then silence until the client hangs up or release()
        Drip,     // the head, then the body a byte at a time with a pause between, over and over
    };
    static constexpr int kDripPauseMs = 20;

    // head: the status line and headers up to the blank line included (or
    // any bytes at all); by default "200 OK", text/plain, and for Whole the
    // body's length.
    explicit FakeHttpServer(QByteArray body, Mode mode = Mode::Whole,
                            std::optional<QByteArray> head = std::nullopt);
    ~FakeHttpServer() override;

    quint16 port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string lastRequest() const;
    int requestCount() const { return requests_; }
    // Body bytes the connections took, and how many of them the client ended.
    qint64 bodyBytesSent() const { return bodySent_; }
    int hangUps() const { return hangUps_; }
    // Stalled connections close, now and from now on.
    void release() { released_ = true; }

protected:
    void run() override;

private:
    QByteArray body_;
    Mode mode_;
    QByteArray head_;
    std::atomic<quint16> port_{0};
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
    std::atomic<qint64> bodySent_{0};
    std::atomic<int> hangUps_{0};
    mutable std::mutex mutex_;
    std::string request_;
};

}  // namespace myravia::test
