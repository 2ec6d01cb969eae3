/*
 * Draws the buffering animation and steps it with a QBasicTimer owned by the widget. SetClip
 * converts the given frames to images; when there are any, paintEvent centres the current one,
 * otherwise it draws a ring of kFrames dots. Play restarts at frame 0 at the clip's pace or
 * kFrameMs. timerEvent advances frame_ modulo FrameCount, and Stop halts the timer and leaves the
 * current frame shown.
 */
#include "buffering_animation.h"

#include "platform/animation_clip.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>
#include <cstring>

namespace myravia {

BufferingAnimation::BufferingAnimation(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BufferingAnimation::SetClip(const AnimationFrames& clip) {
    clip_.clear();
    for (const std::vector<std::uint32_t>& pixels : clip.frames) {
        QImage image(clip.width, clip.height, QImage::Format_RGB32);
        for (int y = 0; y < clip.height; ++y)
            std::memcpy(image.scanLine(y), pixels.data() + static_cast<std::size_t>(y) * clip.width,
                        static_cast<std::size_t>(clip.width) * 4);
        clip_.push_back(std::move(image));
    }
    clipFrameMs_ = clip.frameMs;
    frame_ = 0;
    // A running timer is restarted at the new clip's pace, while a stopped one stays stopped.
    if (timer_.isActive()) timer_.start(clipFrameMs_, this);
    update();
}

void BufferingAnimation::Play() {
    frame_ = 0;
    timer_.start(HasClip() ? clipFrameMs_ : kFrameMs, this);
    update();
}

void BufferingAnimation::Stop() { timer_.stop(); }

void BufferingAnimation::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
    frame_ = (frame_ + 1) % FrameCount();
    update();
}

void BufferingAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (HasClip()) {
        const QImage& image = clip_[static_cast<std::size_t>(frame_) % clip_.size()];
        // Centred at its own size, like the animation control it stands for.
        p.drawImage(QPoint((width() - image.width()) / 2, (height() - image.height()) / 2), image);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = std::min(width(), height()) / 6.0;
    for (int i = 0; i < kFrames; ++i) {
        const qreal angle = 2 * M_PI * i / kFrames;
        // age counts how many steps ago dot i was current. The current dot gets green 230, and
        // each step older dims it by 18, down to 40; for example, age 3 gives 176.
        const int age = (frame_ - i + kFrames) % kFrames;
        const int green = std::max(40, 230 - age * 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, green, 0));
        p.drawEllipse(centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius), radius / 6,
                      radius / 6);
    }
}

}  // namespace myravia
