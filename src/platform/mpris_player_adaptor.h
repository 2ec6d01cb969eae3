/*
 * Declares the adaptor that publishes the player interface on the service object, with each bus
 * property wired to a getter that forwards to the service's player.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include "media/remote_state.h"

namespace myravia {

class MprisService;

// The remote-control player interface: transport, seeking, volume, the clip's
// facts. Every call goes to the service's RemotePlayer.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    // The service becomes the adaptor's Qt parent, which owns and deletes it.
    explicit MprisPlayerAdaptor(MprisService* service);

    // The clip's facts as the interface's metadata map.
    static QVariantMap MetadataOf(const RemoteTrack& track);

    QString PlaybackStatus() const;
    // The rate is fixed at 1.0. Rate, MinimumRate and MaximumRate all read this getter, so clients
    // see a range with no room to change speed.
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // Control is always offered; the individual Can* flags come from the player's state.
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    // The trailing QDBusMessage is filled in by Qt with the incoming call and is not part of the
    // bus signature, which lets the slot send its reply by hand.
    void OpenUri(const QString& Uri, const QDBusMessage& message);

signals:
    // Emitted through MprisService::Seeked with the position in microseconds.
    void Seeked(qlonglong Position);

private:
    RemoteState State() const;

    // Not owned: the service is this adaptor's parent and outlives it.
    MprisService* service_;
};

}  // namespace myravia
