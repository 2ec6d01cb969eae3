/*
 * Decodes the bit-packed shape records of movie files into flat lists of styles and segments.
 * ReadStyles appends fill and line styles, and ReadRecord decodes one record, either a style
 * change or an edge. ReadRecords follows the pen through the records, maps local 1-based style
 * indices onto the appended arrays, and emits a segment for each edge that has a fill or line.
 * ParseMorph reads start and end data in lockstep and stores them already blended by the ratio, so
 * its output describes one morph position.
 */
#include "shape_parser.h"

namespace swf {

// 255 is an escape: the real count follows as 16 bits.
static uint16_t ReadCount(TagCursor& c) {
    uint16_t n = c.U8();
    if (n == 255) n = c.U16();
    return n;
}

void ShapeParser::ReadStyles(TagCursor& c, TagCode tagCode, ShapeGeometry& out) {
    // Only DefineShape3 stores alpha in style colours; the other codes read RGB.
    bool rgba = tagCode == TagCode::DefineShape3;
    uint16_t nf = ReadCount(c);
    for (uint16_t i = 0; i < nf && !c.Overrun(); ++i) {
        ShapeGeometry::FillStyle f;
        f.type = c.U8();
        // Bit 0x10 marks the gradient types, bit 0x40 the bitmap types, anything else a solid
        // colour.
        if (f.type & 0x10) {
            f.matrix = c.ReadMatrix();
            uint8_t n = c.U8();
            for (uint8_t k = 0; k < n && !c.Overrun(); ++k) {
                ShapeGeometry::GradientStop s;
                s.ratio = c.U8();
                s.color = rgba ? c.ReadRgba() : c.ReadRgb();
                f.stops.push_back(s);
            }
        } else if (f.type & 0x40) {
            f.bitmapId = c.U16();
            f.matrix = c.ReadMatrix();
        } else {
            f.color = rgba ? c.ReadRgba() : c.ReadRgb();
        }
        // Styles past the cap are still read so the cursor stays in step, but they are dropped;
        // later indices to them map to 0.
        if (out.fills.size() < kMaxStyles) out.fills.push_back(std::move(f));
    }
    uint16_t nl = ReadCount(c);
    for (uint16_t i = 0; i < nl && !c.Overrun(); ++i) {
        ShapeGeometry::LineStyle l;
        l.width = c.U16();
        l.color = rgba ? c.ReadRgba() : c.ReadRgb();
        if (out.lines.size() < kMaxStyles) out.lines.push_back(l);
    }
}

bool ShapeParser::ReadRecord(TagCursor& c, int& fillBits, int& lineBits, Record& r, TagCode tagCode,
                             ShapeGeometry& styles, uint16_t& fillBase, uint16_t& lineBase) {
    r = Record{};
    if (c.Overrun()) return false;
    // A leading 0 bit starts a style-change record whose five flag bits say which fields follow;
    // all five clear ends the shape.
    if (c.UBits(1) == 0) {
        uint8_t flags = uint8_t(c.UBits(5));
        if (flags == 0 || c.Overrun()) {
            r.type = Record::kEnd;
            return false;
        }
        r.type = Record::kStyle;
        r.flags = flags;
        if (flags & 1) {
            int n = int(c.UBits(5));
            r.moveX = c.SBits(n);
            r.moveY = c.SBits(n);
        }
        if (flags & 2) r.fill0 = uint16_t(c.UBits(fillBits));
        if (flags & 4) r.fill1 = uint16_t(c.UBits(fillBits));
        if (flags & 8) r.line = uint16_t(c.UBits(lineBits));
        if (flags & 16) {
            // New style arrays; later indices refer to them.
            fillBase = uint16_t(styles.fills.size());
            lineBase = uint16_t(styles.lines.size());
            // The new arrays start byte-aligned, and fresh bit widths for the indices follow them.
            c.AlignBits();
            ReadStyles(c, tagCode, styles);
            uint8_t bits = c.U8();
            fillBits = bits >> 4;
            lineBits = bits & 15;
        }
        return !c.Overrun();
    }
    r.type = Record::kEdge;
    bool straight = c.UBits(1);
    // Edge coordinates are 2 to 17 bits wide.
    int n = int(c.UBits(4)) + 2;
    if (straight) {
        r.straight = true;
        // A straight edge is either general, with both deltas, or vertical or horizontal with one
        // delta, chosen by the next bits.
        if (c.UBits(1)) {
            r.adx = c.SBits(n);
            r.ady = c.SBits(n);
        } else if (c.UBits(1)) {
            r.ady = c.SBits(n);
        } else {
            r.adx = c.SBits(n);
        }
    } else {
        r.straight = false;
        // Curves store the control delta from the pen, then the anchor delta from the control
        // point.
        r.cdx = c.SBits(n);
        r.cdy = c.SBits(n);
        r.adx = c.SBits(n);
        r.ady = c.SBits(n);
    }
    return !c.Overrun();
}

static int32_t AddSat(int32_t a, int32_t b) { return SaturateToInt32(int64_t(a) + b); }

// Index 0 stays none; others shift by the base and become 0 when past the array: base 3 with 5
// fills maps 2 to 5 and 3 to 0.
static uint16_t MapIndex(uint16_t idx, uint16_t base, size_t count) {
    if (idx == 0) return 0;
    uint32_t g = uint32_t(idx) + base;
    return g <= count ? uint16_t(g) : 0;
}

void ShapeParser::ReadRecords(TagCursor& c, TagCode tagCode, ShapeGeometry& out, uint16_t fillBase,
                              uint16_t lineBase, const Matrix* gm, uint16_t glyphFill) {
    c.AlignBits();
    uint8_t bits = c.U8();
    int fillBits = bits >> 4, lineBits = bits & 15;
    int32_t x = 0, y = 0;
    uint16_t f0 = 0, f1 = 0, ln = 0;
    // A glyph's fill comes from the caller and sits in the fill1 slot; it moves to fill0 when each
    // segment is stored.
    if (gm) f1 = glyphFill;
    Record r;
    while (ReadRecord(c, fillBits, lineBits, r, tagCode, out, fillBase, lineBase)) {
        if (r.type == Record::kStyle) {
            if (r.flags & 1) {
                x = r.moveX;
                y = r.moveY;
            }
            if (gm) continue;  // glyphs always use the text colour
            if (r.flags & 2) f0 = MapIndex(r.fill0, fillBase, out.fills.size());
            if (r.flags & 4) f1 = MapIndex(r.fill1, fillBase, out.fills.size());
            if (r.flags & 8) ln = MapIndex(r.line, lineBase, out.lines.size());
            // With new style arrays, any style not set in the same record is reset to none,
            // because the old indices no longer apply.
            if (r.flags & 16) {
                if (!(r.flags & 2)) f0 = 0;
                if (!(r.flags & 4)) f1 = 0;
                if (!(r.flags & 8)) ln = 0;
            }
            continue;
        }
        int32_t cx, cy, nx, ny;
        if (r.straight) {
            nx = AddSat(x, r.adx);
            ny = AddSat(y, r.ady);
            // A straight edge stores its midpoint as control point, so every segment has the same
            // quadratic form.
            cx = int32_t((int64_t(x) + nx) / 2);
            cy = int32_t((int64_t(y) + ny) / 2);
        } else {
            cx = AddSat(x, r.cdx);
            cy = AddSat(y, r.cdy);
            nx = AddSat(cx, r.adx);
            ny = AddSat(cy, r.ady);
        }
        // Edges with no fill and no line are not stored, but the pen still moves to their end.
        if (out.segments.size() < kMaxSegments && (f0 || f1 || ln)) {
            ShapeGeometry::Segment s{x, y, cx, cy, nx, ny, r.straight, f0, f1, ln};
            if (!s.fill0 && s.fill1) {
                s.fill0 = s.fill1;
                s.fill1 = 0;
            }
            if (gm) {
                gm->Map(s.x0, s.y0, s.x0, s.y0);
                gm->Map(s.cx, s.cy, s.cx, s.cy);
                gm->Map(s.x1, s.y1, s.x1, s.y1);
            }
            out.segments.push_back(s);
        }
        x = nx;
        y = ny;
    }
}

void ShapeParser::ParseShape(TagCursor& c, TagCode tagCode, ShapeGeometry& out) {
    uint16_t fb = uint16_t(out.fills.size()), lb = uint16_t(out.lines.size());
    ReadStyles(c, tagCode, out);
    ReadRecords(c, tagCode, out, fb, lb, nullptr, 0);
}

void ShapeParser::ParseGlyph(TagCursor& c, uint16_t fillIndex, const Matrix& m, ShapeGeometry& out) {
    out.glyph = true;
    // Glyph records carry no styles of their own, so any shape code reads them.
    ReadRecords(c, TagCode::DefineShape, out, 0, 0, &m, fillIndex);
}

// Blends by r / 65536 in 64 bits: for a = 0, b = 100 and r = 32768 the result is 50, and r = 65535
// gives 99.
static int32_t Lerp(int32_t a, int32_t b, uint32_t r) {
    return SaturateToInt32(a + ((int64_t(b) - a) * int64_t(r) >> 16));
}

static Rgba LerpColor(Rgba a, Rgba b, uint32_t r) {
    return Rgba{uint8_t(Lerp(a.r, b.r, r)), uint8_t(Lerp(a.g, b.g, r)), uint8_t(Lerp(a.b, b.b, r)),
                uint8_t(Lerp(a.a, b.a, r))};
}

static Matrix LerpMatrix(const Matrix& a, const Matrix& b, uint32_t r) {
    return Matrix{Lerp(a.a, b.a, r), Lerp(a.b, b.b, r),   Lerp(a.c, b.c, r),
                  Lerp(a.d, b.d, r), Lerp(a.tx, b.tx, r), Lerp(a.ty, b.ty, r)};
}

void ShapeParser::ParseMorph(TagCursor& c, uint32_t ratio, ShapeGeometry& out) {
    // Offset of the end-shape records, counted from the position after this field.
    uint32_t endOffset = c.U32();
    int64_t endPos = c.Position() + int64_t(endOffset);
    uint16_t nf = ReadCount(c);
    for (uint16_t i = 0; i < nf && !c.Overrun(); ++i) {
        ShapeGeometry::FillStyle f;
        f.type = c.U8();
        if (f.type & 0x10) {
            Matrix m0 = c.ReadMatrix(), m1 = c.ReadMatrix();
            f.matrix = LerpMatrix(m0, m1, ratio);
            uint8_t n = c.U8();
            for (uint8_t k = 0; k < n && !c.Overrun(); ++k) {
                uint8_t r0 = c.U8();
                Rgba c0 = c.ReadRgba();
                uint8_t r1 = c.U8();
                Rgba c1 = c.ReadRgba();
                f.stops.push_back({uint8_t(Lerp(r0, r1, ratio)), LerpColor(c0, c1, ratio)});
            }
        } else if (f.type & 0x40) {
            f.bitmapId = c.U16();
            Matrix m0 = c.ReadMatrix(), m1 = c.ReadMatrix();
            f.matrix = LerpMatrix(m0, m1, ratio);
        } else {
            // Morph colours are always RGBA; each style reads a start and an end value and keeps
            // only the blend.
            Rgba c0 = c.ReadRgba(), c1 = c.ReadRgba();
            f.color = LerpColor(c0, c1, ratio);
        }
        out.fills.push_back(std::move(f));
    }
    uint16_t nl = ReadCount(c);
    for (uint16_t i = 0; i < nl && !c.Overrun(); ++i) {
        int32_t w0 = c.U16(), w1 = c.U16();
        Rgba c0 = c.ReadRgba(), c1 = c.ReadRgba();
        out.lines.push_back({Lerp(w0, w1, ratio), LerpColor(c0, c1, ratio)});
    }
    if (c.Overrun()) return;

    // A second cursor, bounded by the same limit, reads the end records from the offset while c
    // continues with the start records.
    TagCursor e(c.Buffer(), endPos, c.Limit());
    c.AlignBits();
    uint8_t sb = c.U8();
    int sFill = sb >> 4, sLine = sb & 15;
    uint8_t eb = e.U8();
    int eFill = eb >> 4, eLine = eb & 15;
    ShapeGeometry scratch;  // styles in morph records are not expected; keep them apart
    uint16_t fb = 0, lb = 0, efb = 0, elb = 0;
    int32_t sx = 0, sy = 0, ex = 0, ey = 0;
    uint16_t f0 = 0, f1 = 0, ln = 0;
    Record r, er;
    while (ReadRecord(c, sFill, sLine, r, TagCode::DefineMorphShape, scratch, fb, lb)) {
        if (r.type == Record::kStyle) {
            if (r.flags & 1) {
                sx = r.moveX;
                sy = r.moveY;
            }
            // Morph indices are used as read, with no base; ones past the array become 0.
            if (r.flags & 2) f0 = r.fill0 <= out.fills.size() ? r.fill0 : 0;
            if (r.flags & 4) f1 = r.fill1 <= out.fills.size() ? r.fill1 : 0;
            if (r.flags & 8) ln = r.line <= out.lines.size() ? r.line : 0;
            continue;
        }
        // Pair with the next end edge, stepping over style changes (moves).
        bool haveEnd = ReadRecord(e, eFill, eLine, er, TagCode::DefineMorphShape, scratch, efb, elb);
        // Only moves on the end side are used; its fill and line indices are ignored.
        while (haveEnd && er.type == Record::kStyle) {
            if (er.flags & 1) {
                ex = er.moveX;
                ey = er.moveY;
            }
            haveEnd = ReadRecord(e, eFill, eLine, er, TagCode::DefineMorphShape, scratch, efb, elb);
        }
        // When the end records run out or end first, the remaining start edges are dropped.
        if (!haveEnd || er.type != Record::kEdge) break;
        auto ends = [](const Record& q, int32_t x, int32_t y, int32_t& cx, int32_t& cy, int32_t& nx,
                       int32_t& ny) {
            if (q.straight) {
                nx = AddSat(x, q.adx);
                ny = AddSat(y, q.ady);
                cx = int32_t((int64_t(x) + nx) / 2);
                cy = int32_t((int64_t(y) + ny) / 2);
            } else {
                cx = AddSat(x, q.cdx);
                cy = AddSat(y, q.cdy);
                nx = AddSat(cx, q.adx);
                ny = AddSat(cy, q.ady);
            }
        };
        int32_t scx, scy, snx, sny, ecx, ecy, enx, eny;
        ends(r, sx, sy, scx, scy, snx, sny);
        ends(er, ex, ey, ecx, ecy, enx, eny);
        uint16_t a = f0, b = f1;
        // The same fill on both sides is kept once, and a lone fill in b moves to a.
        if (a == b) b = 0;
        if (!a && b) {
            a = b;
            b = 0;
        }
        // Each stored point blends the paired start and end points, and the segment counts as
        // straight only when both edges are.
        if (out.segments.size() < kMaxSegments && (a || ln)) {
            out.segments.push_back({Lerp(sx, ex, ratio), Lerp(sy, ey, ratio), Lerp(scx, ecx, ratio),
                                    Lerp(scy, ecy, ratio), Lerp(snx, enx, ratio), Lerp(sny, eny, ratio),
                                    r.straight && er.straight, a, b, ln});
        }
        // Each pen advances by its own edge, so the n-th start edge is always paired with the n-th
        // end edge.
        sx = snx;
        sy = sny;
        ex = enx;
        ey = eny;
    }
}

}  // namespace swf
