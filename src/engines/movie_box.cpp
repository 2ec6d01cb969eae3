/*
 * Computes the largest centred box of a given height-to-width ratio inside a window.
 */
#include "movie_box.h"

namespace myravia {

MovieBox MovieBox::fit(int w, int h, double aspect) {
    MovieBox box{0, 0, w, h};
    if (w <= 0 || h <= 0 || !(aspect > 0)) return box;
    const double r = static_cast<double>(h) / w;
    // A window taller than the picture gets bands at top and bottom: 400 x 400 with ratio 0.5
    // gives top 100 and bottom 300.
    if (r > aspect) {
        const int height = static_cast<int>(aspect * w);
        box.top = (h - height) / 2;
        box.bottom = box.top + height;
    } else if (r < aspect) {
        const int width = static_cast<int>(h / aspect);
        box.left = (w - width) / 2;
        box.right = box.left + width;
    }
    return box;
}

}  // namespace myravia
