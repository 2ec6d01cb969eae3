#include "edge_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "character_dictionary.h"
#include "shape_parser.h"
#include "tag_cursor.h"

namespace swf {

namespace {

int32_t Clamp(int32_t v) { return std::clamp(v, -EdgeBuilder::kCoordLimit, EdgeBuilder::kCoordLimit); }

uint32_t Premul(Rgba c) {
    uint32_t a = c.a;
    uint32_t r = c.r, g = c.g, b = c.b;
    if (a != 255) {
        r = ((a + 1) * r) >> 8;
        g = ((a + 1) * g) >> 8;
        b = ((a + 1) * b) >> 8;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// cos and sin of k * 22.5 degrees, 16.16.
const int32_t kCircle[16][2] = {{65536, 0},  {60547, 25080},   {46341, 46341},   {25080, 60547},
                                {0, 65536},  {-25080, 60547},  {-46341, 46341},  {-60547, 25080},
                                {-65536, 0}, {-60547, -25080}, {-46341, -46341}, {-25080, -60547},
                                {0, -65536}, {25080, -60547},  {46341, -46341},  {60547, -25080}};

// Edge geometry is kept in 1/256 of a device unit.
constexpr int kFineBits = 8;
constexpr int64_t kFine = int64_t(1) << kFineBits;
constexpr int kMaxPieces = 256;  // per curve

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t ClampFine(int64_t v) {
    return std::clamp<int64_t>(v, -int64_t(EdgeBuilder::kCoordLimit) * kFine,
                               int64_t(EdgeBuilder::kCoordLimit) * kFine);
}

// A point mapped to fine units, rounded to the nearest.
void MapFine(const Matrix& m, int32_t x, int32_t y, int64_t& ox, int64_t& oy) {
    constexpr int kShift = 16 - kFineBits;
    __int128 rx = __int128(m.a) * x + __int128(m.c) * y + (__int128(1) << (kShift - 1));
    __int128 ry = __int128(m.b) * x + __int128(m.d) * y + (__int128(1) << (kShift - 1));
    const __int128 lim = __int128(EdgeBuilder::kCoordLimit) * kFine;
    ox = int64_t(std::clamp<__int128>((rx >> kShift) + (__int128(m.tx) << kFineBits), -lim, lim));
    oy = int64_t(std::clamp<__int128>((ry >> kShift) + (__int128(m.ty) << kFineBits), -lim, lim));
}

// The width of a line under m in fine units, unrounded (the length of (w, w) over
// the root of two, as Matrix::TransformWidth measures it).
double FineWidth(const Matrix& m, int32_t w) {
    if (w <= 0) return 0;
    double x = (double(m.a) + double(m.c)) / 65536 * w, y = (double(m.b) + double(m.d)) / 65536 * w;
    double len = std::hypot(x, y) / std::sqrt(2.0) * double(kFine);
    return std::min(len, double(EdgeBuilder::kCoordLimit) * double(kFine));
}

// How many pieces a curve is flattened into: as few as keep the outline, with its
// inner points moved out (see AddGeometry), within 0.09 pixel of the curve. bend is
// the sagitta of the whole curve, |P0 - 2C + P1| / 4; n pieces have bend / n^2 each.
// A piece with sagitta s whose ends lie a and b outside strays (1 - t) a + t b -
// 4 s t (1 - t) at t: an inner point strays its shift outside, an end piece (a = 0)
// at most (4 s - shift)^2 / 16 s inside, an inner piece s - shift.
int Pieces(double bend, double pixel) {
    const double most = 0.09 * pixel;
    // A single chord cannot be moved: it lies inside by 2/3 of its sagitta on
    // average, so it must stay closer.
    if (bend <= 0.05 * pixel) return 1;
    int n = int(std::clamp(std::sqrt(bend / (1.5 * most)), 2.0, double(kMaxPieces)));
    for (; n < kMaxPieces; ++n) {
        double s = bend / (double(n) * n), shift = 2.0 / 3.0 * s * n / (n - 1);
        if (std::max(shift, (4 * s - shift) * (4 * s - shift) / (16 * s)) <= most) break;
    }
    return n;
}

int64_t Clamp64(__int128 v) {
    const __int128 lim = (__int128(1) << 62);
    if (v > lim) return int64_t(lim);
    if (v < -lim) return -int64_t(lim);
    return int64_t(v);
}

}  // namespace

bool EdgeBuilder::Geometry(const Character& ch, uint16_t ratio, ShapeGeometry& out) const {
    if (!ch.movie || ch.dataEnd > int64_t(ch.movie->bytes.size())) return false;
    TagCursor c(ch.Bytes(), ch.data, ch.dataEnd);
    switch (ch.kind) {
    case kShapeCharacter: ShapeParser::ParseShape(c, ch.tagCode, out); return true;
    case kMorphCharacter: ShapeParser::ParseMorph(c, ratio, out); return true;
    case kTextCharacter: TextGeometry(ch, out); return true;
    default: return false;
    }
}

void EdgeBuilder::TextGeometry(const Character& text, ShapeGeometry& out) const {
    out.glyph = true;
    TagCursor c(text.Bytes(), text.data, text.dataEnd);
    Matrix tm = c.ReadMatrix();
    int glyphBits = c.U8(), advanceBits = c.U8();
    std::shared_ptr<Character> font;
    uint16_t height = 0;
    int32_t x = 0, y = 0;
    uint16_t fillIndex = 0;
    while (!c.Overrun()) {
        uint8_t flags = c.U8();
        if (flags == 0 || c.Overrun()) break;
        uint16_t fontId = 0;
        bool hasFont = flags & 8;
        if (hasFont) fontId = c.U16();
        if (flags & 4) {
            ShapeGeometry::FillStyle f;
            f.color = text.tagCode == TagCode::DefineText2 ? c.ReadRgba() : c.ReadRgb();
            out.fills.push_back(f);
            fillIndex = uint16_t(out.fills.size());
        }
        if (flags & 1) x = c.S16();
        if (flags & 2) y = c.S16();
        if (hasFont) {
            height = c.U16();
            font = dictionary_ ? dictionary_->Find(fontId) : nullptr;
            if (font && font->kind != kFontCharacter) font = nullptr;
        }
        int count = c.U8();
        for (int i = 0; i < count && !c.Overrun(); ++i) {
            uint32_t index = c.UBits(glyphBits);
            int32_t advance = c.SBits(advanceBits);
            if (font && fillIndex && font->movie && font->dataEnd <= int64_t(font->movie->bytes.size())) {
                TagCursor t(font->Bytes(), font->data, font->dataEnd);
                bool wide = font->tagCode == TagCode::DefineFont2 && (font->fontFlags & 8);
                uint32_t first = wide ? t.U32() : t.U16();
                uint32_t glyphs = font->tagCode == TagCode::DefineFont2 ? font->glyphCount : first / 2;
                if (index < glyphs) {
                    TagCursor o(font->Bytes(), font->data + int64_t(index) * (wide ? 4 : 2), font->dataEnd);
                    uint32_t off = wide ? o.U32() : o.U16();
                    int64_t start = font->data + int64_t(off);
                    if (!o.Overrun() && start < font->dataEnd) {
                        Matrix gm;
                        gm.a = gm.d = int32_t(height) * 64;
                        gm.tx = x;
                        gm.ty = y;
                        Matrix full = gm.Concat(tm);
                        TagCursor g(font->Bytes(), start, font->dataEnd);
                        ShapeParser::ParseGlyph(g, fillIndex, full, out);
                    }
                }
            }
            x = SaturateToInt32(int64_t(x) + advance);
        }
        c.AlignBits();
    }
}

Fill EdgeBuilder::PrepareFill(const ShapeGeometry::FillStyle& s, const Matrix& m,
                              const ColorTransform& cx) const {
    Fill f;
    auto inverse = [&](const Matrix& sm) {
        // Forward: style space -> pixels, kept wide; then inverted into 16.16.
        int u = std::max(1, options_.unitsPerPixel);
        __int128 A = (__int128(sm.a) * m.a + __int128(sm.b) * m.c) / u;
        __int128 B = (__int128(sm.a) * m.b + __int128(sm.b) * m.d) / u;
        __int128 C = (__int128(sm.c) * m.a + __int128(sm.d) * m.c) / u;
        __int128 D = (__int128(sm.c) * m.b + __int128(sm.d) * m.d) / u;
        __int128 TX = (__int128(sm.tx) * m.a + __int128(sm.ty) * m.c + (__int128(m.tx) << 16)) / u;
        __int128 TY = (__int128(sm.tx) * m.b + __int128(sm.ty) * m.d + (__int128(m.ty) << 16)) / u;
        __int128 det = A * D - B * C;
        if (det == 0) return false;
        __int128 ia = (D << 48) / det, ic = (-C << 48) / det;
        __int128 ib = (-B << 48) / det, id = (A << 48) / det;
        f.ia = Clamp64(ia);
        f.ib = Clamp64(ib);
        f.ic = Clamp64(ic);
        f.id = Clamp64(id);
        f.itx = Clamp64(-(ia * TX + ic * TY) / 65536);
        f.ity = Clamp64(-(ib * TX + id * TY) / 65536);
        return true;
    };
    if (s.type & 0x10) {
        f.kind = Fill::kGradient;
        f.radial = s.type == 0x12;
        f.ramp = std::make_shared<std::vector<uint32_t>>(257);
        std::vector<ShapeGeometry::GradientStop> stops = s.stops;
        if (stops.empty()) stops.push_back({0, Rgba{0, 0, 0, 255}});
        // The colour transform applies to each interpolated colour, clamped there:
        // transforming the stops first would clamp them before they are mixed.
        for (int i = 0; i <= 256; ++i) {
            int r = i * 255 / 256;
            Rgba col = stops.front().color;
            if (r >= stops.back().ratio) col = stops.back().color;
            for (size_t k = 1; k < stops.size(); ++k) {
                int r0 = stops[k - 1].ratio, r1 = stops[k].ratio;
                if (r >= r0 && r <= r1) {
                    int span = std::max(1, r1 - r0), t = r - r0;
                    const Rgba& a = stops[k - 1].color;
                    const Rgba& b = stops[k].color;
                    auto mix = [&](int x, int y) { return uint8_t(x + (y - x) * t / span); };
                    col = Rgba{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
                    break;
                }
            }
            if (cx.flags) col = cx.Apply(col);
            if (col.a < 255) f.transparent = true;
            (*f.ramp)[size_t(i)] = Premul(col);
        }
        if (!inverse(s.matrix)) {
            f.kind = Fill::kSolid;
            f.color = (*f.ramp)[0];
        }
        return f;
    }
    if (s.type & 0x40) {
        std::shared_ptr<Character> bc = dictionary_ ? dictionary_->Find(s.bitmapId) : nullptr;
        const NativeBitmap* bm = bc ? CharacterDictionary::DecodeBitmap(*bc) : nullptr;
        if (!bm || !inverse(s.matrix)) {
            f.kind = Fill::kSolid;
            f.color = 0xFFFF0000;  // missing bitmaps show as opaque red
            return f;
        }
        f.kind = Fill::kBitmap;
        f.bitmap = bc->bitmap;
        f.repeat = s.type == 0x40;
        bool plain = f.ia == 65536 && f.id == 65536 && f.ib == 0 && f.ic == 0 && (f.itx & 0xFFFF) == 0 &&
                     (f.ity & 0xFFFF) == 0;
        f.smooth = options_.smoothBitmaps && !plain;
        f.transparent = bm->hasAlpha || cx.LowersAlpha();
        if (cx.flags) {
            f.hasCxform = true;
            f.cxTables = std::make_shared<std::array<std::array<uint8_t, 256>, 4>>();
            for (int v = 0; v < 256; ++v) {
                auto ch = [&](int mul, int add) {
                    return uint8_t(std::clamp(((v * mul) >> 8) + add, 0, 255));
                };
                (*f.cxTables)[0][size_t(v)] = ch(cx.aMul, cx.aAdd);
                (*f.cxTables)[1][size_t(v)] = ch(cx.rMul, cx.rAdd);
                (*f.cxTables)[2][size_t(v)] = ch(cx.gMul, cx.gAdd);
                (*f.cxTables)[3][size_t(v)] = ch(cx.bMul, cx.bAdd);
            }
        }
        return f;
    }
    Rgba c = cx.Apply(s.color);
    f.color = Premul(c);
    f.transparent = c.a < 255;
    return f;
}

void EdgeBuilder::AddLine(std::vector<EdgeRecord>& edges, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                          uint8_t rule, int32_t f0, int32_t f1) {
    if (y0 == y1 || edges.size() >= kMaxEdges) return;
    int8_t direction = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = -1;
    }
    // The scanlines whose centre lies on the edge: sy + 1/2 in [y0, y1).
    int64_t s0 = FloorDiv(y0 - kFine / 2 + kFine - 1, kFine),
            s1 = FloorDiv(y1 - kFine / 2 + kFine - 1, kFine);
    if (s0 >= s1) return;
    EdgeRecord e;
    e.slope = ((x1 - x0) << 16) / (y1 - y0);
    e.x = (x0 << (16 - kFineBits)) + e.slope * (s0 * kFine + kFine / 2 - y0) / kFine;
    e.x0 = int32_t(FloorDiv(x0, kFine));
    e.x1 = int32_t(FloorDiv(x1, kFine));
    e.y0 = int32_t(s0);
    e.y1 = int32_t(s1);
    e.direction = direction;
    e.rule = rule;
    e.fill0 = f0;
    e.fill1 = f1;
    edges.push_back(e);
    bounds_.AddPoint(std::min(e.x0, e.x1), e.y0);
    bounds_.AddPoint(int32_t(FloorDiv(std::max(x0, x1) + kFine - 1, kFine)), e.y1);
}

void EdgeBuilder::AddPolygon(std::vector<EdgeRecord>& edges, const int64_t* p, int n, int32_t fill) {
    // Every outline is emitted with the same orientation so that overlapping
    // pieces of one line add up under the winding rule instead of cancelling.
    __int128 area = 0;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        area += __int128(p[2 * i]) * p[2 * j + 1] - __int128(p[2 * j]) * p[2 * i + 1];
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        if (area >= 0) AddLine(edges, p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1], 2, fill, -1);
        else
            AddLine(edges, p[2 * j], p[2 * j + 1], p[2 * i], p[2 * i + 1], 2, fill, -1);
    }
}

void EdgeBuilder::Stroke(std::vector<EdgeRecord>& edges, const std::vector<int64_t>& poly, int32_t w,
                         double fineWidth, bool startCap, int32_t fill) {
    size_t n = poly.size() / 2;
    if (n == 0) return;
    bool thin = !options_.highQuality && w <= 3;
    if (thin) {
        // Plain thin lines are whole pixels wide, split up and down from their centre.
        static const int kSplit[4][2] = {{1, 0}, {1, 0}, {1, 1}, {1, 2}};
        int64_t up = kSplit[std::clamp(w, 1, 3)][0] * kFine, down = kSplit[std::clamp(w, 1, 3)][1] * kFine;
        for (size_t i = 0; i + 1 < n; ++i) {
            int64_t ax = poly[2 * i], ay = poly[2 * i + 1], bx = poly[2 * i + 2], by = poly[2 * i + 3];
            int64_t q[8];
            if (std::llabs(bx - ax) >= std::llabs(by - ay)) {
                int64_t t[8] = {ax, ay - up, bx, by - up, bx, by + down, ax, ay + down};
                std::copy(t, t + 8, q);
            } else {
                int64_t t[8] = {ax - up, ay, bx - up, by, bx + down, by, ax + down, ay};
                std::copy(t, t + 8, q);
            }
            AddPolygon(edges, q, 4, fill);
        }
        return;
    }
    // A round cap at each end; a flattened curve is one strip of the exact width,
    // other pieces rectangles with round caps at their joints.
    const double half = fineWidth / 2;
    auto at = [](double v) { return ClampFine(int64_t(std::llround(v))); };
    auto cap = [&](int64_t cx, int64_t cy) {
        int steps = half < 8 * kFine ? 8 : 16;
        int64_t q[32];
        for (int k = 0; k < steps; ++k) {
            const int32_t* cs = kCircle[k * (16 / steps)];
            q[2 * k] = at(double(cx) + half * cs[0] / 65536.0);
            q[2 * k + 1] = at(double(cy) + half * cs[1] / 65536.0);
        }
        AddPolygon(edges, q, steps, fill);
    };
    if (startCap) cap(poly[0], poly[1]);
    if (n > 2 && StrokeStrip(edges, poly, half, fill)) {
        cap(poly[2 * n - 2], poly[2 * n - 1]);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (i > 0) cap(poly[2 * i], poly[2 * i + 1]);
        double ax = double(poly[2 * i]), ay = double(poly[2 * i + 1]);
        double bx = double(poly[2 * i + 2]), by = double(poly[2 * i + 3]);
        double dx = bx - ax, dy = by - ay;
        double len = std::hypot(dx, dy);
        if (len == 0) continue;
        double nx = -dy * half / len, ny = dx * half / len;
        int64_t q[8] = {at(ax + nx), at(ay + ny), at(bx + nx), at(by + ny),
                        at(bx - nx), at(by - ny), at(ax - nx), at(ay - ny)};
        AddPolygon(edges, q, 4, fill);
    }
    if (n > 1) cap(poly[2 * n - 2], poly[2 * n - 1]);
}

bool EdgeBuilder::StrokeStrip(std::vector<EdgeRecord>& edges, const std::vector<int64_t>& poly, double half,
                              int32_t fill) {
    // Both sides at the exact distance from every piece, meeting at the bisector of
    // each joint. Not when a joint turns more than a right angle or the inner side
    // would fold back over a piece: then the pieces are drawn one by one.
    size_t n = poly.size() / 2;
    normals_.resize(3 * (n - 1));
    for (size_t i = 0; i + 1 < n; ++i) {
        double dx = double(poly[2 * i + 2] - poly[2 * i]), dy = double(poly[2 * i + 3] - poly[2 * i + 1]);
        double len = std::hypot(dx, dy);
        if (len == 0) return false;
        normals_[3 * i] = -dy / len;
        normals_[3 * i + 1] = dx / len;
        normals_[3 * i + 2] = len;
    }
    strip_.resize(4 * n);
    double tanBefore = 0;
    for (size_t j = 0; j < n; ++j) {
        double ox, oy, tanHalf = 0;
        if (j == 0 || j + 1 == n) {
            size_t i = j == 0 ? 0 : n - 2;
            ox = normals_[3 * i];
            oy = normals_[3 * i + 1];
        } else {
            double bx = normals_[3 * j - 3] + normals_[3 * j], by = normals_[3 * j - 2] + normals_[3 * j + 1];
            double b2 = bx * bx + by * by;  // 4 cos^2 of half the turn
            if (b2 < 2) return false;
            ox = bx * 2 / b2;
            oy = by * 2 / b2;
            tanHalf = std::sqrt(std::max(0.0, 4 / b2 - 1));
        }
        if (j > 0 && half * (tanBefore + tanHalf) >= normals_[3 * j - 1]) return false;
        tanBefore = tanHalf;
        double px = double(poly[2 * j]), py = double(poly[2 * j + 1]);
        strip_[2 * j] = ClampFine(int64_t(std::llround(px + ox * half)));
        strip_[2 * j + 1] = ClampFine(int64_t(std::llround(py + oy * half)));
        strip_[2 * (2 * n - 1 - j)] = ClampFine(int64_t(std::llround(px - ox * half)));
        strip_[2 * (2 * n - 1 - j) + 1] = ClampFine(int64_t(std::llround(py - oy * half)));
    }
    AddPolygon(edges, strip_.data(), int(2 * n), fill);
    return true;
}

void EdgeBuilder::AddGeometry(const ShapeGeometry& g, const Matrix& m, const ColorTransform& cx,
                              std::vector<EdgeRecord>& edges, std::vector<Fill>& fills) {
    size_t fillBase = fills.size();
    for (const auto& s : g.fills) fills.push_back(PrepareFill(s, m, cx));
    size_t lineBase = fills.size();
    for (const auto& l : g.lines) {
        ShapeGeometry::FillStyle solid;
        solid.color = l.color;
        Fill f = PrepareFill(solid, m, cx);
        f.isLine = true;
        fills.push_back(f);
    }
    const int unit = std::max(1, options_.unitsPerPixel);
    std::vector<int64_t> pts;
    uint16_t lastLine = 0;
    int64_t lastX = 0, lastY = 0;
    for (const auto& s : g.segments) {
        // Ends in whole units, as straight edges are, so that outlines close.
        int32_t x0, y0, x1, y1;
        m.Map(s.x0, s.y0, x0, y0);
        m.Map(s.x1, s.y1, x1, y1);
        const int64_t X0 = int64_t(Clamp(x0)) * kFine, Y0 = int64_t(Clamp(y0)) * kFine;
        const int64_t X1 = int64_t(Clamp(x1)) * kFine, Y1 = int64_t(Clamp(y1)) * kFine;
        pts.clear();
        pts.push_back(X0);
        pts.push_back(Y0);
        int pieces = 1;
        if (!s.straight) {
            int64_t CX, CY;
            MapFine(m, s.cx, s.cy, CX, CY);
            // The second difference D = P0 - 2C + P1: a piece 1/n of the curve has a
            // sagitta of |D| / 4n^2 to the side of D, and lies 2/3 of it inside on
            // average. The inner points move the other way by 2/3 of it times
            // n / (n - 1) (the end pieces keep one end on the curve), so the outline
            // strays as much outside as inside and the area comes out right.
            double dx = double(X0) - 2 * double(CX) + double(X1),
                   dy = double(Y0) - 2 * double(CY) + double(Y1);
            double dd = std::hypot(dx, dy);
            pieces = Pieces(dd / 4, double(kFine * unit));
            double nn = double(pieces) * pieces, k = pieces > 1 ? double(pieces) / (pieces - 1) : 0;
            double shiftX = -dx * k / (6 * nn), shiftY = -dy * k / (6 * nn);
            for (int i = 1; i < pieces; ++i) {
                double t = double(i) / pieces, a = 1 - t;
                double px = a * a * double(X0) + 2 * a * t * double(CX) + t * t * double(X1) + shiftX;
                double py = a * a * double(Y0) + 2 * a * t * double(CY) + t * t * double(Y1) + shiftY;
                pts.push_back(ClampFine(int64_t(std::llround(px))));
                pts.push_back(ClampFine(int64_t(std::llround(py))));
            }
        }
        pts.push_back(X1);
        pts.push_back(Y1);
        if (s.fill0 && s.fill0 <= g.fills.size()) {
            int32_t f0 = int32_t(fillBase + s.fill0 - 1);
            int32_t f1 = (s.fill1 && s.fill1 <= g.fills.size()) ? int32_t(fillBase + s.fill1 - 1) : -1;
            uint8_t rule = g.glyph ? 2 : (f1 >= 0 ? 0 : 1);
            for (int i = 0; i < pieces; ++i)
                AddLine(edges, pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], rule, f0, f1);
        }
        if (s.line && s.line <= g.lines.size()) {
            const int32_t minWidth = options_.highQuality ? 4 : 1;
            int32_t width = g.lines[s.line - 1].width;
            int32_t w = std::max(m.TransformWidth(width), minWidth);
            // A path goes on where the last piece of its line ended, capped there already.
            bool startCap = !(s.line == lastLine && X0 == lastX && Y0 == lastY);
            Stroke(edges, pts, w, std::max(FineWidth(m, width), double(minWidth * kFine)), startCap,
                   int32_t(lineBase + s.line - 1));
            lastLine = s.line;
            lastX = X1;
            lastY = Y1;
        } else {
            lastLine = 0;
        }
    }
}

Rect EdgeBuilder::Build(const Character& ch, uint16_t ratio, const Matrix& m, const ColorTransform& cx,
                        std::vector<EdgeRecord>& edges, std::vector<Fill>& fills) {
    bounds_ = Rect::Empty();
    ShapeGeometry g;
    if (Geometry(ch, ratio, g)) AddGeometry(g, m, cx, edges, fills);
    Rect b = bounds_;
    if (!b.IsEmpty()) {
        b.xmax += 1;
        b.ymax += 1;
    }
    return b;
}

}  // namespace swf
