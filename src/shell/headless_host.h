#pragma once

#include "main_window_host.h"

#include <QObject>

namespace myravia {

// Stands where the main window will stand: it logs what a second start hands
// over, and its close ends the application's event loop.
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
