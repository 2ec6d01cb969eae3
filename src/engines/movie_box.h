#pragma once

namespace myravia {

// A picture's box inside a window: left and top inclusive, right and bottom
// exclusive, in pixels.
struct MovieBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const MovieBox&, const MovieBox&) = default;

    // The largest box of the given aspect ratio (height / width) centred in a
    // w x h window; the whole window when the ratio is unknown (0 or less).
    static MovieBox fit(int w, int h, double aspect);
};

}  // namespace myravia
