#pragma once

#include <atomic>

namespace myravia {

// Marks of the start-up, for finding where its time goes: with the
// environment variable MYRAVIA_START_TRACE set, each mark is printed to
// standard error with the milliseconds since the process began (the kernel
// counts the start in ticks of 10 ms); without it a mark costs one load.
class StartTrace {
public:
    static void Mark(const char* what);
    // Marks only the first time it is called with this flag (from any thread).
    static void MarkOnce(std::atomic<bool>& done, const char* what);
};

}  // namespace myravia
