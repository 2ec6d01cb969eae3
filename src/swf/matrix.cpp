/*
 * Fixed-point arithmetic for the 16.16 affine matrix: mapping points, vectors and rectangles,
 * composing and inverting matrices, and measuring a width after transformation. Products are
 * formed in 64- or 128-bit integers, and each result is clamped to the range INT32_MIN + 1 to
 * INT32_MAX.
 */
#include "matrix.h"

#include <algorithm>
#include <cstdlib>

namespace swf {

// The lower bound is INT32_MIN + 1, so every result can be negated within int32_t; for example
// -5000000000 becomes -2147483647.
int32_t SaturateToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); }

// Truncating 16.16 product used by Concat for factor-by-factor terms: 65536 times 32768, shifted
// right by 16, gives 32768 (1.0 times 0.5).
static int64_t Mul16(int64_t f, int64_t v) { return (f * v) >> 16; }
// Points are rounded to the nearest unit: with flooring, a factor such as 3276/65536
// (1/20) maps 20 twips to 0 pixels and shifts whole movies by a pixel.
static int64_t Mul16Round(int64_t f, int64_t v) { return (f * v + 0x8000) >> 16; }

// Both products are summed in 64 bits before one rounding, then the translation is added; a =
// 32768 (0.5) and x = 3 give (98304 + 32768) >> 16 = 2, so 1.5 rounds up.
void Matrix::Map(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const {
    int64_t rx = int64_t(tx), ry = int64_t(ty);
    rx += Mul16Round(int64_t(a) * x + int64_t(c) * y, 1);
    ry += Mul16Round(int64_t(b) * x + int64_t(d) * y, 1);
    ox = SaturateToInt32(rx);
    oy = SaturateToInt32(ry);
}

// Like Map but without tx and ty, for displacements that translation must not shift.
void Matrix::MapVector(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const {
    ox = SaturateToInt32(Mul16Round(int64_t(a) * x + int64_t(c) * y, 1));
    oy = SaturateToInt32(Mul16Round(int64_t(b) * x + int64_t(d) * y, 1));
}

// All four corners are mapped because rotation or skew can move any of them to an extreme; the
// result is their bounding box.
Rect Matrix::MapRect(const Rect& r) const {
    if (r.IsEmpty()) return r;
    Rect o;
    int32_t x, y;
    Map(r.xmin, r.ymin, x, y);
    o.AddPoint(x, y);
    Map(r.xmax, r.ymin, x, y);
    o.AddPoint(x, y);
    Map(r.xmin, r.ymax, x, y);
    o.AddPoint(x, y);
    Map(r.xmax, r.ymax, x, y);
    o.AddPoint(x, y);
    return o;
}

// A point goes through this matrix first and then n; the linear factors truncate, while the
// translation is this tx/ty mapped by n's linear part with rounding, plus n's own translation.
Matrix Matrix::Concat(const Matrix& n) const {
    Matrix r;
    r.a = SaturateToInt32(Mul16(a, n.a) + Mul16(b, n.c));
    r.b = SaturateToInt32(Mul16(a, n.b) + Mul16(b, n.d));
    r.c = SaturateToInt32(Mul16(c, n.a) + Mul16(d, n.c));
    r.d = SaturateToInt32(Mul16(c, n.b) + Mul16(d, n.d));
    r.tx = SaturateToInt32(Mul16Round(int64_t(tx) * n.a + int64_t(ty) * n.c, 1) + n.tx);
    r.ty = SaturateToInt32(Mul16Round(int64_t(tx) * n.b + int64_t(ty) * n.d, 1) + n.ty);
    return r;
}

// The determinant of two 16.16 factors is 32.32, so shifting a 16.16 numerator left by 32 and
// dividing yields 16.16: a = d = 131072 (2.0) gives det = 2^34 and r.a = 32768 (0.5).
Matrix Matrix::Invert() const {
    // Wide integer arithmetic keeps the precision that normalising the factors would.
    __int128 det = __int128(a) * d - __int128(b) * c;  // 32.32
    // A singular matrix yields the identity instead of dividing by zero.
    if (det == 0) return Matrix{};
    auto q = [&](__int128 num) -> int32_t {
        __int128 v = (num << 32) / det;
        if (v > INT32_MAX) return INT32_MAX;
        if (v < INT32_MIN + 1) return INT32_MIN + 1;
        return int32_t(v);
    };
    Matrix r;
    r.a = q(d);
    r.b = q(-__int128(b));
    r.c = q(-__int128(c));
    r.d = q(a);
    // t' = -(t * M^-1)
    __int128 ntx = -(__int128(tx) * r.a + __int128(ty) * r.c) / 65536;
    __int128 nty = -(__int128(tx) * r.b + __int128(ty) * r.d) / 65536;
    auto clamp = [](__int128 v) {
        if (v > INT32_MAX) return int32_t(INT32_MAX);
        if (v < INT32_MIN + 1) return int32_t(INT32_MIN + 1);
        return int32_t(v);
    };
    r.tx = clamp(ntx);
    r.ty = clamp(nty);
    return r;
}

int32_t Matrix::TransformWidth(int32_t w) const {
    // Non-positive widths give 0; any positive width gives at least 1, so a thin line never maps
    // to zero.
    if (w <= 0) return 0;
    // The vector (w, w) without translation, kept in 16.16 so the length stays exact.
    __int128 x = __int128(int64_t(a) + c) * w, y = __int128(int64_t(b) + d) * w;
    unsigned __int128 sq = (unsigned __int128)(x * x + y * y);
    unsigned __int128 r = 0, bit = (unsigned __int128)1 << 126;
    while (bit > sq) bit >>= 2;
    while (bit) {
        if (sq >= r + bit) {
            sq -= r + bit;
            r = (r >> 1) + bit;
        } else
            r >>= 1;
        bit >>= 2;
    }
    // The root is scaled by 46341 / 2^32 with rounding; with the identity and w = 20, x = y =
    // 1310720, the root is 1853638 and len comes out as 20.
    __int128 len = (__int128(r) * 46341 + (__int128(1) << 31)) >> 32;
    if (len > INT32_MAX) len = INT32_MAX;
    return std::max<int32_t>(1, int32_t(len));
}

}  // namespace swf
