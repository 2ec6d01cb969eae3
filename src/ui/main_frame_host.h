#pragma once

#include "ui/main_window_host.h"

#include <QPointer>

namespace myravia {

class CMainFrame;

// Start-up's view of the main frame: hand-overs, front and close.
class MainFrameHost final : public MainWindowHost {
public:
    explicit MainFrameHost(CMainFrame* frame);
    ~MainFrameHost() override;

    void openFromCommandLine(const std::string& pathOrAddress) override;
    void bringToFront() override;
    void postClose() override;

    CMainFrame* frame() const { return frame_; }

private:
    QPointer<CMainFrame> frame_;
};

}  // namespace myravia
