// Any bitmap, any tears, any growth: the outline stays a well-formed list of
// bands inside its bounding box, and never crashes.
#include "skin/shape_builder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using myravia::ShapeBuilder;

namespace {

// Each rectangle must be non-empty and inside the bounds. Consecutive rectangles with the same top
// form a band: they must share the bottom, and each must start strictly right of the previous
// one's right edge, so touching rectangles fail. A rectangle with a new top must start at or below
// the previous bottom.
void check(const ShapeBuilder::Shape& s) {
    for (std::size_t i = 0; i < s.rects.size(); ++i) {
        const auto& r = s.rects[i];
        if (r.x1 >= r.x2 || r.y1 >= r.y2) std::abort();
        if (r.x1 < s.bounds.x1 || r.x2 > s.bounds.x2 || r.y1 < s.bounds.y1 || r.y2 > s.bounds.y2)
            std::abort();
        if (i == 0) continue;
        const auto& p = s.rects[i - 1];
        if (p.y1 == r.y1) {
            if (p.y2 != r.y2 || p.x2 >= r.x1) std::abort();
        } else if (p.y2 > r.y1) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 7) return 0;
    // Sides run from 1 to 64, so the bitmap is never empty; the three tear values are signed bytes
    // from -128 to 127.
    const int w = 1 + data[0] % 64;
    const int h = 1 + data[1] % 64;
    const int tl = static_cast<std::int8_t>(data[2]);
    const int tt = static_cast<std::int8_t>(data[3]);
    const int tr = static_cast<std::int8_t>(data[4]);
    // The growth values span wide ranges: ex runs from -100 (byte 0) to 9335 (byte 255), and ey
    // runs from -100 to 2705.
    const int ex = data[5] * 37 - 100;
    const int ey = data[6] * 11 - 100;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixel bits start after the seven header bytes, one bit per pixel. A pixel whose bit lies
        // past the input's end is not a key pixel.
        const std::size_t bit = 7 * 8 + i;
        const bool key = bit / 8 < size && (data[bit / 8] >> (bit % 8)) & 1;
        pixels[i] = key ? 0xFF00FFFFu : 0xFF202020u + std::uint32_t(i);
    }
    const ShapeBuilder::Pixels px{pixels.data(), w, h, w};
    check(ShapeBuilder::Natural(px));
    check(ShapeBuilder::OneTear(px, tl, tt, ex, ey));
    // The two-tear shape takes its horizontal growth from EvenGrowth of ex and both side tears,
    // not from ex directly.
    check(ShapeBuilder::TwoTear(px, tl, tr, tt, ShapeBuilder::EvenGrowth(ex, tl, tr), ey));
    return 0;
}
