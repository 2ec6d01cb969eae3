#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "color_transform.h"
#include "matrix.h"
#include "rect.h"
#include "tag_code.h"

namespace swf {

// Read position over a byte buffer with a bit accumulator. Reads past the limit
// yield zeros and set `overrun`, so hostile records can never read out of bounds.
class TagCursor {
public:
    TagCursor() = default;
    TagCursor(const uint8_t* buffer, int64_t position, int64_t limit)
        : buffer_(buffer), position_(position), limit_(limit) {}

    int64_t Position() const { return position_; }
    void SetPosition(int64_t p) {
        position_ = p;
        bitsLeft_ = 0;
    }
    int64_t Limit() const { return limit_; }
    void SetLimit(int64_t l) { limit_ = l; }
    int64_t Remaining() const { return limit_ > position_ ? limit_ - position_ : 0; }
    bool Overrun() const { return overrun_; }
    const uint8_t* Buffer() const { return buffer_; }

    uint8_t U8();
    uint16_t U16();
    int16_t S16() { return int16_t(U16()); }
    uint32_t U32();
    float F32();
    void Skip(int64_t n);
    // Zero-terminated string read in place; stops at the limit.
    std::string String();

    void AlignBits() { bitsLeft_ = 0; }
    uint32_t UBits(int n);
    int32_t SBits(int n);

    Rect ReadRect();
    Matrix ReadMatrix();
    ColorTransform ReadColorTransform(bool withAlpha);
    Rgba ReadRgb();
    Rgba ReadRgba();

    // Record header; returns false (position restored) when the record is not complete.
    bool ReadRecordHeader(TagCode& code, int64_t& end);

private:
    const uint8_t* buffer_ = nullptr;
    int64_t position_ = 0;
    int64_t limit_ = 0;
    uint8_t currentByte_ = 0;
    int bitsLeft_ = 0;
    bool overrun_ = false;
};

}  // namespace swf
