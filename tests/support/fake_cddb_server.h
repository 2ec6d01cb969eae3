#pragma once

#include <QByteArray>
#include <QTcpServer>

#include <string>
#include <vector>

namespace myravia::test {

// A CD database on 127.0.0.1 speaking CDDB over HTTP, on the test's event
// loop (the lookup asks from its worker thread while the test waits). Each
// command ("cddb query", "cddb read") answers the protocol text it is given.
class FakeCddbServer {
public:
    FakeCddbServer();
    bool ok() const { return server_.isListening(); }
    // The server's HTTP CDDB address, as the "CddbServer" setting holds it.
    std::string address() const;

    void answerQuery(QByteArray protocolText) { query_ = std::move(protocolText); }
    void answerRead(QByteArray protocolText) { read_ = std::move(protocolText); }
    // The whole HTTP answer to every request, headers included.
    void answerRaw(QByteArray response) { raw_ = std::move(response); }
    // Takes every request and never answers.
    void stall() { stalled_ = true; }
    // Answers "cddb read" with recordStart, then line over and over until
    // the client hangs up.
    void answerReadWithoutEnd(QByteArray recordStart, QByteArray line) {
        endlessStart_ = std::move(recordStart);
        endlessLine_ = std::move(line);
    }
    // Bytes the endless answers handed to their connections.
    qint64 endlessBytesSent() const { return endlessSent_; }

    // The decoded "cmd" and "hello" of each request so far.
    const std::vector<std::string>& commands() const { return commands_; }
    const std::vector<std::string>& hellos() const { return hellos_; }

    // A full xmcd record reply to "cddb read" with the given track titles
    // (each written as TTITLEn lines as they are, bytes and all).
    static QByteArray record(const std::string& category, const std::string& discId, const QByteArray& dtitle,
                             const QByteArray& genre, const std::vector<QByteArray>& titles,
                             const std::vector<int>& offsets, int discSeconds);

private:
    void answer(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray query_;
    QByteArray read_;
    QByteArray raw_;
    bool stalled_ = false;
    QByteArray endlessStart_;
    QByteArray endlessLine_;
    qint64 endlessSent_ = 0;
    std::vector<std::string> commands_;
    std::vector<std::string> hellos_;
};

}  // namespace myravia::test
