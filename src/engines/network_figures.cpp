/*
 * Turns one statistics reading into the Network page's texts, with the protocol and
 * error-correction names copied unchanged.
 */
#include "engines/network_figures.h"

namespace myravia {

namespace {
// A negative count means unknown and shows as "--".
std::string Count(int n) { return n < 0 ? "--" : std::to_string(n); }
}  // namespace

NetworkFigures NetworkFigures::From(const StatisticsReading& r) {
    NetworkFigures f;
    f.protocol = r.protocol;
    f.errorCorrection = r.errorCorrection;
    f.received = Count(r.received);
    f.recovered = Count(r.recovered);
    f.lost = Count(r.lost);
    f.late = Count(r.late);
    f.total = Count(r.total);
    f.quality = r.quality < 0 ? "Unknown" : std::to_string(r.quality);
    return f;
}

}  // namespace myravia
