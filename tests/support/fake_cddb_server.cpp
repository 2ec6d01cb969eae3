/*
 * Serves CDDB-over-HTTP answers to tests from a QTcpServer on the loopback address, driven by the
 * event loop of the thread that owns it. The constructor listens on a free port and wires each
 * accepted socket so that every readyRead runs answer and a disconnect deletes the socket. answer
 * gathers the request over several reads, acts once the headers end, logs the decoded cmd and
 * hello, then writes a canned reply, an endless stream or nothing, as the setters chose. record
 * builds xmcd entry text for tests to pass to answerRead.
 */
#include "fake_cddb_server.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace myravia::test {

// Port 0 lets the system pick a free port, which address and ok then read back.
FakeCddbServer::FakeCddbServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        // Drains every pending connection, because one newConnection signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            // With the socket as context, both lambdas are disconnected when the socket is
            // deleted, so deleteLater ends them too.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string FakeCddbServer::address() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/~cddb/cddb.cgi";
}

void FakeCddbServer::answer(QTcpSocket* socket) {
    // The bytes so far are kept in a dynamic property because readyRead may deliver the headers in
    // pieces; the "answered" flag stops later reads on the same socket from answering twice.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool()) return;
    socket->setProperty("answered", true);
    // The request line is "METHOD target VERSION"; words.value(1) yields an empty target instead
    // of failing when the line is shorter.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QUrl url(QString::fromLatin1(words.value(1)));
    // '+' stands for a blank in a form's values.
    auto field = [&url](const QString& name) {
        // Read fully encoded so that a '+' survives to become a blank before percent decoding,
        // while a literal plus sent as %2B comes through as '+'.
        QString raw = QUrlQuery(url).queryItemValue(name, QUrl::FullyEncoded);
        raw.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(raw.toLatin1()).toStdString();
    };
    const std::string cmd = field(QStringLiteral("cmd"));
    // Logged before the stall check, so commands and hellos grow even for requests that get no
    // answer.
    commands_.push_back(cmd);
    hellos_.push_back(field(QStringLiteral("hello")));
    if (stalled_) return;
    // rfind(prefix, 0) == 0 is a starts-with test. This reply has no Connection: close header, and
    // the server never disconnects.
    if (!endlessLine_.isEmpty() && cmd.rfind("cddb read", 0) == 0) {
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" + endlessStart_);
        QByteArray burst;
        while (burst.size() < 65536) burst += endlessLine_;
        // Kept topped up until the client goes.
        auto topUp = [this, socket, burst] {
            // Keeps at least one burst queued: each bytesWritten refills until bytesToWrite
            // reaches the burst size, so with a 64 KiB burst the buffer holds 64 to 128 KiB.
            // endlessSent_ counts bytes queued, not bytes delivered.
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() < burst.size()) {
                socket->write(burst);
                endlessSent_ += burst.size();
            }
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
        topUp();
        return;
    }
    QByteArray reply = raw_;
    // A raw answer overrides the query and read texts; any other command gets a 500 line inside an
    // HTTP 200 response.
    if (reply.isEmpty()) {
        const QByteArray body = cmd.rfind("cddb query", 0) == 0 ? query_
                                : cmd.rfind("cddb read", 0) == 0
                                    ? read_
                                    : QByteArray("500 Command syntax error.\r\n");
        reply =
            "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\nConnection: close\r\n\r\n" + body;
    }
    socket->write(reply);
    socket->disconnectFromHost();
}

// Every line ends in CRLF and the record closes with a lone dot line. Offsets are written one per
// comment line in the given order, TTITLE and EXTT lines are numbered from 0 in titles order, and
// the year and revision are fixed.
QByteArray FakeCddbServer::record(const std::string& category, const std::string& discId,
                                  const QByteArray& dtitle, const QByteArray& genre,
                                  const std::vector<QByteArray>& titles, const std::vector<int>& offsets,
                                  int discSeconds) {
    QByteArray r = "210 " + QByteArray::fromStdString(category) + " " + QByteArray::fromStdString(discId) +
                   " CD database entry follows (until terminating `.')\r\n";
    r += "# xmcd\r\n#\r\n# Track frame offsets:\r\n";
    for (int offset : offsets) r += "#\t" + QByteArray::number(offset) + "\r\n";
    r += "#\r\n# Disc length: " + QByteArray::number(discSeconds) + " seconds\r\n#\r\n";
    r += "# Revision: 3\r\n# Submitted via: Tagwright 2.1\r\n#\r\n";
    r += "DISCID=" + QByteArray::fromStdString(discId) + "\r\n";
    r += "DTITLE=" + dtitle + "\r\nDYEAR=1999\r\nDGENRE=" + genre + "\r\n";
    for (std::size_t i = 0; i < titles.size(); ++i)
        r += "TTITLE" + QByteArray::number(qsizetype(i)) + "=" + titles[i] + "\r\n";
    r += "EXTD=\r\n";
    for (std::size_t i = 0; i < titles.size(); ++i) r += "EXTT" + QByteArray::number(qsizetype(i)) + "=\r\n";
    r += "PLAYORDER=\r\n.\r\n";
    return r;
}

}  // namespace myravia::test
