/*
 * Forwards start-up's requests to a MainFrame it owns, deleting the frame when the adapter is
 * destroyed; the QPointer makes every call do nothing once the frame is gone.
 */
#include "main_frame_adapter.h"

#include "main_frame.h"

#include <QMetaObject>

namespace myravia {

MainFrameAdapter::MainFrameAdapter(MainFrame* frame) : frame_(frame) {}

MainFrameAdapter::~MainFrameAdapter() { delete frame_.data(); }

void MainFrameAdapter::OpenFromCommandLine(const std::string& pathOrAddress) {
    if (frame_) frame_->ReceiveHandOver(pathOrAddress);
}

void MainFrameAdapter::BringToFront() {
    if (!frame_) return;
    if (frame_->isMinimized()) frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
}

void MainFrameAdapter::PostClose() {
    // Queued, so the close runs from the event loop after the caller returns.
    if (frame_) QMetaObject::invokeMethod(frame_.data(), &QWidget::close, Qt::QueuedConnection);
}

}  // namespace myravia
