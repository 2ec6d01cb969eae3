#pragma once

#include "ui/main_window_link.h"

#include <QPointer>

namespace myravia {

class MainFrame;

// Start-up's view of the main frame: hand-overs, front and close.
class MainFrameAdapter final : public MainWindowLink {
public:
    explicit MainFrameAdapter(MainFrame* frame);
    ~MainFrameAdapter() override;

    void OpenFromCommandLine(const std::string& pathOrAddress) override;
    void BringToFront() override;
    void PostClose() override;

    MainFrame* Frame() const { return frame_; }

private:
    QPointer<MainFrame> frame_;
};

}  // namespace myravia
