#include "skin/shape_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace myravia;

namespace {

constexpr std::uint32_t kCyan = 0xFF00FFFF;
constexpr std::uint32_t kFace = 0xFF336699;

// A bitmap drawn as text: '.' is cyan, anything else opaque.
struct Art {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;

    explicit Art(const std::vector<std::string>& rows) {
        height = int(rows.size());
        width = int(rows.front().size());
        for (const std::string& r : rows)
            for (char c : r) pixels.push_back(c == '.' ? kCyan : kFace);
    }
    Art(int w, int h) : pixels(std::size_t(w) * h, kFace), width(w), height(h) {}
    ShapeBuilder::Pixels view() const { return {pixels.data(), width, height, width}; }
};

// The set of covered pixels, to compare shapes by what they cover.
std::set<std::pair<int, int>> covered(const ShapeBuilder::Shape& s) {
    std::set<std::pair<int, int>> out;
    for (const auto& r : s.rects)
        for (int y = r.y1; y < r.y2; ++y)
            for (int x = r.x1; x < r.x2; ++x) out.insert({x, y});
    return out;
}

int rowWidth(const ShapeBuilder::Shape& s, int y) {
    int w = 0;
    for (const auto& r : s.rects)
        if (r.y1 <= y && y < r.y2) w += r.x2 - r.x1;
    return w;
}

}  // namespace

TEST(NaturalShape, NoCyanGivesTheWholeRectangle) {
    const Art art(7, 5);
    const auto s = ShapeBuilder::Natural(art.view());
    EXPECT_EQ(s.width(), 7);
    EXPECT_EQ(s.height(), 5);
    EXPECT_EQ(covered(s).size(), 35u);
    ASSERT_EQ(s.rects.size(), 1u);  // identical rows merge into one band
}

TEST(NaturalShape, RunsRowsAndGaps) {
    const Art art({
        "..##..",
        ".####.",
        "......",  // a fully cyan row leaves a gap
        "#.##.#",
    });
    const auto s = ShapeBuilder::Natural(art.view());
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (art.pixels[std::size_t(y) * art.width + x] != kCyan) expected.insert({x, y});
    EXPECT_EQ(covered(s), expected);
    EXPECT_EQ(rowWidth(s, 2), 0);
    EXPECT_EQ(s.bounds, (ShapeBuilder::Rect{0, 0, 6, 4}));
    // Row 3 has three separate runs.
    int row3 = 0;
    for (const auto& r : s.rects) row3 += r.y1 <= 3 && 3 < r.y2;
    EXPECT_EQ(row3, 3);
}

TEST(NaturalShape, OnlyExactCyanIsCutAway) {
    Art art(3, 1);
    art.pixels[0] = 0xFF00FEFF;  // nearly cyan
    art.pixels[1] = 0x0000FFFF;  // cyan with a zero alpha byte still counts
    art.pixels[2] = kCyan;
    const auto s = ShapeBuilder::Natural(art.view());
    EXPECT_EQ(covered(s), (std::set<std::pair<int, int>>{{0, 0}}));
}

TEST(NaturalShape, EmptyAndFullyCyanBitmaps) {
    EXPECT_TRUE(ShapeBuilder::Natural(ShapeBuilder::Pixels{}).rects.empty());
    const Art cyan({"...", "..."});
    const auto s = ShapeBuilder::Natural(cyan.view());
    EXPECT_TRUE(s.rects.empty());
    EXPECT_EQ(s.width(), 0);
}

TEST(StretchedShape, OneTearGrowth) {
    // Tear column 3: the run over it grows, the run right of it moves.
    const Art art({
        "######....##",
        "############",
    });
    const auto s = ShapeBuilder::OneTear(art.view(), 3, 0, 10, 0);
    EXPECT_EQ(rowWidth(s, 0), 6 + 10 + 2);
    EXPECT_EQ(rowWidth(s, 1), 12 + 10);
    std::vector<ShapeBuilder::Rect> row0;
    for (const auto& r : s.rects)
        if (r.y1 == 0) row0.push_back(r);
    ASSERT_EQ(row0.size(), 2u);
    EXPECT_EQ(row0[0].x1, 0);
    EXPECT_EQ(row0[0].x2, 16);
    EXPECT_EQ(row0[1].x1, 20);  // 10 right of where it was
    EXPECT_EQ(row0[1].x2, 22);
    EXPECT_EQ(s.width(), 22);
}

TEST(StretchedShape, TearRowRepeatsAndRowsBelowMove) {
    const Art art({
        "####",
        "#..#",  // tear row 1
        "####",
    });
    const auto s = ShapeBuilder::OneTear(art.view(), 10, 1, 0, 5);
    EXPECT_EQ(s.height(), 3 + 5);
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(rowWidth(s, y), 2) << y;  // the tear row, six times
    EXPECT_EQ(rowWidth(s, 7), 4);
    EXPECT_EQ(rowWidth(s, 0), 4);
}

TEST(StretchedShape, TearAtOrBeyondTheEdgeStretchesNothing) {
    const Art art(6, 4);
    const auto natural = covered(ShapeBuilder::Natural(art.view()));
    EXPECT_EQ(covered(ShapeBuilder::OneTear(art.view(), 6, 4, 30, 30)), natural);
    EXPECT_EQ(covered(ShapeBuilder::OneTear(art.view(), 1000, 1000, 30, 30)), natural);
    EXPECT_EQ(covered(ShapeBuilder::OneTear(art.view(), 2, 1, 0, 0)), natural);
}

TEST(StretchedShape, TwoTearsShareTheGrowth) {
    const Art art(20, 2);
    // Odd extra width 7 is made even first: 6, three at each tear.
    const int ex = ShapeBuilder::EvenGrowth(7, 5, 12);
    EXPECT_EQ(ex, 6);
    const auto s = ShapeBuilder::TwoTear(art.view(), 5, 12, 0, ex, 0);
    EXPECT_EQ(s.width(), 26);
    // A run wholly between the tears moves by half the growth.
    Art gaps({"#####.#.############"});
    const auto g = ShapeBuilder::TwoTear(gaps.view(), 5, 12, 0, 6, 0);
    ASSERT_EQ(g.rects.size(), 3u);
    EXPECT_EQ(g.rects[1].x1, 6 + 3);
    EXPECT_EQ(g.rects[2].x1, 8 + 3);
    EXPECT_EQ(g.rects[2].x2, 20 + 6);
}

TEST(StretchedShape, EqualTearsBehaveLikeOneTear) {
    const Art art({
        "..########..",
        "############",
        "##..####..##",
    });
    for (int ex : {0, 1, 7, 40}) {
        EXPECT_EQ(ShapeBuilder::EvenGrowth(ex, 6, 6), ex);
        EXPECT_EQ(covered(ShapeBuilder::TwoTear(art.view(), 6, 6, 1, ex, 3)),
                  covered(ShapeBuilder::OneTear(art.view(), 6, 1, ex, 3)))
            << ex;
    }
    // TR left of TL: the growth goes wholly to TL as well.
    EXPECT_EQ(covered(ShapeBuilder::TwoTear(art.view(), 6, 2, 1, 9, 0)),
              covered(ShapeBuilder::OneTear(art.view(), 6, 1, 9, 0)));
}

TEST(StretchedShape, NegativeGrowthIsNoGrowth) {
    const Art art(5, 5);
    EXPECT_EQ(ShapeBuilder::Growth(3, 5), 0);
    EXPECT_EQ(ShapeBuilder::Growth(4, 5), 0);
    EXPECT_EQ(ShapeBuilder::Growth(14, 5), 10);
    EXPECT_EQ(covered(ShapeBuilder::OneTear(art.view(), 2, 2, -4, -4)),
              covered(ShapeBuilder::Natural(art.view())));
}

TEST(StretchedShape, BandsAreSortedAndDoNotTouch) {
    // What QRegion::setRects relies on: y-x sorted bands of equal height with gaps between rectangles.
    const Art art({
        "#.#.####",
        "#.#.####",
        "###.#..#",
        "........",
        "##....##",
    });
    const auto s = ShapeBuilder::OneTear(art.view(), 4, 2, 3, 2);
    for (std::size_t i = 1; i < s.rects.size(); ++i) {
        const auto& a = s.rects[i - 1];
        const auto& b = s.rects[i];
        if (a.y1 == b.y1) {
            EXPECT_EQ(a.y2, b.y2);
            EXPECT_LT(a.x2, b.x1);
        } else {
            EXPECT_LE(a.y2, b.y1);
        }
    }
}
