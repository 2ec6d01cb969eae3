/*
 * Turns pixel-space painter paths, fonts and lines of text into characters on one SwfWriter,
 * converting every length to twips (20 per pixel) along the way. Each public call takes the next
 * id from nextId_, writes its definition at once and returns that id, ready for Place or for
 * button records. Shapes go through DefineFilled, which appends the path's edges with PathShape
 * and sizes the shape from the path's bounding box.
 */
#include "movie_composer.h"

#include <algorithm>
#include <cmath>

#include "glyph_font.h"
#include "path_shape.h"

using swf::TagCode;
using swf_author::ShapeBuilder;

namespace {

constexpr uint8_t kLinearGradient = 0x10;
constexpr uint8_t kRadialGradient = 0x12;
constexpr double kShapeTolerance = 1.0;  // twips

}  // namespace

// The frame rate is stored as 8.8 fixed point, so 12 fps becomes 3072.
MovieComposer::MovieComposer(int widthPx, int heightPx, double framesPerSecond)
    : writer_(widthPx, heightPx, uint16_t(std::lround(framesPerSecond * 256)), 5) {}

// Rounds to the nearest twip: 13.5 px gives 270 and 30.5 px gives 610.
int32_t MovieComposer::Twips(double px) { return int32_t(std::lround(px * 20)); }

std::vector<ShapeBuilder::Stop> MovieComposer::ToStops(const Stops& stops) {
    std::vector<ShapeBuilder::Stop> out;
    for (const auto& [pos, c] : stops)
        out.push_back({uint8_t(std::lround(std::clamp(pos, 0.0, 1.0) * 255)), uint8_t(c.red()),
                       uint8_t(c.green()), uint8_t(c.blue()), uint8_t(c.alpha())});
    return out;
}

uint16_t MovieComposer::DefineFilled(const QPainterPath& path, ShapeBuilder& shape, int fill) {
    PathShape::Append(shape, path, 20.0, fill, kShapeTolerance);
    const QRectF b = path.boundingRect();
    const uint16_t id = NextId();
    // Floor and ceil keep the bounds outside the twip-rounded edges; a 38-pixel-high row gives 0
    // to 760.
    writer_.DefineShape(id, int32_t(std::floor(b.left() * 20)), int32_t(std::ceil(b.right() * 20)),
                        int32_t(std::floor(b.top() * 20)), int32_t(std::ceil(b.bottom() * 20)), shape,
                        TagCode::DefineShape3);
    return id;
}

uint16_t MovieComposer::Solid(const QPainterPath& path, const QColor& c) {
    ShapeBuilder shape(TagCode::DefineShape3);
    const int fill = shape.Solid(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), uint8_t(c.alpha()));
    return DefineFilled(path, shape, fill);
}

uint16_t MovieComposer::Linear(const QPainterPath& path, QPointF from, QPointF to, const Stops& stops) {
    // The gradient square's x axis (-16384..16384) is laid along from -> to; the
    // y axis across it, so the matrix stays invertible.
    const QPointF v = (to - from) * 20;
    // Example: from (0,0) to (0,38) gives v = (0,760) twips, matrix values 0, 1520, -1520, 0
    // (760/32768 as 16.16) and a translation to the midpoint (0,380). If from equals to, all four
    // matrix values are 0.
    const QPointF mid = (from + to) / 2 * 20;
    const auto k = [](double x) { return int32_t(std::lround(x * 2)); };  // twips / 32768 as 16.16
    ShapeBuilder shape(TagCode::DefineShape3);
    const int fill =
        shape.Gradient(kLinearGradient, k(v.x()), k(v.y()), k(-v.y()), k(v.x()),
                       int32_t(std::lround(mid.x())), int32_t(std::lround(mid.y())), ToStops(stops));
    return DefineFilled(path, shape, fill);
}

uint16_t MovieComposer::Radial(const QPainterPath& path, QPointF centre, double radius, const Stops& stops) {
    ShapeBuilder shape(TagCode::DefineShape3);
    // A radius of 260 gives 20800, which is 5200 twips / 16384 as 16.16, so the gradient square's
    // 16384-twip radius is scaled to 260 pixels.
    const int32_t scale = int32_t(std::lround(radius * 20 * 4));  // twips / 16384 as 16.16
    const int fill =
        shape.Gradient(kRadialGradient, scale, Twips(centre.x()), Twips(centre.y()), ToStops(stops));
    return DefineFilled(path, shape, fill);
}

uint16_t MovieComposer::Font(const GlyphFont& font) {
    const uint16_t id = NextId();
    writer_.DefineFont(id, font.Glyphs());
    return id;
}

uint16_t MovieComposer::Text(uint16_t fontId, const GlyphFont& font, const QString& text, double pixelSize,
                             const QColor& c, double x, double baseline) {
    const uint16_t id = NextId();
    // Size and position become twips; the 16-bit x and baseline fields hold at most 32767 twips,
    // about 1638 pixels.
    writer_.DefineText(id, fontId, uint16_t(Twips(pixelSize)), uint8_t(c.red()), uint8_t(c.green()),
                       uint8_t(c.blue()), int16_t(Twips(x)), int16_t(Twips(baseline)),
                       font.Run(text, pixelSize));
    return id;
}

void MovieComposer::Place(uint16_t id, uint16_t depth, double dx, double dy) {
    writer_.PlaceObject(id, depth, Twips(dx), Twips(dy));
}
