#pragma once

#include <string>

#include "media/playback.h"

namespace myravia::test {

// "PlayAll:EndOfMedia": how the fakes record a playback notice.
inline std::string Describe(PlaybackNotice notice) {
    return std::string(PlayModeName(notice.mode)) + ":" + PlaybackEventName(notice.event);
}

}  // namespace myravia::test
