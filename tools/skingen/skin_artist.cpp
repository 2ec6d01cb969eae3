/*
 * Paints the skin's bitmaps for one Theme with QPainter. Draw maps a resource number to a member
 * that paints on a transparent premultiplied canvas. Most of these end with finish, which turns
 * the alpha coverage into opaque RGB32: mostly transparent pixels become the key colour
 * 0xFF00FFFF, and the other pixels are blended with a matte colour chosen to match what the piece
 * sits on. Window-sized images call clearMargin after painting ends and before finish. Kit wraps a
 * reference to the theme and holds the shared drawing routines for bodies, insets, grip dots and
 * button faces. Graphite and Ember fill in the two preset themes.
 */
#include "skin_artist.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// This is the same value that RleBitmapWriter keeps exact at palette index 0.
constexpr QRgb kKey = 0xFF00FFFF;

QImage canvas(int w, int h) {
    // The canvas is premultiplied ARGB and starts fully transparent, so any pixel left unpainted
    // becomes the key in finish.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Half-covered pixels become part of the outline, blended over the colour
// that lies behind them; the rest becomes the colour key.
QImage finish(const QImage& art, const QColor& matte) {
    // The result is fully opaque, so the only transparency left is the key colour.
    QImage out(art.size(), QImage::Format_RGB32);
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            // A pixel counts as inside the art only if its coverage is at least 128. Pixels below
            // that become the key, even where they were painted.
            if (a < 128) {
                d[x] = kKey;
                continue;
            }
            // Blends the straight (non-premultiplied) colour over the matte. For example, with a =
            // 200, c = 255 and m = 0, the result is 51000 / 255 = 200.
            const auto mix = [a](int c, int m) { return (c * a + m * (255 - a)) / 255; };
            QRgb c = qRgb(mix(qRed(s[x]), matte.red()), mix(qGreen(s[x]), matte.green()),
                          mix(qBlue(s[x]), matte.blue()));
            // A blended pixel that happens to equal the key is shifted one step in green, so it is
            // not made transparent.
            if ((c & 0xFFFFFF) == 0x00FFFF) c = qRgb(0, 254, 255);
            d[x] = c;
        }
    }
    return out;
}

// The last row and column of a window bitmap are margin, outside the window.
void clearMargin(QImage& img) {
    // Writes transparent pixels. finish must run after this to turn them into the key.
    for (int y = 0; y < img.height(); ++y) img.setPixel(img.width() - 1, y, 0);
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, img.height() - 1, 0);
}

QPainterPath outline(const QRectF& r, qreal corner, bool chamfer) {
    QPainterPath path;
    // A corner of zero or less gives a plain rectangle. This covers the inner bevel of a theme
    // with no corner, where corner - 1 is negative.
    if (corner <= 0) {
        path.addRect(r);
    } else if (chamfer) {
        // A cut-corner octagon: each corner is replaced by a 45-degree edge that reaches c along
        // both sides.
        const qreal c = corner;
        path.moveTo(r.left() + c, r.top());
        path.lineTo(r.right() - c, r.top());
        path.lineTo(r.right(), r.top() + c);
        path.lineTo(r.right(), r.bottom() - c);
        path.lineTo(r.right() - c, r.bottom());
        path.lineTo(r.left() + c, r.bottom());
        path.lineTo(r.left(), r.bottom() - c);
        path.lineTo(r.left(), r.top() + c);
        path.closeSubpath();
    } else {
        path.addRoundedRect(r, corner, corner);
    }
    return path;
}

QFont font(int px, bool bold = false) {
    // Sizes are set in pixels, so text metrics do not depend on screen DPI.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QPainter& prep(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    return p;
}

}  // namespace

// A gradient-shaded theme with rounded corners.
SkinArtist::Theme SkinArtist::Graphite() {
    Theme t;
    t.name = QStringLiteral("Graphite");
    t.bodyTop = QColor(0x3a, 0x40, 0x4b);
    t.bodyBottom = QColor(0x1d, 0x20, 0x26);
    t.rail = QColor(0x24, 0x28, 0x2f);
    t.edgeLight = QColor(0x5c, 0x65, 0x74);
    t.edgeDark = QColor(0x0c, 0x0d, 0x10);
    t.inset = QColor(0x0b, 0x0d, 0x10);
    t.insetBorder = QColor(0x45, 0x4c, 0x58);
    t.accent = QColor(0x3d, 0xa5, 0xf4);
    t.accentDark = QColor(0x1b, 0x5f, 0xb0);
    t.text = QColor(0xe8, 0xec, 0xf2);
    t.textDim = QColor(0x9a, 0xa3, 0xb2);
    t.button = QColor(0x3b, 0x42, 0x4e);
    t.buttonHover = QColor(0x52, 0x5c, 0x6c);
    t.corner = 14;
    t.chamfer = false;
    t.flat = false;
    return t;
}

// A flat theme with cut corners. bodyTop equals bodyBottom, but face ignores bodyBottom when flat
// is set.
SkinArtist::Theme SkinArtist::Ember() {
    Theme t;
    t.name = QStringLiteral("Ember");
    t.bodyTop = QColor(0x4a, 0x2a, 0x1c);
    t.bodyBottom = QColor(0x4a, 0x2a, 0x1c);
    t.rail = QColor(0x33, 0x1c, 0x12);
    t.edgeLight = QColor(0xa0, 0x5a, 0x2c);
    t.edgeDark = QColor(0x1a, 0x0c, 0x06);
    t.inset = QColor(0x14, 0x0a, 0x06);
    t.insetBorder = QColor(0x80, 0x48, 0x24);
    t.accent = QColor(0xff, 0x8c, 0x1a);
    t.accentDark = QColor(0xc0, 0x50, 0x10);
    t.text = QColor(0xff, 0xe8, 0xcc);
    t.textDim = QColor(0xd0, 0xa0, 0x78);
    t.button = QColor(0x5e, 0x36, 0x22);
    t.buttonHover = QColor(0x7a, 0x48, 0x2c);
    t.corner = 18;
    t.chamfer = true;
    t.flat = true;
    return t;
}

QImage SkinArtist::Draw(int resource) const {
    // Unknown numbers return a null QImage. The three family numbers share one painter, which is
    // given the number.
    switch (resource) {
    case 159: return frame();
    case 178: return toggles();
    case 145: return closeMin();
    case 228: return logo();
    case 132: return player();
    case 144: return playerButtons();
    case 157: return record();
    case 212: return mute();
    case 222: return zoom();
    case 180: return volumeLine();
    case 181: return volumeThumb();
    case 179: return progressTrack();
    case 182: return progressThumb();
    case 208: return library();
    case 209: return libraryButtons();
    case 234: return folderIcon();
    case 203:
    case 204:
    case 205: return familyIcon(resource);
    case 130: return browser();
    case 143: return browserButtons();
    default: return {};
    }
}

namespace {

// Shared pieces, parameterised by the theme.
struct Kit {
    // A reference to the theme, so a Kit must not outlive the Theme it was built from. Each
    // drawing member builds one from t_.
    const SkinArtist::Theme& t;

    QBrush face(qreal y0, qreal y1) const {
        // Flat themes get a solid fill. Otherwise the gradient runs from y0 to y1, passed as the
        // whole image height so it spans the full window.
        if (t.flat) return t.bodyTop;
        QLinearGradient g(0, y0, 0, y1);
        g.setColorAt(0, t.bodyTop);
        g.setColorAt(0.18, t.bodyTop.darker(118));
        g.setColorAt(1, t.bodyBottom);
        return g;
    }

    // The window body with its bevel.
    void body(QPainter& p, const QRectF& r, qreal frameHeight) const {
        const QPainterPath path = outline(r, t.corner, t.chamfer);
        p.fillPath(path, face(0, frameHeight));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(t.edgeDark, 1));
        // The half-pixel insets put the 1-pixel strokes on pixel centres. The light inner line
        // sits one pixel inside the dark outer one, with a corner one smaller so the curves stay
        // parallel.
        p.drawPath(outline(r.adjusted(0.5, 0.5, -0.5, -0.5), t.corner, t.chamfer));
        p.setPen(QPen(t.edgeLight, 1));
        p.drawPath(outline(r.adjusted(1.5, 1.5, -1.5, -1.5), t.corner - 1, t.chamfer));
        p.restore();
    }

    // A pane's body (corner 10) with a flat band across it, the control deck
    // or the title strip, lit along the line at `lineY`.
    void bandedBody(QPainter& p, const QRectF& r, qreal frameHeight, const QRectF& band, qreal lineY) const {
        // The corner is fixed at 10, whatever the theme's corner.
        const QPainterPath path = outline(r, 10, t.chamfer);
        p.fillPath(path, face(0, frameHeight));
        p.save();
        // The clip keeps the band and its line inside the rounded or cut outline.
        p.setClipPath(path);
        p.fillRect(band, t.rail);
        p.setPen(QPen(t.edgeLight, 1));
        p.drawLine(QPointF(band.left(), lineY), QPointF(band.right(), lineY));
        p.restore();
        p.setPen(QPen(t.edgeDark, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, t.chamfer));
    }

    void inset(QPainter& p, const QRectF& r, qreal radius) const {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(t.edgeDark);
        // Three stacked fills: a dark ring 1 pixel wide, then a border ring 1 pixel wide, then the
        // well. Each radius grows with its offset so the rings stay even around the corners.
        p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
        p.setBrush(t.insetBorder);
        p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
        p.setBrush(t.inset);
        p.drawRoundedRect(r, radius, radius);
        p.restore();
    }

    void gripDots(QPainter& p, int right, int bottom) const {
        p.save();
        p.setPen(Qt::NoPen);
        // Draws 1+2+3+4 = 10 dots on a 4-pixel pitch that fill the lower-right corner. i = 0 gives
        // the single dot at (right-4, bottom-4), and i = 3 spans from (right-16, bottom-4) to
        // (right-4, bottom-16).
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j <= i; ++j) {
                const QPointF c(right - 4 - 4 * (i - j), bottom - 4 - 4 * j);
                p.setBrush(t.edgeDark);
                // A dark dot offset by 0.6 pixels under each light dot acts as its shadow.
                p.drawEllipse(c + QPointF(0.6, 0.6), 1.1, 1.1);
                p.setBrush(t.textDim);
                p.drawEllipse(c, 1.0, 1.0);
            }
        p.restore();
    }

    // Round or cut-corner button face: look 0 normal, 1 disabled, 2 raised.
    void buttonFace(QPainter& p, const QRectF& r, int look, bool accent, qreal radius) const {
        // Later checks override earlier ones: raised picks the hover or accent colour, and
        // disabled always uses the rail colour, even for accent buttons. Look values other than 1
        // and 2 draw as normal.
        QColor base = accent ? t.accentDark : t.button;
        if (look == 2) base = accent ? t.accent : t.buttonHover;
        if (look == 1) base = t.rail;
        const QPainterPath path = outline(r, radius, t.chamfer);
        if (t.flat) {
            p.fillPath(path, base);
        } else {
            // A vertical gradient that is lighter at the top, base in the middle and darker at the
            // bottom.
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, base.lighter(135));
            g.setColorAt(0.5, base);
            g.setColorAt(1, base.darker(130));
            p.fillPath(path, g);
        }
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look == 2 ? t.accent.lighter(130) : t.edgeDark, 1));
        p.drawPath(outline(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, t.chamfer));
        p.restore();
    }

    // Disabled glyphs use a darkened dim text colour. Every other look uses the full text colour.
    QColor glyphColour(int look) const { return look == 1 ? t.textDim.darker(160) : t.text; }
};

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// Transport glyphs in a box centred on c with half size s.
void transportGlyph(QPainter& p, int which, QPointF c, qreal s, const QColor& col) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // Values outside 0 to 6 draw nothing. The order matches the columns of playerButtons.
    switch (which) {
    case 0:  // previous
        p.drawRect(QRectF(c.x() - s, c.y() - s, s * 0.35, 2 * s));
        p.drawPath(
            triangle({c.x() + s * 0.9, c.y() - s}, {c.x() + s * 0.9, c.y() + s}, {c.x() - s * 0.55, c.y()}));
        break;
    case 1:  // rewind
        p.drawPath(triangle({c.x(), c.y() - s}, {c.x(), c.y() + s}, {c.x() - s * 1.1, c.y()}));
        p.drawPath(triangle({c.x() + s * 1.1, c.y() - s}, {c.x() + s * 1.1, c.y() + s}, {c.x(), c.y()}));
        break;
    case 2:  // play
        p.drawPath(triangle({c.x() - s * 0.6, c.y() - s * 1.1}, {c.x() - s * 0.6, c.y() + s * 1.1},
                            {c.x() + s * 1.05, c.y()}));
        break;
    case 3:  // pause
        p.drawRoundedRect(QRectF(c.x() - s * 0.85, c.y() - s, s * 0.6, 2 * s), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + s * 0.25, c.y() - s, s * 0.6, 2 * s), 1, 1);
        break;
    case 4:  // stop
        p.drawRoundedRect(QRectF(c.x() - s * 0.85, c.y() - s * 0.85, s * 1.7, s * 1.7), 1.5, 1.5);
        break;
    case 5:  // forward
        p.drawPath(triangle({c.x(), c.y() - s}, {c.x(), c.y() + s}, {c.x() + s * 1.1, c.y()}));
        p.drawPath(triangle({c.x() - s * 1.1, c.y() - s}, {c.x() - s * 1.1, c.y() + s}, {c.x(), c.y()}));
        break;
    case 6:  // next
        p.drawRect(QRectF(c.x() + s * 0.65, c.y() - s, s * 0.35, 2 * s));
        p.drawPath(
            triangle({c.x() - s * 0.9, c.y() - s}, {c.x() - s * 0.9, c.y() + s}, {c.x() + s * 0.55, c.y()}));
        break;
    }
    p.restore();
}

void speaker(QPainter& p, QPointF c, const QColor& col, bool muted, const QColor& mark) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    QPainterPath body;
    body.moveTo(c.x() - 6, c.y() - 2.5);
    body.lineTo(c.x() - 3, c.y() - 2.5);
    body.lineTo(c.x() + 1, c.y() - 6);
    body.lineTo(c.x() + 1, c.y() + 6);
    body.lineTo(c.x() - 3, c.y() + 2.5);
    body.lineTo(c.x() - 6, c.y() + 2.5);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // The muted form draws a cross in mark instead of the sound waves.
    if (muted) {
        p.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() + 3, c.y() - 3), QPointF(c.x() + 8, c.y() + 3));
        p.drawLine(QPointF(c.x() + 3, c.y() + 3), QPointF(c.x() + 8, c.y() - 3));
    } else {
        p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The angles are in sixteenths of a degree. Each arc covers -50 to +50 degrees, so the
        // waves open to the right of the body.
        p.drawArc(QRectF(c.x() - 3, c.y() - 4, 8, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(c.x() - 4, c.y() - 7, 13, 14), -50 * 16, 100 * 16);
    }
    p.restore();
}

void magnifier(QPainter& p, QPointF c, const QColor& col, bool plus) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(col, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(c, 5, 5);
    p.drawLine(c + QPointF(3.8, 3.8), c + QPointF(7.5, 7.5));
    p.setPen(QPen(col, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The bar is always drawn. plus adds the upright stroke that turns it into a plus sign.
    p.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
    if (plus) p.drawLine(c + QPointF(0, -2.5), c + QPointF(0, 2.5));
    p.restore();
}

// Small icons of the pane buttons.
void paneIcon(QPainter& p, int which, QPointF c, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Values 0 to 4 follow the row order of toggles. Other values draw nothing.
    switch (which) {
    case 0: {  // guide: compass
        p.drawEllipse(c, 6.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        // The needle: the half pointing north-east filled, the other half outlined.
        p.drawPath(triangle(c + QPointF(3.8, -3.8), c + QPointF(1.4, 1.4), c + QPointF(-1.4, -1.4)));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(col, 1.0));
        p.drawPath(triangle(c + QPointF(-3.8, 3.8), c + QPointF(1.4, 1.4), c + QPointF(-1.4, -1.4)));
        break;
    }
    case 1:  // player: screen with play
        p.drawRoundedRect(QRectF(c.x() - 7, c.y() - 5.5, 14, 11), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPath(triangle(c + QPointF(-2, -3), c + QPointF(-2, 3), c + QPointF(3, 0)));
        break;
    case 2:  // browser: globe
        p.drawEllipse(c, 6.5, 6.5);
        p.drawEllipse(c, 3, 6.5);
        p.drawLine(c + QPointF(-6.5, 0), c + QPointF(6.5, 0));
        break;
    case 3:  // library: stacked records
        p.drawRoundedRect(QRectF(c.x() - 6.5, c.y() - 6, 4, 12), 1, 1);
        p.drawRoundedRect(QRectF(c.x() - 1.5, c.y() - 6, 4, 12), 1, 1);
        p.save();
        p.translate(c + QPointF(5, 0));
        p.rotate(-15);
        p.drawRoundedRect(QRectF(-1.5, -6, 3.5, 12), 1, 1);
        p.restore();
        break;
    case 4:  // search
        p.drawEllipse(c + QPointF(-1.5, -1.5), 4.5, 4.5);
        p.drawLine(c + QPointF(1.8, 1.8), c + QPointF(6, 6));
        break;
    }
    p.restore();
}

}  // namespace

QImage SkinArtist::frame() const {
    // The body is drawn one pixel smaller than the image, leaving the last row and column to
    // clearMargin.
    const int W = 481, H = 284;
    Kit k{t_};
    QImage img = canvas(W, H);
    QPainter p(&img);
    prep(p);
    const QRectF body(0, 0, W - 1, H - 1);
    k.body(p, body, H);

    // Side rail behind the pane buttons.
    p.setPen(Qt::NoPen);
    // The rail is filled without an outline. Only its right edge gets a dark line.
    QPainterPath rail = outline(QRectF(2, 52, 80, 218), 8, t_.chamfer);
    p.fillPath(rail, t_.rail);
    p.setPen(QPen(t_.edgeDark, 1));
    p.drawLine(QPointF(81.5, 54), QPointF(81.5, 268));

    // Title, left of the stretch column.
    p.setFont(font(13, true));
    p.setPen(t_.text);
    p.drawText(QRectF(92, 8, 150, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Myravia"));
    p.setFont(font(13));
    p.setPen(t_.textDim);
    p.drawText(QRectF(154, 8, 80, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Player"));
    // A thin accent under the title bar.
    p.setPen(QPen(t_.accent, 1));
    p.drawLine(QPointF(92, 33.5), QPointF(150, 33.5));

    // The pane area (the panes cover it).
    k.inset(p, QRectF(82, 39, 380, 224), 6);
    k.gripDots(p, W - 2, H - 2);
    p.end();
    clearMargin(img);
    // The rail colour is the matte, so edge pixels blend towards the rail.
    return finish(img, t_.rail);
}

QImage SkinArtist::toggles() const {
    Kit k{t_};
    // 3 columns of 78 by 5 rows of 35. Each button is 74 by 31, with 2 pixels around it.
    QImage img = canvas(234, 175);
    QPainter p(&img);
    prep(p);
    const char* labels[5] = {"Guide", "Player", "Browser", "Library", "Search"};
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF cell(col * 78 + 2, row * 35 + 2, 74, 31);
            // Columns: normal, disabled (the pane now shown), raised.
            if (col == 1) {
                // The shown pane's button is filled with the accent colours rather than a
                // buttonFace look, with a light accent edge.
                QPainterPath path = outline(cell, 8, t_.chamfer);
                if (t_.flat) {
                    p.fillPath(path, t_.accentDark);
                } else {
                    QLinearGradient g(cell.topLeft(), cell.bottomLeft());
                    g.setColorAt(0, t_.accent);
                    g.setColorAt(1, t_.accentDark);
                    p.fillPath(path, g);
                }
                p.setPen(QPen(t_.accent.lighter(140), 1));
                p.setBrush(Qt::NoBrush);
                p.drawPath(outline(cell.adjusted(0.5, 0.5, -0.5, -0.5), 8, t_.chamfer));
            } else {
                k.buttonFace(p, cell, col == 2 ? 2 : 0, false, 8);
            }
            // Normal buttons use dimmed text in a regular weight. Disabled and raised buttons use
            // full text in bold.
            const QColor ink = col == 0 ? t_.textDim.lighter(115) : t_.text;
            paneIcon(p, row, QPointF(cell.left() + 14, cell.center().y()), ink);
            p.setPen(ink);
            p.setFont(font(10, col != 0));
            p.drawText(QRectF(cell.left() + 24, cell.top(), cell.width() - 25, cell.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(labels[row]));
        }
    }
    p.end();
    return finish(img, t_.rail);
}

QImage SkinArtist::closeMin() const {
    // 5 columns of 14 by 3 rows of 15. Each button is a 12-pixel circle, or a cut-corner square in
    // chamfered themes.
    QImage img = canvas(70, 45);
    QPainter p(&img);
    prep(p);
    for (int col = 0; col < 5; ++col) {
        for (int look = 0; look < 3; ++look) {
            const QPointF c(col * 14 + 7, look * 15 + 7.5);
            // Raised buttons take the accent colour, except the last column, which is red.
            // Disabled buttons use the rail colour.
            QColor fill = look == 2 ? (col == 4 ? QColor(0xe8, 0x4a, 0x4a) : t_.accent) : t_.button;
            if (look == 1) fill = t_.rail;
            p.setPen(QPen(t_.edgeDark, 1));
            p.setBrush(fill);
            if (t_.chamfer) p.drawPath(outline(QRectF(c.x() - 6, c.y() - 6, 12, 12), 3, true));
            else
                p.drawEllipse(c, 6, 6);
            // Glyphs are dimmed only in the disabled row.
            const QColor ink = look == 1 ? t_.textDim.darker(150) : t_.text;
            p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            switch (col) {
            case 0:
                p.setFont(font(9, true));
                p.drawText(QRectF(c.x() - 6, c.y() - 6, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
                break;
            case 1:
                p.drawRect(QRectF(c.x() - 3.5, c.y() - 1.5, 5, 5));
                p.drawLine(QPointF(c.x() - 1.5, c.y() - 3.5), QPointF(c.x() + 3.5, c.y() - 3.5));
                p.drawLine(QPointF(c.x() + 3.5, c.y() - 3.5), QPointF(c.x() + 3.5, c.y() + 1.5));
                break;
            case 2: p.drawLine(QPointF(c.x() - 3, c.y() + 2.5), QPointF(c.x() + 3, c.y() + 2.5)); break;
            case 3: p.drawRect(QRectF(c.x() - 3, c.y() - 3, 6, 6)); break;
            case 4:
                p.drawLine(QPointF(c.x() - 2.8, c.y() - 2.8), QPointF(c.x() + 2.8, c.y() + 2.8));
                p.drawLine(QPointF(c.x() - 2.8, c.y() + 2.8), QPointF(c.x() + 2.8, c.y() - 2.8));
                break;
            }
        }
    }
    p.end();
    return finish(img, t_.bodyTop);
}

QImage SkinArtist::logo() const {
    Kit k{t_};
    QImage img = canvas(73, 43);
    QPainter p(&img);
    prep(p);
    // The same face as the main window below it (the logo sits at 5, 4).
    p.translate(-5, -4);
    p.fillRect(QRectF(5, 4, 73, 43), k.face(0, 284));
    p.translate(5, 4);
    // Emblem: a rounded square with a play mark and a sound wave.
    const QRectF e(2, 4, 26, 26);
    QLinearGradient g(e.topLeft(), e.bottomRight());
    g.setColorAt(0, t_.accent.lighter(120));
    g.setColorAt(1, t_.accentDark);
    QPainterPath em = outline(e, 7, t_.chamfer);
    // In flat themes the emblem is a solid accent fill. Otherwise it is a diagonal gradient.
    p.fillPath(em, t_.flat ? QBrush(t_.accent) : QBrush(g));
    p.setPen(Qt::NoPen);
    p.setBrush(t_.text);
    p.drawPath(triangle({10, 10}, {10, 24}, {21, 17}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t_.text, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(24, 7, 12, 20), -55 * 16, 110 * 16);
    p.drawArc(QRectF(24, 2, 18, 30), -50 * 16, 100 * 16);
    p.setPen(t_.text);
    p.setFont(font(10, true));
    p.drawText(QRectF(0, 31, 73, 12), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("MYRAVIA"));
    p.end();
    return finish(img, t_.bodyTop);
}

QImage SkinArtist::player() const {
    const int W = 380, H = 224;
    Kit k{t_};
    QImage img = canvas(W, H);
    QPainter p(&img);
    prep(p);
    // Control deck at the bottom: a flat band the sliders sit on.
    k.bandedBody(p, QRectF(0, 0, W - 1, H - 1), H, QRectF(0, 179, W, H - 179), 178.5);

    // Video area and the display panel.
    k.inset(p, QRectF(15, 6, 231, 171), 3);
    // Ends above the tear rows (154 to 156), which repeat when the pane grows.
    k.inset(p, QRectF(266, 4, 97, 147), 4);
    // Transport well.
    p.setPen(Qt::NoPen);
    // This darker rail colour is also the matte in playerButtons, and the next one is the matte in
    // mute, so those buttons blend into the wells.
    p.setBrush(t_.rail.darker(140));
    p.drawPath(outline(QRectF(29, 191, 209, 33), 8, t_.chamfer));
    p.setBrush(t_.rail.darker(125));
    p.drawPath(outline(QRectF(259, 192, 32, 32), 8, t_.chamfer));
    k.gripDots(p, W - 2, H - 2);
    p.end();
    clearMargin(img);
    // The matte is the inset colour.
    return finish(img, t_.inset);
}

QImage SkinArtist::playerButtons() const {
    Kit k{t_};
    // 7 columns of 29 by 3 rows of 30, with the looks normal, disabled and raised from top to
    // bottom.
    QImage img = canvas(203, 90);
    QPainter p(&img);
    prep(p);
    for (int col = 0; col < 7; ++col) {
        for (int look = 0; look < 3; ++look) {
            const QRectF cell(col * 29, look * 30, 29, 30);
            const QRectF r = cell.adjusted(1.5, 2, -1.5, -2);
            // Column 2 (play) is the accent button, and its glyph is drawn one unit larger.
            k.buttonFace(p, r, look, col == 2, 13);
            transportGlyph(p, col, r.center(), col == 2 ? 6 : 5, k.glyphColour(look));
        }
    }
    p.end();
    return finish(img, t_.rail.darker(140));
}

QImage SkinArtist::record() const {
    Kit k{t_};
    QImage img = canvas(22, 51);
    QPainter p(&img);
    prep(p);
    // The rows are not in buttonFace look order: the second row is raised and the third is
    // disabled.
    const int looks[3] = {0, 2, 1};  // normal, raised/pushed, disabled
    for (int i = 0; i < 3; ++i) {
        const QRectF r(1, i * 17 + 1, 20, 15);
        k.buttonFace(p, r, looks[i], false, 7);
        p.setPen(Qt::NoPen);
        // The red dot turns dim grey only in the disabled row.
        p.setBrush(looks[i] == 1 ? t_.textDim.darker(150) : QColor(0xe8, 0x3c, 0x3c));
        p.drawEllipse(r.center(), 4, 4);
    }
    p.end();
    return finish(img, t_.rail);
}

QImage SkinArtist::mute() const {
    Kit k{t_};
    // 2 columns by 3 rows of 26-pixel cells, each holding a 24-pixel round button.
    QImage img = canvas(52, 78);
    QPainter p(&img);
    prep(p);
    // Rows: normal, disabled, raised; columns: sound on, muted.
    const int looks[3] = {0, 1, 2};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            const QRectF r(col * 26 + 1, row * 26 + 1, 24, 24);
            k.buttonFace(p, r, looks[row], false, 12);
            const QColor ink = k.glyphColour(looks[row]);
            const QColor mark = looks[row] == 1 ? ink : QColor(0xf0, 0x50, 0x50);
            // Shifted 1.5 pixels left so the body and its waves sit centred together.
            speaker(p, r.center() - QPointF(1.5, 0), ink, col == 1, mark);
        }
    p.end();
    return finish(img, t_.rail.darker(125));
}

QImage SkinArtist::zoom() const {
    Kit k{t_};
    QImage img = canvas(79, 63);
    QPainter p(&img);
    prep(p);
    for (int look = 0; look < 3; ++look) {
        // Each of the three rows is 21 pixels high, in look order normal, disabled, raised.
        const qreal y = look * 21 + 1.5;
        // Zoom-out on the left (38 wide), zoom-in on the right (41 wide): one pill.
        p.save();
        p.setClipRect(QRectF(0, look * 21, 38, 21));
        // The same 60-wide pill is drawn twice, shifted and clipped at x = 38. Each half keeps its
        // own rounded outer end and a straight inner cut, and the dark line marks the join.
        k.buttonFace(p, QRectF(1, y, 60, 18), look, false, 9);
        p.restore();
        p.save();
        p.setClipRect(QRectF(38, look * 21, 41, 21));
        k.buttonFace(p, QRectF(18, y, 60, 18), look, false, 9);
        p.restore();
        p.setPen(QPen(t_.edgeDark, 1));
        p.drawLine(QPointF(38, y + 2), QPointF(38, y + 16));
        magnifier(p, QPointF(17, y + 8), k.glyphColour(look), false);
        magnifier(p, QPointF(55, y + 8), k.glyphColour(look), true);
    }
    p.end();
    return finish(img, t_.bodyBottom);
}

QImage SkinArtist::volumeLine() const {
    // An opaque image filled with the rail colour that skips finish, so it contains no key pixels.
    QImage img(100, 32, QImage::Format_RGB32);
    img.fill(t_.rail);
    QPainter p(&img);
    prep(p);
    // Fourteen bars for the fourteen positions, louder to the right.
    for (int i = 0; i < 14; ++i) {
        const qreal x = 6 + i * 5.6;
        const qreal h = 4 + i * 1.1;
        // The darkening factor goes from 140 at the first bar to 101 at the last, so bars get
        // lighter to the right. Bar heights go from 4 to 18.3, all ending at y = 23.
        QColor c = t_.flat ? t_.accentDark : t_.accentDark.darker(140 - i * 3);
        p.fillRect(QRectF(x, 23 - h, 3.2, h), c);
    }
    p.end();
    return img;
}

QImage SkinArtist::volumeThumb() const {
    // Two 12-pixel rows: resting on top, under the mouse below.
    QImage img = canvas(11, 24);
    QPainter p(&img);
    prep(p);
    // A round knob: light when resting, the accent colour under the mouse.
    for (int look = 0; look < 2; ++look) {
        const QPointF c(5.5, look * 12 + 6);
        const QColor base = look ? t_.accent : t_.text.darker(110);
        p.setPen(QPen(t_.edgeDark, 1));
        if (t_.flat) {
            p.setBrush(base);
        } else {
            QRadialGradient g(c - QPointF(1.5, 1.5), 6);
            g.setColorAt(0, base.lighter(125));
            g.setColorAt(1, base.darker(125));
            p.setBrush(g);
        }
        p.drawEllipse(c, 4.8, 4.8);
        p.setPen(Qt::NoPen);
        p.setBrush(look ? t_.text : t_.accentDark);
        p.drawEllipse(c, 1.4, 1.4);
    }
    p.end();
    return finish(img, t_.rail);
}

QImage SkinArtist::progressTrack() const {
    // Opaque and without finish, so the only key pixels are the two marks set below.
    QImage img(240, 11, QImage::Format_RGB32);
    img.fill(t_.rail);
    QPainter p(&img);
    prep(p);
    const QRectF groove(2, 2, 236, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(t_.edgeDark);
    p.drawRoundedRect(groove, 2.5, 2.5);
    p.setBrush(t_.inset);
    p.drawRoundedRect(groove.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setPen(QPen(t_.edgeLight, 1));
    p.drawLine(QPointF(4, 7.5), QPointF(236, 7.5));
    p.end();
    // The stretchable middle lies between the two marks.
    img.setPixel(33, 0, 0xFF00FFFF);
    img.setPixel(46, 0, 0xFF00FFFF);
    return img;
}

QImage SkinArtist::progressThumb() const {
    // Drawn without prep, so the lines are not antialiased. They run from x = 1 to 9, leaving the
    // end pixels in the plain accent colour.
    QImage img(11, 5, QImage::Format_RGB32);
    img.fill(t_.accent);
    QPainter p(&img);
    p.setPen(t_.accent.lighter(140));
    p.drawLine(1, 0, 9, 0);
    p.setPen(t_.accentDark);
    p.drawLine(1, 4, 9, 4);
    p.end();
    return img;
}

QImage SkinArtist::library() const {
    const int W = 380, H = 229;
    Kit k{t_};
    QImage img = canvas(W, H);
    QPainter p(&img);
    prep(p);
    // The band is the top 33 pixels, with its light line just below it at 33.5.
    k.bandedBody(p, QRectF(0, 0, W - 1, H - 1), H, QRectF(0, 0, W, 33), 33.5);
    k.inset(p, QRectF(7, 37, 356, 144), 3);
    p.setPen(t_.textDim);
    p.setFont(font(11, true));
    p.drawText(QRectF(10, 188, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Media Library"));
    k.gripDots(p, W - 2, H - 2);
    p.end();
    clearMargin(img);
    return finish(img, t_.inset);
}

namespace {

// Glyphs of the library pane's bar, in column order: search, open, play,
// play all, move up, move down, new folder.
void libraryGlyph(QPainter& p, int which, QPointF c, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    auto folder = [&](QPointF o) {
        QPainterPath f;
        f.moveTo(o + QPointF(-7, -4));
        f.lineTo(o + QPointF(-3, -4));
        f.lineTo(o + QPointF(-1.5, -2.5));
        f.lineTo(o + QPointF(7, -2.5));
        f.lineTo(o + QPointF(7, 5));
        f.lineTo(o + QPointF(-7, 5));
        f.closeSubpath();
        p.drawPath(f);
    };
    // Values outside 0 to 6 draw nothing.
    switch (which) {
    case 0:  // search
        p.drawEllipse(c + QPointF(-1.5, -1.5), 4.5, 4.5);
        p.drawLine(c + QPointF(1.8, 1.8), c + QPointF(6, 6));
        break;
    case 1:  // open: a folder with an arrow out of it
        folder(c + QPointF(0, 1));
        p.drawLine(c + QPointF(0, 4), c + QPointF(0, -7));
        p.drawLine(c + QPointF(-3, -4), c + QPointF(0, -7));
        p.drawLine(c + QPointF(3, -4), c + QPointF(0, -7));
        break;
    case 2:  // play
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPath(triangle(c + QPointF(-4, -6), c + QPointF(-4, 6), c + QPointF(6, 0)));
        break;
    case 3:  // play all: play beside list lines
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPath(triangle(c + QPointF(-7, -5), c + QPointF(-7, 5), c + QPointF(0, 0)));
        p.drawRect(QRectF(c.x() + 2, c.y() - 5, 6, 1.8));
        p.drawRect(QRectF(c.x() + 2, c.y() - 1, 6, 1.8));
        p.drawRect(QRectF(c.x() + 2, c.y() + 3, 6, 1.8));
        break;
    case 4:  // move up
    case 5:  // move down
    {
        // Cases 4 and 5 share code: d = -1 flips the arrow so its shaft and head point up, and d =
        // 1 points them down.
        const qreal d = which == 4 ? -1 : 1;
        p.drawLine(c + QPointF(0, -6 * d), c + QPointF(0, 6 * d));
        p.drawLine(c + QPointF(-4.5, 1.5 * d), c + QPointF(0, 6 * d));
        p.drawLine(c + QPointF(4.5, 1.5 * d), c + QPointF(0, 6 * d));
        break;
    }
    case 6:  // new folder
        folder(c + QPointF(-1, 1));
        p.drawLine(c + QPointF(5, -8), c + QPointF(5, -2));
        p.drawLine(c + QPointF(2, -5), c + QPointF(8, -5));
        break;
    }
    p.restore();
}

}  // namespace

QImage SkinArtist::libraryButtons() const {
    // Seven columns of 30 by 26, rows normal, disabled, raised/pushed. The
    // ground is the header band of the library pane: the bar takes its colour
    // from pixel (2, 2).
    const int w = 30, h = 26;
    Kit k{t_};
    // The canvas is 210 by 78. It is filled with the rail colour below, so every pixel is opaque
    // and finish adds no key pixels.
    QImage img = canvas(7 * w, 3 * h);
    QPainter p(&img);
    prep(p);
    p.fillRect(img.rect(), t_.rail);
    for (int look = 0; look < 3; ++look) {
        for (int col = 0; col < 7; ++col) {
            const QRectF cell(col * w + 2, look * h + 2, w - 4, h - 4);
            // Columns 2 and 3 (play and play all) are accent buttons.
            k.buttonFace(p, cell, look, col == 2 || col == 3, 6);
            libraryGlyph(p, col, cell.center(), k.glyphColour(look));
        }
    }
    p.end();
    return finish(img, t_.rail);
}

QImage SkinArtist::folderIcon() const {
    // The colours do not depend on the theme, and the image skips finish, keeping real alpha
    // instead of the key colour.
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prep(p);
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x6a, 0x1c), 1));
    p.setBrush(QColor(0xe8, 0xb8, 0x40));
    p.drawPath(back);
    p.setBrush(QColor(0xf6, 0xd0, 0x62));
    p.drawRect(QRectF(1.5, 6.5, 13, 7));
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

QImage SkinArtist::familyIcon(int resource) const {
    // 203 Quicktime, 204 Real Media, 205 Windows Media: a letter on a tile.
    struct Look {
        QColor tile;
        const char* letter;
    };
    // Any number other than 203 or 204 gets the third tile.
    const Look look = resource == 203   ? Look{QColor(0x3a, 0x8f, 0xd8), "Q"}
                      : resource == 204 ? Look{QColor(0x2f, 0x6a, 0xc8), "R"}
                                        : Look{QColor(0xd8, 0x4a, 0x2f), "W"};
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prep(p);
    p.setPen(QPen(look.tile.darker(160), 1));
    p.setBrush(look.tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    p.setFont(font(11, true));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(look.letter));
    p.end();
    // Like folderIcon, this keeps real alpha rather than the key colour.
    return img.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// Back, forward, stop, refresh, home, print, open URL, centred on c.
void browserGlyph(QPainter& p, int which, QPointF c, const QColor& col) {
    p.save();
    p.setPen(QPen(col, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case 0:    // back
    case 1: {  // forward
        const qreal d = which == 0 ? -1 : 1;
        p.drawLine(c + QPointF(-7 * d, 0), c + QPointF(7 * d, 0));
        p.drawLine(c + QPointF(7 * d, 0), c + QPointF(2 * d, -5));
        p.drawLine(c + QPointF(7 * d, 0), c + QPointF(2 * d, 5));
        break;
    }
    case 2:  // stop
        p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
        p.drawLine(c + QPointF(5, -5), c + QPointF(-5, 5));
        break;
    case 3: {  // refresh: an open circle with an arrow head
        // The arc starts at 60 degrees and covers 280, leaving an 80-degree gap at the top right
        // where the filled arrowhead sits.
        p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPath(triangle(c + QPointF(1, -9.5), c + QPointF(1, -2.5), c + QPointF(6, -6)));
        break;
    }
    case 4:  // home
        p.drawLine(c + QPointF(-8, -1), c + QPointF(0, -8));
        p.drawLine(c + QPointF(0, -8), c + QPointF(8, -1));
        p.drawPolyline(
            QPolygonF{c + QPointF(-5, -3), c + QPointF(-5, 7), c + QPointF(5, 7), c + QPointF(5, -3)});
        p.drawLine(c + QPointF(0, 7), c + QPointF(0, 3));
        break;
    case 5:  // print
        p.drawRect(QRectF(c.x() - 8, c.y() - 3, 16, 8));
        p.drawPolyline(
            QPolygonF{c + QPointF(-4, -3), c + QPointF(-4, -8), c + QPointF(4, -8), c + QPointF(4, -3)});
        p.drawPolyline(
            QPolygonF{c + QPointF(-4, 3), c + QPointF(-4, 8), c + QPointF(4, 8), c + QPointF(4, 3)});
        break;
    case 6:  // open URL: a globe
        p.drawEllipse(c, 7.5, 7.5);
        p.drawEllipse(c, 3, 7.5);
        p.drawLine(c + QPointF(-7.5, 0), c + QPointF(7.5, 0));
        break;
    case 7:  // search: a magnifying glass
        p.drawEllipse(c + QPointF(-2, -2), 5.5, 5.5);
        p.drawLine(c + QPointF(2, 2), c + QPointF(7, 7));
        break;
    }
    p.restore();
}

}  // namespace

QImage SkinArtist::browserButtons() const {
    // Eight columns of 44 by 32, rows normal, raised, pushed and disabled,
    // on the ground of the browser window's button well.
    const int w = 44, h = 32;
    Kit k{t_};
    // The canvas is 352 by 128. It is filled with the rail colour below, so no key pixels appear
    // unless a blended colour equals cyan.
    QImage img = canvas(8 * w, 4 * h);
    QPainter p(&img);
    prep(p);
    p.fillRect(img.rect(), t_.rail);
    // Rows 1 and 2 use the same raised face. Row 2 shifts the face and glyph one pixel right and
    // down to look pushed.
    const int looks[] = {0, 2, 2, 1};  // the face each row wears
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 8; ++col) {
            const QRectF cell(col * w + 2, row * h + 2, w - 4, h - 4);
            k.buttonFace(p, cell.translated(row == 2 ? 1 : 0, row == 2 ? 1 : 0), looks[row], false, 6);
            browserGlyph(p, col, cell.center() + QPointF(row == 2 ? 1 : 0, row == 2 ? 1 : 0),
                         k.glyphColour(looks[row]));
        }
    }
    p.end();
    return finish(img, t_.rail);
}

QImage SkinArtist::browser() const {
    const int W = 474, H = 290;
    Kit k{t_};
    QImage img = canvas(W, H);
    QPainter p(&img);
    prep(p);
    const QRectF body(0, 0, W - 1, H - 1);
    k.body(p, body, H);
    // Button well, window-button well and the page area.
    p.setPen(Qt::NoPen);
    p.setBrush(t_.rail);
    // Both wells are plain rail fills with no outline. The page area below is an inset with a
    // radius of 3.
    p.drawPath(outline(QRectF(14, 2, 360, 37), 8, t_.chamfer));
    p.drawPath(outline(QRectF(410, 3, 55, 21), 8, t_.chamfer));
    p.setPen(t_.textDim);
    p.setFont(font(10, true));
    p.drawText(QRectF(376, 26, 84, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Browser"));
    k.inset(p, QRectF(14, 53, 446, 217), 3);
    k.gripDots(p, W - 2, H - 2);
    p.end();
    clearMargin(img);
    // Like frame, this clears the margin before finish, so the last row and column become the key.
    return finish(img, t_.rail);
}
