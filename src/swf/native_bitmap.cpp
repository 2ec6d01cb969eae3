/*
 * Decodes zlib-compressed bitmap records into premultiplied ARGB pixels. Decode reads the format
 * and size, inflates at most as many bytes as the colour table and rows need, and then converts
 * each complete row, using Stride for the padded row length.
 */
#include "native_bitmap.h"

#include <zlib.h>

namespace swf {

// Row length in bytes, padded to a multiple of four: width 5 gives 8 in format 3, 12 in format 4
// and 20 in format 5; an unknown format gives 0.
uint64_t NativeBitmap::Stride(uint8_t format, uint64_t w) {
    switch (format) {
    case 0: return (w + 31) / 32 * 4;
    case 1: return (w + 15) / 16 * 4;
    case 2: return (w + 7) / 8 * 4;
    case 3: return (w + 3) & ~uint64_t(3);
    case 4: return (2 * w + 3) & ~uint64_t(3);
    case 5: return 4 * w;
    default: return 0;
    }
}

// Colours with alpha arrive premultiplied; a channel above its alpha is clamped so
// that later blending arithmetic cannot overflow.
static uint32_t Premultiply(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    if (r > a) r = a;
    if (g > a) g = a;
    if (b > a) b = a;
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

bool NativeBitmap::Decode(const uint8_t* data, size_t size, bool withAlpha) {
    // The first five bytes are the format and the little-endian width and height; only formats 3,
    // 4 and 5 decode, and a zero side or more than kMaxPixels pixels fails.
    if (size < 5) return false;
    format = data[0];
    width = data[1] | (data[2] << 8);
    height = data[3] | (data[4] << 8);
    size_t pos = 5;
    if (format != 3 && format != 4 && format != 5) return false;
    if (width == 0 || height == 0) return false;
    if (uint64_t(width) * uint64_t(height) > kMaxPixels) return false;
    int colors = 0;
    if (format == 3) {
        if (pos >= size) return false;
        // Format 3 stores its colour count minus one, so 0 means one colour and 255 means 256.
        colors = data[pos++] + 1;
    }
    uint64_t stride = Stride(format, uint64_t(width));
    uint64_t tableBytes = uint64_t(colors) * (withAlpha ? 4 : 3);
    uint64_t need = tableBytes + stride * uint64_t(height);
    // The output is bounded by what the bitmap needs, so a stream that expands
    // without end simply stops here.
    std::vector<uint8_t> raw(need, 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(data + pos);
    z.avail_in = uInt(size - pos);
    z.next_out = raw.data();
    z.avail_out = uInt(need);
    // Stops at the end of the stream, on any error, when input runs out, or when the buffer is
    // full, so a short or damaged stream still decodes as far as it got.
    while (z.avail_out > 0) {
        int rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK) break;
        if (z.avail_in == 0) break;
    }
    inflateEnd(&z);
    uint64_t produced = need - z.avail_out;

    std::vector<uint32_t> table(size_t(colors), 0);
    hasAlpha = withAlpha;
    for (int i = 0; i < colors; ++i) {
        const uint8_t* p = raw.data() + size_t(i) * (withAlpha ? 4 : 3);
        uint8_t a = withAlpha ? p[3] : 255;
        table[size_t(i)] = Premultiply(a, p[0], p[1], p[2]);
        if (a < 255) hasAlpha = true;
    }
    pixels.assign(size_t(width) * size_t(height), 0);
    const uint8_t* rows = raw.data() + tableBytes;
    for (int y = 0; y < height; ++y) {
        // Rows the stream did not reach stay as allocated.
        if (tableBytes + uint64_t(y + 1) * stride > produced) break;
        const uint8_t* row = rows + uint64_t(y) * stride;
        uint32_t* out = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            switch (format) {
            case 3: {
                uint8_t idx = row[x];
                // An index beyond the table becomes 0, transparent black, instead of reading past
                // the table.
                out[x] = idx < colors ? table[idx] : 0;
                break;
            }
            case 4: {
                // Big-endian 5-5-5 words.
                uint16_t v = uint16_t((row[2 * x] << 8) | row[2 * x + 1]);
                // Each 5-bit channel is scaled to 0..255: 31 gives 255 and 16 gives 131.
                uint8_t r = uint8_t(((v >> 10) & 31) * 255 / 31);
                uint8_t g = uint8_t(((v >> 5) & 31) * 255 / 31);
                uint8_t b = uint8_t((v & 31) * 255 / 31);
                out[x] = Premultiply(255, r, g, b);
                break;
            }
            case 5: {
                const uint8_t* p = row + 4 * x;  // A R G B
                // Without alpha, the leading byte is ignored and the pixel is opaque.
                uint8_t a = withAlpha ? p[0] : 255;
                out[x] = Premultiply(a, p[1], p[2], p[3]);
                break;
            }
            }
        }
    }
    return true;
}

}  // namespace swf
