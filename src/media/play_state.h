#pragma once

namespace myravia {

// Play state codes shared by every engine (the media player control's own).
enum PlayState : int {
    kPlayStopped = 0,
    kPlayPaused = 1,
    kPlayPlaying = 2,
    kPlayWaiting = 3,
    kPlayScanForward = 4,
    kPlayScanReverse = 5,
    kPlaySkipNext = 6,
    kPlaySkipPrevious = 7,
    kPlayClosed = 8,
    kPlayNoClip = 9,  // whenever no engine is ready
};

}  // namespace myravia
