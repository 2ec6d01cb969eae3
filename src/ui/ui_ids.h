#pragma once

// Identifiers of the main window and the player pane. Skins and tests depend
// on the exact numbers, so they live here.

#include "skin/skin_ids.h"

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

// Commands of the main window: its buttons, keys and menu items.
enum class FrameCommand : int {
    Guide = 32794,
    Player = 32795,
    Library = 32796,
    SwapPlayerLibrary = 32782,
    GuidePlayer = 254,  // F6
    Favorites = 186,
    MaximizeRestore = 207,
    Minimize = 106,
    MinimizeToggle = 255,  // F7
    FullScreen = 266,      // F8
    Close = 136,
    Help = 245,
    Logo = 229,
    Browser = 32797,
    ToggleBrowser = 205,
    ToggleSearch = 246,
    TogglePlay = 177,
    ToggleGuide = 185,
    CdAudio = 32805,
    OpenCd = 32791,
    OpenFile = 32789,
    ShowThumbnail = 32783,
    SyncTime = 32784,
    TellFriend = 32798,
    Options = 32781,
    About = 32802,
    Diagnostics = 32779,
    ChangeSkin = static_cast<int>(SkinCommand::ChangeSkin),
    RemoveSkin = static_cast<int>(SkinCommand::RemoveSkin),
    CheckNewSkins = static_cast<int>(SkinCommand::CheckNewSkins),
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
