/*
 * Loads one typeface at 1024 pixels through QRawFont and keeps just the glyphs a text needs, each
 * numbered by its first appearance. Glyphs turns those outlines into shapes in that numbering, and
 * Run maps a string onto the same numbers with kerned advances in twips. Width adds the advances
 * up in pixels. The constructor must see every character later given to Run, because glyphs it did
 * not collect are left out of runs.
 */
#include "glyph_font.h"

#include <QPainterPath>

#include <cmath>

#include "path_shape.h"

namespace {

constexpr double kUnits = 1024.0;  // the glyph square of a font record

}  // namespace

GlyphFont::GlyphFont(const QString& family, QFont::Weight weight, const QString& text) {
    QFont font(family);
    font.setWeight(weight);
    // At 1024 pixels, one pixel is one record unit, so outlines and advances come out in record
    // units.
    font.setPixelSize(int(kUnits));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    raw_ = QRawFont::fromFont(font);
    // An unusable font leaves order_ empty, which IsValid reports.
    if (!raw_.isValid()) return;
    for (quint32 g : GlyphIndexes(text)) {
        // A repeated glyph keeps its first number: "aba" yields order_ {a, b}.
        if (position_.count(g)) continue;
        position_[g] = uint32_t(order_.size());
        order_.push_back(g);
    }
}

std::vector<quint32> GlyphFont::GlyphIndexes(const QString& text) const {
    const QList<quint32> list = raw_.glyphIndexesForString(text);
    return {list.begin(), list.end()};
}

std::vector<double> GlyphFont::Advances(const std::vector<quint32>& glyphs) const {
    const QList<quint32> list(glyphs.begin(), glyphs.end());
    const QList<QPointF> adv = raw_.advancesForGlyphIndexes(list, QRawFont::KernedAdvances);
    std::vector<double> out;
    for (const QPointF& a : adv) out.push_back(a.x());
    return out;
}

std::vector<swf_author::ShapeBuilder> GlyphFont::Glyphs() const {
    std::vector<swf_author::ShapeBuilder> glyphs;
    for (quint32 g : order_) {
        swf_author::ShapeBuilder shape;
        const QPainterPath path = raw_.pathForGlyph(g);
        PathShape::Append(shape, path, 1.0, 1, 0.5);
        glyphs.push_back(shape);
    }
    return glyphs;
}

std::vector<swf_author::SwfWriter::Glyph> GlyphFont::Run(const QString& text, double pixelSize) const {
    const std::vector<quint32> glyphs = GlyphIndexes(text);
    const std::vector<double> advances = Advances(glyphs);
    std::vector<swf_author::SwfWriter::Glyph> run;
    // Advances are rounded from the running position, so errors do not add up.
    const double twipsPerUnit = pixelSize * 20.0 / kUnits;
    double pen = 0;
    long placed = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto it = position_.find(glyphs[i]);
        // A glyph the constructor never collected is dropped, and its advance goes with it, before
        // the pen moves.
        if (it == position_.end()) continue;
        pen += advances[i] * twipsPerUnit;
        const long next = std::lround(pen);
        run.push_back({it->second, int32_t(next - placed)});
        placed = next;
    }
    return run;
}

// Width sums unrounded advances for every glyph, collected or not, so it can differ slightly from
// the sum of a run's deltas.
double GlyphFont::Width(const QString& text, double pixelSize) const {
    double units = 0;
    for (double a : Advances(GlyphIndexes(text))) units += a;
    return units * pixelSize / kUnits;
}
