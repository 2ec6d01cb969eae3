#pragma once

#include <QImage>

namespace myravia {

// The playback subsystem's own bitmaps (drawn, not loaded): 257 behind a
// picture, 239 behind an audio clip in the view and behind a CD track (with
// its "More Info" button; 262 is that button lit), 264 in the Windows Media
// engine for audio, 237 and 238 for missing outside players.
class EngineBitmaps {
public:
    static QImage Load(int resourceId);
};

}  // namespace myravia
