#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace myravia::test {

// A client of a bus service on its own connection, waiting for every answer
// while the test's event loop runs (the service may live in the same thread).
class BusClient : public QObject {
    Q_OBJECT
public:
    struct Change {
        QString interface;
        QVariantMap changed;
        QStringList invalidated;
    };

    BusClient(const QString& address, const QString& service, const QString& path);
    ~BusClient() override;

    bool connected() const { return connection_.isConnected(); }
    void setService(const QString& service) { service_ = service; }
    QDBusConnection& connection() { return connection_; }

    // The reply (an error message when the call failed or timed out).
    QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& args = {});
    // Invalid when the read failed.
    QVariant Get(const QString& interface, const QString& property);
    // False when the bus answered with an error.
    bool Set(const QString& interface, const QString& property, const QVariant& value);
    // The names on the bus now.
    QStringList Names();

    // Announcements of the service's object seen so far.
    const std::vector<Change>& changes() const { return changes_; }
    const std::vector<qlonglong>& seeks() const { return seeks_; }
    void ClearAnnouncements() {
        changes_.clear();
        seeks_.clear();
    }

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);
    void onSeeked(qlonglong position);

private:
    QString name_;
    QDBusConnection connection_;
    QString service_;
    QString path_;
    std::vector<Change> changes_;
    std::vector<qlonglong> seeks_;
};

}  // namespace myravia::test
