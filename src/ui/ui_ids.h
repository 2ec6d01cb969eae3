#pragma once

// Numeric identifiers of the main window and the player pane.

namespace myravia::ui_ids {

// Player pane buttons and commands.
constexpr int kCmdPlay = 112;
constexpr int kCmdStop = 113;
constexpr int kCmdPause = 114;
constexpr int kCmdRewind = 251;
constexpr int kCmdForward = 252;
constexpr int kCmdPrevious = 249;
constexpr int kCmdNext = 250;
constexpr int kCmdRecord = 142;
constexpr int kCmdMute = 213;
constexpr int kCmdZoomIn = 223;
constexpr int kCmdZoomOut = 224;
constexpr int kCmdStatistics = 32780;
constexpr int kCmdArtistInfo = 259;  // to the library pane

// Controls of the player pane.
constexpr int kIdMediaView = 116;
constexpr int kIdPositionSlider = 115;
constexpr int kIdVolumeSlider = 172;

// Private messages of the player pane.
constexpr int kMsgPlayEntry = 21032;
constexpr int kMsgRefreshClip = 21025;
constexpr int kMsgSetStatus = 21028;
constexpr int kMsgDirectOpen = 31029;

// Play modes.
constexpr int kModeDirect = 0;
constexpr int kModeOneEntry = 1;
constexpr int kModePlayAll = 2;
constexpr int kModeListEnded = 3;

// Timers.
constexpr int kTimerBandwidth = 10003;
constexpr int kTimerBandwidthMs = 1000;

}  // namespace myravia::ui_ids
