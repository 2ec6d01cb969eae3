#pragma once

#include <QPointer>

#include "library/media_library_pane.h"
#include "ui/library_pane_link.h"

namespace myravia {

// The player pane's notices delivered to the library pane, synchronously:
// the library has acted when a call returns.
class LibraryPaneAdapter : public LibraryPaneLink {
public:
    explicit LibraryPaneAdapter(MediaLibraryPane* pane) : pane_(pane) {}

    void OnDirectOpen() override;
    void OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) override;
    void StopPlaylistRun() override;
    void ShowArtistInfo() override;

private:
    QPointer<MediaLibraryPane> pane_;
};

}  // namespace myravia
