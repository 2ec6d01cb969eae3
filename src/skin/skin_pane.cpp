/*
 * Base window for a skin: it loads a window bitmap and its tears from the manager's description
 * file, and paints that bitmap stretched to its size. Each resize rebuilds the outline (set as
 * mask), the grip and the growth extraX_/extraY_ that paintEvent uses, so outline and face always
 * share one growth. ReloadSkin, connected to the manager's ReloadSkin signal, clears the growth,
 * reloads and rebuilds. A left press on the grip starts a system resize; elsewhere on a top-level
 * window it starts a system move. A right release asks for the context menu. Skin commands go out
 * through CommandToMainWindow and all other commands through CommandRequested.
 */
#include "skin/skin_pane.h"

#include "base/start_trace.h"
#include "skin/shape_builder.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"
#include "skin/skin_manager.h"
#include "skin/skin_painter.h"
#include "skin/skin_reader.h"
#include "skin/skin_shape.h"
#include "skin/window_system.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace myravia {

SkinPane::SkinPane(Config config, QWidget* parent, SkinManager* manager)
    : QWidget(parent), config_(std::move(config)), manager_(manager ? manager : &SkinManager::Instance()) {
    setMouseTracking(true);
    // Only a pane with no parent becomes a frameless top-level window; a child pane is painted
    // inside its parent.
    if (!parent) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // Where a window's mask limits only its input, the keyed pixels are
        // cut from the face instead: the window is translucent and they stay
        // fully transparent.
        if (!WindowSystem::MaskClipsPixels()) setAttribute(Qt::WA_TranslucentBackground);
    }
    // Panes reload in the order they were connected, which is their order of construction.
    connect(manager_, &SkinManager::ReloadSkin, this, &SkinPane::ReloadSkin);
    LoadWindowBitmap();
    // The resize goes through resizeEvent, which builds the first outline; with no bitmap the pane
    // keeps its size.
    if (!bitmap_.isNull()) resize(NaturalSize());
}

std::string SkinPane::IniPath() const { return manager_->IniPath(); }

void SkinPane::LoadWindowBitmap() {
    const std::string ini = IniPath();
    const std::string file = SkinReader::ReadSkinString(config_.section, "Graphic", config_.file, ini);
    SkinBitmap::LoadSkinBitmap(bitmap_, manager_->Reader(), file, config_.resource);
    const SkinTears defaults =
        config_.tears ? *config_.tears : SkinCatalogue::middleTears(bitmap_.width(), bitmap_.height());
    SkinTears t = SkinReader::ReadSkinTears(config_.section, defaults, ini);
    // A tear outside the bitmap stretches nothing; keep it at the edge so the
    // face and the outline agree.
    t.left = std::clamp(t.left, 0, std::max(0, bitmap_.width()));
    t.right = std::clamp(t.right, 0, std::max(0, bitmap_.width()));
    t.top = std::clamp(t.top, 0, std::max(0, bitmap_.height()));
    t.bottom = std::clamp(t.bottom, 0, std::max(0, bitmap_.height()));
    tears_ = t;
    // Only top-level windows get a minimum size, so the user cannot resize them below the natural
    // size.
    if (!parentWidget()) setMinimumSize(NaturalSize());
}

void SkinPane::ReloadSkin() {
    // Growth goes back to 0 before the new bitmap loads; RebuildShape returns early while
    // minimised, and the face then paints unstretched until the next resize.
    extraX_ = 0;
    extraY_ = 0;
    LoadWindowBitmap();
    RebuildShape();
    update();
}

QSize SkinPane::NaturalSize() const {
    if (bitmap_.isNull()) return {0, 0};
    // The bitmap's last row and column are not painted, so a 200 by 100 bitmap gives 199 by 99.
    return {bitmap_.width() - 1, bitmap_.height() - 1};
}

QSize SkinPane::SnapToNatural(const QSize& proposed) const { return proposed.expandedTo(NaturalSize()); }

SkinRect SkinPane::ReadRect(const std::string& section, const SkinRect& defaults) const {
    return SkinReader::ReadSkinRect(section, defaults, IniPath());
}

ButtonLayout SkinPane::ReadLayout(const std::string& section, const ButtonLayout& defaults) const {
    return SkinReader::ReadButtonLayout(section, defaults, IniPath());
}

std::string SkinPane::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    return SkinReader::ReadSkinString(section, key, defaultValue, IniPath());
}

bool SkinPane::LoadBitmap(QImage& target, const std::string& fileName, int resourceId) const {
    return SkinBitmap::LoadSkinBitmap(target, manager_->Reader(), fileName, resourceId);
}

void SkinPane::RebuildShape() {
    // Skipped while minimised or sized zero; the next resizeEvent rebuilds.
    if (width() <= 0 || height() <= 0 || isMinimized()) return;
    if (bitmap_.isNull()) {
        // Without a bitmap the window keeps no outline.
        shape_ = QRegion();
        clearMask();
        currentSize_ = size();
        grip_ = {};
        return;
    }
    extraX_ = ShapeBuilder::Growth(width(), bitmap_.width());
    extraY_ = ShapeBuilder::Growth(height(), bitmap_.height());
    if (config_.kind == Kind::MainWindow) {
        // ShapeBuilder adjusts the main window's growth for its two tears before the outline is
        // built, and paintEvent uses the same adjusted value.
        extraX_ = ShapeBuilder::EvenGrowth(extraX_, tears_.left, tears_.right);
        shape_ = SkinShape::TwoTear(bitmap_, tears_.left, tears_.right, tears_.top, extraX_, extraY_);
    } else {
        shape_ = SkinShape::OneTear(bitmap_, tears_.left, tears_.top, extraX_, extraY_);
    }
    const QRect box = shape_.boundingRect();
    // QRect's right() and bottom() are inclusive, so 1 is added to get a size.
    currentSize_ = QSize(box.right() + 1, box.bottom() + 1);
    grip_ = SkinShape::GripRect(
        currentSize_, config_.kind == Kind::MainWindow ? SkinShape::Grip::MainWindow : SkinShape::Grip::Pane);
    // An empty outline leaves the widget unmasked instead of passing an empty region to setMask.
    if (shape_.isEmpty()) clearMask();
    else
        setMask(shape_);
}

bool SkinPane::KeyedByTransparency() const { return testAttribute(Qt::WA_TranslucentBackground); }

void SkinPane::paintEvent(QPaintEvent*) {
    // The flag is static and shared by every pane, so only the first pane painted is traced.
    static std::atomic<bool> firstPaint{false};
    StartTrace::MarkOnce(firstPaint, "first skinned window painted");
    QPainter p(this);
    // On a translucent window, painting stays inside the outline and pixels outside it stay fully
    // transparent.
    if (KeyedByTransparency() && !shape_.isEmpty()) p.setClipRegion(shape_);
    if (config_.kind == Kind::MainWindow)
        SkinPainter::PaintStretchedMainWindow(p, bitmap_, tears_.left, tears_.right, tears_.top, extraX_,
                                              extraY_);
    else
        SkinPainter::PaintStretchedPane(p, bitmap_, tears_.left, tears_.top, extraX_, extraY_);
}

void SkinPane::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    RebuildShape();
}

void SkinPane::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    QWindow* handle = window()->windowHandle();
    // A maximised window keeps its rectangle.
    if (window()->isMaximized()) {
        // Ignored so the event passes on to the parent.
        e->ignore();
        return;
    }
    // The grip is checked before moving, so a press in the corner resizes.
    if (grip_.contains(e->position().toPoint())) {
        if (handle) handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return;
    }
    // Only a top-level pane moves itself; a child pane ignores the press so its window can handle
    // it.
    if (isWindow() && handle) {
        handle->startSystemMove();
        return;
    }
    e->ignore();  // a pane's face: the main window decides
}

void SkinPane::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        ContextMenuHook(e->globalPosition().toPoint());
        return;
    }
    e->ignore();
}

void SkinPane::mouseMoveEvent(QMouseEvent* e) {
    // The cursor changes only when the mouse crosses the grip's edge; the move is still ignored so
    // the parent sees it too.
    const bool over = grip_.contains(e->position().toPoint());
    if (over != overGrip_) {
        overGrip_ = over;
        if (over) setCursor(Qt::SizeFDiagCursor);
        else
            unsetCursor();
    }
    e->ignore();
}

void SkinPane::contextMenuEvent(QContextMenuEvent* e) {
    // The mouse's menu comes with the button's release; the keyboard's opens
    // at 5 pixels from the window's corner.
    if (e->reason() == QContextMenuEvent::Keyboard) ContextMenuHook(mapToGlobal(QPoint(5, 5)));
}

void SkinPane::OnButtonCommand(CommandId commandId, SkinButton* button) { OnCommand(commandId, button); }

void SkinPane::OnCommand(CommandId id, SkinButton*) {
    // Any id is read as a skin command; values that are not one of the three go to
    // CommandRequested.
    switch (CommandOf<SkinCommand>(id)) {
    case SkinCommand::ChangeSkin:
    case SkinCommand::RemoveSkin:
    case SkinCommand::CheckNewSkins: emit CommandToMainWindow(id); return;
    default: emit CommandRequested(id);
    }
}

void SkinPane::ContextMenuHook(const QPoint& globalPos) { emit ContextMenuRequested(globalPos); }

}  // namespace myravia
