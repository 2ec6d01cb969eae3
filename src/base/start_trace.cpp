#include "start_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <unistd.h>

namespace myravia {

namespace {

// Milliseconds since boot at which this process began; negative when unknown.
double ProcessStartMs() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The name in parentheses may hold blanks; the fields after it do not.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // starttime is field 22; field 3 (the state) comes first after the name.
    for (int i = 3; i < 22 && fields >> field; ++i) {}
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double BootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

void StartTrace::Mark(const char* what) {
    static const bool on = std::getenv("MYRAVIA_START_TRACE") != nullptr;
    if (!on) return;
    static std::mutex lock;
    static const double start = ProcessStartMs();
    const std::lock_guard guard(lock);
    std::fprintf(stderr, "start trace: %8.1f ms  %s\n", start < 0 ? -1.0 : BootMs() - start, what);
}

void StartTrace::MarkOnce(std::atomic<bool>& done, const char* what) {
    // Called on every paint: a plain read once it has marked.
    if (!done.load(std::memory_order_relaxed) && !done.exchange(true)) Mark(what);
}

}  // namespace myravia
