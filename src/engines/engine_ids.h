#pragma once

// Numeric identifiers of the playback subsystem. Behaviour and tests depend on
// the exact numbers, so they live in one place.

#include <cstdint>

namespace myravia::engine_ids {

// Private messages (sent synchronously).
constexpr int kMsgShowPlayer = 11024;      // a clip is about to start (to the main frame)
constexpr int kMsgPictureSize = 11026;     // picture size (to the player pane)
constexpr int kMsgMissingPlayer = 11028;   // an engine failed to load (to the main frame)
constexpr int kMsgPlaybackEvent = 21027;   // playback event (to the player pane)
constexpr int kMsgStopAll = 21036;         // "Stop All" (to the player pane)

// Low word of a playback event.
constexpr int kEventPlayStateChanged = 0;
constexpr int kEventEndOfMedia = 1;
constexpr int kEventStoppedByUser = 2;
constexpr int kEventCdTrackFinished = 4;
constexpr int kEventPrevious = 5;
constexpr int kEventCdDeviceFailure = 6;

// Picture size kinds (wParam of 11026).
constexpr int kSizeChosen = 0;
constexpr int kSizeNative = 1;
constexpr int kSizeFullScreen = 2;

constexpr std::uint32_t MakeSizeParam(int width, int height) {
    return (static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
           static_cast<std::uint32_t>(width & 0xFFFF);
}
constexpr std::uint32_t MakeEventParam(int playMode, int event) {
    return (static_cast<std::uint32_t>(playMode & 0xFFFF) << 16) |
           static_cast<std::uint32_t>(event & 0xFFFF);
}

// Engine window timers.
constexpr int kTimerBuffering = 10001;
constexpr int kTimerBufferingMs = 10;
constexpr int kTimerPosition = 10002;
constexpr int kTimerPositionMs = 500;

// Control ids of the engine windows and the animation.
constexpr int kIdWindowsMediaEngine = 108;
constexpr int kIdQuickTimeEngine = 173;
constexpr int kIdRealEngine = 117;
constexpr int kIdAudioCdEngine = 254;
constexpr int kIdBufferingAnimation = 210;

// Bitmaps.
constexpr int kBitmapPicture = 257;    // behind engines that have a picture
constexpr int kBitmapAudioView = 239;  // behind audio-only clips (media view)
constexpr int kBitmapAudioEngine = 264;  // shown by the Windows Media engine for audio

// Commands of the engine context menu (menu 111) and of the media view.
constexpr int kMenuEngine = 111;
constexpr int kCmdPlay = 174;
constexpr int kCmdStop = 175;
constexpr int kCmdProperties = 176;
constexpr int kCmdStopAll = 32800;
constexpr int kCmdFastRewind = 32776;
constexpr int kCmdFastForward = 32777;
constexpr int kCmdPreview = 32780;
constexpr int kCmdVolumeUp = 32783;
constexpr int kCmdVolumeDown = 32784;
constexpr int kCmdMute = 32785;
constexpr int kCmdHalfSize = 32787;
constexpr int kCmdOriginalSize = 32788;
constexpr int kCmdDoubleSize = 32789;
constexpr int kCmdFullScreen = 32786;
constexpr int kCmdStatistics = 32791;
constexpr int kCmdSaveAs = 32775;
constexpr int kCmdMaximize = 32790;
constexpr int kCmdPaneMute = 213;  // the player pane's mute button

// Events of the media player control.
constexpr int kEvEndOfStream = 3002;
constexpr int kEvBuffering = 3003;
constexpr int kEvError = 3010;
constexpr int kEvOpenStateChange = 3011;
constexpr int kEvPlayStateChange = 3012;

// Open states of the media player control.
constexpr int kOpenClosed = 0;
constexpr int kOpenLoadingAsx = 1;
constexpr int kOpenLoadingNsc = 2;
constexpr int kOpenLocating = 3;
constexpr int kOpenConnecting = 4;
constexpr int kOpenOpening = 5;
constexpr int kOpenOpen = 6;

// Source protocols of the media player control.
constexpr int kProtoMulticast = 1;
constexpr int kProtoMulticastControl = 2;
constexpr int kProtoUdp = 3;
constexpr int kProtoTcp = 4;
constexpr int kProtoMsbd = 5;
constexpr int kProtoHttp = 6;
constexpr int kProtoLocalFile = 7;

// Display sizes of the media player control.
constexpr int kDisplayNative = 0;
constexpr int kDisplayFitToWindow = 4;

// Media information kinds of the media player control.
constexpr int kInfoShowTitle = 1;
constexpr int kInfoClipFileName = 7;
constexpr int kInfoTitle = 8;
constexpr int kInfoAuthor = 9;
constexpr int kInfoCopyright = 10;
constexpr int kInfoRating = 11;
constexpr int kInfoDescription = 12;
constexpr int kInfoLogoIcon = 13;

// Dialog of the player-errors log.
constexpr int kDlgPlayerErrors = 186;

}  // namespace myravia::engine_ids
