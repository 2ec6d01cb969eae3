// Drawn coverage against exact geometry: stroke widths across slopes, gradients under
// colour transforms that clamp, and the area of curved outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "swf_author/swf_writer.h"

using myravia::test::PlayerFixture;
using swf_author::ShapeBuilder;
using swf_author::SwfWriter;

namespace {

std::vector<uint8_t> Stage(const ShapeBuilder& s, int w, int h, const SwfWriter::Place* place = nullptr) {
    SwfWriter m(w, h);
    m.DefineShape(1, 0, w * 20, 0, h * 20, s, swf::TagCode::DefineShape3);
    if (place) m.PlaceObject2(*place);
    else
        m.PlaceObject(1, 1);
    m.ShowFrame();
    m.End();
    return m.Bytes();
}

// How much of a pixel black covers on white, 0 to 1.
double Coverage(uint32_t rgb) { return (255.0 - double((rgb >> 8) & 255)) / 255.0; }

}  // namespace

// A long black line through the middle of the stage: the coverage summed across each
// row (steep lines) or column (flat ones), averaged over 100 of them away from the
// ends, is the line's width across that row, exactly width * length / |dy|.
TEST(ExactGeometry, StrokeWidthsAcrossSlopes) {
    struct Slope {
        int dx, dy;
        bool plainToo;
    };
    // Without anti-aliasing a pixel is one sample: lines along the pixel grid or at 45
    // degrees meet the same part of every pixel, and only whole pixels come out.
    const Slope slopes[] = {{0, 1, false},  {1, 0, false},  {400, 1300, true}, {1300, 400, true},
                            {1, 1, false},  {-1, 1, false}, {1, 5, true},      {7, 3, true},
                            {-3, 11, true}, {1, 4, false}};
    struct Width {
        int twips;
        bool antialiased;
    };
    // 0 is a hairline: one pixel at any scale. Plain lines under four pixels are
    // whole pixels by design and are left out.
    const Width widths[] = {{0, true},   {20, true},  {22, true},  {30, true},   {40, true},  {60, true},
                            {100, true}, {130, true}, {80, false}, {100, false}, {130, false}};
    const int kSize = 160;
    for (const Slope& sl : slopes) {
        for (const Width& wd : widths) {
            const bool axis = sl.dx == 0 || sl.dy == 0;
            if (!wd.antialiased && !sl.plainToo) continue;
            // Exactly level edges fall on the rows of samples, a quarter pixel apart.
            if (axis && wd.twips % 5 != 0) continue;
            const double len = std::hypot(double(sl.dx), double(sl.dy));
            const bool steep = std::abs(sl.dy) >= std::abs(sl.dx);
            const int cx = 1603, cy = 1597;  // twips, off the pixel grid
            const int ex = int(std::lround(1400 * sl.dx / len)), ey = int(std::lround(1400 * sl.dy / len));
            ShapeBuilder s(swf::TagCode::DefineShape3);
            int line = s.Line(uint16_t(wd.twips), 0, 0, 0);
            s.MoveTo(cx - ex, cy - ey).Change(-1, -1, line).LineTo(cx + ex, cy + ey);
            PlayerFixture f(Stage(s, kSize, kSize), kSize, kSize, wd.antialiased);
            double sum = 0;
            const int kRuns = 100;
            for (int k = 0; k < kRuns; ++k) {
                int at = kSize / 2 - kRuns / 2 + k;
                for (int i = 0; i < kSize; ++i) sum += Coverage(steep ? f.Pixel(i, at) : f.Pixel(at, i));
            }
            double px = std::max(wd.twips / 20.0, 1.0);
            double exact = px * len / std::abs(steep ? sl.dy : sl.dx);
            EXPECT_NEAR(sum / kRuns, exact, 0.1)
                << "slope " << sl.dx << ":" << sl.dy << ", width " << wd.twips << " twips, "
                << (wd.antialiased ? "anti-aliased" : "plain");
        }
    }
}

// A grey ramp under transforms whose results leave 0..255: each pixel must be the
// transform of the untransformed pixel, clamped, also where the stops would clamp.
TEST(ExactGeometry, ColourTransformAppliesToEachGradientPixel) {
    struct Case {
        const char* what;
        int16_t mul[3];
        int16_t add[3];
    };
    const Case cases[] = {
        {"add +100 red, -100 blue", {256, 256, 256}, {100, 0, -100}},
        {"red times 2", {512, 256, 256}, {0, 0, 0}},
        {"green times 1.5 plus 20", {256, 384, 256}, {0, 20, 0}},
        {"blue halved plus 200", {256, 256, 128}, {0, 0, 200}},
        {"inverted twice as steep", {-512, -512, -512}, {300, 300, 300}},
    };
    const int kW = 64, kH = 8;
    ShapeBuilder s(swf::TagCode::DefineShape3);
    int32_t scale = int32_t(int64_t(kW) * 20 * 65536 / 32768);
    int g = s.Gradient(0x10, scale, kW * 10, kH * 10, {{0, 50, 50, 50, 255}, {255, 200, 200, 200, 255}});
    s.Rect(0, 0, kW * 20, kH * 20, g);
    for (bool hq : {false, true}) {
        PlayerFixture plain(Stage(s, kW, kH), kW, kH, hq);
        for (const Case& c : cases) {
            SwfWriter::Place p;
            p.id = 1;
            p.depth = 1;
            p.hasCxform = true;
            for (int k = 0; k < 3; ++k) p.mul[k] = c.mul[k], p.add[k] = c.add[k];
            PlayerFixture f(Stage(s, kW, kH, &p), kW, kH, hq);
            int worst = 0;
            bool clamped = false;
            for (int x = 0; x < kW; ++x) {
                uint32_t in = plain.Pixel(x, kH / 2), out = f.Pixel(x, kH / 2);
                for (int k = 0; k < 3; ++k) {
                    int v = int((in >> (16 - 8 * k)) & 255);
                    int want = std::clamp(((v * c.mul[k]) >> 8) + c.add[k], 0, 255);
                    clamped |= ((v * c.mul[k]) >> 8) + c.add[k] != want;
                    worst = std::max(worst, std::abs(int((out >> (16 - 8 * k)) & 255) - want));
                }
            }
            EXPECT_TRUE(clamped) << c.what << ": the case must clamp somewhere";
            EXPECT_LE(worst, 1) << c.what << (hq ? ", anti-aliased" : ", plain");
        }
    }
}

// Circles of eight quadratic curves: the drawn area against the exact area of that
// outline (the polygon of its ends plus two thirds of each control triangle). The
// ends sit on whole pixels so that only flattening and coverage are measured.
TEST(ExactGeometry, CurvedOutlinesKeepTheirArea) {
    const int kSize = 100;
    const double cx = 1006, cy = 994;  // twips
    for (double radius : {3.0, 6.0, 12.0, 20.0, 40.0}) {
        const double r = radius * 20, pi = std::acos(-1.0);
        std::vector<int> ends, controls;
        for (int k = 0; k < 8; ++k) {
            double a = k * pi / 4, b = a + pi / 8, rc = r / std::cos(pi / 8);
            ends.push_back(int(std::lround((cx + r * std::cos(a)) / 20)) * 20);
            ends.push_back(int(std::lround((cy + r * std::sin(a)) / 20)) * 20);
            controls.push_back(int(std::lround(cx + rc * std::cos(b))));
            controls.push_back(int(std::lround(cy + rc * std::sin(b))));
        }
        ShapeBuilder s(swf::TagCode::DefineShape3);
        int fill = s.Solid(0, 0, 0);
        s.MoveTo(ends[0], ends[1]).Change(-1, fill, -1);
        double twice = 0;  // twice the exact area, twips squared
        for (int k = 0; k < 8; ++k) {
            int j = (k + 1) % 8;
            double x0 = ends[2 * k], y0 = ends[2 * k + 1], x1 = ends[2 * j], y1 = ends[2 * j + 1];
            double qx = controls[2 * k], qy = controls[2 * k + 1];
            s.CurveTo(controls[2 * k], controls[2 * k + 1], ends[2 * j], ends[2 * j + 1]);
            twice += x0 * y1 - x1 * y0;
            twice += 2.0 / 3.0 * ((qx - x0) * (y1 - y0) - (x1 - x0) * (qy - y0));
        }
        const double exact = std::abs(twice) / 2 / 400;  // square pixels
        for (bool hq : {true, false}) {
            PlayerFixture f(Stage(s, kSize, kSize), kSize, kSize, hq);
            double drawn = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) drawn += Coverage(f.Pixel(x, y));
            // Anti-aliased: a mean offset of the outline under 1/50 pixel. Plain pixels
            // are whole, so their sum strays more: under 1/20 pixel.
            const double perimeter = 2 * pi * radius;
            const double allowed = (hq ? 0.02 : 0.05) * perimeter;
            EXPECT_NEAR(drawn, exact, allowed)
                << "radius " << radius << " px, " << (hq ? "anti-aliased" : "plain");
        }
    }
}

// Flattened curves against the exact quadratic: every scanline crossing of a curve's
// edges lies within 0.1 pixel of the curve, and on average on it (as much outside as
// inside). Anti-aliased, so a device unit is a quarter pixel.
TEST(ExactGeometry, FlattenedCurvesStayOnTheCurve) {
    struct Curve {
        int x0, y0, cx, cy, x1, y1;
    };
    const Curve curves[] = {
        {100, 1900, 1000, 100, 1900, 1900},   // a tall arch
        {1000, 100, 1100, 1000, 1000, 1900},  // nearly straight
        {200, 200, 1900, 300, 300, 1800},     // a tight turn
        {100, 100, 105, 1900, 1900, 1895},    // a right-angled bend
    };
    for (const Curve& c : curves) {
        ShapeBuilder s(swf::TagCode::DefineShape3);
        int fill = s.Solid(0, 0, 0);
        s.MoveTo(c.x0, c.y0).Change(-1, fill, -1).CurveTo(c.cx, c.cy, c.x1, c.y1).LineTo(c.x0, c.y0);
        PlayerFixture f(Stage(s, 100, 100), 100, 100, true);
        f.player->renderer.UpdateObjects();
        swf::PlacedObject* o = f.At(1);
        ASSERT_NE(o, nullptr);
        // The curve in device units (5 twips each).
        auto at = [&](double t, double& x, double& y) {
            double a = 1 - t;
            x = (a * a * c.x0 + 2 * a * t * c.cx + t * t * c.x1) / 5;
            y = (a * a * c.y0 + 2 * a * t * c.cy + t * t * c.y1) / 5;
        };
        const double dx = (c.x0 - 2.0 * c.cx + c.x1) / 5, dy = (c.y0 - 2.0 * c.cy + c.y1) / 5;
        double worst = 0, sum = 0;
        int crossings = 0;
        for (const swf::EdgeRecord& e : o->edges) {
            for (int32_t sy = e.y0; sy < e.y1; ++sy) {
                const double px = double(e.x + e.slope * (sy - e.y0)) / 65536, py = sy + 0.5;
                // Not the closing straight edge.
                const double lx = (c.x0 - c.x1) / 5.0, ly = (c.y0 - c.y1) / 5.0;
                if (std::abs((px - c.x1 / 5.0) * ly - (py - c.y1 / 5.0) * lx) / std::hypot(lx, ly) < 0.01)
                    continue;
                // The nearest point of the curve: a coarse search, then halving steps.
                double best = 0, bestD = 1e300;
                for (int k = 0; k <= 400; ++k) {
                    double x, y;
                    at(k / 400.0, x, y);
                    double d = (x - px) * (x - px) + (y - py) * (y - py);
                    if (d < bestD) bestD = d, best = k / 400.0;
                }
                for (double step = 1 / 800.0; step > 1e-9; step /= 2)
                    for (double t : {best - step, best + step}) {
                        if (t < 0 || t > 1) continue;
                        double x, y;
                        at(t, x, y);
                        double d = (x - px) * (x - px) + (y - py) * (y - py);
                        if (d < bestD) bestD = d, best = t;
                    }
                double x, y;
                at(best, x, y);
                // Outside is away from the side the curve bends to.
                double dist = std::sqrt(bestD) / 4 * ((px - x) * dx + (py - y) * dy > 0 ? -1 : 1);
                worst = std::max(worst, std::abs(dist));
                sum += dist;
                ++crossings;
            }
        }
        ASSERT_GT(crossings, 50);
        EXPECT_LE(worst, 0.1) << "curve from " << c.x0 << "," << c.y0 << " via " << c.cx << "," << c.cy;
        EXPECT_NEAR(sum / crossings, 0, 0.02)
            << "curve from " << c.x0 << "," << c.y0 << " via " << c.cx << "," << c.cy;
    }
}
