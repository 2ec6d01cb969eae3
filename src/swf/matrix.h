#pragma once
#include <cstddef>
#include <cstdint>

#include "rect.h"

namespace swf {

// 2-D affine transform: a-d are 16.16 factors, tx/ty are in the target units.
struct Matrix {
    int32_t a = 65536, b = 0, c = 0, d = 65536, tx = 0, ty = 0;

    static Matrix Identity() { return Matrix{}; }
    // x' = a*x + c*y + tx, y' = b*x + d*y + ty.
    void Map(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const;
    void MapVector(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const;
    Rect MapRect(const Rect& r) const;
    // This matrix followed by `then`.
    Matrix Concat(const Matrix& then) const;
    // Inverse; the identity for a singular matrix.
    Matrix Invert() const;
    int32_t TransformWidth(int32_t w) const;
    bool IsIdentity() const { return *this == Matrix{}; }
    bool operator==(const Matrix& o) const = default;
};

int32_t SaturateToInt32(int64_t v);

}  // namespace swf
