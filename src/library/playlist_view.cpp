/*
 * Builds a list view whose play queue uses playlist-style stepping.
 */
#include "playlist_view.h"

namespace myravia {

PlaylistView::PlaylistView(MediaLibraryPane& pane, QWidget* parent)
    : MediaListView(pane, PlayQueue::Style::Playlist, kControlId, parent) {}

}  // namespace myravia
