/*
 * Raises the control's events on the registered sink, first updating any field a handler would
 * read back; with no sink set, each Raise only updates state.
 */
#include "fake_media_player_control.h"

#include "media/media_player_control_events.h"

namespace myravia::test {

void FakeMediaPlayerControl::RaisePlayState(PlayState state) {
    const PlayState old = playState;
    playState = state;
    if (events) events->OnPlayStateChange(old, state);
}

void FakeMediaPlayerControl::RaiseOpenState(OpenState state) {
    // The old state is always reported as Closed, and the new state is not stored anywhere.
    if (events) events->OnOpenStateChange(OpenState::Closed, state);
}

void FakeMediaPlayerControl::RaiseBuffering(bool start) {
    if (events) events->OnBuffering(start);
}

void FakeMediaPlayerControl::RaiseEndOfStream() {
    if (events) events->OnEndOfStream(0);
}

void FakeMediaPlayerControl::RaiseError(const std::string& description) {
    // Set before OnError so the handler sees the pending error and its description; the next Open
    // clears both.
    errorPending = true;
    errorDescription = description;
    if (events) events->OnError();
}

std::optional<std::string> FakeMediaPlayerControl::GetMediaInfoString(MediaInfoKind kind) const {
    // Three outcomes: no value while info is unavailable, an empty string for a kind missing from
    // the map, otherwise the stored text.
    if (!infoAvailable) return std::nullopt;
    auto it = infoStrings.find(kind);
    if (it == infoStrings.end()) return std::string();
    return it->second;
}

}  // namespace myravia::test
