#include "fake_media_player_control.h"

#include "media/media_player_control_events.h"

namespace myravia::test {

void FakeMediaPlayerControl::RaisePlayState(int state) {
    const int old = playState;
    playState = state;
    if (events) events->OnPlayStateChange(old, state);
}

void FakeMediaPlayerControl::RaiseOpenState(int state) {
    if (events) events->OnOpenStateChange(0, state);
}

void FakeMediaPlayerControl::RaiseBuffering(bool start) {
    if (events) events->OnBuffering(start);
}

void FakeMediaPlayerControl::RaiseEndOfStream() {
    if (events) events->OnEndOfStream(0);
}

void FakeMediaPlayerControl::RaiseError(const std::string& description) {
    errorPending = true;
    errorDescription = description;
    if (events) events->OnError();
}

std::optional<std::string> FakeMediaPlayerControl::GetMediaInfoString(int kind) const {
    if (!infoAvailable) return std::nullopt;
    auto it = infoStrings.find(kind);
    if (it == infoStrings.end()) return std::string();
    return it->second;
}

}  // namespace myravia::test
