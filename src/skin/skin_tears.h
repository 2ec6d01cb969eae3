#pragma once

namespace myravia {

// Columns and rows of a window bitmap at which the window stretches.
struct SkinTears {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const SkinTears&, const SkinTears&) = default;
};

}  // namespace myravia
