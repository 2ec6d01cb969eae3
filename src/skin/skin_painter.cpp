/*
 * Stretches a skin bitmap to a larger window. Blocks before a tear are copied in place, blocks
 * after it are shifted by the growth, and the gap is filled by repeating a 3-pixel strip taken at
 * the tear. Blit clips each copy to the bitmap, and TileAcross and TileDown repeat a strip. The
 * last column and row of the bitmap are never painted (w - tl - 1, h - tt - 1).
 */
#include "skin/skin_painter.h"

#include <QPainter>

#include <algorithm>

namespace myravia {

namespace {
constexpr int kStrip = 3;
}

void SkinPainter::Blit(QPainter& p, int dx, int dy, const QImage& bitmap, int sx, int sy, int w, int h) {
    // When the source starts outside the bitmap, the destination moves by the part clipped: sx =
    // -2 draws from dx + 2.
    const QRect source = QRect(sx, sy, w, h).intersected(bitmap.rect());
    if (w <= 0 || h <= 0 || source.isEmpty()) return;
    p.drawImage(QPoint(dx + (source.x() - sx), dy + (source.y() - sy)), bitmap, source);
}

void SkinPainter::TileAcross(QPainter& p, int x0, int x1, int dy, const QImage& bitmap, int sx, int sy,
                             int stripWidth, int h) {
    if (stripWidth <= 0) return;
    // The last copy is narrowed to x1 - x so nothing spills past x1: from 10 to 17 with 3-pixel
    // strips gives copies at 10 and 13, 3 wide, and at 16, 1 wide.
    for (int x = x0; x < x1; x += stripWidth) Blit(p, x, dy, bitmap, sx, sy, std::min(stripWidth, x1 - x), h);
}

void SkinPainter::TileDown(QPainter& p, int y0, int y1, int dx, const QImage& bitmap, int sx, int sy, int w,
                           int stripHeight) {
    if (stripHeight <= 0) return;
    for (int y = y0; y < y1; y += stripHeight)
        Blit(p, dx, y, bitmap, sx, sy, w, std::min(stripHeight, y1 - y));
}

void SkinPainter::PaintStretchedPane(QPainter& p, const QImage& bitmap, int tl, int tt, int ex, int ey) {
    if (bitmap.isNull()) return;
    const int w = bitmap.width();
    const int h = bitmap.height();
    ex = std::max(0, ex);
    ey = std::max(0, ey);
    Blit(p, 0, 0, bitmap, 0, 0, tl, tt);
    // The strip is source columns tl to tl + 2, repeated over the ex new columns.
    TileAcross(p, tl, tl + ex, 0, bitmap, tl, 0, kStrip, tt);
    // The right part starts at the tear and is shifted right by the whole growth.
    Blit(p, tl + ex, 0, bitmap, tl, 0, w - tl - 1, tt);
    TileDown(p, tt, tt + ey, 0, bitmap, 0, tt, tl, kStrip);
    TileDown(p, tt, tt + ey, tl + ex, bitmap, tl, tt, w - tl - 1, kStrip);
    Blit(p, 0, tt + ey, bitmap, 0, tt, tl, h - tt - 1);
    TileAcross(p, tl, tl + ex, tt + ey, bitmap, tl, tt, kStrip, h - tt - 1);
    Blit(p, tl + ex, tt + ey, bitmap, tl, tt, w - tl - 1, h - tt - 1);
}

void SkinPainter::PaintStretchedMainWindow(QPainter& p, const QImage& bitmap, int tl, int tr, int tt, int ex,
                                           int ey) {
    if (bitmap.isNull()) return;
    const int w = bitmap.width();
    const int h = bitmap.height();
    ex = std::max(0, ex);
    ey = std::max(0, ey);
    // With two tears the growth is split: ex = 7 gives e1 = 3 at the left tear and e2 = 4 at the
    // right. With no second tear all of it goes to the first.
    const int e1 = tr > tl ? ex / 2 : ex;
    const int e2 = ex - e1;

    // Left block, first strip, middle block, second strip, right block of the
    // source rows [sy, sy + rows) at destination row dy.
    auto band = [&](int sy, int rows, int dy) {
        Blit(p, 0, dy, bitmap, 0, sy, tl, rows);
        TileAcross(p, tl, tl + e1, dy, bitmap, tl, sy, kStrip, rows);
        if (tr > tl) {
            Blit(p, tl + e1, dy, bitmap, tl, sy, tr - tl, rows);
            TileAcross(p, tr + e1, tr + e1 + e2, dy, bitmap, tr, sy, kStrip, rows);
        }
        Blit(p, tr + ex, dy, bitmap, tr, sy, w - tr - 1, rows);
    };

    band(0, tt, 0);
    if (ey > 0) {
        // The side columns of the new rows repeat the 3 rows just above the top tear; the middle
        // between them is filled black.
        TileDown(p, tt, tt + ey, 0, bitmap, 0, tt - kStrip, tl, kStrip);
        p.fillRect(QRect(tl, tt, tr + ex - tl, ey), Qt::black);
        TileDown(p, tt, tt + ey, tr + ex, bitmap, tr, tt - kStrip, w - tr - 1, kStrip);
    }
    // The lower band starts at the tear's source row and is shifted down by ey.
    band(tt, h - tt - 1, tt + ey);
}

}  // namespace myravia
