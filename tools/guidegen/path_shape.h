#pragma once
#include <QPainterPath>

#include "swf_author/shape_builder.h"

// Turns a painter path into shape records: straight edges stay straight, cubic
// curves become quadratic ones within a tolerance.
class PathShape {
public:
    // Appends every subpath of `path`, scaled by `scale` and rounded to whole
    // units, filled with `fill` on one side (the engine's fills are even-odd
    // for shapes and non-zero for glyphs, so the direction does not matter).
    static void Append(swf_author::ShapeBuilder& shape, const QPainterPath& path, double scale, int fill,
                       double tolerance);
};
