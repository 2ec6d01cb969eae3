/*
 * Adapts a media player control to the movie layer by converting volume 0..256 to hundredths of a
 * decibel and times to 600ths of a second, and by keeping its own open state from the control's
 * events. Open marks the movie Opening. OnOpenStateChange then records duration and size and moves
 * it to Open, while OnError or a stop during opening marks it Failed. A rewind asked for while
 * opening waits in holdAtStart_, and ended_ pins the reported time at the duration once the stream
 * ends.
 */
#include "mpv_quick_time_movie.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace myravia {

MpvQuickTimeMovie::MpvQuickTimeMovie(std::unique_ptr<MediaPlayerControl> control)
    : control_(std::move(control)) {
    control_->SetEvents(this);
}

MpvQuickTimeMovie::~MpvQuickTimeMovie() { control_->SetEvents(nullptr); }

// Example: volume 128 gives 2000 × log10(0.5) ≈ -602. Volume 0 or below is -10000 (silence), and
// 256 or above is 0.
int MpvQuickTimeMovie::HundredthsDbFromVolume(int volume) {
    if (volume <= 0) return -10000;
    if (volume >= 256) return 0;
    const double db = 2000.0 * std::log10(volume / 256.0);
    return std::max(-10000, static_cast<int>(std::lround(db)));
}

bool MpvQuickTimeMovie::Open(const std::string& address) {
    // Per-clip state is reset first so a previous clip's duration, size or end flag never carries
    // over.
    address_ = address;
    openState_ = MovieOpenState::Opening;
    holdAtStart_ = false;
    ended_ = false;
    duration_ = 0;
    width_ = height_ = 0;
    control_->PutVolume(HundredthsDbFromVolume(volume_));
    control_->Open(address);
    // A refused address fails at once.
    return openState_ != MovieOpenState::Failed;
}

bool MpvQuickTimeMovie::OpenFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload does not throw, so a missing path or a failed check simply returns
    // false.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return Open(path);
}

bool MpvQuickTimeMovie::OpenUrl(const std::string& address) {
    if (address.empty()) return false;
    return Open(address);
}

void MpvQuickTimeMovie::GoToBeginningAndStop() {
    ended_ = false;
    if (openState_ == MovieOpenState::Opening) {
        // The rewind is done by OnOpenStateChange once the control reports Open.
        holdAtStart_ = true;
        return;
    }
    // After the end the player has let the clip go; Start opens it again.
    if (control_->GetPlayState() == PlayState::Stopped) return;
    control_->Pause();
    control_->PutCurrentPosition(0);
}

void MpvQuickTimeMovie::Start() {
    if (openState_ != MovieOpenState::Open) return;
    switch (control_->GetPlayState()) {
    case PlayState::Paused: control_->Play(); break;
    case PlayState::Stopped:
        // A stopped clip has played to its end, so it is opened again from its address; openState_
        // stays Open.
        ended_ = false;
        control_->Open(address_);
        break;
    default: break;
    }
}

// Pausing keeps the clip loaded, so Start can resume it with Play.
void MpvQuickTimeMovie::Stop() { control_->Pause(); }

long MpvQuickTimeMovie::GetTime() const {
    if (ended_) return duration_;
    // Example: 2.5 seconds gives 1500 units.
    return std::lround(control_->GetCurrentPosition() * kTimeScale);
}

void MpvQuickTimeMovie::SetTime(long value) {
    ended_ = false;
    // Negative times seek to 0; 900 units seeks to 1.5 seconds.
    control_->PutCurrentPosition(static_cast<double>(std::max(0L, value)) / kTimeScale);
}

void MpvQuickTimeMovie::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 256);
    control_->PutVolume(HundredthsDbFromVolume(volume_));
}

int MpvQuickTimeMovie::GetDataRate() const { return control_->GetBandwidth().value_or(0); }

std::optional<std::string> MpvQuickTimeMovie::GetUserDataText(MovieTextType type) const {
    MediaInfoKind kind = MediaInfoKind::Title;
    switch (type) {
    case MovieTextType::Title: kind = MediaInfoKind::Title; break;
    case MovieTextType::Author: kind = MediaInfoKind::Author; break;
    case MovieTextType::Copyright: kind = MediaInfoKind::Copyright; break;
    default: return std::nullopt;
    }
    auto text = control_->GetMediaInfoString(kind);
    // An empty text is reported as absent, the same as a missing one.
    if (!text || text->empty()) return std::nullopt;
    return text;
}

VideoFrame MpvQuickTimeMovie::LatestVideo(int width, int height) {
    return control_->LatestVideo(width, height);
}

void MpvQuickTimeMovie::OnEndOfStream(int) { ended_ = true; }

void MpvQuickTimeMovie::OnError() {
    if (openState_ == MovieOpenState::Opening) openState_ = MovieOpenState::Failed;
}

void MpvQuickTimeMovie::OnOpenStateChange(OpenState, OpenState newState) {
    if (newState != OpenState::Open) return;
    const double seconds = control_->GetDuration();
    // An unknown or zero duration leaves the 0 set by Open; width and height are only taken
    // together when the width is known.
    if (seconds > 0) duration_ = std::lround(seconds * kTimeScale);
    if (control_->GetImageSourceWidth() > 0) {
        width_ = control_->GetImageSourceWidth();
        height_ = control_->GetImageSourceHeight();
    }
    if (openState_ == MovieOpenState::Opening) openState_ = MovieOpenState::Open;
    if (holdAtStart_) {
        holdAtStart_ = false;
        control_->Pause();
        control_->PutCurrentPosition(0);
    }
}

void MpvQuickTimeMovie::OnPlayStateChange(PlayState, PlayState newState) {
    // A stop before the clip opens means the load failed.
    if (newState == PlayState::Stopped && openState_ == MovieOpenState::Opening)
        openState_ = MovieOpenState::Failed;
}

void MpvQuickTimeMovie::OnVideoFrame() {
    if (frameHandler_) frameHandler_();
}

}  // namespace myravia
