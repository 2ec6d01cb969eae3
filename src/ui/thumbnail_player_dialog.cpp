#include "thumbnail_player_dialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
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
    setStyleSheet(QStringLiteral("background: black;"));
    if (fullScreen) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const QRect whole = screen ? screen->geometry() : work;
        setGeometry(whole.left(), whole.top(), work.width(), work.height() + 28);
        if (!WindowSystem::PlacesTopLevels()) setWindowState(Qt::WindowFullScreen);
    } else {
        resize(kThumbnailWidth, kThumbnailHeight);
    }
    if (!view_) return;
    view_->Reparent(this);
    view_->setGeometry(0, 0, width(), height());
    view_->show();
}

ThumbnailPlayerDialog::~ThumbnailPlayerDialog() { GiveBack(); }

void ThumbnailPlayerDialog::GiveBack() {
    if (giveBack_) {
        auto giveBack = std::move(giveBack_);
        giveBack_ = nullptr;
        giveBack();
    }
}

Qt::WindowFlags ThumbnailPlayerDialog::FlagsFor(bool fullScreen, QWidget* parent) {
    if (fullScreen) return Qt::Window | Qt::FramelessWindowHint;
    if (!WindowSystem::PlacesTopLevels() && parent) return Qt::Widget;
    return Qt::Tool | Qt::FramelessWindowHint;
}

void ThumbnailPlayerDialog::PlaceInside(const QRect& area) {
    move(area.right() + 1 - width(), area.bottom() + 1 - height());
    raise();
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
    if (fullScreen_ && event->key() == Qt::Key_F8) {
        done(QDialog::Accepted);
        return;
    }
    if (event->key() == Qt::Key_Escape) return;  // no closing by the keyboard either
    QDialog::keyPressEvent(event);
}

void ThumbnailPlayerDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (view_ && view_->parentWidget() == this) view_->setGeometry(0, 0, width(), height());
}

}  // namespace myravia
