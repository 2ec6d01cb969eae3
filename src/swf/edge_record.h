#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// A straight, y-monotonic piece of an outline in device units. It crosses the
// scanlines y0 <= sy < y1 (those whose centre lies on it); x is kept finer than a
// unit so that strokes and flattened curves keep their exact place and width.
struct EdgeRecord {
    int32_t x0, y0, x1, y1;  // x0, x1: whole units around its top and bottom ends
    int64_t x;               // 16.16 at the centre of scanline y0
    int64_t slope;           // 16.16 per scanline
    int8_t direction;        // +1, or -1 when the source ran upwards
    uint8_t rule;            // 0 two fills toggle, 1 one fill parity, 2 one fill winding
    int32_t fill0;           // index into the object's fills, -1 none
    int32_t fill1;
};

}  // namespace swf
