#pragma once

#include <QImage>

namespace myravia {

// The playback subsystem's own bitmaps (drawn, not loaded), by the ids in
// engine_ids.h and the engines: the screen behind a picture, the notes behind
// an audio clip in the view and behind a CD track (with its "More Info"
// button, and that button lit), the notes the Windows Media engine shows for
// audio, and the crossed screen of a missing outside player.
class EngineBitmaps {
public:
    static QImage Load(int resourceId);
};

}  // namespace myravia
