/*
 * Declares the root interface adaptor. Its identity and capability properties are constants, and
 * its two slots reach the player through the service.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

namespace myravia {

class MprisService;

// The remote-control root interface: who the player is, raise and quit.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService* service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    // Fixed strings: the name clients show for the player and the base name of its desktop entry.
    QString Identity() const { return QStringLiteral("Myravia"); }
    QString DesktopEntry() const { return QStringLiteral("myravia"); }
    // Opening addresses from the bus is not offered.
    QStringList SupportedUriSchemes() const { return {}; }
    // Empty like the scheme list, so clients are told that nothing can be opened by media type
    // either.
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Not owned: the service is the adaptor's Qt parent.
    MprisService* service_;
};

}  // namespace myravia
