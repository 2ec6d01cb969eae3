#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;

namespace myravia {

// The one-player rule: a per-user local socket that a running player listens
// on, and through which a second start hands over its path or address.
// The message is a 32-bit tag (always 0), a 32-bit byte count and the bytes
// with a terminating zero. Both ends talk only to a peer of the same user:
// the socket's folder is private, and the peer's credentials are checked.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: empty for the user's default socket in the runtime folder.
    explicit SingleInstance(QString serverName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Empty when the user has no private runtime folder: then there is no channel.
    static QString defaultServerName();
    const QString& serverName() const { return serverName_; }

    // True when a running player answered and took the payload; error explains a refusal.
    bool handOver(const std::string& payload, std::string* error = nullptr) const;
    // True when a player of this user listens.
    bool isRunning() const;
    // Starts listening; false when another player holds the socket or there
    // is no channel.
    bool listen();

    // Encodes and decodes the hand-over block; decode returns false for a bad block.
    static QByteArray encode(const std::string& payload);
    static bool decode(const QByteArray& block, std::string& payload);

signals:
    // What the payload names (CommandLine::targetOf).
    void pathReceived(const QString& pathOrAddress);

private:
    void onNewConnection();
    // True when the process at the other end of the socket runs as this user.
    static bool peerIsThisUser(qintptr socketDescriptor);

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace myravia
