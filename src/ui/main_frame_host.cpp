/*
 * Adapts the main frame to start-up's host calls through a guarded pointer: once the frame is
 * destroyed elsewhere, every call does nothing, and the destructor deletes any frame still alive.
 */
#include "main_frame_host.h"

#include "main_frame.h"

#include <QMetaObject>

namespace myravia {

MainFrameHost::MainFrameHost(CMainFrame* frame) : frame_(frame) {}

MainFrameHost::~MainFrameHost() { delete frame_.data(); }

void MainFrameHost::openFromCommandLine(const std::string& pathOrAddress) {
    if (frame_) frame_->ReceiveHandOver(pathOrAddress);
}

void MainFrameHost::bringToFront() {
    if (!frame_) return;
    if (frame_->isMinimized()) frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
}

void MainFrameHost::postClose() {
    // Queued, so the close runs after the caller has returned, as the frame's own close command
    // does.
    if (frame_) QMetaObject::invokeMethod(frame_.data(), &QWidget::close, Qt::QueuedConnection);
}

}  // namespace myravia
