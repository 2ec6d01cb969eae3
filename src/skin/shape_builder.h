#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace myravia {

// Builds a window's outline from its skin bitmap: every run of non-cyan
// pixels in a row becomes a one-pixel-high rectangle, placed either at its
// own position (natural size) or pushed apart at the tear lines (stretched).
// Plain C++ over a 32-bit pixel buffer so it can be tested and measured
// without a display.
class ShapeBuilder {
public:
    // A half-open rectangle [x1, x2) x [y1, y2).
    struct Rect {
        int x1, y1, x2, y2;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // Rectangles sorted by row band and then by column; rectangles of one band
    // share their top and bottom, and rows with the same runs are merged into
    // one taller band. bounds is the bounding box (all zero when empty).
    struct Shape {
        std::vector<Rect> rects;
        Rect bounds{0, 0, 0, 0};
        int width() const { return bounds.x2 - bounds.x1; }
        int height() const { return bounds.y2 - bounds.y1; }
    };

    // Top-down 0xAARRGGBB pixels; stride in pixels.
    struct Pixels {
        const std::uint32_t* data = nullptr;
        int width = 0;
        int height = 0;
        std::ptrdiff_t stride = 0;
    };

    static bool IsKey(std::uint32_t pixel) { return (pixel & 0x00FFFFFFu) == 0x0000FFFFu; }

    static Shape Natural(const Pixels& image);
    // Panes and the browser window: one tear per axis.
    static Shape OneTear(const Pixels& image, int tearLeft, int tearTop, int extraX, int extraY);
    // The main window: two horizontal tears share the extra width.
    static Shape TwoTear(const Pixels& image, int tearLeft, int tearRight, int tearTop, int extraX,
                         int extraY);

    // Growth beyond the natural size (bitmap size less one), never negative.
    static int Growth(int clientSize, int bitmapSize);
    // With two tears the main window grows by an even amount so both tears grow alike.
    static int EvenGrowth(int extraX, int tearLeft, int tearRight);
};

}  // namespace myravia
