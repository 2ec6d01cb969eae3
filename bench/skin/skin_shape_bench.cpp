// Building a window's stretched outline runs on every resize step.
#include "skin/shape_builder.h"
#include "skin/skin_shape.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

namespace {

// A 1920 by 1080 window bitmap with an irregular outline: wavy left and right
// edges, rounded corners, round holes and a cut-out band.
QImage irregularBitmap() {
    const int w = 1920, h = 1080;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF2A2F38);
    const QRgb cyan = 0xFF00FFFF;
    for (int y = 0; y < h; ++y) {
        const int left = int(12 + 10 * std::sin(y / 23.0));
        const int right = w - int(14 + 9 * std::cos(y / 17.0));
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < left; ++x) row[x] = cyan;
        for (int x = right; x < w; ++x) row[x] = cyan;
        for (int i = 0; i < 12; ++i) {  // holes along a row of speaker grilles
            const int cx = 200 + i * 130, cy = 900;
            const int dy = y - cy;
            if (std::abs(dy) < 30) {
                const int dx = int(std::sqrt(900.0 - dy * dy));
                for (int x = cx - dx; x <= cx + dx; ++x) row[x] = cyan;
            }
        }
        if (y > 500 && y < 520)
            for (int x = 300; x < 1600; x += 40) row[x] = cyan;
    }
    return img;
}

const QImage& bitmap() {
    static const QImage img = irregularBitmap();
    return img;
}

using myravia::ShapeBuilder;
using myravia::SkinShape;

// The rectangles alone (plain C++).
void StretchedRects(benchmark::State& state) {
    const QImage working = SkinShape::Working(bitmap());
    const ShapeBuilder::Pixels px = SkinShape::Pixels(working);
    int step = 0;
    for (auto _ : state) {
        auto shape = ShapeBuilder::OneTear(px, 960, 540, 40 + (step++ & 63), 30);
        benchmark::DoNotOptimize(shape.rects.data());
    }
}
BENCHMARK(StretchedRects)->Unit(benchmark::kMillisecond);

// What a resize step does: rectangles and the region handed to setMask.
void StretchedRegion(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        QRegion region = SkinShape::OneTear(bitmap(), 960, 540, 40 + (step++ & 63), 30);
        benchmark::DoNotOptimize(region.rectCount());
    }
}
BENCHMARK(StretchedRegion)->Unit(benchmark::kMillisecond);

// The main window's two-tear outline.
void TwoTearRegion(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        QRegion region = SkinShape::TwoTear(bitmap(), 700, 1200, 540, 2 * (step++ & 63), 30);
        benchmark::DoNotOptimize(region.rectCount());
    }
}
BENCHMARK(TwoTearRegion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
