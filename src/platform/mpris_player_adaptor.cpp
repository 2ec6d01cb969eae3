/*
 * Exposes the player's remote-control interface on the bus by forwarding each property read and
 * method call to the service's RemotePlayer. Nothing is cached here: the getters ask the player
 * again on every read. MetadataOf turns a RemoteTrack into the interface's metadata map, and
 * MprisService reuses it when it signals changes. Each transport slot maps onto one RemoteCommand
 * value. OpenUri answers every call with an error.
 */
#include "mpris_player_adaptor.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QStringList>

#include "media/remote_player.h"
#include "platform/mpris_service.h"

namespace myravia {

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

// Only the track id is always present. Every other key is inserted just when its field is
// non-empty, or for length positive, so a track with only an id gives a one-entry map.
QVariantMap MprisPlayerAdaptor::MetadataOf(const RemoteTrack& track) {
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(QString::fromStdString(track.id))));
    if (!track.title.empty()) map.insert(QStringLiteral("xesam:title"), QString::fromStdString(track.title));
    if (!track.artists.empty()) {
        QStringList artists;
        for (const std::string& a : track.artists) artists << QString::fromStdString(a);
        map.insert(QStringLiteral("xesam:artist"), artists);
    }
    if (!track.album.empty()) map.insert(QStringLiteral("xesam:album"), QString::fromStdString(track.album));
    // The length is in microseconds, taken straight from lengthUs. A zero or negative length
    // leaves the key out rather than reporting a clip of no length.
    if (track.lengthUs > 0)
        map.insert(QStringLiteral("mpris:length"), static_cast<qlonglong>(track.lengthUs));
    if (!track.url.empty()) map.insert(QStringLiteral("xesam:url"), QString::fromStdString(track.url));
    return map;
}

// Every property getter except Position reads a fresh snapshot through this, so each property is
// taken from its own call to the player.
RemoteState MprisPlayerAdaptor::State() const { return service_->Player()->State(); }

QString MprisPlayerAdaptor::PlaybackStatus() const {
    return QString::fromLatin1(RemoteStatusName(State().status));
}
QVariantMap MprisPlayerAdaptor::Metadata() const { return MetadataOf(State().track); }
double MprisPlayerAdaptor::Volume() const { return State().volume; }
void MprisPlayerAdaptor::SetVolume(double volume) { service_->Player()->SetVolume(volume); }
// Position comes straight from the player's PositionUs rather than from the state snapshot.
qlonglong MprisPlayerAdaptor::Position() const { return service_->Player()->PositionUs(); }
bool MprisPlayerAdaptor::CanGoNext() const { return State().canGoNext; }
bool MprisPlayerAdaptor::CanGoPrevious() const { return State().canGoPrevious; }
bool MprisPlayerAdaptor::CanPlay() const { return State().canPlay; }
bool MprisPlayerAdaptor::CanPause() const { return State().canPause; }
bool MprisPlayerAdaptor::CanSeek() const { return State().canSeek; }

void MprisPlayerAdaptor::Next() { service_->Player()->Command(RemoteCommand::Next); }
void MprisPlayerAdaptor::Previous() { service_->Player()->Command(RemoteCommand::Previous); }
void MprisPlayerAdaptor::Pause() { service_->Player()->Command(RemoteCommand::Pause); }
void MprisPlayerAdaptor::PlayPause() { service_->Player()->Command(RemoteCommand::PlayPause); }
void MprisPlayerAdaptor::Stop() { service_->Player()->Command(RemoteCommand::Stop); }
void MprisPlayerAdaptor::Play() { service_->Player()->Command(RemoteCommand::Play); }
// Offset is relative and goes unchanged to SeekBy.
void MprisPlayerAdaptor::Seek(qlonglong Offset) { service_->Player()->SeekBy(Offset); }

// The player receives the object path as a plain string, the same form MetadataOf builds the
// trackid from.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    service_->Player()->SetPosition(TrackId.path().toStdString(), Position);
}

// Marking the reply delayed stops Qt from sending its own empty reply, so the caller receives only
// the NotSupported error sent here.
void MprisPlayerAdaptor::OpenUri(const QString&, const QDBusMessage& message) {
    // No schemes are offered, so no address from the bus is opened.
    message.setDelayedReply(true);
    service_->Connection().send(message.createErrorReply(
        QDBusError::NotSupported, QStringLiteral("Opening addresses over the bus is not supported")));
}

}  // namespace myravia
