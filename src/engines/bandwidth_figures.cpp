#include "engines/bandwidth_figures.h"

#include <cstdio>

namespace myravia {

std::string BandwidthFigures::Kbps(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f Kbps", value);
    return text;
}

bool BandwidthFigures::Tick(const StatisticsReading& r) {
    if (!(r.position < r.duration)) return false;
    const int current = r.bandwidth / 1024;
    const double previous = chart_.Append(current);
    const bool accepted = previous >= 0;
    if (accepted && previous > 0) {
        sum_ += current;
        ++count_;
    }
    current_ = Kbps(current);
    if (r.kind == EngineKind::Real)
        average_ = Kbps(r.averageBandwidth / 1024);
    else if (r.kind == EngineKind::WindowsMedia && count_ != 0)
        average_ = Kbps(sum_ / count_);
    if (chart_.smallest() > 0) minimum_ = Kbps(chart_.smallest());
    if (chart_.largest() > 0) maximum_ = Kbps(chart_.largest());
    connection_ = Kbps(r.connectionSpeed / 1024);
    return accepted;
}

}  // namespace myravia
