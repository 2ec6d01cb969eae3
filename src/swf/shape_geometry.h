#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color_transform.h"
#include "matrix.h"

namespace swf {

// A parsed shape in twips: styles and path segments. Style indices are 1-based
// into the arrays below (0 = none); new style arrays are appended.
struct ShapeGeometry {
    struct GradientStop {
        uint8_t ratio = 0;
        Rgba color;
    };
    struct FillStyle {
        uint8_t type = 0;  // 0 solid, 0x10 linear, 0x12 radial, 0x40/0x41 bitmap
        Rgba color;
        Matrix matrix;
        std::vector<GradientStop> stops;
        uint16_t bitmapId = 0;
    };
    struct LineStyle {
        int32_t width = 0;  // twips, before the instance transform
        Rgba color;
    };
    struct Segment {
        int32_t x0, y0, cx, cy, x1, y1;
        bool straight;
        uint16_t fill0, fill1, line;
    };

    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<Segment> segments;
    bool glyph = false;  // winding rule
};

}  // namespace swf
