#pragma once

class QWidget;

namespace myravia {

// Where a tool window of the player first appears.
class WindowPlacement {
public:
    // Centres a window that has never been placed on its owner's window, or
    // on the screen when it has none; a window the user moved stays put.
    static void CentreOnOwnerOnce(QWidget& window);
};

}  // namespace myravia
