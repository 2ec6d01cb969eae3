#include "headless_window.h"

#include <QCoreApplication>

namespace myravia {

void HeadlessWindow::openFromCommandLine(const std::string& pathOrAddress) {
    emit opened(QString::fromStdString(pathOrAddress));
}

void HeadlessWindow::postClose() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace myravia
