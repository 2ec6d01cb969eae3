/*
 * Reports whether the machine is on line from Qt's network information. Every case where no answer
 * can be had counts as connected. Only the main thread may load the backend; other threads read an
 * instance that already exists.
 */
#include "connection_state.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QThread>

namespace myravia {

bool ConnectionState::isConnected() {
    // The network information object lives on the main thread; ask it only there.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QNetworkInformation* info = QNetworkInformation::instance();
        if (!info) return true;
        return info->reachability() != QNetworkInformation::Reachability::Disconnected;
    }
    // Loading the backend here, once, is what lets later calls from other threads find an instance
    // to ask.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()) return true;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace myravia
