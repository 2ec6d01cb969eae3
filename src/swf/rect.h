/*
 * Axis-aligned integer rectangle with exclusive max edges, where one sentinel xmin stands for the
 * empty rectangle.
 */
#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// Rectangle in twips or device units; xmin == INT32_MIN marks the empty one.
struct Rect {
    static constexpr int32_t kEmpty = INT32_MIN;
    // The default members give the empty rectangle; when empty, the other three fields carry no
    // meaning.
    int32_t xmin = kEmpty, xmax = 0, ymin = 0, ymax = 0;

    static Rect Empty() { return Rect{}; }
    static Rect Make(int32_t x0, int32_t x1, int32_t y0, int32_t y1) { return Rect{x0, x1, y0, y1}; }
    bool IsEmpty() const { return xmin == kEmpty; }
    // Computed in 64 bits, so a span from INT32_MIN to INT32_MAX does not overflow.
    int64_t Width() const { return IsEmpty() ? 0 : int64_t(xmax) - xmin; }
    int64_t Height() const { return IsEmpty() ? 0 : int64_t(ymax) - ymin; }
    int64_t Area() const { return Width() * Height(); }
    void Union(const Rect& r);
    void AddPoint(int32_t x, int32_t y);
    Rect Intersect(const Rect& r) const;
    bool Overlaps(const Rect& r) const;
    bool Contains(int32_t x, int32_t y) const;
    void Inset(int32_t by);
    bool operator==(const Rect& o) const = default;
};

}  // namespace swf
