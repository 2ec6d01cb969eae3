/*
 * Keeps the newest-first sample window and, after each accepted sample, recomputes the chart's
 * shown range and the smallest and largest samples seen.
 */
#include "engines/bandwidth_samples.h"

#include <algorithm>
#include <cmath>

namespace myravia {

double BandwidthSamples::append(double value) {
    if (samples_.empty() && !(value > 0.1)) return -1;
    const double previous = samples_.empty() ? 0 : samples_.front();
    while (samples_.size() >= capacity_) samples_.pop_back();
    samples_.push_front(value);

    double high = 0;
    // Not capped at the chart's first top of 1000: a fast clip's smallest
    // sample would read 1000.
    double low = samples_.front();
    for (double s : samples_) {
        high = std::max(high, s);
        low = std::min(low, s);
    }
    if (!seen_) {
        smallest_ = low;
        largest_ = high;
        seen_ = true;
    } else {
        smallest_ = std::min(smallest_, low);
        largest_ = std::max(largest_, high);
    }
    // Upper is the window's top rounded down to tens plus 10; for example, 347 gives 350. Lower
    // leaves 0 only when every sample seen spans under 100 and the window is over a quarter full;
    // for example, a window low of 347 gives 340.
    upper_ = std::floor(high / 10) * 10 + 10;
    const bool narrow = largest_ - smallest_ < 100;
    const bool filled = samples_.size() * 4 > capacity_;
    lower_ = narrow && filled ? std::floor(low / 10) * 10 : 0;
    return previous;
}

}  // namespace myravia
