/*
 * Turns skin bitmaps into QRegion masks by handing 32-bit pixel views to ShapeBuilder and
 * converting its rectangles. A Pixels view points into the bits of the image it was built from, so
 * that image must outlive the view; Natural, OneTear and TwoTear keep it in a local for the whole
 * call.
 */
#include "skin/skin_shape.h"

#include <vector>

namespace myravia {

QImage SkinShape::Working(const QImage& bitmap) {
    if (bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32) return bitmap;
    return bitmap.convertToFormat(QImage::Format_RGB32);
}

ShapeBuilder::Pixels SkinShape::Pixels(const QImage& working) {
    ShapeBuilder::Pixels p;
    if (working.isNull()) return p;
    p.data = reinterpret_cast<const std::uint32_t*>(working.constBits());
    p.width = working.width();
    p.height = working.height();
    // The stride is counted in pixels: each 32-bit pixel takes 4 bytes, and rows are addressed by
    // stride rather than width.
    p.stride = working.bytesPerLine() / 4;
    return p;
}

QRegion SkinShape::ToRegion(const ShapeBuilder::Shape& shape) {
    if (shape.rects.empty()) return {};
    // The builder gives y-x sorted bands of non-touching rectangles, which is
    // what setRects takes without further work.
    std::vector<QRect> rects;
    rects.reserve(shape.rects.size());
    for (const ShapeBuilder::Rect& r : shape.rects)
        rects.emplace_back(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion SkinShape::Natural(const QImage& bitmap) {
    const QImage w = Working(bitmap);
    return ToRegion(ShapeBuilder::Natural(Pixels(w)));
}

QRegion SkinShape::OneTear(const QImage& bitmap, int tearLeft, int tearTop, int extraX, int extraY) {
    const QImage w = Working(bitmap);
    return ToRegion(ShapeBuilder::OneTear(Pixels(w), tearLeft, tearTop, extraX, extraY));
}

QRegion SkinShape::TwoTear(const QImage& bitmap, int tearLeft, int tearRight, int tearTop, int extraX,
                           int extraY) {
    const QImage w = Working(bitmap);
    return ToRegion(ShapeBuilder::TwoTear(Pixels(w), tearLeft, tearRight, tearTop, extraX, extraY));
}

QRect SkinShape::GripRect(const QSize& shapeSize, Grip kind) {
    const int w = kind == Grip::MainWindow ? 27 : 20;
    const int h = 20;
    // The shape must be strictly larger than the grip. The grip sits one pixel in from the right
    // and bottom edges: a 100 by 80 main window gives QRect(72, 59, 27, 20).
    if (shapeSize.width() <= w || shapeSize.height() <= h) return {};
    return QRect(shapeSize.width() - w - 1, shapeSize.height() - h - 1, w, h);
}

}  // namespace myravia
