#pragma once

#include "engines/media_engine.h"

namespace myravia {

// Stands in for an engine whose outside player this build does not have yet:
// its creation always fails, so the view shows its bitmap and reports the
// page where the player can be obtained.
class UnavailableEngine : public MediaEngine {
public:
    explicit UnavailableEngine(int bitmapId) : bitmapId_(bitmapId) {}
    void Pause() override {}
    void Stop() override {}
    void Play(bool) override {}
    void SetMute(bool) override {}

protected:
    void OnCreate() override;

private:
    int bitmapId_;
};

}  // namespace myravia
