#pragma once

namespace myravia {

// What the desktop's window system lets a program do with its own top-level
// windows. X11 does both; a Wayland compositor places top-level windows
// itself and takes a window's mask as its input region only.
class WindowSystem {
public:
    // True when a top-level window can be moved to a position of ours.
    static bool PlacesTopLevels();
    // True when a top-level window's mask also cuts away what it shows.
    static bool MaskClipsPixels();
};

}  // namespace myravia
