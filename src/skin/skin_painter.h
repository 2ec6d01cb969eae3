#pragma once

#include <QImage>

class QPainter;

namespace myravia {

// Paints a skin bitmap stretched at its tears: the parts left of and above a
// tear stay, the parts beyond move by the growth, and the gap is filled with
// copies of a three-pixel strip taken at the tear.
class SkinPainter {
public:
    // Panes and the browser window; the centre block is left to the children.
    static void PaintStretchedPane(QPainter& p, const QImage& bitmap, int tearLeft, int tearTop, int extraX,
                                   int extraY);
    // The main window: two horizontal tears share the extra width; the band
    // below the top tear is filled from the rows just above it.
    static void PaintStretchedMainWindow(QPainter& p, const QImage& bitmap, int tearLeft, int tearRight,
                                         int tearTop, int extraX, int extraY);

    // Copies a part of the bitmap; parts outside the bitmap are skipped.
    static void Blit(QPainter& p, int dx, int dy, const QImage& bitmap, int sx, int sy, int w, int h);
    // Repeats a strip (stripWidth wide) across [x0, x1) at row dy.
    static void TileAcross(QPainter& p, int x0, int x1, int dy, const QImage& bitmap, int sx, int sy,
                           int stripWidth, int h);
    // Repeats a strip (stripHeight high) down [y0, y1) at column dx.
    static void TileDown(QPainter& p, int y0, int y1, int dx, const QImage& bitmap, int sx, int sy, int w,
                         int stripHeight);
};

}  // namespace myravia
