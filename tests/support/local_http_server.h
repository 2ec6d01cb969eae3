#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QObject>
#include <QTcpServer>

#include <map>
#include <string>

namespace myravia::test {

// A small HTTP server on 127.0.0.1 for streaming tests: GET of a known path
// answers its bytes, anything else 404. Runs on the test's event loop.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    LocalHttpServer();
    bool ok() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    std::string Url(const std::string& path) const;
    void Serve(const std::string& path, QByteArray body, const QByteArray& type);
    // The whole answer as written, status line and headers included.
    void ServeRaw(const std::string& path, QByteArray response);
    // Takes the request and never answers it.
    void Stall(const std::string& path);
    int requests() const { return requests_; }
    // Every request as it arrived, headers included.
    const QList<QString>& received() const { return received_; }

private:
    void Answer(QTcpSocket* socket);

    QTcpServer server_;
    std::map<std::string, std::pair<QByteArray, QByteArray>> files_;
    std::map<std::string, QByteArray> raw_;
    std::map<std::string, bool> stalled_;
    int requests_ = 0;
    QList<QString> received_;
};

}  // namespace myravia::test
