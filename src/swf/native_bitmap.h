#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf {

// A decoded lossless bitmap, held as premultiplied 0xAARRGGBB pixels, top row first.
class NativeBitmap {
public:
    // Largest pixel count accepted; keeps hostile width x height from asking for gigabytes.
    static constexpr uint64_t kMaxPixels = 16u * 1024 * 1024;

    // Decodes the body of tag 20 or 36 (after the character id). Returns false for
    // unsupported formats or absurd sizes; rows the zlib stream does not reach stay
    // transparent black.
    bool Decode(const uint8_t* data, size_t size, bool withAlpha);

    int width = 0, height = 0;
    uint8_t format = 0;
    bool hasAlpha = false;
    std::vector<uint32_t> pixels;

    // Source row stride for a format and width, in bytes (a multiple of 4).
    static uint64_t Stride(uint8_t format, uint64_t width);
};

}  // namespace swf
