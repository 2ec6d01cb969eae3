#include "buffering_animation.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace myravia {

BufferingAnimation::BufferingAnimation(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BufferingAnimation::Play() {
    frame_ = 0;
    timer_.start(kFrameMs, this);
    update();
}

void BufferingAnimation::Stop() { timer_.stop(); }

void BufferingAnimation::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
    frame_ = (frame_ + 1) % kFrames;
    update();
}

void BufferingAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = std::min(width(), height()) / 6.0;
    for (int i = 0; i < kFrames; ++i) {
        const qreal angle = 2 * M_PI * i / kFrames;
        const int age = (frame_ - i + kFrames) % kFrames;
        const int green = std::max(40, 230 - age * 18);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, green, 0));
        p.drawEllipse(centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius), radius / 6,
                      radius / 6);
    }
}

}  // namespace myravia
