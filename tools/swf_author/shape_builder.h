#pragma once
#include <cstdint>
#include <vector>

#include "swf_author/bit_writer.h"
#include "swf/tag_code.h"

namespace swf_author {

// Builds the style arrays and shape records of a shape (or, without styles, a glyph).
class ShapeBuilder {
public:
    struct Stop {
        uint8_t ratio;
        uint8_t r, g, b, a;
    };
    explicit ShapeBuilder(swf::TagCode tagCode = swf::TagCode::DefineShape) : tagCode_(tagCode) {}

    int Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // Gradient square (-16384..16384 twips) scaled by `scale` (16.16) and moved.
    int Gradient(uint8_t type, int32_t scale, int32_t tx, int32_t ty, const std::vector<Stop>& stops);
    // Gradient square under a full matrix (a-d 16.16; x' = a*x + c*y + tx, y' = b*x + d*y + ty).
    int Gradient(uint8_t type, int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty,
                 const std::vector<Stop>& stops);
    int Bitmap(uint16_t id, uint8_t type, int32_t scale, int32_t tx, int32_t ty);
    int Line(uint16_t width, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    // Style change; -1 leaves a value unchanged.
    ShapeBuilder& Change(int fill0, int fill1, int line);
    ShapeBuilder& MoveTo(int32_t x, int32_t y);
    ShapeBuilder& LineTo(int32_t x, int32_t y);
    ShapeBuilder& CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y);
    // Closed rectangle outline with fill 1 = fill (or fill 0 when useFill0).
    ShapeBuilder& Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, bool useFill0 = false);
    // Start of a record list with new styles (bit 4) holding one solid fill.
    ShapeBuilder& NewStylesSolid(uint8_t r, uint8_t g, uint8_t b);

    // Styles and records, as they follow the bounds of a shape tag.
    std::vector<uint8_t> Body() const;
    // Records only, as a glyph is stored (one fill bit, no line bits).
    std::vector<uint8_t> GlyphBody() const;

private:
    struct Op {
        int kind;
        int32_t a, b, c, d;
        int f0, f1, ln;
    };
    void WriteStyles(BitWriter& w, const std::vector<std::vector<uint8_t>>& fills, size_t lines) const;
    void WriteRecords(BitWriter& w, int fillBits, int lineBits) const;
    swf::TagCode tagCode_;
    std::vector<std::vector<uint8_t>> fills_;
    std::vector<std::vector<uint8_t>> lines_;
    std::vector<Op> ops_;
    int32_t x_ = 0, y_ = 0;
    std::vector<std::vector<uint8_t>> newFills_;
};

}  // namespace swf_author
