#pragma once

#include <string>

#include "media/media_kinds.h"

namespace myravia {

// What the statistics pages read from the media view on one tick, in the
// view's own units (bits per second, packet counts with -1 for unknown).
struct StatisticsReading {
    EngineKind kind = EngineKind::WindowsMedia;
    double position = 0;
    double duration = 0;
    int bandwidth = 0;
    int averageBandwidth = 0;
    int connectionSpeed = 0;
    std::string protocol;
    std::string errorCorrection;
    int received = -1;
    int recovered = -1;
    int lost = -1;
    int late = -1;
    int total = -1;
    int quality = -1;
};

}  // namespace myravia
