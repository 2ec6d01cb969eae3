#pragma once

#include "ui/main_window_host.h"

#include <QObject>

namespace myravia {

// Stands in for the main window where start-up runs without one (tools,
// tests): it reports what it is asked to open, and its close ends the
// application's event loop.
class HeadlessHost final : public QObject, public MainWindowHost {
    Q_OBJECT
public:
    using QObject::QObject;
    void openFromCommandLine(const std::string& pathOrAddress) override;
    void bringToFront() override {}
    void postClose() override;

signals:
    void opened(const QString& pathOrAddress);
};

}  // namespace myravia
