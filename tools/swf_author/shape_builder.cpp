/*
 * Collects a shape as encoded fill and line styles plus a list of drawing steps, and serializes
 * them on demand. Style calls encode their bytes at once and return 1-based indices. Drawing calls
 * append Op entries that hold deltas from the tracked pen position. Body() writes the style
 * arrays, derives the index widths from their counts and passes those widths to WriteRecords.
 * GlyphBody() skips the styles and fixes the widths at one fill bit and no line bits. The tag code
 * given at construction decides whether colours carry an alpha byte.
 */
#include "swf_author/shape_builder.h"

#include <algorithm>

namespace swf_author {

static void Color(BitWriter& w, swf::TagCode tag, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    w.U8(r);
    w.U8(g);
    w.U8(b);
    // Alpha is written only for DefineShape3; for other tags a given a is dropped.
    if (tag == swf::TagCode::DefineShape3) w.U8(a);
}

int ShapeBuilder::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    BitWriter w;
    // Fill type byte 0 comes before the colour.
    w.U8(0);
    Color(w, tagCode_, r, g, b, a);
    fills_.push_back(w.Data());
    // Returns the count after the push, so the first fill is index 1.
    return int(fills_.size());
}

int ShapeBuilder::Gradient(uint8_t type, int32_t scale, int32_t tx, int32_t ty,
                           const std::vector<Stop>& stops) {
    return Gradient(type, scale, 0, 0, scale, tx, ty, stops);
}

int ShapeBuilder::Gradient(uint8_t type, int32_t a, int32_t b, int32_t c, int32_t d, int32_t tx, int32_t ty,
                           const std::vector<Stop>& stops) {
    BitWriter w;
    w.U8(type);
    w.Matrix(a, b, c, d, tx, ty);
    // The stop count is a single byte.
    w.U8(uint8_t(stops.size()));
    for (const Stop& s : stops) {
        w.U8(s.ratio);
        Color(w, tagCode_, s.r, s.g, s.b, s.a);
    }
    fills_.push_back(w.Data());
    return int(fills_.size());
}

int ShapeBuilder::Bitmap(uint16_t id, uint8_t type, int32_t scale, int32_t tx, int32_t ty) {
    BitWriter w;
    w.U8(type);
    w.U16(id);
    w.Matrix(scale, 0, 0, scale, tx, ty);
    fills_.push_back(w.Data());
    return int(fills_.size());
}

int ShapeBuilder::Line(uint16_t width, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    BitWriter w;
    w.U16(width);
    Color(w, tagCode_, r, g, b, a);
    lines_.push_back(w.Data());
    return int(lines_.size());
}

ShapeBuilder& ShapeBuilder::Change(int f0, int f1, int ln) {
    // Kind 0 with c == 0 is a style change without a move; a -1 entry means that value is
    // unchanged.
    ops_.push_back({0, 0, 0, 0, 0, f0, f1, ln});
    return *this;
}

ShapeBuilder& ShapeBuilder::MoveTo(int32_t x, int32_t y) {
    // c = 1 marks a move, with a and b as the absolute target. All styles are left unchanged, so a
    // following Change becomes a record of its own.
    ops_.push_back({0, x, y, 1, 0, -1, -1, -1});
    x_ = x;
    y_ = y;
    return *this;
}

ShapeBuilder& ShapeBuilder::LineTo(int32_t x, int32_t y) {
    // Stores deltas from the pen; from (100, 50), LineTo(100, 80) stores a = 0 and b = 30.
    ops_.push_back({1, x - x_, y - y_, 0, 0, 0, 0, 0});
    x_ = x;
    y_ = y;
    return *this;
}

ShapeBuilder& ShapeBuilder::CurveTo(int32_t cx, int32_t cy, int32_t x, int32_t y) {
    // The control point is stored relative to the pen and the anchor relative to the control; from
    // (0, 0), CurveTo(10, 0, 10, 10) stores 10, 0, 0, 10.
    ops_.push_back({2, cx - x_, cy - y_, x - cx, y - cy, 0, 0, 0});
    x_ = x;
    y_ = y;
    return *this;
}

ShapeBuilder& ShapeBuilder::Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int fill, bool useFill0) {
    MoveTo(x0, y0);
    if (useFill0) Change(fill, 0, -1);
    else
        Change(0, fill, -1);
    LineTo(x1, y0);
    LineTo(x1, y1);
    LineTo(x0, y1);
    LineTo(x0, y0);
    return *this;
}

ShapeBuilder& ShapeBuilder::NewStylesSolid(uint8_t r, uint8_t g, uint8_t b) {
    // The colour is packed as 0xRRGGBB into a, and WriteRecords unpacks it.
    ops_.push_back({3, int32_t((r << 16) | (g << 8) | b), 0, 0, 0, 0, 0, 0});
    return *this;
}

void ShapeBuilder::WriteStyles(BitWriter& w, const std::vector<std::vector<uint8_t>>& fills,
                               size_t lines) const {
    // Counts of 255 or more use the escape byte 255 followed by a 16-bit count.
    if (fills.size() >= 255) {
        w.U8(255);
        w.U16(uint16_t(fills.size()));
    } else
        w.U8(uint8_t(fills.size()));
    for (const auto& f : fills) w.Bytes(f);
    // The line count is one byte.
    w.U8(uint8_t(lines));
    for (size_t i = 0; i < lines; ++i) w.Bytes(lines_[i]);
}

void ShapeBuilder::WriteRecords(BitWriter& w, int fillBits, int lineBits) const {
    for (const Op& op : ops_) {
        // Flag bits are 1 for move, 2 for fill0, 4 for fill1 and 8 for line, written in the five
        // bits after a 0 type bit.
        if (op.kind == 0) {
            uint32_t flags = 0;
            if (op.c) flags |= 1;
            if (op.f0 >= 0) flags |= 2;
            if (op.f1 >= 0) flags |= 4;
            if (op.ln >= 0) flags |= 8;
            w.UBits(0, 1);
            w.UBits(flags, 5);
            if (op.c) {
                int n = BitWriter::SignedBits({op.a, op.b});
                w.UBits(uint32_t(n), 5);
                w.SBits(op.a, n);
                w.SBits(op.b, n);
            }
            if (op.f0 >= 0) w.UBits(uint32_t(op.f0), fillBits);
            if (op.f1 >= 0) w.UBits(uint32_t(op.f1), fillBits);
            if (op.ln >= 0) w.UBits(uint32_t(op.ln), lineBits);
        } else if (op.kind == 3) {
            w.UBits(0, 1);
            // Flags 16 (new styles) and 4 (fill1) are set, and the fill index is written at the
            // old width.
            w.UBits(16 | 4, 5);
            w.UBits(1, fillBits);  // index 1 of the new arrays that follow
            BitWriter s;
            s.U8(0);
            Color(s, tagCode_, uint8_t(op.a >> 16), uint8_t(op.a >> 8), uint8_t(op.a), 255);
            w.Align();
            w.U8(1);
            w.Bytes(s.Data());
            w.U8(0);
            // Later records in this call use the widths of the one-fill, no-line arrays just
            // written.
            fillBits = 1;
            lineBits = 0;
            w.U8(uint8_t(fillBits << 4 | lineBits));
        } else if (op.kind == 1) {
            // The width field stores n - 2, so n must be at least 2.
            int n = std::max(2, BitWriter::SignedBits({op.a, op.b}));
            w.UBits(1, 1);
            w.UBits(1, 1);
            w.UBits(uint32_t(n - 2), 4);
            // The general form is used only when both deltas are nonzero. Otherwise a single delta
            // is written, with the vertical bit set when dx is 0.
            if (op.a != 0 && op.b != 0) {
                w.UBits(1, 1);
                w.SBits(op.a, n);
                w.SBits(op.b, n);
            } else {
                w.UBits(0, 1);
                w.UBits(op.a == 0 ? 1 : 0, 1);
                w.SBits(op.a == 0 ? op.b : op.a, n);
            }
        } else {
            int n = std::max(2, BitWriter::SignedBits({op.a, op.b, op.c, op.d}));
            w.UBits(1, 1);
            w.UBits(0, 1);
            w.UBits(uint32_t(n - 2), 4);
            w.SBits(op.a, n);
            w.SBits(op.b, n);
            w.SBits(op.c, n);
            w.SBits(op.d, n);
        }
    }
    // Six zero bits form a non-edge record with no flags, which ends the list.
    w.UBits(0, 6);
    w.Align();
}

std::vector<uint8_t> ShapeBuilder::Body() const {
    BitWriter w;
    WriteStyles(w, fills_, lines_.size());
    // Widths come from the style counts: 3 fills need 2 bits, and with no lines lb is 0, so line
    // indices take no bits.
    int fb = std::max(1, BitWriter::UnsignedBits(uint32_t(fills_.size())));
    int lb = BitWriter::UnsignedBits(uint32_t(lines_.size()));
    w.U8(uint8_t(fb << 4 | lb));
    WriteRecords(w, fb, lb);
    return w.Data();
}

std::vector<uint8_t> ShapeBuilder::GlyphBody() const {
    BitWriter w;
    // The nibbles give one fill bit and zero line bits.
    w.U8(1 << 4);
    WriteRecords(w, 1, 0);
    return w.Data();
}

}  // namespace swf_author
