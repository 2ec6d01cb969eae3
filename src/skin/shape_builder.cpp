/*
 * Builds a window shape from a skin bitmap. Each row is scanned for runs of non-key pixels, and
 * each run's ends pass through a Mapping that pushes coordinates past the tear lines outward, so
 * the shape fits a window larger than the bitmap. Rows whose mapped runs match the band right
 * above extend that band's rectangles downward instead of adding new ones. bounds grows to cover
 * every rectangle. Natural, OneTear and TwoTear choose the mapping; Growth and EvenGrowth compute
 * the extra size.
 */
#include "skin/shape_builder.h"

#include <algorithm>

namespace myravia {

namespace {

// Rows after tearTop move down by extraY.
struct Mapping {
    // x: columns up to tearLeft stay, up to tearRight move by half, beyond by all.
    int tearLeft;
    int tearRight;
    int half;
    int extraX;
    int tearTop;
    int extraY;

    // With tearLeft 10, tearRight 20, half 3 and extraX 6: 5 stays 5, 15 becomes 18, 25 becomes
    // 31.
    int x(int v) const {
        if (v <= tearLeft) return v;
        if (v <= tearRight) return v + half;
        return v + extraX;
    }
    int y(int v) const { return v <= tearTop ? v : v + extraY; }
};

ShapeBuilder::Shape build(const ShapeBuilder::Pixels& image, const Mapping& map) {
    ShapeBuilder::Shape shape;
    if (!image.data || image.width <= 0 || image.height <= 0) return shape;
    shape.rects.reserve(500);

    std::vector<int> runs;      // mapped [a, b) pairs of the current row
    std::size_t bandStart = 0;  // first rectangle of the band last added
    bool haveBand = false;
    bool first = true;

    for (int y = 0; y < image.height; ++y) {
        // stride counts pixels, not bytes, since row is a uint32_t pointer.
        const std::uint32_t* row = image.data + static_cast<std::ptrdiff_t>(y) * image.stride;
        runs.clear();
        int x = 0;
        while (x < image.width) {
            while (x < image.width && ShapeBuilder::IsKey(row[x])) ++x;
            if (x >= image.width) break;
            const int a = x;
            while (x < image.width && !ShapeBuilder::IsKey(row[x])) ++x;
            runs.push_back(map.x(a));
            // Ends are exclusive and mapped one by one, so a run crossing a tear widens by the
            // gap.
            runs.push_back(map.x(x));
        }
        if (runs.empty()) {
            // A fully keyed row ends the band, so the next row starts a new one.
            haveBand = false;
            continue;
        }
        const int top = map.y(y);
        // The row on tearTop stretches: with tearTop 4 and extraY 10, row 4 spans 4 to 15.
        const int bottom = map.y(y + 1);

        // Same runs as the band right above: make that band taller.
        if (haveBand && shape.rects[bandStart].y2 == top &&
            shape.rects.size() - bandStart == runs.size() / 2) {
            bool same = true;
            for (std::size_t i = 0; same && i < runs.size() / 2; ++i) {
                const ShapeBuilder::Rect& r = shape.rects[bandStart + i];
                same = r.x1 == runs[2 * i] && r.x2 == runs[2 * i + 1];
            }
            if (same) {
                for (std::size_t i = bandStart; i < shape.rects.size(); ++i) shape.rects[i].y2 = bottom;
                shape.bounds.y2 = bottom;
                continue;
            }
        }
        bandStart = shape.rects.size();
        haveBand = true;
        for (std::size_t i = 0; i < runs.size(); i += 2)
            shape.rects.push_back(ShapeBuilder::Rect{runs[i], top, runs[i + 1], bottom});
        if (first) {
            // The first row's first and last runs give the starting bounds; later rows only widen
            // them and lower the bottom.
            shape.bounds = ShapeBuilder::Rect{runs.front(), top, runs.back(), bottom};
            first = false;
        } else {
            shape.bounds.x1 = std::min(shape.bounds.x1, runs.front());
            shape.bounds.x2 = std::max(shape.bounds.x2, runs.back());
            shape.bounds.y2 = bottom;
        }
    }
    return shape;
}

}  // namespace

ShapeBuilder::Shape ShapeBuilder::Natural(const Pixels& image) {
    // Both tears sit at the far edges, so no coordinate inside the image moves.
    return build(image, Mapping{image.width, image.width, 0, 0, image.height, 0});
}

ShapeBuilder::Shape ShapeBuilder::OneTear(const Pixels& image, int tearLeft, int tearTop, int extraX,
                                          int extraY) {
    extraX = std::max(0, extraX);
    extraY = std::max(0, extraY);
    // tearRight equals tearLeft, so the middle range is empty and everything past the tear moves
    // by extraX.
    return build(image, Mapping{tearLeft, tearLeft, extraX, extraX, tearTop, extraY});
}

ShapeBuilder::Shape ShapeBuilder::TwoTear(const Pixels& image, int tearLeft, int tearRight, int tearTop,
                                          int extraX, int extraY) {
    extraX = std::max(0, extraX);
    extraY = std::max(0, extraY);
    // An odd extra is floored: 7 puts 3 in the middle and 7 past tearRight.
    const int half = tearRight > tearLeft ? extraX / 2 : extraX;
    return build(image, Mapping{tearLeft, std::max(tearLeft, tearRight), half, extraX, tearTop, extraY});
}

int ShapeBuilder::Growth(int clientSize, int bitmapSize) {
    // A client 300 wide over a 200-wide bitmap gives 101; a client not wider than bitmapSize - 1
    // gives 0.
    return std::max(0, clientSize - (bitmapSize - 1));
}

int ShapeBuilder::EvenGrowth(int extraX, int tearLeft, int tearRight) {
    // With two tears an odd extra drops by one, so 7 becomes 6 and the middle moves by exactly
    // half.
    if (tearRight > tearLeft && extraX % 2 != 0) return extraX - 1;
    return extraX;
}

}  // namespace myravia
