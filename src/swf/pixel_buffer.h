#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rgba.h"

namespace swf {

// The offscreen pixel buffer the stage is drawn into: bottom-up rows in one of
// the screen formats (3 = 8-bit indexed, 4 = 5-5-5, 6 = 24-bit BGR, 7 = 32-bit BGRX).
class PixelBuffer {
public:
    static int FormatIndexFor(int bitsPerPixel);

    bool Create(int width, int height, int bitsPerPixel);
    int FormatIndex() const { return format_; }
    int Bits() const { return bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    // Row y counted from the top (rows are stored bottom-up).
    uint8_t* Row(int y) { return pixels_.data() + size_t(height_ - 1 - y) * size_t(stride_); }
    const uint8_t* Row(int y) const { return pixels_.data() + size_t(height_ - 1 - y) * size_t(stride_); }

    // Writes opaque premultiplied 0xAARRGGBB pixels; 8-bit output is dithered.
    void WriteSpan(int x, int y, int count, const uint32_t* argb);
    // The colour at (x, y) as 0xRRGGBB.
    uint32_t PixelRgb(int x, int y) const;
    // Index at (x, y) for the indexed format.
    uint8_t PixelIndex(int x, int y) const { return Row(y)[x]; }

    // Colour table of the indexed format and its 16-levels-per-channel inverse.
    void SetPalette(const std::vector<Rgba>& palette);
    const std::vector<Rgba>& Palette() const { return palette_; }
    uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b) const;
    // Index chosen for a colour at a buffer position (ordered dither).
    uint8_t DitherIndex(uint8_t r, uint8_t g, uint8_t b, int x, int y) const;
    // The host window's 256-entry palette around the system's reserved colours.
    static std::vector<Rgba> WindowPalette(const std::vector<Rgba>& system, int reserved);

    static const uint16_t kDitherPatterns[16];

private:
    void BuildInverseTable();
    int format_ = 7, bits_ = 32, width_ = 0, height_ = 0, stride_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<Rgba> palette_;
    std::vector<uint8_t> inverse_;  // 4096 cells
};

}  // namespace swf
