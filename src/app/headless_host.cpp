/*
 * Headless host: each open is re-emitted as the opened signal, and postClose queues a quit of the
 * event loop.
 */
#include "headless_host.h"

#include <QCoreApplication>

namespace myravia {

void HeadlessHost::openFromCommandLine(const std::string& pathOrAddress) {
    emit opened(QString::fromStdString(pathOrAddress));
}

void HeadlessHost::postClose() {
    // Queued, so the quit runs only after the event loop resumes.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace myravia
