#pragma once

namespace swf {

// How the movie's frame is fitted into the window; the numbers are the
// engine's own mode numbers.
enum class ScaleMode : int {
    ShowAll = 0,   // the whole frame, as large as fits, keeping its shape
    NoBorder = 1,  // the window filled, keeping the shape, the frame cut
    ExactFit = 2,  // the window filled, the shape stretched
    NoScale = 3,   // twenty twips a pixel, whatever the window's size
};

}  // namespace swf
