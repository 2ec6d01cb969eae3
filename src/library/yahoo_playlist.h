#pragma once

#include "media/media_entry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Reads a Yahoo playlist (".ypl"): an INI file whose section "PlayList"
// holds "NumberOfEntries" and, per entry i, "File<i>", "Title<i>",
// "Artist<i>", "Album<i>" and "Length<i>".
class YahooPlaylist {
public:
    // Longest text kept from a value (the rest is cut).
    static constexpr std::size_t kMaxText = 79;
    // Most entries one import adds: a small file must not fill the library.
    static constexpr long long kMaxEntries = 10000;

    // Entries in file order, not yet derived (the library derives them when
    // it adds them).
    static std::vector<std::unique_ptr<MediaEntry>> parse(std::string_view text);
    // The playlist name: the file's name without folder and extension.
    static std::string playlistName(const std::string& path);
};

}  // namespace myravia
