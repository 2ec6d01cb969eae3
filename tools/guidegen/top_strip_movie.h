#pragma once
#include <cstdint>
#include <vector>

// The guide's local top strip: the program's name on the skin's face, with a
// light that runs along its accent line now and then.
class TopStripMovie {
public:
    static constexpr int kWidth = 379;
    static constexpr int kHeight = 30;
    static constexpr int kFrames = 48;

    // The movie file's bytes; empty when no usable font was found.
    static std::vector<uint8_t> Build();
};
