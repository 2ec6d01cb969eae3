/*
 * Headless window: each open request is emitted as opened, and PostClose queues
 * QCoreApplication::quit for the running loop.
 */
#include "headless_window.h"

#include <QCoreApplication>

namespace myravia {

void HeadlessWindow::OpenFromCommandLine(const std::string& pathOrAddress) {
    emit opened(QString::fromStdString(pathOrAddress));
}

void HeadlessWindow::PostClose() {
    // Queued, so quitting waits for the event loop to resume.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace myravia
