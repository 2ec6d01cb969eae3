#include "library_pane_adapter.h"

#include "library/audio_cd_list_view.h"

namespace myravia {

void LibraryPaneAdapter::OnDirectOpen() {
    if (pane_) pane_->onFileOpenedDirectly();
}

void LibraryPaneAdapter::OnPlaybackEvent(PlaybackNotice notice, MediaEntry* entry) {
    if (!pane_) return;
    // A file played before the library was ever shown still goes to Recent
    // Files: the store is read first, or the stored library would be mixed
    // with (or lose) what the notice adds.
    if (notice.event != PlaybackEvent::PlayStateChanged) pane_->ensureLoaded();
    pane_->onPlaybackNotice(notice, entry);
}

void LibraryPaneAdapter::StopPlaylistRun() {
    // The run ends by emptying the shown list's queue; the stop notice that
    // follows then finds nothing left to play.
    if (pane_) pane_->onFileOpenedDirectly();
}

void LibraryPaneAdapter::ShowArtistInfo() {
    // The CD track view hands it to the disc lookup, when one is set.
    if (pane_ && pane_->cdTrackView()) pane_->cdTrackView()->showMoreInfo();
}

}  // namespace myravia
