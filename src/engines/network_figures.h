#pragma once

#include <string>

#include "engines/statistics_reading.h"

namespace myravia {

// The Network page's texts for one reading: counts as numbers, "--" for an
// unknown count, "Unknown" for an unknown reception quality.
struct NetworkFigures {
    std::string protocol;
    std::string errorCorrection;
    std::string received;
    std::string recovered;
    std::string lost;
    std::string late;
    std::string total;
    std::string quality;

    static NetworkFigures From(const StatisticsReading& r);
};

}  // namespace myravia
