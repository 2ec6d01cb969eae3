#pragma once

// The playback vocabulary shared by the engines, the player pane, the main
// frame and the library. Values are the codes the media player controls and
// the library's stored play marks use, so they never change.

namespace myravia {

// Play state codes shared by every engine (the media player control's own).
enum class PlayState : int {
    Stopped = 0,
    Paused = 1,
    Playing = 2,
    Waiting = 3,
    ScanForward = 4,
    ScanReverse = 5,
    SkipNext = 6,
    SkipPrevious = 7,
    Closed = 8,
    NoClip = 9,  // whenever no engine is ready
};

// Open states of the media player control.
enum class OpenState : int {
    Closed = 0,
    LoadingAsx = 1,
    LoadingNsc = 2,
    Locating = 3,
    Connecting = 4,
    Opening = 5,
    Open = 6,
};

// Source protocols of the media player control.
enum class SourceProtocol : int {
    Unknown = 0,
    Multicast = 1,
    MulticastControl = 2,
    Udp = 3,
    Tcp = 4,
    Msbd = 5,
    Http = 6,
    LocalFile = 7,
};

// How an entry came to play: opened directly, one library entry or a
// selection, part of the library's "Play All", or the library's list has
// ended (no entry).
enum class PlayMode : int {
    Direct = 0,
    OneEntry = 1,
    PlayAll = 2,
    ListEnded = 3,
};

// What happened to the playing clip. Next is both the Next button and a CD
// track that has played to its end.
enum class PlaybackEvent : int {
    PlayStateChanged = 0,
    EndOfMedia = 1,
    StoppedByUser = 2,
    Failed = 3,
    Next = 4,
    Previous = 5,
    CdDeviceFailure = 6,
};

// A playback event and the play mode of the entry it concerns.
struct PlaybackNotice {
    PlayMode mode = PlayMode::Direct;
    PlaybackEvent event = PlaybackEvent::PlayStateChanged;
    friend bool operator==(const PlaybackNotice&, const PlaybackNotice&) = default;
};

// Which size a picture size notice reports.
enum class PictureSizeKind : int {
    Chosen = 0,
    Native = 1,
    FullScreen = 2,
};

// Display sizes of the media player control.
enum class DisplaySize : int {
    Native = 0,
    FitToWindow = 4,
};

// Media information kinds of the media player control.
enum class MediaInfoKind : int {
    ShowTitle = 1,
    ClipFileName = 7,
    Title = 8,
    Author = 9,
    Copyright = 10,
    Rating = 11,
    Description = 12,
    LogoIcon = 13,
    Album = 14,  // the album a clip's tags name
};

// Names for logs and test records.
const char* PlayStateName(PlayState state);
const char* PlaybackEventName(PlaybackEvent event);
const char* PlayModeName(PlayMode mode);

}  // namespace myravia
