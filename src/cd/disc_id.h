#pragma once

#include "cd/disc_lookup_service.h"

#include <string>

namespace myravia {

// The CD database's name for a disc, computed from its table of contents:
// the digit sums of every track's start second, the playing time in seconds
// and the track count packed into 32 bits.
class DiscId {
public:
    // A table the database can be asked about: 1 to 99 tracks starting at
    // frame 150 or later, in order, before the lead-out.
    static bool usable(const DiscToc& toc);
    // The disc's length in whole seconds (lead-out frame / 75).
    static int discSeconds(const DiscToc& toc);
    static unsigned compute(const DiscToc& toc);
    // compute() as eight lowercase hex digits.
    static std::string text(const DiscToc& toc);
};

}  // namespace myravia
