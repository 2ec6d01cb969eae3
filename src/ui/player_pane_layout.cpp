/*
 * Places the player pane's elements when the pane grows by ex, ey beyond its natural size. Each
 * function shifts an element's natural-size skin rectangle, and only Progress also widens it:
 * anything right of the tears' right edge moves by ex, and anything below their bottom edge moves
 * by ey.
 */
#include "player_pane_layout.h"

#include <algorithm>

namespace myravia {

SkinRect PlayerPaneLayout::Shift(const SkinRect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

SkinRect PlayerPaneLayout::MediaView(const SkinRect& r, int ex, int ey) {
    return {r.left, r.top, r.right + ex, r.bottom + ey};
}

SkinRect PlayerPaneLayout::Transport(const SkinRect& r, const SkinRect& play, const SkinRect& forward,
                                     const SkinTears& t, int ex, int ey) {
    int dx = 0;
    // With a tear inside the Play-to-Forward span, the group moves half the growth (ex 40 moves it
    // 20). Otherwise only buttons right of the right tear move the full ex. Every transport button
    // moves down by ey.
    if (t.left > play.left && t.left < forward.right) dx = ex / 2;  // keep the group centred
    else if (r.left > t.right)
        dx = ex;
    return Shift(r, dx, ey);
}

SkinRect PlayerPaneLayout::CornerButton(const SkinRect& r, const SkinTears& t, int ex, int ey) {
    return Shift(r, r.left > t.right ? ex : 0, r.top > t.bottom ? ey : 0);
}

SkinRect PlayerPaneLayout::Progress(const SkinRect& r, const SkinTears& t, int ex, int ey) {
    SkinRect out = Shift(r, r.left > t.right ? ex : 0, r.top > t.bottom ? ey : 0);
    // A slider crossing both tear edges stretches instead of moving, widening by the full ex.
    if (r.left < t.left && r.right > t.right) out.right += ex;  // spans both tears
    return out;
}

SkinRect PlayerPaneLayout::Display(const SkinRect& r, const SkinTears& t, int ex) {
    return Shift(r, r.left > t.right ? ex : 0, 0);
}

SkinRect PlayerPaneLayout::Volume(const SkinRect& r, const SkinTears& t, int ex, int ey, bool moveX,
                                  bool moveY) {
    return Shift(r, moveX && r.left > t.right ? ex : 0, moveY ? ey : 0);
}

void PlayerPaneLayout::FitFrame(int naturalW, int naturalH, int w, int h, int mw, int mh, int& outW,
                                int& outH) {
    // The window grows only by what the picture exceeds: natural width 400, picture 640 in a 320
    // area gives 720, and a 200 picture keeps 400.
    outW = naturalW + std::max(0, w - mw);
    outH = naturalH + std::max(0, h - mh);
}

}  // namespace myravia
