#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;

namespace myravia {

// The one-player rule: a per-user local socket that a running player listens
// on, and through which a second start hands over its path or address.
// The message is a 32-bit tag (always 0), a 32-bit byte count and the bytes
// with a terminating zero.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: empty for the user's default socket in the runtime folder.
    explicit SingleInstance(QString serverName = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultServerName();

    // True when a running player answered and took the payload; error explains a refusal.
    bool handOver(const std::string& payload, std::string* error = nullptr) const;
    // True when some player listens.
    bool isRunning() const;
    // Starts listening; false when another player holds the socket.
    bool listen();

    // Encodes and decodes the hand-over block; decode returns false for a bad block.
    static QByteArray encode(const std::string& payload);
    static bool decode(const QByteArray& block, std::string& payload);

signals:
    // The payload with its quotes already removed.
    void pathReceived(const QString& pathOrAddress);

private:
    void onNewConnection();

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace myravia
