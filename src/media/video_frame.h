#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace myravia {

// A drawn video picture: 32-bit 0xFFRRGGBB pixels, width to a row. It is
// shared, not copied, between the thread that draws it and the window that
// shows it; the drawer never writes into a frame somebody still holds.
struct VideoFrame {
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;
    int width = 0;
    int height = 0;

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
};

}  // namespace myravia
