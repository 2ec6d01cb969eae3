#pragma once
#include <cstddef>
#include <cstdint>

#include "shape_geometry.h"
#include "tag_code.h"
#include "tag_cursor.h"

namespace swf {

// Turns the style arrays and shape records of shapes, glyphs and morph shapes into
// ShapeGeometry. Everything is bounded by the cursor's limit and by segment caps.
class ShapeParser {
public:
    static constexpr size_t kMaxSegments = 200000;
    static constexpr size_t kMaxStyles = 65535;

    // DefineShape, DefineShape2 or DefineShape3: cursor at the style arrays.
    static void ParseShape(TagCursor& c, TagCode tagCode, ShapeGeometry& out);
    // Glyph: cursor at the 4+4 bit counts, drawn with fill 1 = `fillIndex`.
    static void ParseGlyph(TagCursor& c, uint16_t fillIndex, const Matrix& m, ShapeGeometry& out);
    // DefineMorphShape: cursor after the two bounds; ratio is 0..65535.
    static void ParseMorph(TagCursor& c, uint32_t ratio, ShapeGeometry& out);

private:
    struct Record {
        enum Type { kEnd, kStyle, kEdge } type = kEnd;
        uint8_t flags = 0;
        int32_t moveX = 0, moveY = 0;
        uint16_t fill0 = 0, fill1 = 0, line = 0;
        bool straight = true;
        int32_t cdx = 0, cdy = 0, adx = 0, ady = 0;
    };
    static bool ReadRecord(TagCursor& c, int& fillBits, int& lineBits, Record& r, TagCode tagCode,
                           ShapeGeometry& styles, uint16_t& fillBase, uint16_t& lineBase);
    static void ReadStyles(TagCursor& c, TagCode tagCode, ShapeGeometry& out);
    static void ReadRecords(TagCursor& c, TagCode tagCode, ShapeGeometry& out, uint16_t fillBase,
                            uint16_t lineBase, const Matrix* glyphMatrix, uint16_t glyphFill);
};

}  // namespace swf
