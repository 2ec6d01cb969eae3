#pragma once

#include <string>

#include "engines/bandwidth_samples.h"
#include "engines/statistics_reading.h"

namespace myravia {

// The Bandwidth page's fields and its chart, advanced once a second from the
// media view's answers. Fields keep "Unknown" until there is a figure.
class BandwidthFigures {
public:
    explicit BandwidthFigures(std::size_t chartCapacity = 60) : chart_(chartCapacity) {}

    // One tick; true when a sample reached the chart's figures.
    bool tick(const StatisticsReading& r);

    const BandwidthSamples& chart() const { return chart_; }
    const std::string& current() const { return current_; }
    const std::string& average() const { return average_; }
    const std::string& minimum() const { return minimum_; }
    const std::string& maximum() const { return maximum_; }
    const std::string& connection() const { return connection_; }
    const std::string& encodedAt() const { return encodedAt_; }

    static std::string kbps(double value);

private:
    BandwidthSamples chart_;
    double sum_ = 0;
    int count_ = 0;
    std::string current_ = "Unknown";
    std::string average_ = "Unknown";
    std::string minimum_ = "Unknown";
    std::string maximum_ = "Unknown";
    std::string connection_ = "Unknown";
    std::string encodedAt_ = "Unknown";
};

}  // namespace myravia
