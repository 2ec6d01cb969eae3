/*
 * Applies and composes per-channel colour transforms with 8.8 multiply terms, saturating each
 * result to its range.
 */
#include "color_transform.h"

#include <algorithm>

namespace swf {

// Example: c = 200, mul = 128, add = 10 gives 100 + 10 = 110, and the result is clamped to 0..255.
static uint8_t Channel(int c, int mul, int add) {
    return uint8_t(std::clamp(((c * mul) >> 8) + add, 0, 255));
}

Rgba ColorTransform::Apply(Rgba c) const {
    return Rgba{Channel(c.r, rMul, rAdd), Channel(c.g, gMul, gAdd), Channel(c.b, bMul, bAdd),
                Channel(c.a, aMul, aAdd)};
}

static int16_t Sat16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

ColorTransform ColorTransform::Compose(const ColorTransform& in) const {
    ColorTransform o;
    // Composition folds the inner (c·mi>>8)+ai into the outer transform as multiply (mo·mi)>>8 and
    // add ao + (mo·ai)>>8, each saturated to int16. Rounding can differ slightly from applying the
    // two transforms in turn.
    auto m = [](int outer, int inner) { return Sat16((outer * inner) >> 8); };
    auto ad = [](int outerAdd, int outerMul, int innerAdd) {
        return Sat16(outerAdd + ((outerMul * innerAdd) >> 8));
    };
    o.aMul = m(aMul, in.aMul);
    o.aAdd = ad(aAdd, aMul, in.aAdd);
    o.rMul = m(rMul, in.rMul);
    o.rAdd = ad(rAdd, rMul, in.rAdd);
    o.gMul = m(gMul, in.gMul);
    o.gAdd = ad(gAdd, gMul, in.gAdd);
    o.bMul = m(bMul, in.bMul);
    o.bAdd = ad(bAdd, bMul, in.bAdd);
    o.RecomputeFlags();
    return o;
}

void ColorTransform::RecomputeFlags() {
    flags = 0;
    if (aMul != 256 || rMul != 256 || gMul != 256 || bMul != 256) flags |= 1;
    if (aAdd || rAdd || gAdd || bAdd) flags |= 2;
}

}  // namespace swf
