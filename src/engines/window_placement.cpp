/*
 * Centres a window on its owner's top-level window, or on the primary screen's available area when
 * it has no owner, but only while it still sits at the origin.
 */
#include "engines/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace myravia {

void WindowPlacement::CentreOnOwnerOnce(QWidget& window) {
    // A window away from (0, 0) counts as already placed and is left alone.
    if (window.pos().x() || window.pos().y()) return;
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = owner ? owner->geometry() : (screen ? screen->availableGeometry() : QRect());
    if (area.isValid()) window.move(area.center() - window.rect().center());
}

}  // namespace myravia
