#pragma once

#include "ui/main_window_link.h"

#include <QObject>

namespace myravia {

// Stands in for the main window where start-up runs without one (tools,
// tests): it reports what it is asked to open, and its close ends the
// application's event loop.
class HeadlessWindow final : public QObject, public MainWindowLink {
    Q_OBJECT
public:
    using QObject::QObject;
    void OpenFromCommandLine(const std::string& pathOrAddress) override;
    void BringToFront() override {}
    void PostClose() override;

signals:
    void opened(const QString& pathOrAddress);
};

}  // namespace myravia
