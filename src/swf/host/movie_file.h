#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace myravia {

// Reads a movie (or a file a movie loads) from the disk: only a regular file
// of at most kMaxBytes, so that a name of a pipe or a device cannot stall the
// window and a huge file cannot take its memory.
class MovieFile {
public:
    static constexpr std::size_t kMaxBytes = 64u << 20;

    enum class Status { Read, Missing, NotARegularFile, TooLarge, ReadFailed };

    static Status Read(const std::string& path, std::vector<std::uint8_t>& bytes,
                       std::size_t maxBytes = kMaxBytes);
};

}  // namespace myravia
