/*
 * Serves HTTP from a Qt TCP server bound to a free localhost port. Each accepted socket is wired
 * to Answer on readyRead and deleted once it disconnects. Answer gathers the request in a socket
 * property until a blank line ends the headers. It then replies once and disconnects, checking
 * stalled paths, raw answers and files, in that order.
 */
#include "local_http_server.h"

#include <QTcpSocket>

namespace myravia::test {

LocalHttpServer::LocalHttpServer() {
    // Port 0 picks a free port. A failure shows as ok() returning false.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void LocalHttpServer::Serve(const std::string& path, QByteArray body, const QByteArray& type) {
    files_[path] = {std::move(body), type};
}

void LocalHttpServer::ServeRaw(const std::string& path, QByteArray response) {
    raw_[path] = std::move(response);
}

void LocalHttpServer::Stall(const std::string& path) { stalled_[path] = true; }

void LocalHttpServer::Answer(QTcpSocket* socket) {
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // A request is counted only once its headers are complete, and later reads on an answered
    // socket are ignored.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    ++requests_;
    received_.append(QString::fromUtf8(request));
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // The request line "GET /a.mp3 HTTP/1.1" gives the path "/a.mp3". A line of one word gives an
    // empty path.
    const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
    if (stalled_.count(path)) return;
    auto it = files_.find(path);
    QByteArray reply;
    // A raw answer wins over a file at the same path, but only for GET. Any other method gets 404.
    if (raw_.count(path) && words.value(0) == "GET") {
        reply = raw_[path];
    } else if (words.value(0) != "GET" || it == files_.end()) {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        reply = "HTTP/1.1 200 OK\r\nContent-Type: " + it->second.second +
                "\r\nContent-Length: " + QByteArray::number(it->second.first.size()) +
                "\r\nAccept-Ranges: none\r\nConnection: close\r\n\r\n" + it->second.first;
    }
    socket->write(reply);
    socket->disconnectFromHost();
}

}  // namespace myravia::test
