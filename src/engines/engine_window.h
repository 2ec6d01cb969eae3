#pragma once

#include "engines/engine_ids.h"

namespace myravia {

// What an engine needs of the window it lives in: showing itself, its
// background bitmap, its two timers, its size, and the screen's work area.
class EngineWindow {
public:
    virtual ~EngineWindow() = default;
    virtual void ShowEngine(bool visible) = 0;
    // Resource id of the bitmap shown centred when there is no picture; 0 = none.
    virtual void SetBackgroundBitmap(int resourceId) = 0;
    // Shows or hides the hosted player (the picture) over the background.
    virtual void ShowHostedPlayer(bool visible) = 0;
    virtual void StartTimer(EngineTimer id, int periodMs) = 0;
    virtual void KillTimer(EngineTimer id) = 0;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Sends the engine a size notification with its current client size.
    virtual void NotifySize() = 0;
    virtual int WorkAreaWidth() const = 0;
    virtual int WorkAreaHeight() const = 0;
    // The view's buffering animation: shown and played while buffering.
    virtual void ShowBufferingAnimation(bool visible) = 0;
    // A new frame of the hosted player's picture can be drawn.
    virtual void PictureChanged() {}
    // A bitmap drawn at its own size over the background at (x, y); 0 = none.
    virtual void ShowOverlay(int resourceId, int x, int y) = 0;
    // The pointing-hand cursor over the window, or the normal one.
    virtual void SetPointingCursor(bool on) = 0;
};

}  // namespace myravia
