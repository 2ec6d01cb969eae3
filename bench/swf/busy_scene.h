#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Synthetic movies for the benchmarks.
class BusyScene {
public:
    // A few hundred curved shapes with gradients and alpha, a rotating sprite and a
    // line of text, on a 640 x 480 stage, 36 frames.
    static std::vector<uint8_t> Movie();
    // About `bytes` of shapes, placements and actions spread over many frames.
    static std::vector<uint8_t> LargeMovie(size_t bytes);
};
