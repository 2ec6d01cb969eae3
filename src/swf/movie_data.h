#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf {

// Bytes of one movie as they arrive. Characters, sprites and clones keep offsets
// into it and share ownership, so the buffer may grow without dangling pointers.
struct MovieData {
    std::vector<uint8_t> bytes;
};

}  // namespace swf
