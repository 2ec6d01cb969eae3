#pragma once

namespace myravia {

// Where the main window opens and how far it may be dragged, from the stored
// position, the number of players already open and the screen's work area.
class FramePlacement {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    struct WorkArea {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct Placement {
        Rect rect;
        int openWindows = 0;       // the value to store as "Temp"/"nOpenWindows"
        bool resetStored = false;  // store Left 0, Top 0, Right width, Bottom height
    };

    static constexpr int kCascadeStep = 20;
    static constexpr int kKeepOnScreen = 20;

    // stored: "Settings" Left and Top with the stored size; the size grows to
    // at least the natural size. anotherOpen: another player window exists.
    static Placement Place(const Rect& stored, int naturalWidth, int naturalHeight, bool anotherOpen,
                           int storedOpenWindows, const WorkArea& work);
    // While the window is dragged: at least 20 pixels stay on the work area.
    static Rect ClampMove(const Rect& proposed, const WorkArea& work);
};

}  // namespace myravia
