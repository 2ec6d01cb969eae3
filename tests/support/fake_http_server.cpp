#include "fake_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace myravia::test {

FakeHttpServer::FakeHttpServer(QByteArray body) : body_(std::move(body)) {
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
    while (!stop_) {
        if (!server.waitForNewConnection(50)) continue;
        QTcpSocket* s = server.nextPendingConnection();
        QByteArray req;
        while (!req.contains("\r\n\r\n") && req.size() < 65536 && s->waitForReadyRead(2000)) req += s->readAll();
        {
            std::lock_guard lock(mutex_);
            request_ = req.toStdString();
        }
        ++requests_;
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        s->waitForBytesWritten(2000);
        s->disconnectFromHost();
        if (s->state() != QAbstractSocket::UnconnectedState) s->waitForDisconnected(2000);
        delete s;
    }
}

}  // namespace myravia::test
