#pragma once

#include "media/media_entry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Reads a MusicMatch playlist (".m3u"): one file string a line. Extended
// playlists are understood too: "#EXTM3U" and other comment lines are
// skipped, "#EXTINF:<seconds>,<title>" gives the next entry its length and
// title. Relative paths are taken relative to the playlist's folder.
class MusicMatchPlaylist {
public:
    // Entries in file order, not yet derived. folder is the playlist file's
    // folder (empty: relative paths stay as written).
    static std::vector<std::unique_ptr<MediaEntry>> parse(std::string_view text, const std::string& folder);
    // The import dialog's starting folder: the "Import"/"MusicMatchFolder"
    // setting, else the user's music folder.
    static std::string startFolder(const std::string& setting, const std::string& musicFolder);
};

}  // namespace myravia
