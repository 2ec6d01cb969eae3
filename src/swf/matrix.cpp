#include "matrix.h"

#include <algorithm>
#include <cstdlib>

namespace swf {

int32_t SaturateToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX));
}

static int64_t Mul16(int64_t f, int64_t v) { return (f * v) >> 16; }

void Matrix::Map(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const {
    int64_t rx = int64_t(tx), ry = int64_t(ty);
    if (a) rx += Mul16(a, x);
    if (c) rx += Mul16(c, y);
    if (b) ry += Mul16(b, x);
    if (d) ry += Mul16(d, y);
    ox = SaturateToInt32(rx);
    oy = SaturateToInt32(ry);
}

void Matrix::MapVector(int32_t x, int32_t y, int32_t& ox, int32_t& oy) const {
    ox = SaturateToInt32(Mul16(a, x) + Mul16(c, y));
    oy = SaturateToInt32(Mul16(b, x) + Mul16(d, y));
}

Rect Matrix::MapRect(const Rect& r) const {
    if (r.IsEmpty()) return r;
    Rect o;
    int32_t x, y;
    Map(r.xmin, r.ymin, x, y); o.AddPoint(x, y);
    Map(r.xmax, r.ymin, x, y); o.AddPoint(x, y);
    Map(r.xmin, r.ymax, x, y); o.AddPoint(x, y);
    Map(r.xmax, r.ymax, x, y); o.AddPoint(x, y);
    return o;
}

Matrix Matrix::Concat(const Matrix& n) const {
    Matrix r;
    r.a = SaturateToInt32(Mul16(a, n.a) + Mul16(b, n.c));
    r.b = SaturateToInt32(Mul16(a, n.b) + Mul16(b, n.d));
    r.c = SaturateToInt32(Mul16(c, n.a) + Mul16(d, n.c));
    r.d = SaturateToInt32(Mul16(c, n.b) + Mul16(d, n.d));
    r.tx = SaturateToInt32(Mul16(tx, n.a) + Mul16(ty, n.c) + n.tx);
    r.ty = SaturateToInt32(Mul16(tx, n.b) + Mul16(ty, n.d) + n.ty);
    return r;
}

Matrix Matrix::Invert() const {
    // Wide integer arithmetic keeps the precision that normalising the factors would.
    __int128 det = __int128(a) * d - __int128(b) * c;  // 32.32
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
    if (w <= 0) return 0;
    int32_t x, y;
    MapVector(w, w, x, y);
    int64_t ax = std::llabs(int64_t(x)), ay = std::llabs(int64_t(y));
    // Integer square root of the vector length.
    uint64_t sq = uint64_t(ax * ax + ay * ay);
    uint64_t r = 0, bit = uint64_t(1) << 62;
    while (bit > sq) bit >>= 2;
    while (bit) {
        if (sq >= r + bit) { sq -= r + bit; r = (r >> 1) + bit; } else r >>= 1;
        bit >>= 2;
    }
    int64_t len = (int64_t(r) * 46341) >> 16;
    return std::max<int32_t>(1, SaturateToInt32(len));
}

}  // namespace swf
