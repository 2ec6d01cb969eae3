/*
 * Implements the bit packer. UBits fills bytes from the top bit down, and every byte-sized write
 * first moves to a byte boundary, which leaves any unused low bits of a partial byte at zero. The
 * composite writers measure their values with SignedBits, write that width in a small prefix field
 * and then the values at that width. They align at the end so the next field starts on a fresh
 * byte.
 */
#include "swf_author/bit_writer.h"

#include <algorithm>
#include <cstring>

namespace swf_author {

void BitWriter::UBits(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
        // A new zero byte is opened only when the previous one is full, so bits that are never set
        // stay 0.
        if (bitPos_ == 0) data_.push_back(0);
        if ((v >> i) & 1) data_.back() |= uint8_t(0x80 >> bitPos_);
        bitPos_ = (bitPos_ + 1) & 7;
    }
}

// The value is masked to n bits of two's complement; -3 in 4 bits is written as 1101.
void BitWriter::SBits(int32_t v, int n) { UBits(uint32_t(v) & (n >= 32 ? 0xFFFFFFFFu : ((1u << n) - 1)), n); }

// The partial byte is kept as it is, and the next bit write opens a new byte.
void BitWriter::Align() { bitPos_ = 0; }

void BitWriter::U8(uint8_t v) {
    Align();
    data_.push_back(v);
}
void BitWriter::U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
}
void BitWriter::U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
}
void BitWriter::F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
}
void BitWriter::String(const std::string& s) {
    for (char c : s) U8(uint8_t(c));
    U8(0);
}
void BitWriter::Bytes(const std::vector<uint8_t>& b) {
    Align();
    data_.insert(data_.end(), b.begin(), b.end());
}

int BitWriter::SignedBits(std::initializer_list<int32_t> values) {
    int n = 1;
    for (int32_t v : values) {
        int need = 1;
        while (need < 32 && (v < -(int64_t(1) << (need - 1)) || v >= (int64_t(1) << (need - 1)))) ++need;
        if (need > n) n = need;
    }
    return n;
}

int BitWriter::UnsignedBits(uint32_t v) {
    int n = 0;
    while (n < 32 && (v >> n)) ++n;
    return n;
}

void BitWriter::Rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax) {
    Align();
    int n = SignedBits({xmin, xmax, ymin, ymax});
    UBits(uint32_t(n), 5);
    SBits(xmin, n);
    SBits(xmax, n);
    SBits(ymin, n);
    SBits(ymax, n);
    Align();
}

void BitWriter::Matrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty) {
    Align();
    // Identity scale (1.0 in 16.16) and zero rotation skip their blocks, so Translate(0, 0) takes
    // 7 bits, which is one byte after alignment.
    bool scale = a != 65536 || d != 65536;
    UBits(scale, 1);
    if (scale) {
        int n = SignedBits({a, d});
        UBits(uint32_t(n), 5);
        SBits(a, n);
        SBits(d, n);
    }
    bool rotate = b != 0 || c != 0;
    UBits(rotate, 1);
    if (rotate) {
        int n = SignedBits({b, c});
        UBits(uint32_t(n), 5);
        SBits(b, n);
        SBits(c, n);
    }
    // A zero translation writes width 0 and no values.
    int n = (tx == 0 && ty == 0) ? 0 : SignedBits({tx, ty});
    UBits(uint32_t(n), 5);
    SBits(tx, n);
    SBits(ty, n);
    Align();
}

void BitWriter::ColorTransform(const int16_t mul[4], const int16_t add[4], bool withAlpha) {
    Align();
    int count = withAlpha ? 4 : 3;
    bool hasMul = false, hasAdd = false;
    for (int i = 0; i < count; ++i) {
        if (mul[i] != 256) hasMul = true;
        if (add[i] != 0) hasAdd = true;
    }
    int n = 1;
    for (int i = 0; i < count; ++i) {
        // Multiply and add terms share one width, and an array that is skipped is not measured.
        if (hasMul) n = std::max(n, SignedBits({mul[i]}));
        if (hasAdd) n = std::max(n, SignedBits({add[i]}));
    }
    UBits(hasAdd, 1);
    UBits(hasMul, 1);
    // The width field here is only 4 bits wide, unlike the 5-bit fields of Rect and Matrix.
    UBits(uint32_t(n), 4);
    if (hasMul)
        for (int i = 0; i < count; ++i) SBits(mul[i], n);
    if (hasAdd)
        for (int i = 0; i < count; ++i) SBits(add[i], n);
    Align();
}

}  // namespace swf_author
