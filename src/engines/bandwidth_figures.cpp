/*
 * Turns each statistics reading into the Bandwidth page's text fields and feeds the current
 * bandwidth, divided by 1024, to the chart. A reading whose position is not before its duration
 * changes nothing.
 */
#include "engines/bandwidth_figures.h"

#include <cstdio>

namespace myravia {

std::string BandwidthFigures::kbps(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f Kbps", value);
    return text;
}

bool BandwidthFigures::tick(const StatisticsReading& r) {
    if (!(r.position < r.duration)) return false;
    // This is integer division, so 40000 gives 39.
    const int current = r.bandwidth / 1024;
    const double previous = chart_.append(current);
    const bool accepted = previous >= 0;
    // Only a sample that follows a positive newest sample counts toward the running average shown
    // for Windows Media.
    if (accepted && previous > 0) {
        sum_ += current;
        ++count_;
    }
    current_ = kbps(current);
    if (r.kind == EngineKind::Real) average_ = kbps(r.averageBandwidth / 1024);
    else if (r.kind == EngineKind::WindowsMedia && count_ != 0)
        average_ = kbps(sum_ / count_);
    if (chart_.smallest() > 0) minimum_ = kbps(chart_.smallest());
    if (chart_.largest() > 0) maximum_ = kbps(chart_.largest());
    connection_ = kbps(r.connectionSpeed / 1024);
    return accepted;
}

}  // namespace myravia
