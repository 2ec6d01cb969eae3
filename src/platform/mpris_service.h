#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>

#include "media/remote_bus.h"

namespace myravia {

class MprisPlayerAdaptor;
class RemotePlayer;

// The player on the D-Bus session bus under the media player remote-control
// interfaces, so media keys and the desktop's sound applet can drive it.
class MprisService : public QObject, public RemoteBus {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kName = "org.mpris.MediaPlayer2.myravia";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

    MprisService(RemotePlayer* player, QDBusConnection connection, QObject* parent = nullptr);
    ~MprisService() override;

    // Publishes the object under kName, or under kName ".instance<pid>" when
    // another player holds it; false, with nothing published, without a bus.
    bool Start();
    // Started on the session bus; null when there is no session bus.
    static std::unique_ptr<MprisService> OnSessionBus(RemotePlayer* player);

    const QString& ServiceName() const { return name_; }
    RemotePlayer* Player() const { return player_; }
    QDBusConnection& Connection() { return connection_; }

    // RemoteBus.
    void Changed(const RemoteState& now, unsigned changes) override;
    void Seeked(std::int64_t positionUs) override;

private:
    bool Claim(const QString& name);

    RemotePlayer* player_;
    QDBusConnection connection_;
    QString name_;
    bool registered_ = false;
    MprisPlayerAdaptor* playerAdaptor_ = nullptr;
};

}  // namespace myravia
