/*
 * Reads little-endian integers, floats, zero-terminated strings and most-significant-bit-first bit
 * fields from a byte range that ends at a limit, and builds rectangles, matrices, color
 * transforms, colors and record headers from those reads. A primitive read past the limit returns
 * zero and sets the sticky overrun flag, so callers can read a whole record and check Overrun
 * once. Each byte-level read clears the bit accumulator.
 */
#include "tag_cursor.h"

#include <cstring>

namespace swf {

uint8_t TagCursor::U8() {
    // Dropping leftover bits here is what makes a byte read that follows bit fields start at the
    // next whole byte.
    bitsLeft_ = 0;
    if (position_ >= limit_ || position_ < 0) {
        overrun_ = true;
        return 0;
    }
    return buffer_[position_++];
}

uint16_t TagCursor::U16() {
    uint16_t lo = U8();
    return uint16_t(lo | (uint16_t(U8()) << 8));
}

uint32_t TagCursor::U32() {
    uint32_t lo = U16();
    return lo | (uint32_t(U16()) << 16);
}

float TagCursor::F32() {
    uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

void TagCursor::Skip(int64_t n) {
    bitsLeft_ = 0;
    // A negative or too-large count moves the position to the limit and flags overrun, so later
    // reads fail as well.
    if (n < 0 || n > Remaining()) {
        overrun_ = true;
        position_ = limit_;
        return;
    }
    position_ += n;
}

std::string TagCursor::String() {
    bitsLeft_ = 0;
    int64_t start = position_;
    while (position_ < limit_ && buffer_[position_] != 0) ++position_;
    std::string s(reinterpret_cast<const char*>(buffer_) + (start < limit_ ? start : 0),
                  size_t(position_ > start ? position_ - start : 0));
    // The terminator is consumed. If there is none before the limit, the collected text is still
    // returned but overrun is set.
    if (position_ < limit_) ++position_;
    else
        overrun_ = true;
    return s;
}

uint32_t TagCursor::UBits(int n) {
    uint32_t v = 0;
    while (n-- > 0) {
        if (bitsLeft_ == 0) {
            if (position_ >= limit_ || position_ < 0) {
                overrun_ = true;
                currentByte_ = 0;
            } else
                currentByte_ = buffer_[position_++];
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        // Bits come out most significant first: UBits(3) on byte 0xA0 gives 0b101 = 5 and leaves 5
        // bits for the next call.
        v = (v << 1) | ((currentByte_ >> bitsLeft_) & 1);
    }
    return v;
}

int32_t TagCursor::SBits(int n) {
    if (n <= 0) return 0;
    uint32_t v = UBits(n);
    // Sign extension: with n = 3 and v = 0b110, every bit above bit 2 is set, giving -2.
    if (n < 32 && (v & (1u << (n - 1)))) v |= ~((1u << n) - 1);
    return int32_t(v);
}

Rect TagCursor::ReadRect() {
    AlignBits();
    int n = int(UBits(5));
    Rect r;
    r.xmin = SBits(n);
    r.xmax = SBits(n);
    r.ymin = SBits(n);
    r.ymax = SBits(n);
    // Keeps a rectangle that was read from ever holding the kEmpty marker in xmin.
    if (r.xmin == Rect::kEmpty) r.xmin = Rect::kEmpty + 1;
    bitsLeft_ = 0;
    return r;
}

Matrix TagCursor::ReadMatrix() {
    AlignBits();
    Matrix m;
    if (UBits(1)) {
        int n = int(UBits(5));
        m.a = SBits(n);
        m.d = SBits(n);
    }
    if (UBits(1)) {
        int n = int(UBits(5));
        m.b = SBits(n);
        m.c = SBits(n);
    }
    int n = int(UBits(5));
    m.tx = SBits(n);
    m.ty = SBits(n);
    bitsLeft_ = 0;
    return m;
}

ColorTransform TagCursor::ReadColorTransform(bool withAlpha) {
    AlignBits();
    ColorTransform cx;
    // The add flag comes before the multiply flag, but the multiply terms are read first. One
    // 4-bit width serves every term.
    bool hasAdd = UBits(1), hasMul = UBits(1);
    int n = int(UBits(4));
    if (hasMul) {
        cx.rMul = int16_t(SBits(n));
        cx.gMul = int16_t(SBits(n));
        cx.bMul = int16_t(SBits(n));
        if (withAlpha) cx.aMul = int16_t(SBits(n));
    }
    if (hasAdd) {
        cx.rAdd = int16_t(SBits(n));
        cx.gAdd = int16_t(SBits(n));
        cx.bAdd = int16_t(SBits(n));
        if (withAlpha) cx.aAdd = int16_t(SBits(n));
    }
    cx.RecomputeFlags();
    bitsLeft_ = 0;
    return cx;
}

Rgba TagCursor::ReadRgb() {
    Rgba c;
    c.r = U8();
    c.g = U8();
    c.b = U8();
    return c;
}

Rgba TagCursor::ReadRgba() {
    Rgba c = ReadRgb();
    c.a = U8();
    return c;
}

bool TagCursor::ReadRecordHeader(TagCode& code, int64_t& end) {
    int64_t start = position_;
    bitsLeft_ = 0;
    if (limit_ - position_ < 2) return false;
    // The low 6 bits are the length and the high 10 bits the tag code; for example 0x0082 is code
    // 2 with length 2. A length of 63 means a 32-bit length follows.
    uint16_t h = uint16_t(buffer_[position_] | (buffer_[position_ + 1] << 8));
    position_ += 2;
    int64_t length = h & 0x3F;
    if (length == 63) {
        if (limit_ - position_ < 4) {
            position_ = start;
            return false;
        }
        length = int64_t(buffer_[position_]) | (int64_t(buffer_[position_ + 1]) << 8) |
                 (int64_t(buffer_[position_ + 2]) << 16) | (int64_t(buffer_[position_ + 3]) << 24);
        position_ += 4;
    }
    // A record is reported only when its whole body lies before the limit. Otherwise the position
    // returns to the header, so the record can be retried once more bytes arrive.
    if (position_ + length > limit_) {
        position_ = start;
        return false;
    }
    code = TagCode(h >> 6);
    end = position_ + length;
    return true;
}

}  // namespace swf
