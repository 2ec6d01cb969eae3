#pragma once

#include "media/playback.h"

namespace myravia {

// Events raised by a media player control, in the control's own order and codes.
class MediaPlayerControlEvents {
public:
    virtual ~MediaPlayerControlEvents() = default;
    virtual void OnEndOfStream(int result) = 0;                                  // 3002
    virtual void OnBuffering(bool start) = 0;                                    // 3003
    virtual void OnError() = 0;                                                  // 3010
    virtual void OnOpenStateChange(OpenState oldState, OpenState newState) = 0;  // 3011
    virtual void OnPlayStateChange(PlayState oldState, PlayState newState) = 0;  // 3012
    // A new video frame can be drawn (LatestVideo).
    virtual void OnVideoFrame() {}
};

}  // namespace myravia
