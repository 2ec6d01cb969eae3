#pragma once

#include "skin/shape_builder.h"

#include <QImage>
#include <QRect>
#include <QRegion>

namespace myravia {

// Window outlines from skin bitmaps as regions for QWidget::setMask.
class SkinShape {
public:
    enum class Grip { Pane, MainWindow };

    // The bitmap as 32-bit pixels for ShapeBuilder (converted when needed;
    // the returned image keeps the pixels alive).
    static QImage Working(const QImage& bitmap);
    static ShapeBuilder::Pixels Pixels(const QImage& working);

    static QRegion ToRegion(const ShapeBuilder::Shape& shape);
    static QRegion Natural(const QImage& bitmap);
    static QRegion OneTear(const QImage& bitmap, int tearLeft, int tearTop, int extraX, int extraY);
    static QRegion TwoTear(const QImage& bitmap, int tearLeft, int tearRight, int tearTop, int extraX,
                           int extraY);
    // The size grip at a shape's bottom-right corner: 27 by 20 on the main
    // window, 20 by 20 on panes; empty when the shape is not larger than it.
    static QRect GripRect(const QSize& shapeSize, Grip kind);
};

}  // namespace myravia
