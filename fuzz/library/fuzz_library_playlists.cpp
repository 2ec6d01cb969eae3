// Feeds arbitrary text to both playlist readers and files what they return
// in a library tree. The first byte picks the reader.
#include "library/library_tree.h"
#include "library/music_match_playlist.h"
#include "library/yahoo_playlist.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    myravia::LibraryTree tree;
    tree.buildDefaultTree();
    if (data[0] & 1) {
        tree.addImportedPlaylist("Fuzz", myravia::MusicMatchPlaylist::parse(text, "/nonexistent/lists"));
    } else {
        tree.addImportedPlaylist("Fuzz", myravia::YahooPlaylist::parse(text));
    }
    return 0;
}
