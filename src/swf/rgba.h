#pragma once
#include <cstddef>
#include <cstdint>

namespace swf {

// Colour with 8-bit channels; alpha 255 where the source has none.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const = default;
};

}  // namespace swf
