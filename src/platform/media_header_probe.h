#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace myravia {

// The few facts the library keeps about a local media file, read from its
// container header. A fact the file does not carry stays empty, so the caller
// keeps what it had.
struct MediaHeaderFacts {
    std::optional<std::int32_t> lengthSeconds;
    std::optional<std::int32_t> bitrateKbps;
    std::optional<std::string> author;  // the artist
    std::optional<std::string> copyright;
    std::optional<std::string> title;
    std::optional<std::string> album;
};

// Reads the header of a local file through libavformat. Only the file protocol
// is allowed (a name such as "concat:..." or "http://..." is never opened as
// anything but a file), and a probe gives up after about two seconds.
class MediaHeaderProbe {
public:
    static constexpr int kTimeoutMs = 2000;
    static constexpr std::size_t kMaxTextBytes = 512;

    // False when the file cannot be opened or is not a media file.
    static bool Probe(const std::string& path, MediaHeaderFacts& facts);
};

}  // namespace myravia
