#pragma once

namespace myravia {

// Where the four looks of a skinned button lie in its bitmap, and their size.
struct ButtonLayout {
    int width = 0;
    int height = 0;
    int normalX = 0;
    int normalY = 0;
    int raisedX = 0;
    int raisedY = 0;
    int pushedX = 0;
    int pushedY = 0;
    int disabledX = 0;
    int disabledY = 0;

    friend bool operator==(const ButtonLayout&, const ButtonLayout&) = default;
};

}  // namespace myravia
