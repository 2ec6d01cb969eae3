/*
 * Runs a blocking QTcpServer on its own thread and serves one connection at a time, sending a
 * fixed head and then a body shaped by the mode. The constructor builds the head, starts the
 * thread and waits until run has published the port; the destructor sets stop_ and joins. The
 * counters are atomics and the last request sits behind a mutex, so the test thread can read them
 * while run writes them.
 */
#include "fake_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace myravia::test {

FakeHttpServer::FakeHttpServer(QByteArray body, Mode mode, std::optional<QByteArray> head)
    : body_(std::move(body)), mode_(mode), head_(head.value_or(QByteArray())) {
    // A head that was passed in, even an empty one, is sent exactly as given; only the default
    // head adds Content-Length, and only for Whole.
    if (!head) {
        head_ = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n";
        if (mode_ == Mode::Whole) head_ += "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
        head_ += "\r\n";
    }
    // Waiting on ready_ ensures that port() and baseUrl() are valid once the constructor returns.
    start();
    while (!ready_) QThread::msleep(2);
}

FakeHttpServer::~FakeHttpServer() {
    stop_ = true;
    wait();
}

std::string FakeHttpServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return request_;
}

void FakeHttpServer::run() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    ready_ = true;
    // An empty body still leaves Endless and Drip something to send, one 'x' at a time, and keeps
    // Drip's modulo from dividing by zero.
    const QByteArray unit = body_.isEmpty() ? QByteArray("x") : body_;
    QByteArray burst;  // enough of the body to keep the connection busy
    while (burst.size() < 65536) burst += unit;
    while (!stop_) {
        // The 50 ms timeout lets the loop notice stop_ between connections.
        if (!server.waitForNewConnection(50)) continue;
        QTcpSocket* s = server.nextPendingConnection();
        QByteArray req;
        // Reads until the blank line, 64 KiB, or 2 s without data; a request that never reaches
        // the blank line is recorded as far as it got.
        while (!req.contains("\r\n\r\n") && req.size() < 65536 && s->waitForReadyRead(2000))
            req += s->readAll();
        {
            std::lock_guard lock(mutex_);
            request_ = req.toStdString();
        }
        ++requests_;
        s->write(head_);
        auto open = [this, s] { return !stop_ && s->state() == QAbstractSocket::ConnectedState; };
        switch (mode_) {
        case Mode::Whole:
            s->write(body_);
            bodySent_ += body_.size();
            break;
        case Mode::Endless: {
            qint64 queued = 0;
            while (open()) {
                if (s->bytesToWrite() < burst.size()) {
                    s->write(burst);
                    queued += burst.size();
                }
                s->waitForBytesWritten(50);
                // bodySent_ counts bytes that have left the socket's buffer: those queued minus
                // those still pending.
                bodySent_ = queued - s->bytesToWrite();
            }
            break;
        }
        case Mode::Stall:
            while (open() && !released_) s->waitForReadyRead(50);
            break;
        case Mode::Drip:
            for (qsizetype i = 0; open(); i = (i + 1) % unit.size()) {
                s->write(unit.constData() + i, 1);
                if (!s->waitForBytesWritten(1000)) break;
                ++bodySent_;
                QThread::msleep(kDripPauseMs);
            }
            break;
        }
        // A hang-up counts only when the connection closed by itself before stop_ was set, and
        // never in Whole mode.
        if (!stop_ && s->state() != QAbstractSocket::ConnectedState && mode_ != Mode::Whole) ++hangUps_;
        s->waitForBytesWritten(2000);
        s->disconnectFromHost();
        if (s->state() != QAbstractSocket::UnconnectedState) s->waitForDisconnected(2000);
        delete s;
    }
}

}  // namespace myravia::test
