#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "matrix.h"
#include "native_bitmap.h"

namespace swf {

// A prepared paint: everything needed to produce premultiplied pixels.
struct Fill {
    enum Kind : uint8_t { kSolid = 0, kBitmap = 1, kGradient = 2, kClip = 3 };
    Kind kind = kSolid;
    uint32_t color = 0xFFFF0000;  // premultiplied 0xAARRGGBB
    bool transparent = false;
    bool isLine = false;  // stroke of a line style (dropped in clipping layers)
    // Gradient: 257 premultiplied colours; radial when `radial`.
    std::shared_ptr<std::vector<uint32_t>> ramp;
    bool radial = false;
    // Inverse mapping from output pixel centres to gradient (twips) or bitmap
    // (pixels) space, 16.16 results: u = (ia*x + ic*y + itx) with x, y in pixels.
    int64_t ia = 0, ib = 0, ic = 0, id = 0, itx = 0, ity = 0;
    std::shared_ptr<NativeBitmap> bitmap;
    bool repeat = true;
    bool smooth = false;
    bool hasCxform = false;
    std::shared_ptr<std::array<std::array<uint8_t, 256>, 4>> cxTables;  // a, r, g, b
};

}  // namespace swf
