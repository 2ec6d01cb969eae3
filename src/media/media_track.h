#pragma once

#include <cstddef>
#include <string>

namespace myravia {

enum class TrackKind : int {
    Video = 0,
    Audio = 1,
    Subtitle = 2,
};

// One elementary stream of the open clip, as the track menus list it.
struct MediaTrack {
    TrackKind kind = TrackKind::Audio;
    int id = 0;  // the player's own number for the track, from 1
    std::string title;
    std::string language;
    std::string codec;
    bool external = false;  // a file beside the clip (subtitles)
    bool selected = false;

    static constexpr std::size_t kMaxNameBytes = 60;
    // "1: English [eng] (subrip, external)": what the menu shows.
    std::string Label() const;
};

}  // namespace myravia
