/*
 * Tests how character definitions are stored and decoded: the dictionary that maps ids to
 * characters, duplicate ids, style arrays in first-version shapes, zlib-packed lossless bitmaps in
 * three pixel formats and under malformed input, text drawn through fonts, and morph shapes at
 * chosen ratios. BitmapBody builds a bitmap tag body by hand so NativeBitmap::Decode can be fed
 * directly; the other tests render a small movie through PlayerFixture and read back pixels.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "player_fixture.h"
#include "swf/character_dictionary.h"
#include "swf/edge_builder.h"
#include "swf/native_bitmap.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf::TagCode;
using swf_author::ShapeBuilder;
using swf_author::SwfWriter;

TEST(CharacterDictionary, FirstDefinitionWinsAndFreeRemoves) {
    swf::CharacterDictionary d;
    // Define hands back the new entry only when the id is free; a second Define of id 5 returns
    // nothing and the first kind stays.
    auto a = d.Define(5, swf::kShapeCharacter);
    ASSERT_TRUE(a);
    EXPECT_FALSE(d.Define(5, swf::kBitmapCharacter));
    EXPECT_EQ(d.Find(5)->kind, swf::kShapeCharacter);
    // 133 shares 5's bucket, so freeing 5 must unlink just that entry and leave 133 findable.
    d.Define(5 + 128, swf::kFontCharacter);  // same bucket
    d.Free(77);                              // no entry: nothing happens
    d.Free(5);
    EXPECT_FALSE(d.Find(5));
    EXPECT_TRUE(d.Find(133));
}

TEST(Characters, DuplicateShapeIdKeepsTheFirstShape) {
    SwfWriter w(20, 20);
    w.DefineRect(5, 0, 0, 200, 200, 255, 0, 0);
    // Same id, blue this time; the red pixel shows the second definition was ignored.
    w.DefineRect(5, 0, 0, 200, 200, 0, 0, 255);
    w.PlaceObject(5, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    EXPECT_EQ(f.Pixel(5, 5), 0xFF0000u);
}

TEST(Characters, NewStylesInVersionOneShapeSwitchArrays) {
    ShapeBuilder s(TagCode::DefineShape);
    int red = s.Solid(255, 0, 0);
    s.Rect(0, 0, 100, 200, red);
    // Starts a new style array holding only green. The red rectangle covers x 0..5 px and the
    // second square x 5..10 px, and pixel 7 coming out green shows that square's fill comes from
    // the new array.
    s.NewStylesSolid(0, 255, 0);
    s.MoveTo(100, 0).LineTo(200, 0).LineTo(200, 200).LineTo(100, 200).LineTo(100, 0);
    SwfWriter w(20, 20);
    w.DefineShape(1, 0, 200, 0, 200, s, TagCode::DefineShape);
    w.PlaceObject(1, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 20, 20);
    EXPECT_EQ(f.Pixel(2, 5), 0xFF0000u);
    EXPECT_EQ(f.Pixel(7, 5), 0x00FF00u);
}

namespace {
std::vector<uint8_t> BitmapBody(uint8_t format, uint16_t w, uint16_t h, int colors,
                                const std::vector<uint8_t>& raw, size_t keep = SIZE_MAX) {
    // Header: the format byte, then width and height as little-endian 16-bit values.
    std::vector<uint8_t> b{format, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8)};
    // Only format 3, the colour-mapped one, carries the table size, stored as count minus one.
    if (format == 3) b.push_back(uint8_t(colors - 1));
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), uLong(raw.size()));
    // keep cuts the compressed stream short for the truncated-stream check; the default keeps it
    // whole.
    z.resize(std::min<size_t>(size, keep));
    b.insert(b.end(), z.begin(), z.end());
    return b;
}
}  // namespace

TEST(NativeBitmap, DecodesTheThreeFormats) {
    // 8-bit indexed, width 3 (rows padded to 4), two colours.
    std::vector<uint8_t> raw3{255, 0, 0, 0, 0, 255, /*row0*/ 0, 1, 0, 9, /*row1*/ 1, 1, 0, 9};
    swf::NativeBitmap a;
    auto b3 = BitmapBody(3, 3, 2, 2, raw3);
    ASSERT_TRUE(a.Decode(b3.data(), b3.size(), false));
    EXPECT_EQ(a.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(a.pixels[1], 0xFF0000FFu);
    EXPECT_EQ(a.pixels[3], 0xFF0000FFu);
    EXPECT_FALSE(a.hasAlpha);

    // 15-bit, odd width 1: each row is one word plus 2 padding bytes.
    std::vector<uint8_t> raw4{0x7C, 0x00, 0, 0, 0x00, 0x1F, 0, 0};
    swf::NativeBitmap c;
    auto b4 = BitmapBody(4, 1, 2, 0, raw4);
    ASSERT_TRUE(c.Decode(b4.data(), b4.size(), false));
    EXPECT_EQ(c.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(c.pixels[1], 0xFF0000FFu);

    // 32-bit with alpha: ARGB bytes, premultiplied.
    std::vector<uint8_t> raw5{128, 128, 0, 0, 255, 0, 255, 0};
    swf::NativeBitmap d;
    auto b5 = BitmapBody(5, 2, 1, 0, raw5);
    ASSERT_TRUE(d.Decode(b5.data(), b5.size(), true));
    EXPECT_TRUE(d.hasAlpha);
    EXPECT_EQ(d.pixels[0], 0x80800000u);
    EXPECT_EQ(d.pixels[1], 0xFF00FF00u);
}

TEST(NativeBitmap, TableAlphaMarksBitmapTransparent) {
    // With the last Decode argument true, table entries are four bytes; the row then holds index 0
    // plus three padding bytes.
    std::vector<uint8_t> raw{255, 0, 0, 100, 0, 0, 0, 0};  // one RGBA entry with alpha 100, one row
    swf::NativeBitmap a;
    auto b = BitmapBody(3, 1, 1, 1, raw);
    ASSERT_TRUE(a.Decode(b.data(), b.size(), true));
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(a.pixels[0] >> 24, 100u);
}

TEST(NativeBitmap, HostileInput) {
    swf::NativeBitmap a;
    // width x height far beyond what is accepted
    auto huge = BitmapBody(5, 65535, 65535, 0, {0, 0, 0, 0});
    // A 65535 by 65535 bitmap is rejected.
    EXPECT_FALSE(a.Decode(huge.data(), huge.size(), false));
    // unknown format, zero size, truncated header
    auto bad = BitmapBody(7, 2, 2, 0, {0});
    EXPECT_FALSE(a.Decode(bad.data(), bad.size(), false));
    auto zero = BitmapBody(5, 0, 2, 0, {0});
    EXPECT_FALSE(a.Decode(zero.data(), zero.size(), false));
    uint8_t shortHeader[3] = {5, 1, 0};
    // Three bytes are too few for the 5-byte header of format, width and height.
    EXPECT_FALSE(a.Decode(shortHeader, 3, false));
    // A stream that would expand to megabytes stops at the bitmap's size.
    std::vector<uint8_t> bomb(8u << 20, 0x55);
    auto b = BitmapBody(5, 4, 4, 0, bomb);
    ASSERT_TRUE(a.Decode(b.data(), b.size(), false));
    EXPECT_EQ(a.pixels.size(), 16u);
    // Cut-off stream: rows not produced stay transparent black.
    std::vector<uint8_t> rows(4 * 64 * 64, 0xFF);
    // Only the first 12 compressed bytes of 16 KiB of white are kept; the decode still succeeds
    // and the last pixel stays 0.
    auto cut = BitmapBody(5, 64, 64, 0, rows, 12);
    ASSERT_TRUE(a.Decode(cut.data(), cut.size(), false));
    EXPECT_EQ(a.pixels.back(), 0u);
}

TEST(Characters, TextGlyphsAdvanceAndMissingFontsDrawNothing) {
    ShapeBuilder glyph;
    // In font units of 1024 per em the glyph is 512 wide, half an em.
    glyph.Rect(0, -1024, 512, 0, 1);  // half an em wide
    for (bool missing : {false, true}) {
        SwfWriter w(40, 20);
        w.DefineFont(1, {glyph});
        // Font 9 is never defined in the missing case. Both glyph entries advance 400 twips, 20
        // px, so ink appears at x 5 and 25 while 15 and 35 stay white; with the missing font every
        // checked pixel stays white.
        w.DefineText(2, missing ? 9 : 1, 400, 0, 0, 0, 0, 400, {{0, 400}, {0, 400}});
        w.PlaceObject(2, 1);
        w.ShowFrame();
        w.End();
        PlayerFixture f(w.Bytes(), 40, 20);
        uint32_t ink = missing ? 0xFFFFFFu : 0x000000u;
        EXPECT_EQ(f.Pixel(5, 10), ink);
        EXPECT_EQ(f.Pixel(15, 10), 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(25, 10), ink);  // second glyph, 20 px on
        EXPECT_EQ(f.Pixel(35, 10), 0xFFFFFFu);
    }
}

TEST(Characters, Font2WithWideOffsetsAndGlyphWinding) {
    // A glyph made of two overlapping squares drawn the same way: winding keeps the overlap filled.
    ShapeBuilder glyph;
    // Both squares are traced in the same direction, so their overlap at 300..600 units has
    // winding two and stays filled; an even-odd rule would leave it empty.
    glyph.MoveTo(0, -1024).Change(-1, 1, -1).LineTo(600, -1024).LineTo(600, 0).LineTo(0, 0).LineTo(0, -1024);
    glyph.MoveTo(300, -1024).LineTo(1000, -1024).LineTo(1000, 0).LineTo(300, 0).LineTo(300, -1024);
    SwfWriter w(40, 20);
    // The true argument asks for the wide-offset form of the glyph table.
    w.DefineFont2(1, {glyph}, true);
    w.DefineText(2, 1, 400, 0, 0, 255, 0, 400, {{0, 0}}, TagCode::DefineText2);
    w.PlaceObject(2, 1);
    w.ShowFrame();
    w.End();
    PlayerFixture f(w.Bytes(), 40, 20);
    // At the 20 px text size, 300..600 units is about 6..12 px, so x 9 is in the overlap while x 3
    // and 17 each lie in only one square.
    EXPECT_EQ(f.Pixel(9, 10), 0x0000FFu);  // inside both squares
    EXPECT_EQ(f.Pixel(3, 10), 0x0000FFu);
    EXPECT_EQ(f.Pixel(17, 10), 0x0000FFu);
}

TEST(Characters, MorphShapeAtRatios) {
    struct Case {
        int ratio;
        int edgePx;
        uint32_t color;
    } cases[] = {
        {0, 5, 0xFF0000},
        {65535, 15, 0x0000FE},
        {32768, 10, 0x7F007F},
    };
    for (const auto& k : cases) {
        SwfWriter w(40, 40);
        // The right edge moves from 100 to 300 twips (5 to 15 px) while the colour goes from red
        // to blue.
        w.DefineMorphRect(1, 100, 300, 0xFF0000FF, 0x0000FFFF);
        SwfWriter::Place p;
        p.id = 1;
        p.ratio = k.ratio;
        w.PlaceObject2(p);
        w.ShowFrame();
        w.End();
        PlayerFixture f(w.Bytes(), 40, 40);
        // For each ratio the pixel just left of the edge has the interpolated colour and the edge
        // pixel is white: ratio 32768 puts the edge at 10 px with the mix 0x7F007F, and 65535
        // gives blue 0xFE rather than 0xFF.
        EXPECT_EQ(f.Pixel(k.edgePx - 1, 1), k.color) << k.ratio;
        EXPECT_EQ(f.Pixel(k.edgePx, 1), 0xFFFFFFu) << k.ratio;
    }
}
