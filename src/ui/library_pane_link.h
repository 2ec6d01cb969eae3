#pragma once

#include <cstdint>

namespace myravia {

struct MediaEntry;

// What the player pane tells the library pane.
class LibraryPaneLink {
public:
    virtual ~LibraryPaneLink() = default;
    // 31029: a file was opened directly; the shown list empties its play queue.
    virtual void OnDirectOpen() = 0;
    // 21027 in a library play mode: high word the play mode, low word the event.
    virtual void OnPlaybackEvent(std::uint32_t wParam, MediaEntry* entry) = 0;
    // "Stop All": end the playlist run.
    virtual void StopPlaylistRun() = 0;
    // Command 259: artist information for an audio CD.
    virtual void ShowArtistInfo() = 0;
};

}  // namespace myravia
