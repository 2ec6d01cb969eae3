/*
 * Implements EngineWindow on a QWidget, so the MediaEngine can show bitmaps, an overlay, a cursor,
 * timers and the buffering animation. It also passes Qt events back to the engine through OnSize,
 * OnTimer, HitTest and OnCommand. Painting has two modes: with the hosted player visible and a
 * frame drawn, the frame is centred and surrounded by black bars; otherwise the area is black with
 * the background bitmap centred and the overlay on top. Frames are pulled by DrawPicture, run on
 * PictureChanged and on resize, which asks the engine for the display size and then the latest
 * frame. The context menu is rebuilt from the engine's state on each right click.
 */
#include "engine_widget.h"

#include <QGuiApplication>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTimerEvent>

#include "base/start_trace.h"
#include "engines/buffering_animation.h"
#include "engines/engine_bitmaps.h"
#include "engines/engine_ids.h"
#include "engines/media_engine.h"

namespace myravia {

using namespace engine_ids;

// The engine pointer is kept but not owned; the destructor only calls its Destroy. The control id
// is also stored as a property, where code holding only a QWidget can read it.
EngineWidget::EngineWidget(MediaEngine* engine, int controlId, BufferingAnimation* animation, QWidget* parent)
    : QWidget(parent), engine_(engine), controlId_(controlId), animation_(animation) {
    // Both paint modes cover every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setProperty("controlId", controlId);
    // Engines light spots of their picture under the pointer.
    setMouseTracking(true);
}

// The engine's Destroy runs first, then any Qt timers still registered are stopped, so no timer
// event reaches a destroyed widget.
EngineWidget::~EngineWidget() {
    if (engine_) engine_->Destroy();
    for (const auto& [id, qtId] : timers_) killTimer(qtId);
}

void EngineWidget::ShowEngine(bool visible) { setVisible(visible); }

// Id 0 clears the bitmap. An id that EngineBitmaps does not know also gives a null image, yet
// BackgroundBitmap still reports that id.
void EngineWidget::SetBackgroundBitmap(int resourceId) {
    bitmapId_ = resourceId;
    bitmap_ = resourceId ? EngineBitmaps::Load(resourceId) : QImage();
    update();
}

// The overlay is painted at its own size, in widget coordinates, and only in bitmap mode.
void EngineWidget::ShowOverlay(int resourceId, int x, int y) {
    overlayId_ = resourceId;
    overlay_ = resourceId ? EngineBitmaps::Load(resourceId) : QImage();
    overlayAt_ = QPoint(x, y);
    update();
}

void EngineWidget::SetPointingCursor(bool on) {
    if (on) setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void EngineWidget::ShowHostedPlayer(bool visible) {
    hostedVisible_ = visible;
    // Dropping the frame keeps paintEvent in bitmap mode. When the player is shown again, it stays
    // there until DrawPicture produces a new frame.
    if (!visible) picture_ = QImage();
    update();
}

// Any Qt timer already running for this id is stopped first, so each engine timer has at most one
// Qt timer and a second call just changes the period.
void EngineWidget::StartTimer(EngineTimer id, int periodMs) {
    KillTimer(id);
    timers_[id] = startTimer(periodMs, Qt::PreciseTimer);
}

// Stopping a timer that is not running does nothing.
void EngineWidget::KillTimer(EngineTimer id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    killTimer(it->second);
    timers_.erase(it);
}

void EngineWidget::NotifySize() {
    if (engine_) engine_->OnSize(width(), height());
}

// Before the widget is on a screen, the primary screen is used; without any screen, the size is 0.
int EngineWidget::WorkAreaWidth() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().width() : 0;
}

int EngineWidget::WorkAreaHeight() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().height() : 0;
}

void EngineWidget::ShowBufferingAnimation(bool visible) {
    if (!animation_) return;
    if (visible) {
        animation_->show();
        // Raising keeps the animation above its sibling windows while it plays. Without an
        // animation, both show and hide do nothing.
        animation_->raise();
        animation_->Play();
    } else {
        animation_->Stop();
        animation_->hide();
    }
}

void EngineWidget::PictureChanged() {
    DrawPicture();
    update();
}

void EngineWidget::DrawPicture() {
    // Nothing is fetched while the player is hidden, without an engine, or while the widget has no
    // area. In these cases the previous frame is kept as it is.
    if (!hostedVisible_ || !engine_ || width() <= 0 || height() <= 0) return;
    int w = 0;
    int h = 0;
    // The engine chooses the display size inside the client area. By default that is the whole
    // area, and a size that is not positive clears the picture.
    engine_->PictureSize(width(), height(), w, h);
    if (w <= 0 || h <= 0) {
        picture_ = QImage();
        return;
    }
    const VideoFrame frame = engine_->LatestPicture(w, h);
    if (frame.empty()) {
        picture_ = QImage();
        return;
    }
    // The image reads the frame in place and keeps it from being drawn over
    // until the last copy of the image is gone.
    auto* holder = new std::shared_ptr<const std::vector<std::uint32_t>>(frame.pixels);
    // The row stride of width times 4 bytes reads the pixels as packed 32-bit rows. The cleanup
    // function deletes the holder, and with it this share of the frame, when the last QImage using
    // the buffer goes.
    picture_ = QImage(
        reinterpret_cast<const uchar*>((*holder)->data()), frame.width, frame.height, frame.width * 4,
        QImage::Format_RGB32,
        [](void* held) { delete static_cast<std::shared_ptr<const std::vector<std::uint32_t>>*>(held); },
        holder);
    // This is the display size, which may differ from the frame's own size; paintEvent scales
    // between the two.
    pictureSize_ = QSize(w, h);
}

void EngineWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (hostedVisible_ && !picture_.isNull()) {
        // Every pixel is written once: the picture, then the bars around it.
        const QRect at(QPoint((width() - pictureSize_.width()) / 2, (height() - pictureSize_.height()) / 2),
                       pictureSize_);
        // A frame drawn before a resize is stretched until the next one comes.
        static std::atomic<bool> firstPicture{false};
        // The flag is a function-level static, so the trace is marked once per process, not once
        // per widget.
        StartTrace::MarkOnce(firstPicture, "first video frame painted");
        // A frame that already has the display size is copied unscaled; otherwise it is stretched
        // into the centred rectangle.
        if (picture_.size() == pictureSize_) p.drawImage(at.topLeft(), picture_);
        else
            p.drawImage(at, picture_);
        // For a 400 by 300 widget with a 320 by 240 picture at (40, 30), the region left over is
        // the border around the picture. It is filled in a few rectangles, so no pixel is painted
        // twice.
        const QRegion bars = QRegion(rect()).subtracted(at);
        for (const QRect& bar : bars) p.fillRect(bar, Qt::black);
        return;
    }
    p.fillRect(rect(), Qt::black);
    if (!bitmap_.isNull())
        p.drawImage((width() - bitmap_.width()) / 2, (height() - bitmap_.height()) / 2, bitmap_);
    if (!overlay_.isNull()) p.drawImage(overlayAt_, overlay_);
}

void EngineWidget::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking makes this run without a pressed button. The engine is asked only once it
    // reports ready, with widget-local coordinates.
    if (engine_ && engine_->IsReady()) {
        const QPoint at = event->position().toPoint();
        engine_->HitTest(at.x(), at.y());
    }
    QWidget::mouseMoveEvent(event);
}

void EngineWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The engine learns the new size before DrawPicture asks it for the picture size, so the frame
    // fits the resized window.
    if (engine_) engine_->OnSize(width(), height());
    DrawPicture();
}

void EngineWidget::timerEvent(QTimerEvent* event) {
    // Qt timer ids are mapped back to engine timers; any other timer goes to QWidget.
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            if (engine_) engine_->OnTimer(id);
            return;
        }
    }
    QWidget::timerEvent(event);
}

void EngineWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Only a right-button release over a visible hosted player, outside the thumbnail player,
    // opens the menu; other releases go to QWidget.
    if (event->button() == Qt::RightButton && !inThumbnail_ && hostedVisible_) {
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void EngineWidget::RunCommand(EngineCommand id) {
    // OnCommand returns false for commands it leaves to the view, and those are emitted instead.
    // Without an engine, every command goes to the view.
    if (!engine_ || !engine_->OnCommand(id)) emit CommandForView(id);
}

void EngineWidget::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // A null position opens the menu 5 pixels inside the widget's top-left corner. exec blocks
    // until the menu closes, and the unique_ptr then deletes it.
    menu->exec(globalPos.isNull() ? mapToGlobal(QPoint(5, 5)) : globalPos);
}

std::unique_ptr<QMenu> EngineWidget::BuildContextMenu() {
    // Without an engine, the default state is used and the track menus come out empty and
    // disabled.
    const EngineMenuState state = engine_ ? engine_->GetMenuState() : EngineMenuState{};
    auto menu = std::make_unique<QMenu>(this);
    // Each action runs RunCommand with its own id, so menu commands take the same path as calls
    // from outside.
    auto add = [this](QMenu* m, const QString& text, EngineCommand id) {
        QAction* a = m->addAction(text);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        return a;
    };
    add(menu.get(), tr("&Play"), EngineCommand::Play);
    add(menu.get(), tr("&Stop"), EngineCommand::Stop);
    add(menu.get(), tr("Stop All"), EngineCommand::StopAll);
    menu->addSeparator();
    QMenu* navigate = menu->addMenu(tr("&Navigate"));
    // One scan flag enables or disables both directions together.
    add(navigate, tr("Fast Rewind"), EngineCommand::FastRewind)->setEnabled(state.scan);
    add(navigate, tr("Fast Forward"), EngineCommand::FastForward)->setEnabled(state.scan);
    add(navigate, tr("Preview"), EngineCommand::Preview)->setEnabled(state.preview);
    QMenu* volume = menu->addMenu(tr("&Volume"));
    add(volume, tr("Up"), EngineCommand::VolumeUp);
    add(volume, tr("Down"), EngineCommand::VolumeDown);
    QAction* mute = add(volume, tr("Mute"), EngineCommand::Mute);
    mute->setCheckable(true);
    mute->setChecked(state.muted);
    AddTrackMenus(*menu);
    menu->addSeparator();
    add(menu.get(), tr("&Half Size"), EngineCommand::HalfSize);
    add(menu.get(), tr("&Original Size"), EngineCommand::OriginalSize);
    add(menu.get(), tr("&Double Size"), EngineCommand::DoubleSize);
    add(menu.get(), tr("&Full Screen"), EngineCommand::FullScreen);
    add(menu.get(), tr("&Maximize"), EngineCommand::Maximize);
    menu->addSeparator();
    add(menu.get(), tr("Save &As ..."), EngineCommand::SaveAs)->setEnabled(state.saveAs);
    add(menu.get(), tr("&Properties"), EngineCommand::Properties);
    add(menu.get(), tr("S&tatistics"), EngineCommand::Statistics)->setEnabled(state.statistics);
    return menu;
}

// Builds one submenu for subtitles, with an "Off" entry, and one for audio tracks. In each, the
// action group makes the checked entries exclusive.
void EngineWidget::AddTrackMenus(QMenu& menu) {
    const std::vector<MediaTrack> tracks = engine_ ? engine_->GetTracks() : std::vector<MediaTrack>{};
    auto fill = [this, &tracks](QMenu* sub, TrackKind kind, bool withOff) {
        auto* group = new QActionGroup(sub);
        bool any = false, chosen = false;
        // The lambda holds this and the kind by value; every action's slot keeps its own copy and
        // asks the engine at trigger time.
        auto choose = [this, kind](int id) {
            if (engine_) engine_->SelectTrack(kind, id);
        };
        QAction* off = nullptr;
        if (withOff) {
            off = sub->addAction(tr("Off"));
            off->setCheckable(true);
            group->addAction(off);
            // Choosing "Off" selects track id 0.
            connect(off, &QAction::triggered, this, [choose] { choose(0); });
        }
        for (const MediaTrack& t : tracks) {
            if (t.kind != kind) continue;
            QAction* a = sub->addAction(QString::fromStdString(t.Label()));
            a->setCheckable(true);
            a->setChecked(t.selected);
            group->addAction(a);
            // The id is copied because the vector of tracks is gone by the time an action is
            // triggered.
            const int id = t.id;
            connect(a, &QAction::triggered, this, [choose, id] { choose(id); });
            any = true;
            chosen = chosen || t.selected;
        }
        // "Off" is checked only when no subtitle track is marked selected.
        if (off) off->setChecked(!chosen);
        // A kind with no tracks disables the whole submenu, including its "Off" entry.
        sub->setEnabled(any);
    };
    fill(menu.addMenu(tr("Subtitles")), TrackKind::Subtitle, true);
    fill(menu.addMenu(tr("Audio track")), TrackKind::Audio, false);
}

}  // namespace myravia
