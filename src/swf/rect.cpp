/*
 * Set operations on Rect in which the empty rectangle adds nothing when growing and empties every
 * intersection, so callers can start from Empty() and accumulate.
 */
#include "rect.h"

#include <algorithm>

namespace swf {

void Rect::Union(const Rect& r) {
    if (r.IsEmpty()) return;
    // Copying is needed because taking the min with the sentinel xmin would leave the result
    // empty.
    if (IsEmpty()) {
        *this = r;
        return;
    }
    xmin = std::min(xmin, r.xmin);
    xmax = std::max(xmax, r.xmax);
    ymin = std::min(ymin, r.ymin);
    ymax = std::max(ymax, r.ymax);
}

void Rect::AddPoint(int32_t x, int32_t y) {
    if (IsEmpty()) {
        *this = Make(x, x, y, y);
        return;
    }
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
}

Rect Rect::Intersect(const Rect& r) const {
    if (IsEmpty() || r.IsEmpty()) return Empty();
    Rect o =
        Make(std::max(xmin, r.xmin), std::min(xmax, r.xmax), std::max(ymin, r.ymin), std::min(ymax, r.ymax));
    // Rectangles that only touch or are disjoint give zero or negative width or height here, so
    // they count as empty and Overlaps needs a shared area.
    if (o.xmin >= o.xmax || o.ymin >= o.ymax) return Empty();
    return o;
}

bool Rect::Overlaps(const Rect& r) const { return !Intersect(r).IsEmpty(); }

bool Rect::Contains(int32_t x, int32_t y) const {
    // The max edges are outside the rectangle.
    return !IsEmpty() && x >= xmin && x < xmax && y >= ymin && y < ymax;
}

void Rect::Inset(int32_t by) {
    if (IsEmpty()) return;
    // Clamping above INT32_MIN keeps an inset xmin off the empty sentinel; a negative amount grows
    // the rectangle.
    auto sat = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); };
    xmin = sat(int64_t(xmin) + by);
    xmax = sat(int64_t(xmax) - by);
    ymin = sat(int64_t(ymin) + by);
    ymax = sat(int64_t(ymax) - by);
}

}  // namespace swf
