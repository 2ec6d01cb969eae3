#pragma once

// Identifiers of the main window and the player pane. Skins and tests depend
// on the exact numbers, so they live here.

namespace myravia {

// Buttons and commands of the player pane.
enum class PlayerPaneCommand : int {
    Play = 112,
    Stop = 113,
    Pause = 114,
    Rewind = 251,
    Forward = 252,
    Previous = 249,
    Next = 250,
    Record = 142,
    Mute = 213,
    ZoomIn = 223,
    ZoomOut = 224,
    Statistics = 32780,
};

}  // namespace myravia

namespace myravia::ui_ids {

// Controls of the player pane.
constexpr int kIdMediaView = 116;
constexpr int kIdPositionSlider = 115;
constexpr int kIdVolumeSlider = 172;

// Period of the bandwidth display's refresh.
constexpr int kTimerBandwidthMs = 1000;

}  // namespace myravia::ui_ids
