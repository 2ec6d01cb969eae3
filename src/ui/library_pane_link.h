#pragma once

#include "media/playback.h"

namespace myravia {

struct MediaEntry;

// What the player pane tells the library pane.
class LibraryPaneLink {
public:
    virtual ~LibraryPaneLink() = default;
    // A file was opened directly; the shown list empties its play queue.
    virtual void OnDirectOpen() = 0;
    // A playback notice of an entry the library gave the player.
    virtual void OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) = 0;
    // "Stop All": end the playlist run.
    virtual void StopPlaylistRun() = 0;
    // Artist information for an audio CD.
    virtual void ShowArtistInfo() = 0;
};

}  // namespace myravia
