#pragma once

#include "skin/skin_rect.h"

#include <QAbstractSlider>
#include <QImage>
#include <QTimer>

#include <string>
#include <string_view>

namespace myravia {

class SkinReader;

// The volume slider: positions 0 to 13 over a background image, with a thumb
// image holding two looks (normal above, under the mouse below).
class SkinVolume : public QAbstractSlider {
    Q_OBJECT

public:
    // How much of the slider shows while it is disabled.
    static constexpr double kDisabledOpacity = 0.35;

    explicit SkinVolume(QWidget* parent = nullptr);

    // Reads "VolumeLine" and "VolumeThumb": images, orientation, thumb length
    // and the window's place (right and bottom edges exclusive).
    void LoadSkin(const SkinReader& reader, const std::string& iniPath);
    void SetImages(const QImage& background, const QImage& thumb);
    void SetThumbLength(int length);

    void SetPosition(int position) { setValue(position); }
    int GetPosition() const { return value(); }

    // Volume level for a slider position: 0 loudest, 13 silent.
    static int LevelFor(int position, std::string_view direction);

    bool IsThumbHover() const { return hover_; }
    QRect ThumbRect() const;
    int ThumbLength() const { return thumbLength_; }
    const QImage& BackgroundImage() const { return background_; }
    const QImage& ThumbImage() const { return thumb_; }
    SkinRect SkinArea() const { return place_; }
    const QTimer& HoverTimer() const { return hoverTimer_; }

signals:
    void ReleasedCapture();
    void Clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void CheckHover();
    int ValueAt(const QPoint& p) const;

    QImage background_;
    QImage thumb_;
    SkinRect place_;
    int thumbLength_ = 11;
    bool hover_ = false;
    bool dragging_ = false;
    QTimer hoverTimer_;
};

}  // namespace myravia
