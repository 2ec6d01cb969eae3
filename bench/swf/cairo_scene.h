#pragma once
#include <cairo.h>

#include <vector>

#include "swf/shape_geometry.h"

namespace swf {
class MoviePlayer;
}

// The paths of an engine's current stage, drawn by cairo: the yardstick of the
// drawing benchmark.
class CairoScene {
public:
    void Capture(swf::MoviePlayer& player);
    void Draw(cairo_t* cr) const;
    size_t Items() const { return items_.size(); }

private:
    struct Item {
        swf::ShapeGeometry geometry;
        double m[6];  // twips to pixels: xx, yx, xy, yy, x0, y0
    };
    std::vector<Item> items_;
};
