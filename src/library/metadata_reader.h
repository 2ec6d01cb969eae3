#pragma once

#include <cstdint>
#include <string>

namespace myravia {

// Header facts of a media file that the library keeps on its entries.
struct MediaMetadata {
    std::int32_t length = 0;   // seconds
    std::int32_t bitrate = 0;  // Kbps
    std::string author;        // the artist
    std::string copyright;
    std::string title;  // from the file's tags
    std::string album;
};

// Reads a media file's header for the library's metadata fill. The library
// works without one (the fill then does nothing); the player plugs in its
// header probe.
class MetadataReader {
public:
    virtual ~MetadataReader() = default;
    // False when the file cannot be read; the entry then stays as it was.
    virtual bool read(const std::string& file, MediaMetadata& out) = 0;
};

}  // namespace myravia
