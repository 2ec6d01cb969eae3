/*
 * Both ends of the single-instance channel. A first start calls Listen, which binds a per-user
 * local server unless a live player already answers there. A second start builds its text with
 * Payload and sends it with HandOver as one block ending in a NUL byte. The receiver gathers each
 * connection's bytes in a "block" property until the NUL or the size limit. It then calls
 * received_ once for that connection, with quotes removed, and closes it.
 */
#include "instance_channel.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <strings.h>

#include "shell/command_line.h"

namespace myravia {

namespace {

// Falls back to the home folder when the platform reports no runtime folder.
std::string defaultName() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    return QDir(dir).filePath(QStringLiteral("myravia-player.socket")).toStdString();
}

}  // namespace

InstanceChannel::InstanceChannel(std::string serverName, QObject* parent)
    : QObject(parent), name_(serverName.empty() ? defaultName() : std::move(serverName)) {
    // Restricts the socket to the current user.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
}

InstanceChannel::~InstanceChannel() { server_.close(); }

std::string InstanceChannel::Payload(const std::string& commandLine) {
    std::string payload;
    if (commandLine.find('/') == std::string::npos) {
        payload = commandLine;
    } else if (commandLine.size() >= 5 && strncasecmp(commandLine.c_str(), "/PLAY", 5) == 0) {
        // The first five characters compare without case; substr(6) also drops the blank, so
        // "/play song.mid" sends "song.mid".
        payload = commandLine.size() > 6 ? commandLine.substr(6) : std::string();
    } else if (CommandLine::Parse(commandLine).action == CommandLine::Action::kPlay) {
        // A native absolute path given bare.
        payload = commandLine;
    }
    // The +1 is the terminator: a 259-byte payload fits kMaxPayload, a 260-byte one gives empty.
    if (payload.size() + 1 > static_cast<std::size_t>(kMaxPayload)) return {};
    return payload;
}

bool InstanceChannel::HandOver(const std::string& payload, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name_));
    // No player answered in time: nothing is sent.
    if (!socket.waitForConnected(timeoutMs)) return false;
    QByteArray block = QByteArray::fromStdString(payload);
    // The NUL marks the end of the block for the receiver.
    block.append('\0');
    socket.write(block);
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

bool InstanceChannel::IsOtherRunning(int timeoutMs) const {
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(name_));
    return probe.waitForConnected(timeoutMs);
}

bool InstanceChannel::Listen(std::function<void(const std::string&)> received) {
    received_ = std::move(received);
    // A player that answers owns the name (listening would take it over).
    if (IsOtherRunning(500)) return false;
    // A socket left by a player that died answers nobody: replace it.
    if (!server_.listen(QString::fromStdString(name_))) {
        // A socket file still there makes listen fail; removing it lets the second listen take the
        // name.
        QLocalServer::removeServer(QString::fromStdString(name_));
        if (!server_.listen(QString::fromStdString(name_))) return false;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The property keeps partial data between readyRead signals on the same socket.
                QByteArray block = socket->property("block").toByteArray() + socket->readAll();
                const int end = block.indexOf('\0');
                // No terminator yet and under the limit: wait for more bytes.
                if (end < 0 && block.size() < kMaxPayload) {
                    socket->setProperty("block", block);
                    return;
                }
                // Only the first block counts; more than the limit is cut there.
                socket->setProperty("block", QByteArray());
                // Later bytes on this connection are ignored.
                disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
                // Without a terminator the first 259 bytes are taken.
                std::string payload = block.left(end < 0 ? kMaxPayload - 1 : end).toStdString();
                if (received_) received_(CommandLine::RemoveQuotes(payload));
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

}  // namespace myravia
