/*
 * Shows a drawn picture, centred on the primary screen, until its timer ends or the first key or
 * mouse press anywhere in the application. Dismiss() then stops the timer, drops the
 * application-wide event filter, hides the window, repaints the widget given at construction and
 * emits Gone.
 */
#include "splash_screen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace myravia {

SplashScreen::SplashScreen(QWidget* repaintWhenGone)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(Picture()), repaint_(repaintWhenGone) {
    setFixedSize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
    // Installed on the application object, so presses aimed at any window pass through eventFilter
    // first.
    qApp->installEventFilter(this);
    timer_.start(kDurationMs, this);
}

// Removed again here in case the splash is destroyed before Dismiss ran.
SplashScreen::~SplashScreen() { qApp->removeEventFilter(this); }

QImage SplashScreen::Picture() {
    QImage image(360, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(16, 32, 64));
    g.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 225, 0));
    QFont font = p.font();
    font.setPointSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(image.rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("Myravia Player"));
    font.setPointSize(10);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(160, 200, 160));
    p.drawText(image.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Vantrel Corporation"));
    return image;
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void SplashScreen::timerEvent(QTimerEvent* event) {
    // A QBasicTimer delivers to timerEvent; events from other timers pass on to QWidget.
    if (event->timerId() == timer_.timerId()) Dismiss();
    else
        QWidget::timerEvent(event);
}

bool SplashScreen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Once the splash is hidden, presses pass through untouched.
        if (isVisible()) {
            Dismiss();
            return true;  // the press that removes the splash is swallowed
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashScreen::Dismiss() {
    timer_.stop();
    qApp->removeEventFilter(this);
    hide();
    // repaint rather than update, so the widget the splash covered is redrawn at once.
    if (repaint_) repaint_->repaint();
    emit Gone();
}

}  // namespace myravia
