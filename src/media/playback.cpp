/*
 * Turns the playback enums into their enumerator names for logs and test records. Each switch
 * names every enumerator of its enum.
 */
#include "media/playback.h"

namespace myravia {

const char* PlayStateName(PlayState state) {
    switch (state) {
    case PlayState::Stopped: return "Stopped";
    case PlayState::Paused: return "Paused";
    case PlayState::Playing: return "Playing";
    case PlayState::Waiting: return "Waiting";
    case PlayState::ScanForward: return "ScanForward";
    case PlayState::ScanReverse: return "ScanReverse";
    case PlayState::SkipNext: return "SkipNext";
    case PlayState::SkipPrevious: return "SkipPrevious";
    case PlayState::Closed: return "Closed";
    case PlayState::NoClip: return "NoClip";
    }
    // Reached only by a value with no enumerator, such as static_cast<PlayState>(42) read from
    // stored data.
    return "?";
}

const char* PlaybackEventName(PlaybackEvent event) {
    switch (event) {
    case PlaybackEvent::PlayStateChanged: return "PlayStateChanged";
    case PlaybackEvent::EndOfMedia: return "EndOfMedia";
    case PlaybackEvent::StoppedByUser: return "StoppedByUser";
    case PlaybackEvent::Failed: return "Failed";
    case PlaybackEvent::Next: return "Next";
    case PlaybackEvent::Previous: return "Previous";
    case PlaybackEvent::CdDeviceFailure: return "CdDeviceFailure";
    }
    // Same fallback for an event code outside the enum.
    return "?";
}

// PlayMode values come from the library's stored play marks, so an unknown stored code also yields
// "?".
const char* PlayModeName(PlayMode mode) {
    switch (mode) {
    case PlayMode::Direct: return "Direct";
    case PlayMode::OneEntry: return "OneEntry";
    case PlayMode::PlayAll: return "PlayAll";
    case PlayMode::ListEnded: return "ListEnded";
    }
    return "?";
}

}  // namespace myravia
