/*
 * Paints the playback subsystem's bitmaps in code with QPainter, choosing the picture by resource
 * id, instead of loading them from files. Each case starts from a black canvas of fixed size and
 * draws green shapes, or red ones for a missing player. An id not listed gives a null QImage,
 * which EngineWidget treats as no bitmap. The note and "More Info" helpers are shared, so the lit
 * button and the CD track picture use the same shapes.
 */
#include "engine_bitmaps.h"

#include "engines/engine_ids.h"

#include <QPainter>
#include <QPainterPath>

namespace myravia {

namespace {

// RGB32 has no alpha channel. The black fill makes every unpainted pixel match the black that
// EngineWidget paints around the bitmap.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Two filled ellipses form the note heads: one at `at`, the other 30 right and 6 up. Their stems
// rise 40 units, and a beam twice as thick joins the stem tops. Every length is multiplied by
// scale; at (28, 56) with scale 1, the stem tops land at (36, 16) and (66, 10).
void drawNote(QPainter& p, QPointF at, qreal scale, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at, 9 * scale, 7 * scale);
    p.drawEllipse(at + QPointF(30 * scale, -6 * scale), 9 * scale, 7 * scale);
    p.setPen(QPen(color, 3 * scale));
    p.drawLine(at + QPointF(8 * scale, 0), at + QPointF(8 * scale, -40 * scale));
    p.drawLine(at + QPointF(38 * scale, -6 * scale), at + QPointF(38 * scale, -46 * scale));
    p.setPen(QPen(color, 6 * scale));
    p.drawLine(at + QPointF(8 * scale, -40 * scale), at + QPointF(38 * scale, -46 * scale));
}

void drawMoreInfo(QPainter& p, const QRect& r, const QColor& fill, const QColor& text) {
    p.setPen(QPen(QColor(0, 200, 0), 1));
    p.setBrush(fill);
    // Insetting by half a pixel puts the 1-pixel border on pixel centres, so antialiasing does not
    // blur it across two rows.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("More Info"));
}

}  // namespace

// A new image is drawn on every call, so callers keep the result rather than loading it again for
// each paint.
QImage EngineBitmaps::Load(int resourceId) {
    switch (resourceId) {
    case engine_ids::kBitmapPicture: {  // picture area at rest: a dim screen frame
        QImage image = canvas(96, 72);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 90, 0), 2));
        p.drawRoundedRect(QRectF(8, 8, 80, 56), 6, 6);
        QPainterPath play;
        // The play triangle points right, spanning x 40 to 60 and y 24 to 48, centred in the 80 by
        // 56 frame.
        play.moveTo(40, 24);
        play.lineTo(60, 36);
        play.lineTo(40, 48);
        play.closeSubpath();
        p.fillPath(play, QColor(0, 120, 0));
        return image;
    }
    case engine_ids::kBitmapAudioView: {  // a CD track: notes, and a "More Info" button right of the middle
        QImage image = canvas(160, 72);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawNote(p, QPointF(28, 56), 1.0, QColor(0, 140, 0));
        // The button covers x 80 to 136 and y 0 to 19 of the 160 by 72 picture.
        drawMoreInfo(p, QRect(80, 0, 56, 19), QColor(0, 110, 0), QColor(0, 200, 0));
        return image;
    }
    case 262: {  // the "More Info" button lit, drawn over the CD track's picture from 2 pixels left of it
        QImage image = canvas(60, 19);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The canvas is 2 pixels wider on the left than the button. When the overlay is placed 2
        // pixels left of the button, at x 78, the lit button covers the dim one exactly.
        drawMoreInfo(p, QRect(2, 0, 56, 19), QColor(0, 200, 0), Qt::black);
        return image;
    }
    case engine_ids::kBitmapAudioEngine: {  // audio clip: notes
        QImage image = canvas(96, 72);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const bool engineNotes = resourceId == engine_ids::kBitmapAudioEngine;
        drawNote(p, QPointF(28, 56), 1.0, engineNotes ? QColor(0, 200, 0) : QColor(0, 140, 0));
        return image;
    }
    case 237:
    // Both ids give the same picture.
    case 238: {  // missing outside player: a crossed screen
        QImage image = canvas(96, 72);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(140, 0, 0), 3));
        p.drawRoundedRect(QRectF(8, 8, 80, 56), 6, 6);
        p.drawLine(24, 20, 72, 52);
        p.drawLine(72, 20, 24, 52);
        return image;
    }
    // Unknown ids, including 0, give a null image.
    default: return {};
    }
}

}  // namespace myravia
