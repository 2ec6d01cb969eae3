#include <gtest/gtest.h>

#include <cstdlib>

#include "player_fixture.h"
#include "swf/pixel_buffer.h"
#include "swf/dirty_list.h"
#include "swf/rasterizer.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf_author::ShapeBuilder;
using swf_author::SwfWriter;

namespace {
std::vector<uint8_t> OneShape(const ShapeBuilder& s, swf::TagCode tag = swf::TagCode::DefineShape, int w = 20,
                              int h = 20) {
    SwfWriter m(w, h);
    m.DefineShape(1, 0, w * 20, 0, h * 20, s, tag);
    m.PlaceObject(1, 1);
    m.ShowFrame();
    m.End();
    return m.Bytes();
}
int Channel(uint32_t c, int shift) { return int((c >> shift) & 255); }
void ExpectNear(uint32_t got, int r, int g, int b, int tol, const char* what) {
    EXPECT_LE(std::abs(Channel(got, 16) - r), tol) << what << " got " << std::hex << got;
    EXPECT_LE(std::abs(Channel(got, 8) - g), tol) << what << " got " << std::hex << got;
    EXPECT_LE(std::abs(Channel(got, 0) - b), tol) << what << " got " << std::hex << got;
}
}  // namespace

TEST(Rasterizer, SolidRectangleCoversWholePixels) {
    ShapeBuilder s;
    s.Rect(40, 60, 200, 160, s.Solid(255, 0, 0));  // pixels 2..9 x 3..7
    PlayerFixture f(OneShape(s));
    EXPECT_EQ(f.Pixel(2, 3), 0xFF0000u);
    EXPECT_EQ(f.Pixel(9, 7), 0xFF0000u);
    EXPECT_EQ(f.Pixel(1, 3), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(10, 3), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(2, 8), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(2, 2), 0xFFFFFFu);
}

TEST(Rasterizer, AntiAliasingBlendsAHalfCoveredPixelByHalf) {
    ShapeBuilder s;
    s.Rect(0, 0, 210, 400, s.Solid(255, 0, 0));  // right edge at 10.5 px
    PlayerFixture f(OneShape(s), 20, 20, true);
    EXPECT_EQ(f.Pixel(9, 5), 0xFF0000u);
    ExpectNear(f.Pixel(10, 5), 255, 128, 128, 1, "half-covered pixel");
    EXPECT_EQ(f.Pixel(11, 5), 0xFFFFFFu);
}

TEST(Rasterizer, ShapesStartingOnOneScanlineInAnyOrder) {
    // Outlines given right to left all start on row 2; a fourth starts on row 5
    // between two that are already running.
    ShapeBuilder s;
    int red = s.Solid(255, 0, 0), green = s.Solid(0, 255, 0), blue = s.Solid(0, 0, 255),
        black = s.Solid(0, 0, 0);
    s.Rect(280, 40, 360, 200, red);     // pixels 14..17 x 2..9
    s.Rect(160, 40, 240, 200, green);   // 8..11
    s.Rect(40, 40, 120, 200, blue);     // 2..5
    s.Rect(120, 100, 160, 200, black);  // 6..7 x 5..9
    for (bool hq : {false, true}) {
        SCOPED_TRACE(hq ? "anti-aliased" : "aliased");
        PlayerFixture f(OneShape(s), 20, 20, hq);
        EXPECT_EQ(f.Pixel(3, 2), 0x0000FFu);
        EXPECT_EQ(f.Pixel(6, 2), 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(9, 2), 0x00FF00u);
        EXPECT_EQ(f.Pixel(15, 2), 0xFF0000u);
        EXPECT_EQ(f.Pixel(5, 6), 0x0000FFu);
        EXPECT_EQ(f.Pixel(6, 4), 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(6, 5), 0x000000u);
        EXPECT_EQ(f.Pixel(7, 5), 0x000000u);
        EXPECT_EQ(f.Pixel(8, 5), 0x00FF00u);
        EXPECT_EQ(f.Pixel(7, 9), 0x000000u);
        EXPECT_EQ(f.Pixel(8, 6), 0x00FF00u);
        EXPECT_EQ(f.Pixel(12, 6), 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(17, 9), 0xFF0000u);
        EXPECT_EQ(f.Pixel(18, 6), 0xFFFFFFu);
        EXPECT_EQ(f.Pixel(6, 10), 0xFFFFFFu);
    }
}

TEST(Rasterizer, FillRules) {
    // Two overlapping squares both with fill 1: the overlap follows the parity rule.
    ShapeBuilder parity;
    int red = parity.Solid(255, 0, 0);
    parity.Rect(0, 0, 200, 200, red);
    parity.Rect(100, 100, 300, 300, red);
    PlayerFixture f(OneShape(parity));
    EXPECT_EQ(f.Pixel(2, 2), 0xFF0000u);
    EXPECT_EQ(f.Pixel(7, 7), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(12, 12), 0xFF0000u);

    // A shared edge with fill 0 on one side and fill 1 on the other fills both sides.
    ShapeBuilder two;
    int a = two.Solid(255, 0, 0), b = two.Solid(0, 0, 255);
    two.MoveTo(0, 0).Change(0, a, -1).LineTo(100, 0).Change(b, a, -1).LineTo(100, 200).Change(0, a, -1);
    two.LineTo(0, 200).LineTo(0, 0);
    two.MoveTo(100, 0).Change(0, b, -1).LineTo(200, 0).LineTo(200, 200).LineTo(100, 200);
    PlayerFixture g(OneShape(two));
    EXPECT_EQ(g.Pixel(2, 5), 0xFF0000u);
    EXPECT_EQ(g.Pixel(7, 5), 0x0000FFu);
    EXPECT_EQ(g.Pixel(12, 5), 0xFFFFFFu);
}

TEST(Rasterizer, AlphaAndColourTransformsCompose) {
    SwfWriter m(20, 20);
    m.DefineRect(1, 0, 0, 400, 400, 255, 0, 0, 128);
    m.DefineRect(2, 0, 0, 400, 400, 255, 0, 0);
    m.PlaceObject(1, 1);
    SwfWriter::Place p;
    p.id = 2;
    p.depth = 2;
    p.hasCxform = true;
    p.mul[0] = 0;    // red gone
    p.add[1] = 255;  // green full
    p.hasMatrix = true;
    p.tx = 200;
    m.PlaceObject2(p);
    m.ShowFrame();
    m.End();
    PlayerFixture f(m.Bytes());
    // 128/255 red over white: red stays, others keep 255 * (256 - 128) / 256.
    ExpectNear(f.Pixel(5, 5), 255, 127, 127, 1, "half alpha");
    EXPECT_EQ(f.Pixel(15, 5), 0x00FF00u);
}

TEST(Rasterizer, ClippingLayers) {
    // The clip shape covers the left half; an empty clip shape hides everything it clips.
    for (bool empty : {false, true}) {
        SwfWriter m(20, 20);
        m.DefineRect(1, 0, 0, 400, 400, 255, 0, 0);
        if (empty) {
            ShapeBuilder none;
            none.Solid(0, 0, 0);
            m.DefineShape(2, 0, 0, 0, 0, none);
        } else {
            m.DefineRect(2, 0, 0, 200, 400, 0, 0, 0);
        }
        SwfWriter::Place clip;
        clip.id = 2;
        clip.depth = 1;
        clip.clipDepth = 5;
        m.PlaceObject2(clip);
        m.PlaceObject(1, 2);
        m.ShowFrame();
        m.End();
        PlayerFixture f(m.Bytes());
        EXPECT_EQ(f.Pixel(5, 5), empty ? 0xFFFFFFu : 0xFF0000u);
        EXPECT_EQ(f.Pixel(15, 5), 0xFFFFFFu);
    }
}

TEST(Rasterizer, LinearAndRadialGradients) {
    // The gradient square (32768 twips) scaled to 400 twips = 20 px, centred at 10 px.
    int32_t scale = int32_t(400LL * 65536 / 32768);
    ShapeBuilder lin;
    int g = lin.Gradient(0x10, scale, 200, 200, {{0, 0, 0, 0, 255}, {255, 255, 255, 255, 255}});
    lin.Rect(0, 0, 400, 400, g);
    PlayerFixture f(OneShape(lin));
    ExpectNear(f.Pixel(0, 5), 6, 6, 6, 8, "left end");
    ExpectNear(f.Pixel(19, 5), 249, 249, 249, 8, "right end");
    ExpectNear(f.Pixel(10, 5), 134, 134, 134, 8, "middle");
    EXPECT_EQ(f.Pixel(10, 0), f.Pixel(10, 19));

    ShapeBuilder rad;
    int r = rad.Gradient(0x12, scale, 200, 200, {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 255}});
    rad.Rect(0, 0, 400, 400, r);
    PlayerFixture h(OneShape(rad));
    uint32_t centre = h.Pixel(10, 10);
    EXPECT_GT(Channel(centre, 16), 230);
    uint32_t corner = h.Pixel(0, 0);  // beyond the radius: the last colour
    EXPECT_EQ(corner, 0x0000FFu);
    ExpectNear(h.Pixel(15, 10), 127, 0, 128, 16, "half radius");
}

TEST(Rasterizer, BitmapFillsRepeatOrClamp) {
    // 2x2 bitmap, 32-bit: red green / blue white; one bitmap pixel = 20 twips = 1 screen pixel.
    std::vector<uint8_t> raw{255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255};
    for (uint8_t type : {uint8_t(0x40), uint8_t(0x41)}) {
        SwfWriter m(20, 20);
        m.DefineBitsLossless(7, 5, 2, 2, 0, raw, false);
        ShapeBuilder s;
        int b = s.Bitmap(7, type, 20 << 16, 0, 0);
        s.Rect(0, 0, 200, 200, b);
        m.DefineShape(1, 0, 200, 0, 200, s);
        m.PlaceObject(1, 1);
        m.ShowFrame();
        m.End();
        PlayerFixture f(m.Bytes());
        EXPECT_EQ(f.Pixel(0, 0), 0xFF0000u);
        EXPECT_EQ(f.Pixel(1, 0), 0x00FF00u);
        EXPECT_EQ(f.Pixel(0, 1), 0x0000FFu);
        EXPECT_EQ(f.Pixel(1, 1), 0xFFFFFFu);
        // Pixel (2, 0): repeats to red, or clamps to the edge (green).
        EXPECT_EQ(f.Pixel(2, 0), type == 0x40 ? 0xFF0000u : 0x00FF00u);
    }
}

TEST(Rasterizer, MissingBitmapPaintsRed) {
    ShapeBuilder s;
    int b = s.Bitmap(99, 0x41, 20 << 16, 0, 0);
    s.Rect(0, 0, 200, 200, b);
    PlayerFixture f(OneShape(s));
    EXPECT_EQ(f.Pixel(3, 3), 0xFF0000u);
}

TEST(Rasterizer, ThinAndWideLines) {
    ShapeBuilder s;
    int thin = s.Line(20, 0, 0, 255);
    s.MoveTo(0, 100).Change(-1, -1, thin).LineTo(400, 100);
    int wide = s.Line(80, 255, 0, 0);
    s.MoveTo(0, 300).Change(-1, -1, wide).LineTo(400, 300);
    PlayerFixture f(OneShape(s));
    // 1-pixel line at y = 5: one row, split one unit up, none down.
    EXPECT_EQ(f.Pixel(10, 4), 0x0000FFu);
    EXPECT_EQ(f.Pixel(10, 5), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(10, 3), 0xFFFFFFu);
    // 4-pixel line at y = 15 covers rows 13..16.
    EXPECT_EQ(f.Pixel(10, 13), 0xFF0000u);
    EXPECT_EQ(f.Pixel(10, 16), 0xFF0000u);
    EXPECT_EQ(f.Pixel(10, 11), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(10, 18), 0xFFFFFFu);
}

TEST(Rasterizer, BackgroundColourFirstOneWins) {
    SwfWriter m(20, 20);
    m.Background(1, 2, 3);
    m.Background(200, 200, 200);
    m.ShowFrame();
    m.End();
    PlayerFixture f(m.Bytes());
    EXPECT_EQ(f.Pixel(7, 7), 0x010203u);
}

TEST(PixelBuffer, FormatsAndRows) {
    // Width 3 is rounded up to 4 pixels.
    struct Case {
        int bits;
        int format;
        int stride;
    } cases[] = {
        {32, 7, 16}, {24, 6, 12}, {16, 4, 8}, {15, 4, 8}, {8, 3, 4}, {4, 3, 4},
    };
    for (const auto& k : cases) {
        swf::PixelBuffer b;
        ASSERT_TRUE(b.Create(3, 2, k.bits));
        EXPECT_EQ(b.FormatIndex(), k.format);
        EXPECT_EQ(b.Width(), 4);
        EXPECT_EQ(b.Stride(), k.stride) << k.bits;
        uint32_t px[2] = {0xFFFF0000u, 0xFF00FF00u};
        b.WriteSpan(1, 0, 2, px);
        EXPECT_EQ(b.PixelRgb(1, 0), 0xFF0000u) << k.bits;
        EXPECT_EQ(b.PixelRgb(2, 0), 0x00FF00u) << k.bits;
        // Rows are stored bottom-up: row 0 is the last in memory.
        EXPECT_EQ(b.Row(0), b.Row(1) + b.Stride());
    }
    swf::PixelBuffer huge;
    EXPECT_FALSE(huge.Create(100000, 100000, 32));
}

TEST(PixelBuffer, OrderedDitherMixesTwoPaletteColours) {
    swf::PixelBuffer b;
    ASSERT_TRUE(b.Create(4, 4, 8));
    // (25, 0, 0): nearest cube colour black at distance 25; reflected (50, 0, 0) picks
    // (51, 0, 0) at distance 26, so the level is 16 * 25 / 51 = 7: pattern 0x5A5E.
    uint8_t black = b.Nearest(0, 0, 0), red51 = b.Nearest(51, 0, 0);
    ASSERT_NE(black, red51);
    // 0x5A5E row by row from its top bit: 'k' the nearer black, 'r' the other.
    const char* pattern[4] = {"rkrk", "krkr", "rkrk", "kkkr"};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool nearer = pattern[y][x] == 'k';
            EXPECT_EQ(b.DitherIndex(25, 0, 0, x, y), nearer ? black : red51) << x << "," << y;
        }
    // A palette colour is written as itself everywhere.
    EXPECT_EQ(b.DitherIndex(51, 102, 153, 3, 1), b.Nearest(51, 102, 153));
    auto pal = swf::PixelBuffer::WindowPalette({}, 0);
    EXPECT_EQ(pal[215], (swf::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pal[43], (swf::Rgba{51, 51, 51, 255}));
}

TEST(DirtyList, MergesCheapestPairWhenFull) {
    swf::DirtyList d;
    d.Add(swf::Rect::Make(0, 10, 0, 10));
    d.Add(swf::Rect::Make(100, 110, 0, 10));
    d.Add(swf::Rect::Make(0, 10, 100, 110));
    EXPECT_EQ(d.Rects().size(), 3u);
    d.Add(swf::Rect::Make(12, 20, 0, 10));  // next to the first: cheapest merge
    ASSERT_EQ(d.Rects().size(), 3u);
    EXPECT_EQ(d.Rects()[0], swf::Rect::Make(0, 20, 0, 10));
    // Overlapping rectangles merge at once when that saves area.
    swf::DirtyList e;
    e.Add(swf::Rect::Make(0, 10, 0, 10));
    e.Add(swf::Rect::Make(2, 9, 2, 9));
    EXPECT_EQ(e.Rects().size(), 1u);
    // Before drawing, remaining overlaps are cut so no pixel is drawn twice.
    swf::DirtyList g;
    g.Add(swf::Rect::Make(0, 10, 0, 10));
    g.Add(swf::Rect::Make(5, 30, 5, 6));
    auto parts = g.TakeForRender();
    int64_t area = 0;
    for (auto& r : parts) area += r.Area();
    EXPECT_EQ(area, 100 + 20);
    EXPECT_TRUE(g.Empty());
}

TEST(Renderer, MovingAnObjectInvalidatesOldAndNewBoundsOnly) {
    SwfWriter m(100, 100);
    m.DefineRect(1, 0, 0, 200, 200, 255, 0, 0);
    m.PlaceObject(1, 1, 400, 400);
    m.DefineRect(2, 0, 0, 200, 200, 0, 0, 255);
    m.PlaceObject(2, 2, 1600, 1600);
    m.ShowFrame();
    SwfWriter::Place mv;
    mv.move = true;
    mv.depth = 1;
    mv.hasMatrix = true;
    mv.tx = 420;
    mv.ty = 400;
    m.PlaceObject2(mv);
    m.ShowFrame();
    m.End();
    PlayerFixture f(m.Bytes(), 100, 100);
    f.player->Render();
    f.Root()->Stop();
    f.Root()->Seek(1, false);
    f.player->renderer.UpdateObjects();
    auto& rects = f.player->tree.dirty.Rects();
    ASSERT_EQ(rects.size(), 1u);  // old and new bounds overlap and merge
    // Old bounds x 20..30, new 21..31 (+1 unit edge bound), grown by 2.
    EXPECT_EQ(rects[0], swf::Rect::Make(18, 34, 18, 33));
    EXPECT_EQ(f.Pixel(21, 25), 0xFF0000u);
    f.player->Render();
    EXPECT_EQ(f.Pixel(20, 25), 0xFFFFFFu);
    EXPECT_EQ(f.Pixel(30, 25), 0xFF0000u);
    EXPECT_EQ(f.Pixel(85, 85), 0x0000FFu);
}

TEST(DisplayTree, ScaleModesAndMode3) {
    myravia::test::FakeMoviePlayerLink host;
    swf::MoviePlayer p(&host);
    swf::Rect frame = swf::Rect::Make(0, 2000, 0, 1000);  // 100 x 50 px
    swf::Rect client = swf::Rect::Make(0, 200, 0, 200);
    // Translation = anchor(client) - anchor(frame) * scale.
    struct Case {
        int mode;
        bool hq;
        int32_t a, d;
        int32_t ty;
    } cases[] = {
        {0, false, 6553, 6553, 50},    // show all: min, centred vertically
        {1, false, 13107, 13107, 0},   // no border: max
        {2, false, 6553, 13107, 0},    // exact fit
        {3, false, 3276, 3276, 75},    // no scale: 1/20 pixel per twip
        {3, true, 13107, 13107, 300},  // in quarter pixels
    };
    for (const auto& k : cases) {
        p.tree.SetView(frame, client, k.hq, swf::ScaleMode(k.mode));
        EXPECT_EQ(p.tree.view.a, k.a) << k.mode;
        EXPECT_EQ(p.tree.view.d, k.d) << k.mode;
        EXPECT_EQ(p.tree.view.ty, k.ty) << k.mode;
        EXPECT_EQ(p.tree.stage, k.hq ? swf::Rect::Make(0, 800, 0, 800) : client);
        if (k.mode == 3) {
            int32_t x, y;
            p.tree.view.Map(20, 0, x, y);
            EXPECT_EQ(x - p.tree.view.tx, k.hq ? 4 : 1);  // 20 twips make one pixel
        }
    }
}

TEST(Rasterizer, SmoothBitmapSamplingAndBitmapColourTransform) {
    // 2 x 1 bitmap, red then blue, each bitmap pixel 4 screen pixels wide (80 twips).
    std::vector<uint8_t> raw{255, 255, 0, 0, 255, 0, 0, 255};
    SwfWriter m(8, 4);
    m.DefineBitsLossless(7, 5, 2, 1, 0, raw, false);
    ShapeBuilder s;
    int b = s.Bitmap(7, 0x41, 80 << 16, 0, 0);
    s.Rect(0, 0, 160, 80, b);
    m.DefineShape(1, 0, 160, 0, 80, s);
    m.PlaceObject(1, 1);
    SwfWriter::Place p;
    p.id = 1;
    p.depth = 2;
    p.hasMatrix = true;
    p.ty = 40;
    p.hasCxform = true;
    p.mul[0] = 0;  // red removed
    m.PlaceObject2(p);
    m.ShowFrame();
    m.End();
    // One frame with high quality: smooth sampling. Pixel 3's centre lies 3/8 of the way
    // from the red sample to the blue one: weights 5 and 3 of 8.
    PlayerFixture f(m.Bytes(), 8, 4, true);
    EXPECT_EQ(f.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(f.Pixel(3, 0), uint32_t((255 * 5 / 8) << 16 | (255 * 3 / 8)));
    EXPECT_EQ(f.Pixel(7, 0), 0x0000FFu);
    // The transformed copy below has no red left.
    EXPECT_EQ(f.Pixel(0, 2), 0x000000u);
    EXPECT_EQ(f.Pixel(7, 2), 0x0000FFu);
    // Without high quality the nearest pixel is taken.
    PlayerFixture g(m.Bytes(), 8, 4, false);
    EXPECT_EQ(g.Pixel(3, 0), 0xFF0000u);
    EXPECT_EQ(g.Pixel(4, 0), 0x0000FFu);
}

TEST(Rasterizer, DrawsIntoEveryScreenFormat) {
    ShapeBuilder s;
    s.Rect(0, 0, 200, 400, s.Solid(255, 0, 0));
    s.Rect(200, 0, 400, 400, s.Solid(25, 0, 0));  // between two palette colours
    for (int bits : {8, 16, 24, 32}) {
        PlayerFixture f(OneShape(s), 20, 20, false, bits);
        EXPECT_EQ(f.player->Buffer()->Bits(), bits == 24 ? 24 : bits) << bits;
        EXPECT_EQ(f.Pixel(5, 5), 0xFF0000u) << bits;
        uint32_t dark = f.Pixel(12, 4);
        if (bits == 8) {
            // Ordered dither between black and (51, 0, 0): both appear in a 4 x 4 block.
            int reds = 0;
            for (int y = 4; y < 8; ++y)
                for (int x = 12; x < 16; ++x) reds += f.Pixel(x, y) == 0x330000u;
            EXPECT_GT(reds, 0);
            EXPECT_LT(reds, 16);
        } else {
            EXPECT_NEAR(int(dark >> 16), 25, bits == 16 ? 8 : 0) << bits;
        }
    }
}
