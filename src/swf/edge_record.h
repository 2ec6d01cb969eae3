#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// A straight, y-monotonic piece of an outline in device units, y0 < y1.
struct EdgeRecord {
    int32_t x0, y0, x1, y1;
    int8_t direction;   // +1, or -1 when the source ran upwards
    uint8_t rule;       // 0 two fills toggle, 1 one fill parity, 2 one fill winding
    int32_t fill0;      // index into the object's fills, -1 none
    int32_t fill1;
};

}  // namespace swf
