/*
 * Computes the main window's opening rectangle from stored settings plus a cascade offset, and
 * clamps dragged positions to the screen's work area.
 */
#include "frame_placement.h"

#include <algorithm>

namespace myravia {

FramePlacement::Placement FramePlacement::Place(const Rect& stored, int naturalWidth, int naturalHeight,
                                                bool anotherOpen, int storedOpenWindows,
                                                const WorkArea& work) {
    Placement p;
    Rect r{stored.x, stored.y, std::max(stored.width, naturalWidth), std::max(stored.height, naturalHeight)};
    // Each further window cascades 20 pixels right and down from the stored count. With no other
    // window open, the cascade restarts at 0.
    p.openWindows = anotherOpen ? storedOpenWindows + 1 : 0;
    r.x += kCascadeStep * p.openWindows;
    r.y += kCascadeStep * p.openWindows;
    // If the cascade pushes more than a quarter of the window past the right or bottom edge,
    // placement restarts at the origin: x 900, width 400 and right 1024 give 1200 > 1024.
    if (r.x + r.width * 3 / 4 > work.right || r.y + r.height * 3 / 4 > work.bottom) {
        r.x = 0;
        r.y = 0;
        p.openWindows = 0;
        p.resetStored = true;
    }
    // At least a quarter of the window stays on the work area.
    r.x = std::min(r.x, work.right - r.width / 4);
    r.y = std::min(r.y, work.bottom - r.height / 4);
    r.x = std::max(r.x, work.left - r.width * 3 / 4);
    r.y = std::max(r.y, work.top - r.height * 3 / 4);
    p.rect = r;
    return p;
}

FramePlacement::Rect FramePlacement::ClampMove(const Rect& proposed, const WorkArea& work) {
    Rect r = proposed;
    r.x = std::min(r.x, work.right - kKeepOnScreen);
    r.y = std::min(r.y, work.bottom - kKeepOnScreen);
    r.x = std::max(r.x, work.left + kKeepOnScreen - r.width);
    r.y = std::max(r.y, work.top + kKeepOnScreen - r.height);
    return r;
}

}  // namespace myravia
