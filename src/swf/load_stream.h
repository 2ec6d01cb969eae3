#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace swf {

// One incoming data stream; the engine owns it from StreamInNew to StreamInDestroy.
struct LoadStream {
    uint32_t timeline = 0;  // serial of the receiving timeline, 0 when none
    std::string url;
    bool resizePending = false;
};

}  // namespace swf
