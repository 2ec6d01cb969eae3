#pragma once

#include <cstddef>
#include <deque>

namespace myravia {

// The figures behind the bandwidth chart: the latest samples (newest first,
// at most a fixed number), the value range the chart shows, and the smallest
// and largest sample seen since the chart was made.
class BandwidthSamples {
public:
    explicit BandwidthSamples(std::size_t capacity = 60) : capacity_(capacity ? capacity : 1) {}

    // Adds a sample; the answer is the previous newest sample, or -1 when the
    // sample was refused (an empty chart takes nothing at or below 0.1).
    double append(double value);

    const std::deque<double>& samples() const { return samples_; }
    std::size_t capacity() const { return capacity_; }
    double lower() const { return lower_; }
    double upper() const { return upper_; }
    // Smallest and largest sample seen; 0 before the first one.
    double smallest() const { return seen_ ? smallest_ : 0; }
    double largest() const { return seen_ ? largest_ : 0; }

private:
    std::size_t capacity_;
    std::deque<double> samples_;
    double lower_ = 0;
    double upper_ = 1000;
    double smallest_ = 0;
    double largest_ = 0;
    bool seen_ = false;
};

}  // namespace myravia
