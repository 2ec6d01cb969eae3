#pragma once
#include <cstddef>
#include <cstdint>

#include "rgba.h"

namespace swf {

// Per-channel multiply (8.8) and add terms.
struct ColorTransform {
    uint8_t flags = 0;  // bit 0 multiply terms, bit 1 add terms
    int16_t aMul = 256, aAdd = 0, rMul = 256, rAdd = 0, gMul = 256, gAdd = 0, bMul = 256, bAdd = 0;

    static ColorTransform Identity() { return ColorTransform{}; }
    Rgba Apply(Rgba c) const;
    // `inner` first, then this one.
    ColorTransform Compose(const ColorTransform& inner) const;
    void RecomputeFlags();
    bool LowersAlpha() const { return aMul < 256 || aAdd < 0; }
    bool operator==(const ColorTransform& o) const = default;
};

}  // namespace swf
