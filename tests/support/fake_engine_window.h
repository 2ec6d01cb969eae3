/*
 * Records in public fields what an engine tells its window, so tests can read back what is shown,
 * which timers run and how often it was notified; the size getters return fields the test sets
 * beforehand.
 */
#pragma once

#include <map>
#include <set>

#include "engines/engine_window.h"

namespace myravia::test {

// An engine window that only remembers what it was told.
class FakeEngineWindow : public EngineWindow {
public:
    bool visible = false;
    int bitmap = -1;
    bool hostedVisible = false;
    // StartTimer on a running id replaces its period; KillTimer on an absent id does nothing.
    std::map<EngineTimer, int> timers;  // id -> period
    int width = 320, height = 240;
    // Read through WorkAreaWidth and WorkAreaHeight, apart from the client size held in width and
    // height.
    int workWidth = 1024, workHeight = 738;
    bool animationVisible = false;
    int sizeNotifications = 0;
    int pictures = 0;
    // Only the latest overlay is kept; each ShowOverlay overwrites the id and the position
    // together.
    int overlay = 0, overlayX = 0, overlayY = 0;
    bool pointing = false;

    bool running(EngineTimer id) const { return timers.count(id) != 0; }

    void ShowEngine(bool v) override { visible = v; }
    void SetBackgroundBitmap(int id) override { bitmap = id; }
    void ShowHostedPlayer(bool v) override { hostedVisible = v; }
    void StartTimer(EngineTimer id, int ms) override { timers[id] = ms; }
    void KillTimer(EngineTimer id) override { timers.erase(id); }
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    void NotifySize() override { ++sizeNotifications; }
    int WorkAreaWidth() const override { return workWidth; }
    int WorkAreaHeight() const override { return workHeight; }
    void ShowBufferingAnimation(bool v) override { animationVisible = v; }
    void PictureChanged() override { ++pictures; }
    void ShowOverlay(int id, int x, int y) override {
        overlay = id;
        overlayX = x;
        overlayY = y;
    }
    void SetPointingCursor(bool on) override { pointing = on; }
};

}  // namespace myravia::test
