/*
 * Publishes the player object on a D-Bus connection and keeps bus clients informed of its changes.
 * The constructor attaches both adaptors to this object as Qt children. Start then exports the
 * object with its adaptors at kPath and claims the shared name, falling back to a per-process one.
 * Once a name is held, player notifications reach Changed and Seeked and go out as
 * PropertiesChanged and Seeked signals; before that they are dropped. The destructor undoes
 * whatever Start achieved.
 */
#include "mpris_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <unistd.h>

#include "media/remote_player.h"
#include "platform/mpris_player_adaptor.h"
#include "platform/mpris_root_adaptor.h"

namespace myravia {

MprisService::MprisService(RemotePlayer* player, QDBusConnection connection, QObject* parent)
    : QObject(parent), player_(player), connection_(std::move(connection)) {
    // The root adaptor lives only as a Qt child. The player adaptor's pointer is kept so Seeked
    // can emit that adaptor's signal.
    new MprisRootAdaptor(this);
    playerAdaptor_ = new MprisPlayerAdaptor(this);
}

MprisService::~MprisService() {
    // The name is released before the object is withdrawn, the reverse of Start, and each only if
    // Start got that far.
    if (!name_.isEmpty()) connection_.unregisterService(name_);
    if (registered_) connection_.unregisterObject(QString::fromLatin1(kPath));
}

bool MprisService::Claim(const QString& name) {
    QDBusConnectionInterface* bus = connection_.interface();
    if (!bus) return false;
    // DontQueueService makes the request fail at once instead of waiting in line for the name.
    // DontAllowReplacement keeps another process from taking the name over later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    // Any other answer counts as not claimed, and so does an invalid reply from a failed call.
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

bool MprisService::Start() {
    // A second Start after a successful one returns false and changes nothing.
    if (!connection_.isConnected() || !name_.isEmpty()) return false;
    // The object is exported before any name is claimed, so it is already there when a client sees
    // the name appear.
    registered_ =
        connection_.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors);
    if (!registered_) return false;
    // A second player takes its own name and leaves the first one's alone.
    const QString first = QString::fromLatin1(kName);
    // For example, process 4242 tries kName first and then kName followed by ".instance4242".
    const QString own = first + QStringLiteral(".instance") + QString::number(::getpid());
    for (const QString& name : {first, own}) {
        if (Claim(name)) {
            name_ = name;
            return true;
        }
    }
    // Neither name could be held. The object is withdrawn again so that a failed Start leaves the
    // connection as it found it.
    connection_.unregisterObject(QString::fromLatin1(kPath));
    registered_ = false;
    return false;
}

std::unique_ptr<MprisService> MprisService::OnSessionBus(RemotePlayer* player) {
    // Without an address Qt would try to launch a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    auto service = std::make_unique<MprisService>(player, bus);
    if (!service->Start()) return nullptr;
    return service;
}

void MprisService::Changed(const RemoteState& now, unsigned changes) {
    // Nothing goes out while no name is held.
    if (name_.isEmpty()) return;
    QVariantMap changed;
    // changes is a bit set of kRemote flags. Each set bit adds one property, read from now, under
    // the name the interface uses.
    if (changes & kRemoteStatus)
        changed.insert(QStringLiteral("PlaybackStatus"), QString::fromLatin1(RemoteStatusName(now.status)));
    if (changes & kRemoteTrack)
        changed.insert(QStringLiteral("Metadata"), MprisPlayerAdaptor::MetadataOf(now.track));
    if (changes & kRemoteVolume) changed.insert(QStringLiteral("Volume"), now.volume);
    if (changes & kRemoteCanPlay) changed.insert(QStringLiteral("CanPlay"), now.canPlay);
    if (changes & kRemoteCanPause) changed.insert(QStringLiteral("CanPause"), now.canPause);
    if (changes & kRemoteCanSeek) changed.insert(QStringLiteral("CanSeek"), now.canSeek);
    if (changes & kRemoteCanGoNext) changed.insert(QStringLiteral("CanGoNext"), now.canGoNext);
    if (changes & kRemoteCanGoPrevious) changed.insert(QStringLiteral("CanGoPrevious"), now.canGoPrevious);
    // If no listed bit is set, no signal is sent.
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // These are the PropertiesChanged arguments: the interface name, the changed values, and an
    // empty list of invalidated property names.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    connection_.send(signal);
}

void MprisService::Seeked(std::int64_t positionUs) {
    // The position is converted to qlonglong for the bus signal, and it is only emitted while a
    // name is held, like Changed.
    if (!name_.isEmpty()) emit playerAdaptor_->Seeked(static_cast<qlonglong>(positionUs));
}

}  // namespace myravia
