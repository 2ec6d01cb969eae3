#include "thumbnail_player_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "engines/media_view.h"
#include "skin/window_system.h"

namespace myravia {

ThumbnailPlayerDialog::ThumbnailPlayerDialog(MediaView* view, bool fullScreen, std::function<void()> giveBack,
                                             QWidget* parent)
    : QDialog(parent, FlagsFor(fullScreen, parent)), view_(view), fullScreen_(fullScreen),
      giveBack_(std::move(giveBack)) {
    setProperty("dialogId", fullScreen ? kFullScreenTemplate : kThumbnailTemplate);
    // A dialog is made a window whatever it is given; inside the owner it is a child.
    if (FlagsFor(fullScreen, parent) == Qt::Widget) setWindowFlags(Qt::Widget);
    // Painted black by hand: a style sheet would reach the context menus
    // opened over the picture and paint them black too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (fullScreen) {
        const QScreen* screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
        setWindowState(Qt::WindowFullScreen);
        // Keys and double-clicks reach the picture's widgets first.
        qApp->installEventFilter(this);
    } else {
        resize(kThumbnailWidth, kThumbnailHeight);
    }
    if (!view_) return;
    view_->Reparent(this);
    view_->setGeometry(0, 0, width(), height());
    view_->show();
}

ThumbnailPlayerDialog::~ThumbnailPlayerDialog() {
    if (fullScreen_) qApp->removeEventFilter(this);
    GiveBack();
}

void ThumbnailPlayerDialog::GiveBack() {
    if (giveBack_) {
        auto giveBack = std::move(giveBack_);
        giveBack_ = nullptr;
        giveBack();
    }
}

Qt::WindowFlags ThumbnailPlayerDialog::FlagsFor(bool fullScreen, QWidget* parent) {
    // Full screen stays above every window of ours, the main window's
    // "Always on top" included.
    if (fullScreen) return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (!WindowSystem::PlacesTopLevels() && parent) return Qt::Widget;
    return Qt::Tool | Qt::FramelessWindowHint;
}

void ThumbnailPlayerDialog::PlaceInside(const QRect& area) {
    move(area.right() + 1 - width(), area.bottom() + 1 - height());
    raise();
}

void ThumbnailPlayerDialog::LeaveFullScreen() {
    if (fullScreen_ && isVisible()) done(QDialog::Accepted);
}

void ThumbnailPlayerDialog::OnPictureSize() {
    if (view_ && view_->parentWidget() == this) view_->NotifySize();
}

void ThumbnailPlayerDialog::PlaceBeside(const QRect& frame) {
    move(frame.right() + 1, frame.bottom() + 1 - height());
}

void ThumbnailPlayerDialog::closeEvent(QCloseEvent* event) {
    // The system's close (Alt+F4) is ignored; the owner closes the dialog.
    event->ignore();
}

void ThumbnailPlayerDialog::keyPressEvent(QKeyEvent* event) {
    if (fullScreen_ && (event->key() == Qt::Key_F8 || event->key() == Qt::Key_Escape)) {
        LeaveFullScreen();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;  // the thumbnail is not closed by the keyboard
    QDialog::keyPressEvent(event);
}

bool ThumbnailPlayerDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible()) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_F8 || press->key() == Qt::Key_Escape) {
            LeaveFullScreen();
            return true;
        }
        if (keys_ && keys_(press->key(), press->modifiers())) return true;
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LeaveFullScreen();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ThumbnailPlayerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (view_ && view_->parentWidget() == this) view_->setGeometry(0, 0, width(), height());
}

void ThumbnailPlayerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!fullScreen_) return;
    raise();
    activateWindow();
}

void ThumbnailPlayerDialog::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

}  // namespace myravia
