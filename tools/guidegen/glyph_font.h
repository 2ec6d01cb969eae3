#pragma once
#include <QFont>
#include <QRawFont>
#include <QString>

#include <map>
#include <vector>

#include "swf_author/shape_builder.h"
#include "swf_author/swf_writer.h"

// One typeface cut down to the characters a movie shows: its outlines become
// the glyphs of a font record, and lines of text become glyph runs for text
// records.
class GlyphFont {
public:
    // `family` and `weight` pick the typeface; `text` holds every character needed.
    GlyphFont(const QString& family, QFont::Weight weight, const QString& text);

    bool IsValid() const { return raw_.isValid() && !order_.empty(); }
    // Outlines in the record's square of 1024 units, in the order of the runs' indexes.
    std::vector<swf_author::ShapeBuilder> Glyphs() const;
    // The run of `text` at `pixelSize`, advances in twips (kerning applied).
    std::vector<swf_author::SwfWriter::Glyph> Run(const QString& text, double pixelSize) const;
    // Width of `text` at `pixelSize`, in pixels.
    double Width(const QString& text, double pixelSize) const;

private:
    std::vector<quint32> GlyphIndexes(const QString& text) const;
    std::vector<double> Advances(const std::vector<quint32>& glyphs) const;  // in font units

    QRawFont raw_;
    std::vector<quint32> order_;            // font glyph index of each record glyph
    std::map<quint32, uint32_t> position_;  // font glyph index -> record glyph
};
