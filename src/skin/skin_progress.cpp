/*
 * A seek slider drawn from a track bitmap and a thumb bitmap. LoadSkin reads the file names and
 * placement from the description file and hands the images to SetImages. On the next paint, the
 * stretch marks are found once per track: the first two colour-key pixels in its top row. The
 * track is then painted stretched to the widget's width, with the thumb at the value's position.
 * ThumbRect and ValueAt map value to pixel and back. Press, move and release drive
 * QAbstractSlider's slider-down state, and the release also emits ReleasedCapture.
 */
#include "skin/skin_progress.h"

#include "skin/skin_bitmap.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"
#include "skin/skin_reader.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace myravia {

namespace {
constexpr int kDefaultThumbWidth = 11;

// The alpha byte is masked off, so only the RGB part is compared with the key.
bool isKey(QRgb c) { return (c & 0x00FFFFFFu) == skin_ids::kColourKey; }
}  // namespace

SkinProgress::SkinProgress(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
    // Qt does not erase the background before paintEvent; the track is drawn over the whole width.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinProgress::LoadSkin(const SkinReader& reader, const std::string& iniPath) {
    const auto section = SkinCatalogue::kProgressSection;
    const std::string trackName =
        SkinReader::ReadSkinString(section, "Graphic", SkinCatalogue::kProgressTrackFile, iniPath);
    const std::string thumbName =
        SkinReader::ReadSkinString(section, "ThumbGraphic", SkinCatalogue::kProgressThumbFile, iniPath);
    SetImages(SkinBitmap::LoadProgressImage(reader, trackName, skin_ids::kProgressTrackBitmap),
              SkinBitmap::LoadProgressImage(reader, thumbName, skin_ids::kProgressThumbBitmap));
    const SkinCatalogue::Element* def = SkinCatalogue::findElement(section);
    place_ = SkinReader::ReadSkinRect(section, def ? def->place : SkinRect{}, iniPath);
}

void SkinProgress::SetImages(const QImage& track, const QImage& thumb) {
    // A null track stays null.
    track_ = track.isNull() ? QImage() : track.convertToFormat(QImage::Format_RGB32);
    thumb_ = thumb;
    // The marks are found again on the next paint, for the new track.
    marksKnown_ = false;
    c1_ = c2_ = -1;
    update();
}

std::pair<int, int> SkinProgress::FindStretchColumns(const QImage& track) {
    if (track.isNull()) return {-1, -1};
    int c1 = -1;
    for (int x = 0; x < track.width(); ++x)
        if (isKey(track.pixel(x, 0))) {
            c1 = x;
            break;
        }
    if (c1 < 0) return {-1, -1};
    for (int x = c1 + 1; x < track.width(); ++x)
        if (isKey(track.pixel(x, 0))) return {c1, x};
    return {c1, -1};
}

void SkinProgress::PaintTrack(QPainter& p, const QImage& track, int c1, int c2, int controlWidth) {
    if (track.isNull()) return;
    const int iw = track.width();
    const int ih = track.height();
    // Marks that leave no left end or no middle strip cannot be used.
    if (c1 < 1 || c2 < c1 + 3) {
        p.drawImage(QRect(0, 0, controlWidth, ih), track);
        return;
    }
    const int grow = controlWidth - iw;
    // Worked case: 100-wide track, c1 = 10, c2 = 20, width 150. Columns 0 to 8 are copied to 0 to
    // 8. An 8-column strip (columns 11 to 18) is repeated from 9 up to end = 71. Columns 21 to 99
    // go to 71 to 149. The mark columns themselves are never drawn.
    p.drawImage(QPoint(0, 0), track, QRect(0, 0, c1 - 1, ih));
    const int strip = c2 - c1 - 2;
    const int end = c2 + grow + 1;
    for (int x = c1 - 1; x < end; x += strip) p.drawImage(QPoint(x, 0), track, QRect(c1 + 1, 0, strip, ih));
    // The right end is drawn last, so it covers any overrun of the final strip.
    p.drawImage(QPoint(end, 0), track, QRect(c2 + 1, 0, iw - c2 - 1, ih));
}

QRect SkinProgress::ThumbRect() const {
    const int tw = thumb_.isNull() ? kDefaultThumbWidth : thumb_.width();
    const int span = std::max(0, width() - tw);
    const int range = maximum() - minimum();
    // The product is taken in 64 bits to avoid overflow. Width 111, thumb 11, range 0 to 1000 and
    // value 250 give x = 250 * 100 / 1000 = 25.
    const int x = range > 0 ? int(qint64(value() - minimum()) * span / range) : 0;
    return QRect(x, 0, tw, height());
}

int SkinProgress::ValueAt(int x) const {
    const int tw = thumb_.isNull() ? kDefaultThumbWidth : thumb_.width();
    // span is kept at least 1 so a widget no wider than the thumb does not divide by zero.
    const int span = std::max(1, width() - tw);
    const qint64 range = qint64(maximum()) - minimum();
    // The inverse of ThumbRect, rounded to the nearest value: x = 25 gives (25 * 1000 + 50) / 100
    // = 250.
    const qint64 v = minimum() + (qint64(std::clamp(x, 0, span)) * range + span / 2) / span;
    return int(std::clamp<qint64>(v, minimum(), maximum()));
}

void SkinProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!marksKnown_) {
        const auto [a, b] = FindStretchColumns(track_);
        c1_ = a;
        c2_ = b;
        marksKnown_ = true;
    }
    PaintTrack(p, track_, c1_, c2_, width());
    if (!thumb_.isNull()) p.drawImage(ThumbRect(), thumb_);
}

void SkinProgress::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint pos = e->position().toPoint();
    const QRect thumb = ThumbRect();
    if (thumb.contains(pos)) {
        // Keeps the thumb from jumping under the cursor when it is grabbed off-centre.
        grabOffset_ = pos.x() - thumb.x();
    } else {
        grabOffset_ = thumb.width() / 2;
        // A click on the track jumps the value so that the thumb's centre lands on the click.
        setValue(ValueAt(pos.x() - grabOffset_));
    }
    dragging_ = true;
    // While the slider is down, setSliderPosition emits sliderMoved and changes the value only
    // when tracking is on; setSliderDown(false) emits sliderReleased and commits the position.
    setSliderDown(true);
}

void SkinProgress::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) return;
    setSliderPosition(ValueAt(e->position().toPoint().x() - grabOffset_));
}

void SkinProgress::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no drag in progress is ignored.
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    dragging_ = false;
    setSliderDown(false);
    emit ReleasedCapture();
}

}  // namespace myravia
