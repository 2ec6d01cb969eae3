/*
 * A skinned volume slider on QAbstractSlider. LoadSkin reads orientation, images, thumb length and
 * place from the skin; SetImages prepares the thumb, and paintEvent draws the background and then
 * one half of the thumb image. ThumbRect and ValueAt map between value and pixel over the same
 * span, the control's length minus the thumb length. Mouse moves set the hover state, and
 * CheckHover, run by a repeating timer, clears it once the cursor is off the thumb. Ending a
 * left-button drag emits ReleasedCapture, then Clicked.
 */
#include "skin/skin_volume.h"

#include "skin/shape_builder.h"

#include "skin/skin_bitmap.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"
#include "skin/skin_reader.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace myravia {

SkinVolume::SkinVolume(QWidget* parent) : QAbstractSlider(parent) {
    setRange(0, skin_ids::kVolumeMax);
    // A page step of 1 moves the slider one level at a time.
    setPageStep(1);
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking makes mouseMoveEvent arrive without a button held, which the hover look needs.
    setMouseTracking(true);
    hoverTimer_.setInterval(skin_ids::kVolumeHoverPeriodMs);
    hoverTimer_.setObjectName(QString::number(skin_ids::kVolumeHoverTimer));
    connect(&hoverTimer_, &QTimer::timeout, this, &SkinVolume::CheckHover);
    hoverTimer_.start();
}

void SkinVolume::LoadSkin(const SkinReader& reader, const std::string& iniPath) {
    const auto line = SkinCatalogue::kVolumeLineSection;
    const auto thumb = SkinCatalogue::kVolumeThumbSection;
    // Only exactly 1 selects vertical; any other value keeps the slider horizontal.
    const bool vertical = SkinReader::ReadSkinInt(line, "Vertical", 0, iniPath) == 1;
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    QImage bg;
    QImage th;
    SkinBitmap::LoadSkinBitmap(
        bg, reader, SkinReader::ReadSkinString(line, "Graphic", SkinCatalogue::kVolumeLineFile, iniPath),
        skin_ids::kVolumeLineBitmap);
    SkinBitmap::LoadSkinBitmap(
        th, reader, SkinReader::ReadSkinString(thumb, "Thumb", SkinCatalogue::kVolumeThumbFile, iniPath),
        skin_ids::kVolumeThumbBitmap);
    SetImages(bg, th);
    // The thumb length is read along the orientation; a missing key gives 0, which SetThumbLength
    // turns into the standard length.
    SetThumbLength(SkinReader::ReadSkinInt(thumb, vertical ? "Height" : "Width", 0, iniPath));
    const SkinRect r = SkinReader::ReadSkinRect(line, SkinCatalogue::volumeLinePlace(), iniPath);
    // Inclusive edges become exclusive here, so width() equals the pixel count: Left 10 with Right
    // 59 gives right 60 and width 50.
    place_ = SkinRect{r.left, r.top, r.right + 1, r.bottom + 1};
    setGeometry(place_.left, place_.top, std::max(0, place_.width()), std::max(0, place_.height()));
}

void SkinVolume::SetImages(const QImage& background, const QImage& thumb) {
    background_ = background;
    // The knob is round: the colour key around it shows the track, not itself.
    thumb_ = thumb.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < thumb_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(thumb_.scanLine(y));
        for (int x = 0; x < thumb_.width(); ++x)
            if (ShapeBuilder::IsKey(row[x])) row[x] = 0;
    }
    update();
}

void SkinVolume::SetThumbLength(int length) {
    // 0 (or nonsense) means the standard length.
    thumbLength_ = length > 0 && length <= 4096 ? length : SkinCatalogue::kVolumeThumbLength;
    update();
}

int SkinVolume::LevelFor(int position, std::string_view direction) {
    // "LR" and "TB" invert the position (0 gives kVolumeMax and kVolumeMax gives 0); any other
    // direction, such as "BT", passes it through.
    if (direction == "LR" || direction == "TB") return skin_ids::kVolumeMax - position;
    return position;
}

QRect SkinVolume::ThumbRect() const {
    // The image stacks two looks, so its thickness across the track is half its height; without an
    // image, the thumb length stands in.
    const int across = thumb_.isNull() ? thumbLength_ : thumb_.height() / 2;
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
    const int span = std::max(0, length - thumbLength_);
    const int range = maximum() - minimum();
    // Width 100, thumb 11 and range 13 give span 89; value 6 places the thumb at 6 * 89 / 13 = 41.
    const int along = range > 0 ? (value() - minimum()) * span / range : 0;
    if (vertical) return QRect((width() - across) / 2, along, across, thumbLength_);
    return QRect(along, (height() - across) / 2, thumbLength_, across);
}

int SkinVolume::ValueAt(const QPoint& p) const {
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? height() : width();
    // A span of at least 1 avoids dividing by zero when the control is no longer than the thumb.
    const int span = std::max(1, length - thumbLength_);
    // Half the thumb is subtracted so the pointer lands on the thumb's centre, and span / 2
    // rounds: x 50 gives at 45 and value (45 * 13 + 44) / 89 = 7.
    const int at = std::clamp((vertical ? p.y() : p.x()) - thumbLength_ / 2, 0, span);
    return minimum() + (at * (maximum() - minimum()) + span / 2) / span;
}

void SkinVolume::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Disabled (the sound is muted): faded into the window behind it.
    if (!isEnabled()) p.setOpacity(kDisabledOpacity);
    if (!background_.isNull()) p.drawImage(QPoint(0, 0), background_);
    if (thumb_.isNull()) return;
    const int half = thumb_.height() / 2;
    // The top half is the normal look; the bottom half is the look under the mouse.
    const QRect source(0, hover_ ? half : 0, thumb_.width(), half);
    p.drawImage(ThumbRect().topLeft(), thumb_, source);
}

void SkinVolume::CheckHover() {
    if (!hover_) return;
    // The global cursor position is mapped into widget coordinates before the test.
    if (ThumbRect().contains(mapFromGlobal(QCursor::pos()))) return;
    hover_ = false;
    unsetCursor();
    update();
}

void SkinVolume::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        // Ignoring the event lets it pass on to the parent.
        e->ignore();
        return;
    }
    dragging_ = true;
    // Putting the slider down first makes the following position change count as a user drag
    // (sliderMoved).
    setSliderDown(true);
    setSliderPosition(ValueAt(e->position().toPoint()));
}

void SkinVolume::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (dragging_) setSliderPosition(ValueAt(pos));
    const bool over = ThumbRect().contains(pos);
    if (over != hover_) {
        hover_ = over;
        if (over) setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    // Only the area around the current thumb is repainted, widened by one thumb length on each
    // side.
    update(ThumbRect().adjusted(-thumbLength_, -thumbLength_, thumbLength_, thumbLength_));
}

void SkinVolume::mouseReleaseEvent(QMouseEvent* e) {
    // A release that ends no drag, or one from another button, does nothing.
    if (!dragging_ || e->button() != Qt::LeftButton) return;
    dragging_ = false;
    setSliderDown(false);
    // setSliderDown(false) comes first, so QAbstractSlider reports the release before these two
    // signals.
    emit ReleasedCapture();
    emit Clicked();
}

}  // namespace myravia
