/*
 * Implements the offscreen stage buffer, with rows stored bottom-up in one of four screen formats.
 * Create fixes the format, width, stride and storage, and gives the 8-bit indexed format a default
 * window palette when none is set. SetPalette rebuilds a 4096-cell inverse table, which Nearest
 * reads and DitherIndex uses. WriteSpan converts premultiplied ARGB spans into the buffer's
 * format, and PixelRgb reads a pixel back as 0xRRGGBB.
 */
#include "pixel_buffer.h"

#include <algorithm>
#include <cstdlib>

namespace swf {

// Each entry is a 4x4 mask, one bit per position, where a set bit picks the nearest colour; level
// 0 (0xFFFF) always picks it.
const uint16_t PixelBuffer::kDitherPatterns[16] = {0xFFFF, 0x7FFF, 0x7FDF, 0x5FDF, 0x5F5F, 0x5B5F,
                                                   0x5B5E, 0x5A5E, 0x5A5A, 0x1A5A, 0x1A4A, 0x0A4A,
                                                   0x0A0A, 0x020A, 0x0208, 0x0008};

// Bit depths of 8 or less, including zero or negative ones, map to the indexed format; anything
// above 24 maps to 32-bit.
int PixelBuffer::FormatIndexFor(int bits) {
    if (bits <= 8) return 3;
    if (bits <= 16) return 4;  // 15 and 16 bits both get 5-5-5
    if (bits <= 24) return 6;
    return 7;
}

bool PixelBuffer::Create(int width, int height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    format_ = FormatIndexFor(bitsPerPixel);
    bits_ = format_ == 3 ? 8 : format_ == 4 ? 16 : format_ == 6 ? 24 : 32;
    // Width is rounded up to a multiple of 4 so every row stride is a multiple of 4 bytes; for
    // example width 10 at 24 bits becomes 12, giving a stride of (24*12+7)/8 = 36.
    width_ = (width + 3) & ~3;
    height_ = height;
    stride_ = (bits_ * width_ + 7) / 8;
    pixels_.assign(size_t(stride_) * size_t(height_), 0);
    // A palette set before Create is kept, and only an empty one is replaced.
    if (format_ == 3 && palette_.empty()) SetPalette(WindowPalette({}, 0));
    return true;
}

// The first and last reserved/2 entries come from the system palette, or opaque black past its
// end. Middle entries up to index 215 form a 6x6x6 cube indexed by a = i - half, and later entries
// are greys. With reserved 0, entry 216 has a = 216, so its grey is (12*216-22) mod 256 = 10.
std::vector<Rgba> PixelBuffer::WindowPalette(const std::vector<Rgba>& system, int reserved) {
    static const uint8_t level[6] = {0, 51, 102, 153, 204, 255};
    std::vector<Rgba> pal(256);
    int half = reserved / 2;
    for (int i = 0; i < 256; ++i) {
        if (i < half || i >= 256 - half) {
            pal[size_t(i)] = size_t(i) < system.size() ? system[size_t(i)] : Rgba{0, 0, 0, 255};
            continue;
        }
        int a = i - half;
        if (i <= 215) {
            pal[size_t(i)] = Rgba{level[(a / 36) % 6], level[(a / 6) % 6], level[a % 6], 255};
        } else {
            uint8_t g = uint8_t(((12 * a - 22) % 256 + 256) % 256);
            pal[size_t(i)] = Rgba{g, g, g, 255};
        }
    }
    return pal;
}

void PixelBuffer::SetPalette(const std::vector<Rgba>& palette) {
    palette_ = palette;
    // The palette is capped at 256 entries and never left empty, so index 0 and every
    // inverse-table result stay valid.
    if (palette_.size() > 256) palette_.resize(256);
    if (palette_.empty()) palette_.push_back(Rgba{0, 0, 0, 255});
    BuildInverseTable();
}

void PixelBuffer::BuildInverseTable() {
    // Each cell (4 bits per channel) keeps the palette colour nearest in Manhattan
    // distance; the first colour wins ties.
    inverse_.assign(4096, 0);
    for (int cell = 0; cell < 4096; ++cell) {
        // Multiplying by 17 maps the 4-bit levels 0..15 onto 0..255.
        int r = ((cell >> 8) & 15) * 17, g = ((cell >> 4) & 15) * 17, b = (cell & 15) * 17;
        int best = 1 << 30, bi = 0;
        for (size_t i = 0; i < palette_.size(); ++i) {
            const Rgba& p = palette_[i];
            int d = std::abs(r - p.r) + std::abs(g - p.g) + std::abs(b - p.b);
            if (d < best) {
                best = d;
                bi = int(i);
            }
        }
        inverse_[size_t(cell)] = uint8_t(bi);
    }
}

uint8_t PixelBuffer::Nearest(uint8_t r, uint8_t g, uint8_t b) const {
    // The top 4 bits of each channel select the cell, so (200,100,50) reads cell 0xC63.
    return inverse_[size_t(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4))];
}

uint8_t PixelBuffer::DitherIndex(uint8_t r, uint8_t g, uint8_t b, int x, int y) const {
    uint8_t i1 = Nearest(r, g, b);
    const Rgba& p1 = palette_[i1];
    int d1 = std::abs(r - p1.r) + std::abs(g - p1.g) + std::abs(b - p1.b);
    // Colours within Manhattan distance 8 of the nearest entry are not dithered.
    if (d1 < 8) return i1;
    auto refl = [](int c, int p) { return uint8_t(std::clamp(2 * c - p, 0, 255)); };
    // Reflecting the colour through p1 finds a second entry on the far side of it. The mix level
    // is 16*d1/(d1+d2), so d1=10 and d2=30 give level 4.
    uint8_t i2 = Nearest(refl(r, p1.r), refl(g, p1.g), refl(b, p1.b));
    const Rgba& p2 = palette_[i2];
    int d2 = std::abs(r - p2.r) + std::abs(g - p2.g) + std::abs(b - p2.b);
    int level = std::min(15, 16 * d1 / std::max(1, d1 + d2));
    uint16_t pattern = kDitherPatterns[level];
    // The bit is taken row-major from the high bit, by (y mod 4, x mod 4).
    int bit = 15 - ((y & 3) * 4 + (x & 3));
    return ((pattern >> bit) & 1) ? i1 : i2;
}

void PixelBuffer::WriteSpan(int x, int y, int count, const uint32_t* src) {
    if (y < 0 || y >= height_ || x < 0 || count <= 0) return;
    // If x is at or past width_, count drops to zero or below and no loop runs.
    count = std::min(count, width_ - x);
    uint8_t* row = Row(y);
    switch (format_) {
    case 7: {
        uint32_t* p = reinterpret_cast<uint32_t*>(row) + x;
        for (int i = 0; i < count; ++i) p[i] = src[i] & 0x00FFFFFF;
        break;
    }
    case 6: {
        uint8_t* p = row + 3 * x;
        for (int i = 0; i < count; ++i, p += 3) {
            p[0] = uint8_t(src[i]);
            p[1] = uint8_t(src[i] >> 8);
            p[2] = uint8_t(src[i] >> 16);
        }
        break;
    }
    case 4: {
        uint16_t* p = reinterpret_cast<uint16_t*>(row) + x;
        for (int i = 0; i < count; ++i) {
            uint32_t c = src[i];
            p[i] = uint16_t((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
        }
        break;
    }
    default: {
        uint8_t* p = row + x;
        for (int i = 0; i < count; ++i) {
            uint32_t c = src[i];
            // Buffer coordinates are passed so the dither pattern lines up across separate spans.
            p[i] = DitherIndex(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), x + i, y);
        }
        break;
    }
    }
}

uint32_t PixelBuffer::PixelRgb(int x, int y) const {
    const uint8_t* row = Row(y);
    switch (format_) {
    case 7: {
        const uint8_t* p = row + 4 * x;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 6: {
        const uint8_t* p = row + 3 * x;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
    case 4: {
        uint16_t v = reinterpret_cast<const uint16_t*>(row)[x];
        // The multiplication by 255/31 expands 5 bits to 8, so 31 becomes 255 and 16 becomes 131.
        uint32_t r = ((v >> 10) & 31) * 255 / 31, g = ((v >> 5) & 31) * 255 / 31, b = (v & 31) * 255 / 31;
        return (r << 16) | (g << 8) | b;
    }
    default: {
        // An index past the palette's end reads entry 0.
        const Rgba& c = palette_[row[x] < palette_.size() ? row[x] : 0];
        return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
    }
}

}  // namespace swf
