/*
 * Cancels open modal windows, popups and drags so that a pending end can reach the normal close.
 * start installs an application-wide event filter and a 20 ms polling timer. Each poll sweeps, and
 * the first sweep that finds nothing open runs the stored callback once. The filter catches
 * windows shown later and queues a sweep for them.
 */
#include "modal_unwinder.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace myravia {

namespace {

// A hidden window does not count, even when it is modal.
bool isModal(const QWidget* w) { return w->isVisible() && w->windowModality() != Qt::NonModal; }

}  // namespace

ModalUnwinder::ModalUnwinder(QObject* parent) : QObject(parent) {}

ModalUnwinder::~ModalUnwinder() {
    if (active_ && qApp) qApp->removeEventFilter(this);
}

void ModalUnwinder::start(std::function<void()> whenClear) {
    if (!active_) {
        active_ = true;
        whenClear_ = std::move(whenClear);
        qApp->installEventFilter(this);
        timer_ = new QTimer(this);
        timer_->setInterval(20);
        connect(timer_, &QTimer::timeout, this, &ModalUnwinder::poll);
        timer_->start();
    }
    // Every call sweeps at once; the filter, timer and callback are set up only by the first.
    sweep();
}

bool ModalUnwinder::sweep() {
    bool clear = true;
    // A drag runs its own loop; cancelling it drops nothing.
    QDrag::cancel();
    // Closing a popup can expose its parent popup. The limit of 64 closes per sweep keeps a popup
    // that refuses to close from looping forever.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        // Any sweep that closed something reports not clear, so the callback waits for a later
        // poll that finds nothing to close.
        clear = false;
        popup->close();
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!isModal(w)) continue;
        clear = false;
        if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
        else
            w->close();
    }
    return clear;
}

void ModalUnwinder::poll() {
    if (!sweep() || !whenClear_) return;
    // Once: later requests only sweep again.
    auto done = std::move(whenClear_);
    // Cleared before the call, so a poll re-entered from inside done cannot run it twice.
    whenClear_ = nullptr;
    done();
}

bool ModalUnwinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Opened while ending: cancelled as soon as its loop runs.
        if (w->isWindow() && (w->windowModality() != Qt::NonModal || qobject_cast<QMenu*>(w))) {
            QPointer<QWidget> target(w);
            // With zero delay, the sweep runs once the new window's own loop processes events; the
            // QPointer skips it if the window was destroyed first.
            QTimer::singleShot(0, this, [this, target] {
                if (target) sweep();
            });
        }
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

}  // namespace myravia
