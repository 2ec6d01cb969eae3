/*
 * Logs each hand-over and re-emits it as opened; postClose queues quit, so the loop ends after the
 * current event finishes.
 */
#include "headless_host.h"

#include <QCoreApplication>
#include <QDebug>

namespace myravia {

void HeadlessHost::openFromCommandLine(const std::string& pathOrAddress) {
    qInfo().noquote() << "mvplayer: received" << QString::fromStdString(pathOrAddress);
    emit opened(QString::fromStdString(pathOrAddress));
}

void HeadlessHost::postClose() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace myravia
