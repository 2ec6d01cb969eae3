#pragma once

#include <optional>

namespace myravia {

// Where the browser window goes against the main window and the desktop:
// snapping one of its corners to a corner of the main window, following a
// docked main window, the first placement and the work-area limits.
class BrowserDocking {
public:
    // Right and bottom are exclusive (left + width, top + height).
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
        Rect movedTo(int x, int y) const { return {x, y, x + width(), y + height()}; }
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // Corners: 0 none (floating), 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
    enum Corner : int { kFloating = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3, kBottomLeft = 4 };

    struct Dock {
        Rect pane;           // the pane moved so that the two corners coincide
        int parentSide = 0;  // the main window's corner
        int thisSide = 0;    // the pane's corner
        friend bool operator==(const Dock&, const Dock&) = default;
    };

    static constexpr int kSnapMargin = 10;
    static constexpr int kKeepOnScreen = 20;

    // The first corner pair that joins edge to edge and lies within the snap
    // margin; pane corners are tried in order, each against the main corners in order.
    static std::optional<Dock> Snap(const Rect& pane, const Rect& main);
    // True when the main window's corner may join this corner of the pane.
    static bool Joins(int parentSide, int thisSide);
    // The pane moved so its corner thisSide lies on the main window's corner parentSide.
    static Rect Follow(const Rect& pane, const Rect& main, int parentSide, int thisSide);
    // Nothing stored yet: right below the main window, as wide as it.
    static Rect FirstPlacement(const Rect& main, int naturalHeight);
    // A stored rectangle keeps at least a quarter of its width and height on the work area.
    static Rect PullOntoWorkArea(const Rect& stored, const Rect& work);
    // While dragged: at least 20 pixels stay on the work area.
    static Rect KeepWhileDragged(const Rect& pane, const Rect& work);

    static int CornerX(const Rect& r, int corner);
    static int CornerY(const Rect& r, int corner);
};

}  // namespace myravia
