/*
 * Carries one path or address from a second start of the player to the one already running, over a
 * per-user local socket. listen() first asks whether a live player answers, then clears a stale
 * socket file and serves. handOver() connects, checks the peer's user before writing, sends the
 * encode() block and waits for a one-byte reply. On the listening side, each connection gathers
 * its bytes across readyRead calls in the socket's "block" property until the header's count is
 * reached. decode() then decides the reply, and pathReceived is emitted.
 */
#include "single_instance.h"

#include "base/app_paths.h"
#include "base/command_line.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace myravia {

namespace {

// Used for every blocking wait (connecting, writing and waiting for the reply), so a player that
// does not answer within it counts as absent.
constexpr int kTimeoutMs = 3000;
// Four bytes of tag and four of count, both little-endian.
constexpr int kHeaderBytes = 8;

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(serverName.isEmpty() ? defaultServerName() : std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName() {
    // Per user and in a folder only the user can reach.
    const std::string dir = AppPaths::runtimeDir();
    // No private folder means no socket name, and the empty name means no channel to every method
    // below.
    if (dir.empty()) return {};
    const QString name =
        QDir(QString::fromStdString(dir)).filePath(QStringLiteral("myravia-player-%1.sock").arg(::geteuid()));
    // The encoded path and its terminating zero must both fit in sun_path, hence >= rather than >.
    if (QFile::encodeName(name).size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path))) {
        qWarning().noquote() << "mvplayer:" << name << "is too long a path for a socket";
        return {};
    }
    return name;
}

bool SingleInstance::peerIsThisUser(qintptr socketDescriptor) {
    // SO_PEERCRED gives the uid of the process at the other end; a negative descriptor, a failed
    // call or a short answer all count as another user.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (socketDescriptor < 0 ||
        ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

QByteArray SingleInstance::encode(const std::string& payload) {
    QByteArray block(kHeaderBytes, '\0');
    // For "a.mp4" the block is tag 0, count 6 (five bytes plus the zero), the five bytes and a
    // zero: 14 bytes in all.
    qToLittleEndian<quint32>(0, block.data());
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size() + 1), block.data() + 4);
    block.append(payload.data(), static_cast<qsizetype>(payload.size()));
    block.append('\0');
    return block;
}

bool SingleInstance::decode(const QByteArray& block, std::string& payload) {
    // The smallest valid block is the header plus the lone terminating zero, that is an empty
    // payload.
    if (block.size() < kHeaderBytes + 1) return false;
    const quint32 tag = qFromLittleEndian<quint32>(block.constData());
    const quint32 count = qFromLittleEndian<quint32>(block.constData() + 4);
    if (tag != 0 || count == 0 || count > CommandLine::kMaxPayloadBytes + 1) return false;
    // The count must match the bytes after the header exactly; for "a.mp4", 14 - 8 = 6 passes.
    if (static_cast<quint32>(block.size() - kHeaderBytes) != count) return false;
    if (block.at(kHeaderBytes + static_cast<qsizetype>(count) - 1) != '\0') return false;
    // Copies count - 1 bytes, leaving out the terminating zero; a payload "ab\0cd" then shrinks to
    // "ab".
    payload.assign(block.constData() + kHeaderBytes, count - 1);
    // Text after an embedded zero is not part of the path.
    payload.resize(std::char_traits<char>::length(payload.c_str()));
    return true;
}

bool SingleInstance::isRunning() const {
    if (serverName_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    // A listener of another user is nobody's player to hand over to.
    const bool ok = socket.waitForConnected(kTimeoutMs) && peerIsThisUser(socket.socketDescriptor());
    // abort drops the probe connection at once, without writing anything to the listener.
    socket.abort();
    return ok;
}

bool SingleInstance::handOver(const std::string& payload, std::string* error) const {
    // Refused before the socket is touched; the listener would abort such a block anyway.
    if (payload.size() > CommandLine::kMaxPayloadBytes) {
        if (error)
            *error = "The path is too long to hand to the running player (" + std::to_string(payload.size()) +
                     " bytes; at most " + std::to_string(CommandLine::kMaxPayloadBytes) + ").";
        return false;
    }
    if (serverName_.isEmpty()) {
        if (error) *error = "There is no private folder for the player's socket.";
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kTimeoutMs)) {
        if (error) *error = "No running player answered.";
        return false;
    }
    // Checked before a byte is written: the path is for this user's player only.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        if (error)
            *error = "The socket " + serverName_.toStdString() +
                     " is held by another user; nothing was handed over.";
        return false;
    }
    socket.write(encode(payload));
    // Synchronous: the running player has taken the path when this returns.
    if (!socket.waitForBytesWritten(kTimeoutMs) || !socket.waitForReadyRead(kTimeoutMs) ||
        socket.read(1) != QByteArray(1, '\1')) {
        // The listener replies zero for a block it could not decode; a timeout or a closed socket
        // ends here too.
        if (error) *error = "The running player did not take the path.";
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    // A second call keeps the server already listening.
    if (server_) return true;
    if (serverName_.isEmpty()) {
        qWarning().noquote() << "mvplayer: no private folder for the player's socket: this player takes no "
                                "hand-overs, and every start opens its own window";
        return false;
    }
    // Listening would silently take the name over from a live player: ask first.
    if (isRunning()) return false;
    // A socket left behind by a player that died answers nobody: reclaim it.
    QLocalServer::removeServer(serverName_);
    // Parented to this object, so the server is deleted along with it.
    auto* server = new QLocalServer(this);
    // Limits access to the socket file to the user, on top of the private folder and the peer
    // check.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(serverName_)) {
        qWarning().noquote() << "mvplayer: cannot listen on" << serverName_ << "-" << server->errorString()
                             << "- this player takes no hand-overs";
        delete server;
        return false;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Nothing is read from another user's process.
        if (!peerIsThisUser(socket->socketDescriptor())) {
            qWarning().noquote() << "mvplayer: refused a hand-over from another user's process";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // An accepted socket deletes itself once its peer disconnects; refused ones were already
        // scheduled for deletion.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Bytes may arrive over several readyRead calls; what came so far waits in the
            // socket's "block" property.
            QByteArray block = socket->property("block").toByteArray();
            block += socket->readAll();
            // More than the largest valid block means the peer does not follow the format.
            if (block.size() > kHeaderBytes + static_cast<qsizetype>(CommandLine::kMaxPayloadBytes) + 1) {
                socket->abort();
                return;
            }
            if (block.size() >= kHeaderBytes) {
                const quint32 count = qFromLittleEndian<quint32>(block.constData() + 4);
                // A count over the limit is refused as soon as the header is in, without waiting
                // for the bytes.
                if (count > CommandLine::kMaxPayloadBytes + 1) {
                    socket->abort();
                    return;
                }
                // Once the announced bytes are in, only header plus count bytes are decoded;
                // anything after them is dropped when the property is reset.
                if (static_cast<quint32>(block.size() - kHeaderBytes) >= count) {
                    std::string payload;
                    const bool ok = decode(block.left(kHeaderBytes + static_cast<qsizetype>(count)), payload);
                    // Replies 1 for a decoded block and 0 for a bad one; handOver waits for this
                    // byte.
                    socket->write(QByteArray(1, ok ? '\1' : '\0'));
                    socket->flush();
                    socket->setProperty("block", QByteArray());
                    if (ok) emit pathReceived(QString::fromStdString(CommandLine::targetOf(payload)));
                    return;
                }
            }
            // Not complete yet, so it is kept for the next readyRead.
            socket->setProperty("block", block);
        });
    }
}

}  // namespace myravia
