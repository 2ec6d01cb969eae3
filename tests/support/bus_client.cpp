/*
 * Talks to a bus service over a private connection, and records the PropertiesChanged and Seeked
 * signals the service emits for the object. Every outgoing call is sent asynchronously and then
 * awaited with QTest::qWaitFor, which keeps the event loop running, so a service in the same
 * thread can still answer. Get and Set wrap Properties calls on top of Call, and Names queries the
 * bus daemon directly.
 */
#include "bus_client.h"

#include <QDBusArgument>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>

#include <atomic>

namespace myravia::test {

namespace {

// Gives each client a distinct connection name. connectToBus with a name already in use returns
// that existing connection, so clients would otherwise share one.
std::atomic<int> clients{0};

}  // namespace

BusClient::BusClient(const QString& address, const QString& service, const QString& path)
    : name_(QStringLiteral("test-client-%1").arg(++clients)),
      connection_(QDBusConnection::connectToBus(address, name_)), service_(service), path_(path) {
    // Any sender: the service's unique name is not known yet.
    connection_.connect(QString(), path_, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // The sender is empty in both subscriptions, so signals from any sender on that path are
    // recorded.
    connection_.connect(QString(), path_, QStringLiteral("org.mpris.MediaPlayer2.Player"),
                        QStringLiteral("Seeked"), this, SLOT(onSeeked(qlonglong)));
}

// Closes this client's named connection when the client is destroyed.
BusClient::~BusClient() { QDBusConnection::disconnectFromBus(name_); }

// The call itself times out after 10 s. The wait allows 12 s, and if the call is still pending
// then, an error reply of type Timeout is made locally so callers always get a message back.
QDBusMessage BusClient::Call(const QString& interface, const QString& method, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(service_, path_, interface, method);
    message.setArguments(args);
    QDBusPendingCall pending = connection_.asyncCall(message, 10000);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 12000))
        return message.createErrorReply(QDBusError::Timeout, QStringLiteral("no answer"));
    return pending.reply();
}

QVariant BusClient::Get(const QString& interface, const QString& property) {
    const QDBusMessage reply =
        Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, property});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Properties.Get answers with a variant, so it is unwrapped to the plain value. An error or an
    // empty reply gives an invalid QVariant.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

bool BusClient::Set(const QString& interface, const QString& property, const QVariant& value) {
    // The value is wrapped as a variant because Properties.Set takes its value in that form. Only
    // a normal reply counts as success.
    const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                                    {interface, property, QVariant::fromValue(QDBusVariant(value))});
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Asks the bus daemon for ListNames. A timeout, an error or an empty answer all give an empty
// list.
QStringList BusClient::Names() {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    QDBusPendingCall pending = connection_.asyncCall(message, 10000);
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 12000)) return {};
    const QDBusMessage reply = pending.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().toStringList();
}

void BusClient::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                    const QStringList& invalidated) {
    changes_.push_back({interface, changed, invalidated});
}

void BusClient::onSeeked(qlonglong position) { seeks_.push_back(position); }

}  // namespace myravia::test
