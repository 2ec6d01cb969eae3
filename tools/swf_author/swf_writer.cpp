/*
 * Assembles a movie by appending encoded tags to tags_. Each definition or placement method builds
 * its body with a BitWriter and hands it to Tag, which adds the code-and-length header. Nested
 * writers serve as sprite timelines: DefineSprite copies another writer's TagBytes() and frame
 * count. Bytes() builds the file: an uncompressed signature, the version and total length, the
 * stage rectangle in twips, the rate, the frame count, then the tags in call order.
 */
#include "swf_author/swf_writer.h"

#include <zlib.h>

#include <algorithm>

namespace swf_author {

using swf::TagCode;

SwfWriter::SwfWriter(int w, int h, uint16_t rate, uint8_t version)
    : width_(w), height_(h), rate_(rate), version_(version) {}

void SwfWriter::Tag(TagCode code, const std::vector<uint8_t>& body, bool longForm) {
    BitWriter w;
    // The code takes the upper ten bits of the header and the length the low six.
    uint16_t shifted = uint16_t(uint16_t(code) << 6);
    // A length of 63 or more, or a forced long form, puts 63 in the six bits and a full 32-bit
    // length after it. A 10-byte body instead gives the header code * 64 + 10.
    if (body.size() >= 63 || longForm) {
        w.U16(uint16_t(shifted | 63));
        w.U32(uint32_t(body.size()));
    } else {
        w.U16(uint16_t(shifted | body.size()));
    }
    w.Bytes(body);
    const auto& d = w.Data();
    tags_.insert(tags_.end(), d.begin(), d.end());
}

void SwfWriter::FrameLabel(const std::string& label) {
    BitWriter w;
    w.String(label);
    Tag(TagCode::FrameLabel, w.Data());
}

void SwfWriter::DefineShape(uint16_t id, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                            const ShapeBuilder& shape, TagCode tagCode) {
    BitWriter w;
    w.U16(id);
    w.Rect(xmin, xmax, ymin, ymax);
    w.Bytes(shape.Body());
    Tag(tagCode, w.Data());
}

void SwfWriter::DefineRect(uint16_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g,
                           uint8_t b, uint8_t a) {
    // Opaque colours use DefineShape; any other alpha uses DefineShape3 so the alpha byte is
    // written.
    TagCode code = a == 255 ? TagCode::DefineShape : TagCode::DefineShape3;
    ShapeBuilder s(code);
    int f = s.Solid(r, g, b, a);
    s.Rect(x0, y0, x1, y1, f);
    // The bounds arguments are ordered xmin, xmax, ymin, ymax, hence the swap from corner order.
    DefineShape(id, x0, x1, y0, y1, s, code);
}

// Builds a square at (0, 0) that morphs from side w0 to side w1; the colours are packed as
// 0xRRGGBBAA.
void SwfWriter::DefineMorphRect(uint16_t id, int32_t w0, int32_t w1, uint32_t c0, uint32_t c1) {
    BitWriter w;
    w.U16(id);
    w.Rect(0, w0, 0, w0);
    w.Rect(0, w1, 0, w1);
    ShapeBuilder start, end;
    start.Rect(0, 0, w0, w0, 1);
    end.Rect(0, 0, w1, w1, 1);
    BitWriter styles;
    // The styles are one fill of type 0 with start and end colours, followed by a line style count
    // of 0.
    styles.U8(1);
    styles.U8(0);
    for (uint32_t c : {c0, c1}) {
        styles.U8(uint8_t(c >> 24));
        styles.U8(uint8_t(c >> 16));
        styles.U8(uint8_t(c >> 8));
        styles.U8(uint8_t(c));
    }
    styles.U8(0);
    auto st = styles.Data();
    auto sr = start.GlyphBody();
    // This offset counts from after the field to the end edges, covering the style bytes plus the
    // start records.
    w.U32(uint32_t(st.size() + sr.size()));
    w.Bytes(st);
    w.Bytes(sr);
    w.Bytes(end.GlyphBody());
    Tag(TagCode::DefineMorphShape, w.Data());
}

void SwfWriter::PlaceObject(uint16_t id, uint16_t depth, int32_t tx, int32_t ty) {
    BitWriter w;
    w.U16(id);
    w.U16(depth);
    w.Translate(tx, ty);
    Tag(TagCode::PlaceObject, w.Data());
}

void SwfWriter::PlaceObject2(const Place& p) {
    BitWriter w;
    // The flag bits match the optional fields written below, in the same order. A negative id,
    // ratio or clipDepth, or an empty name, leaves that field out.
    uint8_t flags = 0;
    if (p.move) flags |= 1;
    if (p.id >= 0) flags |= 2;
    if (p.hasMatrix) flags |= 4;
    if (p.hasCxform) flags |= 8;
    if (p.ratio >= 0) flags |= 16;
    if (!p.name.empty()) flags |= 32;
    if (p.clipDepth >= 0) flags |= 64;
    w.U8(flags);
    w.U16(p.depth);
    if (p.id >= 0) w.U16(uint16_t(p.id));
    if (p.hasMatrix) w.Matrix(p.a, p.b, p.c, p.d, p.tx, p.ty);
    if (p.hasCxform) w.ColorTransform(p.mul, p.add, true);
    if (p.ratio >= 0) w.U16(uint16_t(p.ratio));
    if (!p.name.empty()) w.String(p.name);
    if (p.clipDepth >= 0) w.U16(uint16_t(p.clipDepth));
    Tag(TagCode::PlaceObject2, w.Data());
}

void SwfWriter::RemoveObject(uint16_t id, uint16_t depth) {
    BitWriter w;
    w.U16(id);
    w.U16(depth);
    Tag(TagCode::RemoveObject, w.Data());
}

void SwfWriter::RemoveObject2(uint16_t depth) {
    BitWriter w;
    w.U16(depth);
    Tag(TagCode::RemoveObject2, w.Data());
}

void SwfWriter::FreeCharacter(uint16_t id) {
    BitWriter w;
    w.U16(id);
    Tag(TagCode::FreeCharacter, w.Data());
}

void SwfWriter::DoAction(const ActionWriter& a) { Tag(TagCode::DoAction, a.Bytes()); }

// The inner writer's tags are copied unchanged and no end tag is added here; EmptySprite writes
// one itself.
void SwfWriter::DefineSprite(uint16_t id, const SwfWriter& inner) {
    BitWriter w;
    w.U16(id);
    w.U16(uint16_t(inner.Frames()));
    w.Bytes(inner.TagBytes());
    Tag(TagCode::DefineSprite, w.Data());
}

// Defines and places in one call; the other placement fields keep the defaults of Place.
void SwfWriter::PlaceNamedSprite(uint16_t id, const SwfWriter& sprite, const std::string& name) {
    DefineSprite(id, sprite);
    Place p;
    p.id = id;
    p.name = name;
    PlaceObject2(p);
}

SwfWriter SwfWriter::EmptySprite(int frames) {
    SwfWriter sprite;
    for (int i = 0; i < frames; ++i) sprite.ShowFrame();
    sprite.End();
    return sprite;
}

// Each record holds state flags, id, layer and a translation. The version-2 form adds an identity
// colour transform, which takes one byte. A 0 byte ends the list.
static void Records(BitWriter& w, const std::vector<SwfWriter::ButtonRecord>& recs, bool v2) {
    for (const auto& r : recs) {
        w.U8(r.states);
        w.U16(r.id);
        w.U16(r.layer);
        w.Translate(r.tx, r.ty);
        if (v2) {
            int16_t mul[4] = {256, 256, 256, 256}, add[4] = {0, 0, 0, 0};
            w.ColorTransform(mul, add, true);
        }
    }
    w.U8(0);
}

void SwfWriter::DefineButton(uint16_t id, const std::vector<ButtonRecord>& recs, const ActionWriter& a) {
    BitWriter w;
    w.U16(id);
    Records(w, recs, false);
    w.Bytes(a.Bytes());
    Tag(TagCode::DefineButton, w.Data());
}

void SwfWriter::DefineButton2(uint16_t id, bool menu, const std::vector<ButtonRecord>& recs,
                              const std::vector<ButtonCondition>& conds) {
    BitWriter r;
    Records(r, recs, true);
    auto recBytes = r.Data();
    BitWriter w;
    w.U16(id);
    w.U8(menu ? 1 : 0);
    // The offset to the first condition counts from this field: its own 2 bytes plus the records.
    // A value of 0 means there are no conditions.
    w.U16(conds.empty() ? 0 : uint16_t(2 + recBytes.size()));
    w.Bytes(recBytes);
    for (size_t i = 0; i < conds.size(); ++i) {
        auto body = conds[i].actions.Bytes();
        // Each offset covers its own 4 header bytes plus the actions, which include their end
        // byte, so a 5-byte block gives 9. The last condition gets 0.
        w.U16(i + 1 == conds.size() ? 0 : uint16_t(4 + body.size()));
        w.U16(conds[i].conditions);
        w.Bytes(body);
    }
    Tag(TagCode::DefineButton2, w.Data());
}

void SwfWriter::DefineButtonCxform(uint16_t id, const std::vector<std::vector<int16_t>>& mulAdd) {
    BitWriter w;
    w.U16(id);
    for (const auto& m : mulAdd) {
        // Each entry must hold six values: multiply r, g, b, then add r, g, b. Alpha is not
        // written.
        int16_t mul[4] = {m[0], m[1], m[2], 256}, add[4] = {m[3], m[4], m[5], 0};
        w.ColorTransform(mul, add, false);
    }
    Tag(TagCode::DefineButtonCxform, w.Data());
}

void SwfWriter::DefineBitsLossless(uint16_t id, uint8_t format, uint16_t wdt, uint16_t h, int colors,
                                   const std::vector<uint8_t>& raw, bool alpha) {
    BitWriter w;
    w.U16(id);
    w.U8(format);
    w.U16(wdt);
    w.U16(h);
    // Format 3 stores the colour table size minus one, so 256 colours give 255.
    if (format == 3) w.U8(uint8_t(colors - 1));
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    // Compresses into a buffer of compressBound size; size is updated to the compressed length and
    // the buffer is trimmed to it.
    compress(z.data(), &size, raw.data(), uLong(raw.size()));
    z.resize(size);
    w.Bytes(z);
    // The long header is forced whatever the body size.
    Tag(alpha ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless, w.Data(), true);
}

void SwfWriter::DefineFont(uint16_t id, const std::vector<ShapeBuilder>& glyphs) {
    BitWriter w;
    w.U16(id);
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& g : glyphs) bodies.push_back(g.GlyphBody());
    // Offsets count from the start of the table of 16-bit entries; bodies of 5, 7 and 4 bytes give
    // 6, 11 and 18.
    uint32_t off = uint32_t(2 * glyphs.size());
    for (const auto& b : bodies) {
        w.U16(uint16_t(off));
        off += uint32_t(b.size());
    }
    for (const auto& b : bodies) w.Bytes(b);
    Tag(TagCode::DefineFont, w.Data());
}

void SwfWriter::DefineFont2(uint16_t id, const std::vector<ShapeBuilder>& glyphs, bool wide) {
    BitWriter w;
    w.U16(id);
    // Flag value 8 selects 32-bit offsets.
    w.U8(wide ? 8 : 0);
    w.U8(0);
    // Writes a name length of 4, followed by its characters.
    w.U8(4);
    for (char c : std::string("Test")) w.U8(uint8_t(c));
    w.U16(uint16_t(glyphs.size()));
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& g : glyphs) bodies.push_back(g.GlyphBody());
    uint32_t entry = wide ? 4 : 2;
    // For example, two narrow glyphs with bodies of 5 and 6 bytes give offsets 6 and 11, and a
    // final 17 past the last body.
    uint32_t off = uint32_t(entry * (glyphs.size() + 1));  // offsets and the code table offset
    for (const auto& b : bodies) {
        if (wide) w.U32(off);
        else
            w.U16(uint16_t(off));
        off += uint32_t(b.size());
    }
    if (wide) w.U32(off);
    else
        w.U16(uint16_t(off));
    for (const auto& b : bodies) w.Bytes(b);
    Tag(TagCode::DefineFont2, w.Data());
}

void SwfWriter::DefineFontInfo(uint16_t id, const std::string& name) {
    BitWriter w;
    w.U16(id);
    w.U8(uint8_t(name.size()));
    for (char c : name) w.U8(uint8_t(c));
    w.U8(0);
    Tag(TagCode::DefineFontInfo, w.Data());
}

void SwfWriter::DefineText(uint16_t id, uint16_t fontId, uint16_t height, uint8_t r, uint8_t g, uint8_t b,
                           int16_t x, int16_t y, const std::vector<Glyph>& glyphs, TagCode tagCode) {
    BitWriter w;
    w.U16(id);
    // The bounds span the whole stage in twips, 20 per pixel.
    w.Rect(0, width_ * 20, 0, height_ * 20);
    w.Translate(0, 0);
    uint32_t maxIndex = 0;
    int32_t lo = 0, hi = 0;
    for (const auto& gl : glyphs) {
        maxIndex = std::max(maxIndex, gl.index);
        lo = std::min(lo, gl.advance);
        hi = std::max(hi, gl.advance);
    }
    // The index width comes from the largest glyph index and is at least 1. The advance width
    // covers a range that always includes 0, since lo and hi start there.
    int gb = std::max(1, BitWriter::UnsignedBits(maxIndex));
    int ab = BitWriter::SignedBits({lo, hi});
    w.U8(uint8_t(gb));
    w.U8(uint8_t(ab));
    // The flag byte is followed by the font id, colour, x, y and height, in that order.
    w.U8(0x8F);
    w.U16(fontId);
    w.U8(r);
    w.U8(g);
    w.U8(b);
    // DefineText2 colours take an alpha byte, fixed at 255.
    if (tagCode == TagCode::DefineText2) w.U8(255);
    w.U16(uint16_t(x));
    w.U16(uint16_t(y));
    w.U16(height);
    // The glyph count is one byte.
    w.U8(uint8_t(glyphs.size()));
    for (const auto& gl : glyphs) {
        w.UBits(gl.index, gb);
        w.SBits(gl.advance, ab);
    }
    w.Align();
    // A 0 byte ends the text records.
    w.U8(0);
    Tag(tagCode, w.Data());
}

std::vector<uint8_t> SwfWriter::Bytes(int frameCount) const {
    BitWriter h;
    h.Rect(0, width_ * 20, 0, height_ * 20);
    h.U16(rate_);
    // A negative frameCount uses the writer's own frames_.
    h.U16(uint16_t(frameCount >= 0 ? frameCount : frames_));
    auto head = h.Data();
    // The total length counts the 8 bytes of signature, version and length, plus the header and
    // the tags.
    uint32_t total = uint32_t(8 + head.size() + tags_.size());
    std::vector<uint8_t> out;
    out.reserve(total);
    for (uint8_t b : {uint8_t('F'), uint8_t('W'), uint8_t('S'), version_, uint8_t(total), uint8_t(total >> 8),
                      uint8_t(total >> 16), uint8_t(total >> 24)})
        out.push_back(b);
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), tags_.begin(), tags_.end());
    return out;
}

}  // namespace swf_author
