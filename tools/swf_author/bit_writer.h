#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace swf_author {

// Writes the movie format's bit fields (most significant bit first) and
// little-endian integers.
class BitWriter {
public:
    void UBits(uint32_t value, int n);
    void SBits(int32_t value, int n);
    void Align();
    void U8(uint8_t v);
    void U16(uint16_t v);
    void U32(uint32_t v);
    void F32(float v);
    void String(const std::string& s);  // zero-terminated
    void Bytes(const std::vector<uint8_t>& b);
    // Smallest signed field width holding every value.
    static int SignedBits(std::initializer_list<int32_t> values);
    static int UnsignedBits(uint32_t value);

    void Rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
    // a, d, b, c as 16.16; tx, ty twips.
    void Matrix(int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty);
    void Translate(int32_t tx, int32_t ty) { Matrix(65536, 0, 0, 65536, tx, ty); }
    // Multiply terms r g b a then add terms r g b a; alpha only when withAlpha.
    void ColorTransform(const int16_t mul[4], const int16_t add[4], bool withAlpha);

    const std::vector<uint8_t>& Data() {
        Align();
        return data_;
    }

private:
    std::vector<uint8_t> data_;
    int bitPos_ = 0;  // bits used in the last byte, 0 = byte aligned
};

}  // namespace swf_author
