/*
 * Builds a one-frame movie of four clickable rows on a dark gradient; each row opens an address or
 * sends a command when the mouse is released over it. Build first makes two GlyphFonts from the
 * joined titles and captions, and returns empty bytes if either one is unusable. It then asks a
 * MovieComposer for shape, font and text characters. For each row it defines a button straight on
 * the composer's SwfWriter from those states, and places everything at rising depths. The helpers
 * in the anonymous namespace only return QPainterPaths in a row's own coordinates, and the
 * composer turns them into shapes. All ids come from one counter, so the button takes m.NextId()
 * like every other character.
 */
#include "main_menu_movie.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

#include "glyph_font.h"
#include "guide_palette.h"
#include "movie_composer.h"
#include "swf_author/action_writer.h"

using namespace guide_palette;
using swf_author::SwfWriter;

namespace {

enum class Icon { Play, Info, Browser, Library };

// One menu row: title and caption are drawn as text, url and target are handed to getURL on
// release, and icon picks the pictogram.
struct Entry {
    const char* title;
    const char* caption;
    const char* url;
    const char* target;
    Icon icon;
};

// A getURL with the target "video", "guide" or "minibrowser" goes to the guide
// pane; a relative address is taken from the folder this movie came from. An
// FSCommand needs a target, or the engine drops the request.
const Entry kEntries[] = {
    {"Play the sample clip", "Eight seconds of test picture and tone", "myravia-sample.mp4", "video",
     Icon::Play},
    {"About Myravia", "What the player does and where files live", "about.htm", "guide", Icon::Info},
    {"Open in the browser", "The about page in the browser window", "about.htm", "minibrowser",
     Icon::Browser},
    {"Media Library", "Your clips, songs and playlists", "FSCommand:library", "true", Icon::Library},
};

constexpr double kMargin = 10;
constexpr double kTop = 11;
// Rows stack at kTop + i * (kRowHeight + kGap), at y 11, 55, 99 and 143, so the fourth row ends at
// 181 of the 193-pixel height.
constexpr double kRowHeight = 38;
constexpr double kGap = 6;
// 379 - 2 * 10 = 359 pixels, so each row leaves the same 10-pixel margin on both sides of the
// movie.
constexpr double kRowWidth = MainMenuMovie::kWidth - 2 * kMargin;
constexpr double kCorner = 7;
constexpr double kDiskX = 21, kDiskR = 13;
constexpr double kTextX = 44;
constexpr double kTitleSize = 13.5, kCaptionSize = 10;
// 1u << 3 = 8 is the condition mask that goes with the click actions in DefineButton2.
constexpr uint8_t kOnRelease = 3;  // transition: pressed, released over the button

QPainterPath roundedRect(QRectF r, double corner) {
    QPainterPath p;
    p.addRoundedRect(r, corner, corner);
    return p;
}

QPainterPath circle(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// White pictogram for a button, centred on (0, 0), about 14 pixels across.
QPainterPath iconPath(Icon icon) {
    QPainterPath p;
    switch (icon) {
    case Icon::Play:
        p.moveTo(-3.5, -6.5);
        p.lineTo(7, 0);
        p.lineTo(-3.5, 6.5);
        p.closeSubpath();
        break;
    case Icon::Info:
        // A dot of radius 1.7 above a stem running from y -1.8 to 6.8, both inside the 14-pixel
        // square.
        p.addEllipse(QPointF(0, -5.2), 1.7, 1.7);
        p.addRoundedRect(QRectF(-1.5, -1.8, 3, 8.6), 1.2, 1.2);
        break;
    case Icon::Browser:
        // A window: frame with a thick title bar (even-odd hole).
        p.addRoundedRect(QRectF(-7, -6, 14, 12), 1.8, 1.8);
        // The hole leaves the sides and bottom of the frame 1.6 pixels thick and the top band 3.6
        // pixels (from -6 to -2.4).
        p.addRect(QRectF(-5.4, -2.4, 10.8, 6.8));
        break;
    case Icon::Library:
        for (int i = 0; i < 3; ++i) {
            // Three lines at y -5.4, -1.2 and 3.0, each a 2.6-pixel square bullet followed by a
            // bar that ends at x 6.5.
            const double y = -5.4 + i * 4.2;
            p.addRoundedRect(QRectF(-6.5, y, 2.6, 2.6), 0.6, 0.6);
            p.addRoundedRect(QRectF(-2.4, y, 8.9, 2.6), 0.6, 0.6);
        }
        break;
    }
    return p;
}

// A right-pointing arrowhead 1.8 pixels thick, with its tip 3.2 pixels right of c and its arms 5
// pixels above and below.
QPainterPath chevron(QPointF c) {
    QPainterPath p;
    p.moveTo(c + QPointF(-2.6, -5));
    p.lineTo(c + QPointF(-0.8, -5));
    p.lineTo(c + QPointF(3.2, 0));
    p.lineTo(c + QPointF(-0.8, 5));
    p.lineTo(c + QPointF(-2.6, 5));
    p.lineTo(c + QPointF(1.4, 0));
    p.closeSubpath();
    return p;
}

// Both GlyphFonts are built from this one string, so every string later drawn in either weight is
// part of the text each font was given.
QString allText() {
    QString s;
    for (const Entry& e : kEntries) s += QString::fromUtf8(e.title) + QString::fromUtf8(e.caption);
    return s;
}

}  // namespace

std::vector<uint8_t> MainMenuMovie::Build() {
    const QString text = allText();
    const GlyphFont bold(QString::fromUtf8(kFamily), QFont::Bold, text);
    const GlyphFont regular(QString::fromUtf8(kFamily), QFont::Normal, text);
    // Checked before the composer exists, so no movie bytes are written at all when a font is
    // missing.
    if (!bold.IsValid() || !regular.IsValid()) return {};

    MovieComposer m(kWidth, kHeight, 12);
    SwfWriter& w = m.Writer();
    // The background colour is the palette's body bottom, although the gradient placed at depth 1
    // covers the whole stage.
    w.Background(uint8_t(kBodyBottom.red()), uint8_t(kBodyBottom.green()), uint8_t(kBodyBottom.blue()));

    // Background: the skin's face, darkening downwards, with a soft blue light
    // from the top left.
    QPainterPath stage;
    stage.addRect(0, 0, kWidth, kHeight);
    // Depth counts up from 1 so that later placements draw over earlier ones: gradient 1, glow 2,
    // then the four buttons 3 to 6.
    uint16_t depth = 1;
    m.Place(m.Linear(stage, {0, 0}, {0, double(kHeight)},
                     {{0, QColor(0x2c, 0x32, 0x3c)}, {1, QColor(0x16, 0x19, 0x1e)}}),
            depth++);
    QColor glow = kAccent;
    glow.setAlpha(46);
    QColor clear = kAccent;
    clear.setAlpha(0);
    // The glow is centred 20 pixels above the stage with a radius of 260, fading from alpha 46 to
    // fully clear.
    m.Place(m.Radial(stage, {40, -20}, 260, {{0, glow}, {1, clear}}), depth++);

    const uint16_t boldId = m.Font(bold);
    const uint16_t regularId = m.Font(regular);

    // Shapes shared by every row, in the row's own coordinates.
    const QRectF row(0, 0, kRowWidth, kRowHeight);
    // The outer path is the border. The inner one is inset by a pixel, with a corner one pixel
    // smaller, and is drawn over it as the face, so a 1-pixel ring of border stays visible.
    const QPainterPath outer = roundedRect(row, kCorner);
    const QPainterPath inner = roundedRect(row.adjusted(1, 1, -1, -1), kCorner - 1);
    const QPointF down(0, kRowHeight);
    const uint16_t borderUp = m.Solid(outer, QColor(0x48, 0x50, 0x5d));
    const uint16_t borderOver = m.Linear(outer, {0, 0}, down, {{0, kAccent}, {1, kAccentDark}});
    const uint16_t borderDown = m.Solid(outer, kAccentDark);
    const uint16_t faceUp =
        m.Linear(inner, {0, 0}, down, {{0, QColor(0x37, 0x3e, 0x4a)}, {1, QColor(0x29, 0x2e, 0x37)}});
    const uint16_t faceOver =
        m.Linear(inner, {0, 0}, down, {{0, QColor(0x44, 0x4f, 0x5f)}, {1, QColor(0x31, 0x39, 0x46)}});
    const uint16_t faceDown =
        m.Linear(inner, {0, 0}, down, {{0, QColor(0x1f, 0x3d, 0x63)}, {1, QColor(0x26, 0x4b, 0x78)}});
    const QPointF diskCentre(kDiskX, kRowHeight / 2);
    const uint16_t disk =
        m.Linear(circle(diskCentre, kDiskR), diskCentre - QPointF(0, kDiskR), diskCentre + QPointF(0, kDiskR),
                 {{0, QColor(0x5c, 0xb8, 0xfa)}, {1, QColor(0x18, 0x69, 0xc4)}});
    // A translucent ring one pixel wider than the disk, drawn under it so it shows as an outline.
    const uint16_t diskRing = m.Solid(circle(diskCentre, kDiskR + 1), QColor(0x0c, 0x0d, 0x10, 110));
    const QPointF chevronAt(kRowWidth - 16, kRowHeight / 2);
    const uint16_t chevronUp = m.Solid(chevron(chevronAt), QColor(0x6b, 0x74, 0x82));
    const uint16_t chevronOver = m.Solid(chevron(chevronAt), kAccent);
    const uint16_t chevronDown = m.Solid(chevron(chevronAt), kText);

    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& e = kEntries[i];
        // Only the play triangle is shifted, half a pixel right of the disk centre.
        const uint16_t icon = m.Solid(
            iconPath(e.icon).translated(diskCentre + (e.icon == Icon::Play ? QPointF(0.5, 0) : QPointF())),
            QColor(0xff, 0xff, 0xff));
        const uint16_t title =
            m.Text(boldId, bold, QString::fromUtf8(e.title), kTitleSize, kText, kTextX, 17);
        const uint16_t caption =
            m.Text(regularId, regular, QString::fromUtf8(e.caption), kCaptionSize, kTextDim, kTextX, 30.5);
        // A text character carries its own colour, so the lighter caption for the over and down
        // states is a second character rather than a recolouring.
        const uint16_t captionLit = m.Text(regularId, regular, QString::fromUtf8(e.caption), kCaptionSize,
                                           QColor(0xc4, 0xcb, 0xd6), kTextX, 30.5);

        // States: 1 up, 2 over, 4 down, 8 hit. Pressed, the content sinks a pixel.
        const int32_t sink = MovieComposer::Twips(1);
        // The first number is the state mask, so 3 shows in up and over and 4 only in down. The
        // hit record (8) holds the outer border alone, which makes the whole 359 by 38 rounded
        // rectangle clickable. Records ending in 0, sink are the pressed copies, moved down by
        // sink = 20 twips.
        std::vector<SwfWriter::ButtonRecord> records = {
            {1, borderUp, 1},      {2, borderOver, 1},    {4, borderDown, 1},
            {8, borderUp, 1},      {1, faceUp, 2},        {2, faceOver, 2},
            {4, faceDown, 2},      {3, diskRing, 3},      {4, diskRing, 3, 0, sink},
            {3, disk, 4},          {4, disk, 4, 0, sink}, {3, icon, 5},
            {4, icon, 5, 0, sink}, {3, title, 6},         {4, title, 6, 0, sink},
            {1, caption, 7},       {2, captionLit, 7},    {4, captionLit, 7, 0, sink},
            {1, chevronUp, 8},     {2, chevronOver, 8},   {4, chevronDown, 8, 0, sink},
        };
        swf_author::ActionWriter click;
        click.GetURL(e.url, e.target);
        // The composer has no helper for buttons, so the id comes straight from the shared counter
        // and the records go to the writer directly.
        const uint16_t button = m.NextId();
        w.DefineButton2(button, false, records, {{uint16_t(1u << kOnRelease), click}});
        // Row i lands at x 10, y 11 + 44 i, and the records' coordinates are relative to this
        // point.
        m.Place(button, depth++, kMargin, kTop + double(i) * (kRowHeight + kGap));
    }
    // One frame holds everything, and End finishes the file before the bytes are taken.
    w.ShowFrame();
    w.End();
    return w.Bytes();
}
