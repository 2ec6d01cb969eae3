/*
 * Pure rectangle geometry for the browser window: corner coordinates, which corner pairs may dock,
 * snapping within kSnapMargin, following the main window, and keeping a window on the work area.
 * Nothing here keeps state; the pane stores the chosen corner pair and passes it back in.
 */
#include "browser/browser_docking.h"

#include <algorithm>
#include <cstdlib>

namespace myravia {

int BrowserDocking::CornerX(const Rect& r, int corner) {
    return corner == kTopRight || corner == kBottomRight ? r.right : r.left;
}

int BrowserDocking::CornerY(const Rect& r, int corner) {
    return corner == kBottomRight || corner == kBottomLeft ? r.bottom : r.top;
}

// kFloating and any other value join nothing, so Follow leaves a floating pane where it is.
bool BrowserDocking::Joins(int parentSide, int thisSide) {
    // Opposite corners of one edge: the pane sits beside or above/below the
    // main window, never on top of it.
    switch (parentSide) {
    case kTopLeft:
    case kBottomRight: return thisSide == kTopRight || thisSide == kBottomLeft;
    case kTopRight:
    case kBottomLeft: return thisSide == kTopLeft || thisSide == kBottomRight;
    default: return false;
    }
}

// Pane {0,100,200,300} against main {0,0,200,95}: the pane's top-left corner against main's
// bottom-left gives dx 0 and dy -5, within the margin, so the pane moves to top 95 with parentSide
// 4 and thisSide 1.
std::optional<BrowserDocking::Dock> BrowserDocking::Snap(const Rect& pane, const Rect& main) {
    for (int mine = kTopLeft; mine <= kBottomLeft; ++mine) {
        for (int theirs = kTopLeft; theirs <= kBottomLeft; ++theirs) {
            if (!Joins(theirs, mine)) continue;
            const int dx = CornerX(main, theirs) - CornerX(pane, mine);
            const int dy = CornerY(main, theirs) - CornerY(pane, mine);
            if (std::abs(dx) > kSnapMargin || std::abs(dy) > kSnapMargin) continue;
            return Dock{pane.movedTo(pane.left + dx, pane.top + dy), theirs, mine};
        }
    }
    return std::nullopt;
}

BrowserDocking::Rect BrowserDocking::Follow(const Rect& pane, const Rect& main, int parentSide,
                                            int thisSide) {
    if (!Joins(parentSide, thisSide)) return pane;
    const int dx = CornerX(main, parentSide) - CornerX(pane, thisSide);
    const int dy = CornerY(main, parentSide) - CornerY(pane, thisSide);
    return pane.movedTo(pane.left + dx, pane.top + dy);
}

BrowserDocking::Rect BrowserDocking::FirstPlacement(const Rect& main, int naturalHeight) {
    return {main.left, main.bottom, main.right, main.bottom + naturalHeight};
}

// The max keeps the upper bound from falling below the lower one when the work area is small,
// which std::clamp requires. With width 400 and work left 0 to right 1024, left is held between
// -300 and 924.
BrowserDocking::Rect BrowserDocking::PullOntoWorkArea(const Rect& stored, const Rect& work) {
    const int w = stored.width();
    const int h = stored.height();
    const int x = std::clamp(stored.left, work.left - (w - w / 4),
                             std::max(work.left - (w - w / 4), work.right - w / 4));
    const int y =
        std::clamp(stored.top, work.top - (h - h / 4), std::max(work.top - (h - h / 4), work.bottom - h / 4));
    return stored.movedTo(x, y);
}

// Same as above, with kKeepOnScreen pixels in place of a quarter of the size.
BrowserDocking::Rect BrowserDocking::KeepWhileDragged(const Rect& pane, const Rect& work) {
    const int w = pane.width();
    const int h = pane.height();
    const int x = std::clamp(pane.left, work.left - w + kKeepOnScreen,
                             std::max(work.left - w + kKeepOnScreen, work.right - kKeepOnScreen));
    const int y = std::clamp(pane.top, work.top - h + kKeepOnScreen,
                             std::max(work.top - h + kKeepOnScreen, work.bottom - kKeepOnScreen));
    return pane.movedTo(x, y);
}

}  // namespace myravia
