// The main window as a window: where it opens, its size and state, its
// skin's looks, and the rules that keep it on the work area.
#include "main_frame.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "base/settings_store.h"
#include "engines/media_view.h"
#include "guide/guide_pane.h"
#include "library/media_library_pane.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"
#include "ui/frame_placement.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"

namespace myravia {

// Handles the title-bar commands (maximise or restore, minimise, full screen, close) and returns
// false for any other command, so the caller can hand it to another handler.
bool MainFrame::RunWindowCommand(FrameCommand command) {
    switch (command) {
    case FrameCommand::MaximizeRestore: {
        if (isMaximized()) {
            // Only the first restore after start-up rebuilds the rectangle from the stored Left,
            // Top, Right and Bottom; later restores leave the normal geometry to showNormal.
            if (firstRestore_) {
                firstRestore_ = false;
                const QSize n = NaturalSize();
                int left = Setting("Settings", "Left", 0);
                int top = Setting("Settings", "Top", 0);
                // A missing Right or Bottom defaults to the natural size from the stored corner.
                int right = Setting("Settings", "Right", left + n.width());
                int bottom = Setting("Settings", "Bottom", top + n.height());
                // Too narrow or too low: the natural size from the corner.
                if (right - left < n.width()) {
                    // Example: a stored Left of 100 and Right of 150 give 50, which is below a
                    // natural width of 400, so the window gets 0..400 instead.
                    left = 0;
                    right = n.width();
                }
                if (bottom - top < n.height()) {
                    top = 0;
                    bottom = n.height();
                }
                showNormal();
                setGeometry(left, top, right - left, bottom - top);
            } else {
                showNormal();
            }
            // The button's looks follow the state: Maximize bitmap after a restore, Restore bitmap
            // before maximising.
            ShowMaximizeLooks(false);
        } else {
            ShowMaximizeLooks(true);
            showMaximized();
        }
        if (SkinButton* max = Button("Maximize")) max->Release();
        return true;
    }
    case FrameCommand::Minimize:
        showMinimized();
        if (SkinButton* b = Button("Minimize")) b->Release();
        return true;
    case FrameCommand::MinimizeToggle:
        if (isMinimized()) showNormal();
        else
            showMinimized();
        return true;
    case FrameCommand::FullScreen:
        // Only with the window shown and an engine loaded; the player pane then either asks for
        // full screen or, when its view is already held in full screen, leaves it.
        if (isVisible() && player_->View()->CurrentEngine())
            player_->OnPictureSize(PictureSizeKind::FullScreen, 0, 0);
        return true;
    case FrameCommand::Close:
        if (SkinButton* b = Button("NavigatorClose")) b->Release();
        // Queued, so the button's handler returns before the window goes away.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    default: return false;
    }
}

// Sets the start-up geometry from the stored rectangle; FramePlacement decides where it lands,
// given the natural size, whether other frames or players already run, the open-window counter and
// the work area.
void MainFrame::PlaceWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 by 768 work area is assumed.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize natural = NaturalSize();
    const int left = Setting("Settings", "Left", 0);
    const int top = Setting("Settings", "Top", 0);
    const int right = Setting("Settings", "Right", left + natural.width());
    const int bottom = Setting("Settings", "Bottom", top + natural.height());
    const FramePlacement::Placement p = FramePlacement::Place(
        {left, top, right - left, bottom - top}, natural.width(), natural.height(),
        openFrames_ > 0 || OtherPlayersRunning(), Setting("Temp", "nOpenWindows", 0),
        {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    if (settings_) {
        // The counter is written back on every placement.
        settings_->writeInt("Temp", "nOpenWindows", p.openWindows);
        if (p.resetStored) {
            settings_->writeInts(
                "Settings", {{"Left", 0}, {"Top", 0}, {"Right", p.rect.width}, {"Bottom", p.rect.height}});
        }
    }
    setGeometry(p.rect.x, p.rect.y, p.rect.width, p.rect.height);
}

void MainFrame::MoveFrame(const QRect& rect) {
    // Leaves maximised first, otherwise the new rectangle would not be the one shown.
    if (isMaximized()) showNormal();
    setGeometry(rect);
}

// Left presses on a maximised window are swallowed and never reach SkinPane, so it cannot be
// dragged or sized; a left press on the grip first drops the remembered pre-media rectangle.
void MainFrame::mousePressEvent(QMouseEvent* event) {
    // A maximised window neither moves nor sizes.
    if (isMaximized() && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && GripRect().contains(event->position().toPoint()))
        OnSizingStarts();
    SkinPane::mousePressEvent(event);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The same grip rule for presses on the child panes: the press position is in the watched
    // pane's coordinates, so it is tested against that pane's own grip; every event is still
    // passed on.
    if (event->type() == QEvent::MouseButtonPress && !isMaximized()) {
        auto* pane = qobject_cast<SkinPane*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        if (pane && press->button() == Qt::LeftButton &&
            pane->GripRect().contains(press->position().toPoint()))
            OnSizingStarts();
    }
    return SkinPane::eventFilter(watched, event);
}

void MainFrame::OnSizingStarts() {
    // The user chose a size: going back to the pre-media rectangle would undo it.
    if (player_) player_->ForgetRememberedFrame();
}

// Keeps the window on the work area by moving it only; its size is not changed here, and
// maximised, minimised and full-screen windows are left alone.
void MainFrame::HoldOnWorkArea() {
    if (isMaximized() || isMinimized() || isFullScreen()) return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const QRect now = frameGeometry();
    const FramePlacement::Rect held = FramePlacement::ClampMove(
        {now.x(), now.y(), now.width(), now.height()},
        {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()});
    // Moving only when the position differs stops the moveEvent this triggers from moving again.
    if (held.x != now.x() || held.y != now.y()) move(held.x, held.y);
}

void MainFrame::moveEvent(QMoveEvent* event) {
    SkinPane::moveEvent(event);
    // Clamp first, so the thumbnail and the media view are placed for the final position.
    HoldOnWorkArea();
    PlaceThumbnail();
    if (player_) player_->View()->Reposition();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    LayoutChildren();
    PlaceThumbnail();
}

// All three panes share one area: the skin's pane area grown by ExtraX and ExtraY; nothing is laid
// out before the player pane exists.
void MainFrame::LayoutChildren() {
    if (!player_) return;
    const QRect area(paneArea_.left, paneArea_.top, paneArea_.width() + ExtraX(),
                     paneArea_.height() + ExtraY());
    for (QWidget* pane :
         {static_cast<QWidget*>(guide_), static_cast<QWidget*>(player_), static_cast<QWidget*>(library_)})
        pane->setGeometry(area);
    for (const FrameButton& b : buttons_) {
        // Only the title-bar buttons move here; one whose left lies past the right tear line
        // shifts with the extra width, e.g. left 300, tear 200, ExtraX 50 puts it at 350.
        if (b.section == "Help" || b.section == "Minimize" || b.section == "Maximize" ||
            b.section == "NavigatorClose")
            b.button->move(b.rect.left + (b.rect.left > Tears().right ? ExtraX() : 0), b.rect.top);
    }
}

// Re-reads the pane area and each frame button's place, graphic and layout from the new skin; a
// button with no catalogue entry keeps its old looks.
void MainFrame::ReloadSkin() {
    SkinPane::ReloadSkin();
    paneArea_ = ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
    for (FrameButton& b : buttons_) {
        const SkinCatalogue::Button* def = SkinCatalogue::findButton(b.section);
        if (!def) continue;
        b.rect = ReadRect(b.section, def->place);
        QImage bitmap;
        LoadBitmap(bitmap, ReadString(b.section, "Graphic", std::string(def->file)), def->resource);
        b.button->Apply(b.rect.left, b.rect.top, bitmap, ReadLayout(b.section, def->layout));
    }
    // Last, so the re-read positions get the extra-width offsets again.
    LayoutChildren();
}

void MainFrame::ShowMaximizeLooks(bool maximized) {
    SkinButton* max = Button("Maximize");
    if (!max) return;
    if (maximized) {
        // Maximised: the Restore section's bitmap and layout are shown at the button's current
        // position, and the tooltip changes either way.
        const SkinCatalogue::Button& restore = SkinCatalogue::restoreButton();
        // Without a Restore place the button keeps its Maximize looks.
        if (!ReadRect("Restore", restore.place).isNull()) {
            QImage bitmap;
            LoadBitmap(bitmap, ReadString("Restore", "Graphic", std::string(restore.file)), restore.resource);
            max->Apply(max->x(), max->y(), bitmap, ReadLayout("Restore", restore.layout));
        }
        max->setToolTip(QStringLiteral("Restore"));
        return;
    }
    const SkinCatalogue::Button* def = SkinCatalogue::findButton("Maximize");
    QImage bitmap;
    LoadBitmap(bitmap, ReadString("Maximize", "Graphic", std::string(def->file)), def->resource);
    max->Apply(max->x(), max->y(), bitmap, ReadLayout("Maximize", def->layout));
    max->setToolTip(QStringLiteral("Maximize"));
}

void MainFrame::LeaveMaximizedForSkin() {
    // Records the size to keep across a skin change: when maximised, the normal geometry's size
    // (what a restore returns to), otherwise the current size; KeepSizeForSkin uses it once the
    // new skin is loaded.
    sizeBeforeSkin_ = isMaximized() && normalGeometry().isValid() ? normalGeometry().size() : size();
    if (!isMaximized()) return;
    showNormal();
    ShowMaximizeLooks(false);
}

void MainFrame::KeepSizeForSkin() {
    // The size the user gave the window, as far as the new window bitmap
    // allows (never below its own size). The resize alone would not rebuild
    // an unchanged size.
    resize(SnapToNatural(sizeBeforeSkin_.isValid() ? sizeBeforeSkin_ : size()));
    RebuildShape();
    LayoutChildren();
    PlaceThumbnail();
    update();
}

void MainFrame::ReapplyAlwaysOnTop() {
    // On by default when the setting is missing; nothing is done when the flag already matches.
    const bool onTop = Setting("Options", "AlwaysOnTop", 1) != 0;
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Told to the window system in place: setWindowFlags would make the window
    // anew, which breaks its painting once a web view has been shown.
    overrideWindowFlags(flags);
    // Before the window has a native handle only the widget's flags change.
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

}  // namespace myravia
