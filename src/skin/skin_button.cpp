/*
 * Paints one cell of a skin bitmap as a shaped button and turns a left press into CommandIssued.
 * Create and Apply store the bitmap, layout and whole outline. RefreshLook then picks the cell
 * offset (disabled, then hover, then latched, then normal) and masks the widget to that cell's
 * outline. Hover starts in mouseMoveEvent by grabbing the mouse. It ends through DropHover when
 * the pointer moves off, on a press, or when the button is hidden, left, deactivated or loses the
 * grab.
 */
#include "skin/skin_button.h"

#include "skin/skin_pane.h"
#include "skin/skin_shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace myravia {

SkinButton::SkinButton(QWidget* owner) : QWidget(owner) {
    // Move events must arrive with no button held, or mouseMoveEvent could never start the hover
    // look.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // paintEvent copies a full layout-sized cell over the widget, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool SkinButton::Create(QWidget* owner, CommandId commandId, int x, int y, const QImage& bitmap,
                        const ButtonLayout& layout) {
    if (bitmap.isNull()) return false;
    if (owner && parentWidget() != owner) setParent(owner);
    commandId_ = commandId;
    if (!Apply(x, y, bitmap, layout)) return false;
    // UniqueConnection keeps a second Create on the same pane from delivering each press twice.
    if (auto* pane = qobject_cast<SkinPane*>(owner))
        connect(this, &SkinButton::CommandIssued, pane, &SkinPane::OnButtonCommand, Qt::UniqueConnection);
    show();
    return true;
}

bool SkinButton::Apply(int x, int y, const QImage& bitmap, const ButtonLayout& layout) {
    if (bitmap.isNull()) return false;
    QRegion shape = SkinShape::Natural(bitmap);
    // The state is assigned only after this check, so a bitmap with no non-key pixel leaves the
    // previous bitmap, layout and outline in place.
    if (shape.isEmpty()) return false;
    bitmap_ = bitmap;
    layout_ = layout;
    wholeShape_ = shape;
    // Negative layout sizes are clamped to an empty widget rather than passed to setGeometry.
    setGeometry(x, y, std::max(0, layout.width), std::max(0, layout.height));
    RefreshLook();
    update();
    return true;
}

void SkinButton::Enable(bool enabled) {
    setEnabled(enabled);
    RefreshLook();
    update();
}

void SkinButton::Release() {
    hover_ = false;
    if (mouseGrabber() == this) releaseMouse();
    RefreshLook();
    update();
}

void SkinButton::SetRaisedLook(int x, int y) {
    layout_.raisedX = x;
    layout_.raisedY = y;
}

void SkinButton::SetLatched(bool latched) {
    latched_ = latched;
    RefreshLook();
    update();
}

void SkinButton::RefreshLook() {
    // Someone else holds the mouse now: the pointer is no longer ours.
    if (hover_ && mouseGrabber() != this) hover_ = false;
    // The first matching state wins: a button that is enabled, hovered and latched shows the
    // raised look, not the pushed one.
    if (!isEnabled()) look_ = QPoint(layout_.disabledX, layout_.disabledY);
    else if (hover_)
        look_ = QPoint(layout_.raisedX, layout_.raisedY);
    else if (latched_)
        look_ = QPoint(layout_.pushedX, layout_.pushedY);
    else
        look_ = QPoint(layout_.normalX, layout_.normalY);
    // The part of the bitmap's outline under the chosen look becomes the button's.
    setMask(wholeShape_.translated(-look_.x(), -look_.y()).intersected(rect()));
}

void SkinButton::DropHover() {
    // Returns early so repeated leave, hide or ungrab events do not repaint a button that is
    // neither hovered nor grabbing.
    if (!hover_ && mouseGrabber() != this) return;
    hover_ = false;
    if (mouseGrabber() == this) releaseMouse();
    RefreshLook();
    update();
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), bitmap_, QRect(look_, QSize(layout_.width, layout_.height)));
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    if (!hover_) {
        if (!rect().contains(e->position().toPoint())) return;
        // While the mouse is grabbed, move events keep arriving after the pointer leaves the
        // rectangle, which is how the check below notices the exit.
        grabMouse();
        hover_ = true;
        RefreshLook();
        update();
        return;
    }
    if (rect().contains(e->position().toPoint())) return;
    DropHover();
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The signal is emitted before the hover is dropped, so the receiver still sees the hover
    // state during its handler.
    emit CommandIssued(commandId_, this);
    if (hover_) DropHover();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
    // A right-button release reaches the owner's context menu.
    if (e->button() != Qt::LeftButton) e->ignore();
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // No double-click behaviour: a second click is just another press.
    mousePressEvent(e);
}

void SkinButton::hideEvent(QHideEvent* e) {
    DropHover();
    QWidget::hideEvent(e);
}

void SkinButton::leaveEvent(QEvent* e) {
    // Leave arrives when a pop-up or another window takes the pointer.
    DropHover();
    QWidget::leaveEvent(e);
}

void SkinButton::changeEvent(QEvent* e) {
    // Only losing activation drops the hover; gaining it changes nothing.
    if (e->type() == QEvent::ActivationChange && !window()->isActiveWindow()) DropHover();
    if (e->type() == QEvent::EnabledChange) {
        RefreshLook();
        update();
    }
    QWidget::changeEvent(e);
}

bool SkinButton::event(QEvent* e) {
    // Another window took the mouse away.
    if (e->type() == QEvent::UngrabMouse) DropHover();
    return QWidget::event(e);
}

}  // namespace myravia
