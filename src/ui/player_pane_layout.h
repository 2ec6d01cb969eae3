#pragma once

#include "skin/skin_rect.h"
#include "skin/skin_tears.h"

namespace myravia {

// Where the player pane's elements go when the pane grows by ex, ey beyond
// its natural size; each element keeps its own width and height.
class PlayerPaneLayout {
public:
    static SkinRect MediaView(const SkinRect& r, int ex, int ey);
    // play and forward: the Play and Forward buttons' rectangles (the group's ends).
    static SkinRect Transport(const SkinRect& r, const SkinRect& play, const SkinRect& forward,
                              const SkinTears& t, int ex, int ey);
    static SkinRect CornerButton(const SkinRect& r, const SkinTears& t, int ex, int ey);
    static SkinRect Progress(const SkinRect& r, const SkinTears& t, int ex, int ey);
    static SkinRect Display(const SkinRect& r, const SkinTears& t, int ex);
    static SkinRect Volume(const SkinRect& r, const SkinTears& t, int ex, int ey, bool moveX, bool moveY);

    // The main window's size for a picture of w by h in a video area of mw by mh.
    static void FitFrame(int naturalW, int naturalH, int w, int h, int mw, int mh, int& outW, int& outH);

private:
    static SkinRect Shift(const SkinRect& r, int dx, int dy);
};

}  // namespace myravia
