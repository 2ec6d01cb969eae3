#pragma once

#include "skin/skin_rect.h"

#include <QAbstractSlider>
#include <QImage>

#include <string>

namespace myravia {

class SkinReader;

// The position slider: a track image stretched between the two cyan marks of
// its top row, and a thumb image. A track without two usable marks is
// stretched whole over the control on every paint.
class SkinProgress : public QAbstractSlider {
    Q_OBJECT

public:
    explicit SkinProgress(QWidget* parent = nullptr);

    // Reads the "MovieProgress" images and place from the skin.
    void LoadSkin(const SkinReader& reader, const std::string& iniPath);
    // New images; the stretch columns are found again on the next paint.
    void SetImages(const QImage& track, const QImage& thumb);

    void SetRange(int minimum, int maximum) { setRange(minimum, maximum); }
    void SetPosition(int position) { setValue(position); }
    int GetPosition() const { return value(); }

    const QImage& TrackImage() const { return track_; }
    const QImage& ThumbImage() const { return thumb_; }
    // The stretch columns (-1 until the first paint or when there are none).
    int FirstMark() const { return c1_; }
    int SecondMark() const { return c2_; }
    QRect ThumbRect() const;
    SkinRect SkinArea() const { return place_; }

    // First two cyan pixels of the image's top row (-1 when missing).
    static std::pair<int, int> FindStretchColumns(const QImage& track);
    // Paints the track for a control of the given width (used by paintEvent).
    static void PaintTrack(QPainter& p, const QImage& track, int c1, int c2, int controlWidth);

signals:
    // The user let go of the thumb; read the position now.
    void ReleasedCapture();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int ValueAt(int x) const;

    QImage track_;
    QImage thumb_;
    SkinRect place_;
    bool marksKnown_ = false;
    int c1_ = -1;
    int c2_ = -1;
    int grabOffset_ = 0;
    bool dragging_ = false;
};

}  // namespace myravia
