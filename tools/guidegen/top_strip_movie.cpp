/*
 * Builds a 48-frame strip: static layers of gradient face, edge lines, a blue disk mark and three
 * runs of text, then a highlight that sweeps along the accent line. The fonts come first, and
 * Build returns empty bytes if either one is unusable. The static characters are placed once at
 * rising depths. The highlight is placed at its own depth in frame 0 and only moved by
 * PlaceObject2 in every later frame. The bold font is built from the name alone and the regular
 * one from caption plus note, the strings each one draws.
 */
#include "top_strip_movie.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include "glyph_font.h"
#include "guide_palette.h"
#include "movie_composer.h"

using namespace guide_palette;
using swf_author::SwfWriter;

namespace {

const char* kName = "Myravia";
const char* kCaption = "Media Guide";
const char* kNote = "Local guide";

constexpr double kNameSize = 15, kCaptionSize = 11, kNoteSize = 9.5;
constexpr double kBaseline = 20;
constexpr int kRunFrames = 34;  // frames the light takes to cross; the rest it rests

QPainterPath rect(double x, double y, double w, double h) {
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

}  // namespace

std::vector<uint8_t> TopStripMovie::Build() {
    const QString family = QString::fromUtf8(kFamily);
    const GlyphFont bold(family, QFont::Bold, QString::fromUtf8(kName));
    const GlyphFont regular(family, QFont::Normal, QString::fromUtf8(kCaption) + QString::fromUtf8(kNote));
    if (!bold.IsValid() || !regular.IsValid()) return {};

    MovieComposer m(kWidth, kHeight, 12);
    SwfWriter& w = m.Writer();
    w.Background(uint8_t(kRail.red()), uint8_t(kRail.green()), uint8_t(kRail.blue()));
    uint16_t depth = 1;

    // The skin's face with a light top edge and a dark line under the accent.
    m.Place(m.Linear(rect(0, 0, kWidth, kHeight), {0, 0}, {0, double(kHeight)},
                     {{0, QColor(0x43, 0x4a, 0x56)}, {1, QColor(0x23, 0x27, 0x2e)}}),
            depth++);
    // A 1-pixel top line and a 1-pixel bottom line; the accent band sits just above the bottom
    // line, in rows 27 and 28.
    m.Place(m.Solid(rect(0, 0, kWidth, 1), withAlpha(kEdgeLight, 150)), depth++);
    m.Place(m.Solid(rect(0, kHeight - 1, kWidth, 1), kEdgeDark), depth++);
    // The stops run across the full 379-pixel width: faint at the left, full accent at the centre,
    // fading again towards the right.
    m.Place(m.Linear(rect(0, kHeight - 3, kWidth, 2), {0, 0}, {double(kWidth), 0},
                     {{0, withAlpha(kAccentDark, 60)},
                      {0.25, kAccentDark},
                      {0.5, kAccent},
                      {1, withAlpha(kAccentDark, 90)}}),
            depth++);

    // The mark: a blue disk with a play sign.
    const QPointF mark(15.5, 13.5);
    QPainterPath disk;
    disk.addEllipse(mark, 9.5, 9.5);
    QPainterPath ring;
    ring.addEllipse(mark, 10.5, 10.5);
    m.Place(m.Solid(ring, withAlpha(kEdgeDark, 120)), depth++);
    m.Place(m.Linear(disk, mark - QPointF(0, 9.5), mark + QPointF(0, 9.5),
                     {{0, QColor(0x63, 0xbd, 0xfb)}, {1, QColor(0x17, 0x66, 0xc2)}}),
            depth++);
    QPainterPath play;
    play.moveTo(mark + QPointF(-2.8, -5));
    play.lineTo(mark + QPointF(5.6, 0));
    play.lineTo(mark + QPointF(-2.8, 5));
    play.closeSubpath();
    m.Place(m.Solid(play, QColor(0xff, 0xff, 0xff)), depth++);

    // Name | caption ... note.
    const uint16_t boldId = m.Font(bold);
    const uint16_t regularId = m.Font(regular);
    const double nameX = 31;
    m.Place(m.Text(boldId, bold, QString::fromUtf8(kName), kNameSize, kText, nameX, kBaseline), depth++);
    // The divider sits 8 pixels after the measured name and the caption 8 pixels after the
    // divider, so a longer name pushes both to the right.
    const double dividerX = nameX + bold.Width(QString::fromUtf8(kName), kNameSize) + 8;
    m.Place(m.Solid(rect(dividerX, 9, 1, 13), withAlpha(kEdgeLight, 200)), depth++);
    m.Place(m.Text(regularId, regular, QString::fromUtf8(kCaption), kCaptionSize, kTextDim, dividerX + 8,
                   kBaseline - 0.5),
            depth++);
    // Right-aligned: the note ends 11 pixels from the right edge, whatever its measured width.
    const double noteX = kWidth - 11 - regular.Width(QString::fromUtf8(kNote), kNoteSize);
    m.Place(m.Text(regularId, regular, QString::fromUtf8(kNote), kNoteSize,
                   withAlpha(kTextDim, 255).darker(115), noteX, kBaseline - 0.5),
            depth++);

    // The running light: a short bright stretch of the accent line, moved each frame.
    const double half = 45;
    const uint16_t light =
        m.Linear(rect(-half, kHeight - 3, 2 * half, 2), {-half, 0}, {half, 0},
                 {{0, withAlpha(kAccent, 0)}, {0.5, QColor(0xb4, 0xdf, 0xff)}, {1, withAlpha(kAccent, 0)}});
    // The light keeps this depth in every frame, so the later PlaceObject2 calls can move it.
    const uint16_t lightDepth = depth++;
    for (int f = 0; f < kFrames; ++f) {
        // In running frames the centre goes from -45 (f = 0, light just left of the stage) to 424
        // (f = 33, just right of it) in steps of 469/33. Frames 34 to 47 park it at -90, out of
        // view.
        const double x = f < kRunFrames ? -half + (kWidth + 2 * half) * f / (kRunFrames - 1) : -2 * half;
        SwfWriter::Place p;
        p.depth = lightDepth;
        p.hasMatrix = true;
        p.tx = MovieComposer::Twips(x);
        // Only frame 0 names the character; later frames set move and change only the matrix at
        // that depth.
        if (f == 0) p.id = light;
        else
            p.move = true;
        w.PlaceObject2(p);
        w.ShowFrame();
    }
    w.End();
    return w.Bytes();
}
