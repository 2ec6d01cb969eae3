#pragma once

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>

class QMenu;

#include "engines/engine_window.h"

namespace myravia {

class BufferingAnimation;
class MediaEngine;

// The window of one engine: a black area showing a bitmap centred, with the
// hosted player's picture on top, the engine's two timers and its context
// menu. The engine's logic lives in MediaEngine.
class EngineWidget : public QWidget, public EngineWindow {
    Q_OBJECT
public:
    EngineWidget(MediaEngine* engine, int controlId, BufferingAnimation* animation, QWidget* parent);
    ~EngineWidget() override;

    MediaEngine* Engine() const { return engine_; }
    int ControlId() const { return controlId_; }
    int BackgroundBitmap() const { return bitmapId_; }
    bool HostedPlayerVisible() const { return hostedVisible_; }
    bool TimerRunning(EngineTimer id) const { return timers_.count(id) != 0; }
    // Inside the thumbnail player the context menu is not offered.
    void SetInThumbnail(bool on) { inThumbnail_ = on; }
    // The picture as last drawn (empty when none).
    const QImage& Picture() const { return picture_; }
    // Runs a command of the context menu: the engine first, then the view.
    void RunCommand(EngineCommand id);
    // The context menu as it would show now (the caller runs it).
    std::unique_ptr<QMenu> BuildContextMenu();

    void ShowEngine(bool visible) override;
    void SetBackgroundBitmap(int resourceId) override;
    void ShowHostedPlayer(bool visible) override;
    void StartTimer(EngineTimer id, int periodMs) override;
    void KillTimer(EngineTimer id) override;
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    void NotifySize() override;
    int WorkAreaWidth() const override;
    int WorkAreaHeight() const override;
    void ShowBufferingAnimation(bool visible) override;
    void PictureChanged() override;
    void ShowOverlay(int resourceId, int x, int y) override;
    void SetPointingCursor(bool on) override;
    int OverlayBitmap() const { return overlayId_; }

signals:
    // A command the engine leaves to the view (properties, statistics, save as, maximize).
    void CommandForView(myravia::EngineCommand id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ShowContextMenu(const QPoint& globalPos);
    void AddTrackMenus(QMenu& menu);
    void DrawPicture();

    MediaEngine* engine_;
    int controlId_;
    BufferingAnimation* animation_;
    int bitmapId_ = 0;
    QImage bitmap_;
    int overlayId_ = 0;
    QImage overlay_;
    QPoint overlayAt_;
    bool hostedVisible_ = false;
    bool inThumbnail_ = false;
    // The latest frame, shared with whoever drew it, and the size it is shown at.
    QImage picture_;
    QSize pictureSize_;
    std::map<EngineTimer, int> timers_;  // engine timer -> Qt timer id
};

}  // namespace myravia
