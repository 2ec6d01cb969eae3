#include "skin/skin_painter.h"
#include "skin/skin_shape.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace myravia;

namespace {

constexpr QRgb kUnpainted = 0xFFFF00FF;

// Every pixel tells where it came from: red = column, green = row.
QImage coordinates(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x, y, 7));
    return img;
}

QImage paintPane(const QImage& src, int tl, int tt, int ex, int ey) {
    QImage out(src.width() - 1 + ex, src.height() - 1 + ey, QImage::Format_RGB32);
    out.fill(kUnpainted);
    QPainter p(&out);
    SkinPainter::PaintStretchedPane(p, src, tl, tt, ex, ey);
    return out;
}

// Source column and row a destination pixel was copied from.
QPoint from(const QImage& out, int x, int y) { return {qRed(out.pixel(x, y)), qGreen(out.pixel(x, y))}; }

}  // namespace

TEST(PanePainting, NaturalSizeIsTheBitmapLessItsMargin) {
    const QImage src = coordinates(12, 10);
    const QImage out = paintPane(src, 5, 4, 0, 0);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) ASSERT_EQ(from(out, x, y), QPoint(x, y)) << x << "," << y;
}

TEST(PanePainting, EightPartsAtTheTears) {
    const QImage src = coordinates(12, 10);
    const int tl = 5, tt = 4, ex = 7, ey = 5;
    const QImage out = paintPane(src, tl, tt, ex, ey);
    // Top-left stays.
    EXPECT_EQ(from(out, 4, 3), QPoint(4, 3));
    // Top band: the three columns at the tear, repeated (the last copy narrowed).
    for (int k = 0; k < ex; ++k) EXPECT_EQ(from(out, tl + k, 2), QPoint(tl + k % 3, 2)) << k;
    // Top-right moves by EX.
    EXPECT_EQ(from(out, tl + ex, 1), QPoint(tl, 1));
    EXPECT_EQ(from(out, 10 + ex, 1), QPoint(10, 1));
    // Left band: the three rows at the tear, repeated down.
    for (int k = 0; k < ey; ++k) EXPECT_EQ(from(out, 2, tt + k), QPoint(2, tt + k % 3)) << k;
    // Right band at the moved column.
    EXPECT_EQ(from(out, tl + ex + 3, tt + 4), QPoint(tl + 3, tt + 1));
    // Bottom parts move down by EY (and right by EX).
    EXPECT_EQ(from(out, 1, tt + ey), QPoint(1, tt));
    EXPECT_EQ(from(out, 1, 8 + ey), QPoint(1, 8));
    EXPECT_EQ(from(out, tl + 1, 8 + ey), QPoint(tl + 1, 8));
    EXPECT_EQ(from(out, 10 + ex, 8 + ey), QPoint(10, 8));
    // The centre block is left to the children.
    EXPECT_EQ(out.pixel(tl + 2, tt + 2), kUnpainted);
}

TEST(MainWindowPainting, TwoTearsAndTheBlackBand) {
    const QImage src = coordinates(20, 10);
    const int tl = 5, tr = 12, tt = 6, ex = 6, ey = 4;
    QImage out(19 + ex, 9 + ey, QImage::Format_RGB32);
    out.fill(kUnpainted);
    QPainter p(&out);
    SkinPainter::PaintStretchedMainWindow(p, src, tl, tr, tt, ex, ey);
    p.end();
    const int e1 = ex / 2;
    EXPECT_EQ(from(out, 4, 0), QPoint(4, 0));
    EXPECT_EQ(from(out, tl + 1, 0), QPoint(tl + 1, 0));  // strip at TL
    EXPECT_EQ(from(out, tl + e1, 0), QPoint(tl, 0));     // middle block moved by E1
    EXPECT_EQ(from(out, tr + e1 - 1, 0), QPoint(tr - 1, 0));
    EXPECT_EQ(from(out, tr + e1 + 1, 0), QPoint(tr + 1, 0));  // strip at TR
    EXPECT_EQ(from(out, tr + ex, 0), QPoint(tr, 0));          // right block moved by EX
    EXPECT_EQ(from(out, 18 + ex, 0), QPoint(18, 0));
    // Band below the tear: the rows above it on the sides, black between.
    EXPECT_EQ(from(out, 2, tt), QPoint(2, tt - 3));
    EXPECT_EQ(from(out, 2, tt + 3), QPoint(2, tt - 3));
    EXPECT_EQ(out.pixel(tl + 3, tt + 1), 0xFF000000u);
    EXPECT_EQ(out.pixel(tr + ex - 1, tt + 1), 0xFF000000u);
    EXPECT_EQ(from(out, tr + ex + 1, tt + 2), QPoint(tr + 1, tt - 1));
    // Bottom part from the tear row, moved down by EY.
    EXPECT_EQ(from(out, 2, tt + ey), QPoint(2, tt));
    EXPECT_EQ(from(out, 18 + ex, 8 + ey), QPoint(18, 8));
}

TEST(PanePainting, TearsOutsideTheBitmapDoNotCrash) {
    const QImage src = coordinates(12, 10);
    for (int t : {-50, 0, 11, 12, 500}) {
        const QImage out = paintPane(src, t, t, 9, 9);
        EXPECT_EQ(out.size(), QSize(20, 18));
    }
    QImage out(30, 30, QImage::Format_RGB32);
    QPainter p(&out);
    SkinPainter::PaintStretchedMainWindow(p, src, -3, 400, -1, 12, 12);
    SkinPainter::PaintStretchedPane(p, QImage(), 1, 1, 1, 1);
}

TEST(GripRect, CornerSizes) {
    EXPECT_EQ(SkinShape::GripRect(QSize(480, 283), SkinShape::Grip::MainWindow), QRect(452, 262, 27, 20));
    EXPECT_EQ(SkinShape::GripRect(QSize(379, 223), SkinShape::Grip::Pane), QRect(358, 202, 20, 20));
    EXPECT_TRUE(SkinShape::GripRect(QSize(20, 200), SkinShape::Grip::Pane).isNull());
    EXPECT_TRUE(SkinShape::GripRect(QSize(200, 20), SkinShape::Grip::Pane).isNull());
    EXPECT_FALSE(SkinShape::GripRect(QSize(21, 21), SkinShape::Grip::Pane).isNull());
}
