#pragma once

// Identifiers of the playback windows: commands, timers, controls, bitmaps.
// Skins, resources and tests depend on the exact numbers, so they live here.

namespace myravia {

// Commands of the engine context menu and of the media view.
enum class EngineCommand : int {
    Play = 174,
    Stop = 175,
    Properties = 176,
    StopAll = 32800,
    FastRewind = 32776,
    FastForward = 32777,
    Preview = 32780,
    VolumeUp = 32783,
    VolumeDown = 32784,
    Mute = 32785,
    HalfSize = 32787,
    OriginalSize = 32788,
    DoubleSize = 32789,
    FullScreen = 32786,
    Statistics = 32791,
    SaveAs = 32775,
    Maximize = 32790,
};

// The engine window's two timers.
enum class EngineTimer : int {
    Buffering = 10001,
    Position = 10002,
    // The movie engine's own "movie is open" notice, handled after a wait.
    MovieOpened = 1124,
};

}  // namespace myravia

namespace myravia::engine_ids {

constexpr int kTimerBufferingMs = 10;
constexpr int kTimerPositionMs = 500;

// Control ids of the engine windows and the animation.
constexpr int kIdWindowsMediaEngine = 108;
constexpr int kIdQuickTimeEngine = 173;
constexpr int kIdRealEngine = 117;
constexpr int kIdAudioCdEngine = 254;
constexpr int kIdBufferingAnimation = 210;

// Bitmaps.
constexpr int kBitmapPicture = 257;      // behind engines that have a picture
constexpr int kBitmapAudioView = 239;    // behind audio-only clips (media view)
constexpr int kBitmapAudioEngine = 264;  // shown by the Windows Media engine for audio

// Dialog of the player-errors log.
constexpr int kDlgPlayerErrors = 186;

}  // namespace myravia::engine_ids
