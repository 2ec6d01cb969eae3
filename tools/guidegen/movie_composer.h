#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

#include "swf_author/swf_writer.h"

class GlyphFont;

// Draws a movie in pixel coordinates: each call defines one character (a shape
// with one fill, a line of text, a font) under the next free id.
class MovieComposer {
public:
    using Stops = std::vector<std::pair<double, QColor>>;  // position 0..1, colour with alpha

    MovieComposer(int widthPx, int heightPx, double framesPerSecond);

    swf_author::SwfWriter& Writer() { return writer_; }
    uint16_t NextId() { return nextId_++; }

    uint16_t Solid(const QPainterPath& path, const QColor& color);
    // Linear gradient running from `from` to `to`.
    uint16_t Linear(const QPainterPath& path, QPointF from, QPointF to, const Stops& stops);
    uint16_t Radial(const QPainterPath& path, QPointF centre, double radius, const Stops& stops);
    uint16_t Font(const GlyphFont& font);
    // A line of text whose baseline starts at (x, baseline).
    uint16_t Text(uint16_t fontId, const GlyphFont& font, const QString& text, double pixelSize,
                  const QColor& color, double x, double baseline);

    // Places a character on the root timeline at `depth`, moved by (dx, dy) pixels.
    void Place(uint16_t id, uint16_t depth, double dx = 0, double dy = 0);

    static int32_t Twips(double px);

private:
    uint16_t DefineFilled(const QPainterPath& path, swf_author::ShapeBuilder& shape, int fill);
    static std::vector<swf_author::ShapeBuilder::Stop> ToStops(const Stops& stops);

    swf_author::SwfWriter writer_;
    uint16_t nextId_ = 1;
};
