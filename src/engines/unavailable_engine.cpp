/*
 * Marks the engine's load as failed on creation and shows its bitmap when a nonzero id was given.
 */
#include "unavailable_engine.h"

#include "engines/engine_window.h"

namespace myravia {

void UnavailableEngine::OnCreate() {
    loadFailed_ = 1;
    if (window_ && bitmapId_) window_->SetBackgroundBitmap(bitmapId_);
}

}  // namespace myravia
