#pragma once

#include "library/media_list_view.h"

namespace myravia {

// The list of My Favorites playlists and Recent Files: plays the whole list
// from the entry chosen, and steps back and forth through it.
class PlaylistView : public MediaListView {
    Q_OBJECT

public:
    static constexpr int kControlId = 243;
    explicit PlaylistView(MediaLibraryPane& pane, QWidget* parent = nullptr);
};

}  // namespace myravia
