#pragma once

namespace myravia {

// A skin element's place: left, top and inclusive right and bottom edges, as
// skin descriptions write them. All four zero marks an element a skin leaves out.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Sizes as the windows use them (right - left, bottom - top).
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

}  // namespace myravia
