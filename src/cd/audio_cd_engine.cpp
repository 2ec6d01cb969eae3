/*
 * Plays one track of an audio CD through a CdService, driving a CdAudioDevice for position and
 * state and a MixerFader for volume and mute once a disc is open. Play opens the device, checks
 * the track parsed from the address and starts a position timer; device notices end the track or
 * close it on failure. own_ records what this engine started, so Pause and Stop act only on that
 * playback.
 */
#include "audio_cd_engine.h"

#include <cstdio>

#include "media/track_address.h"
#include "engines/engine_ids.h"
#include "engines/engine_window.h"
#include "engines/player_pane_link.h"
#include "media/cd_time.h"
#include "media/media_entry.h"

namespace myravia {

using namespace engine_ids;

AudioCdEngine::AudioCdEngine(std::unique_ptr<CdService> service, std::function<std::string()> devicePath)
    : service_(std::move(service)), device_(*service_, std::move(devicePath)), mixer_(*service_) {
    // The device gets the fader here; the fader is bound to a mixer line only in OpenDevice.
    device_.SetFader(&fader_);
}

// The notify callback captures this, so it is cleared before the engine goes.
AudioCdEngine::~AudioCdEngine() { service_->setNotify(nullptr); }

void AudioCdEngine::OnCreate() {
    if (window_) window_->SetBackgroundBitmap(kBitmapAudioEngine);
    service_->setNotify([this](CdNotice notice) { OnDeviceNotice(notice); });
    ready_ = 1;
}

void AudioCdEngine::OnDestroy() {
    service_->setNotify(nullptr);
    if (device_.CurrentState() != CdAudioDevice::State::Closed) device_.Close();
    own_ = OwnState::None;
    ready_ = 0;
}

bool AudioCdEngine::OpenDevice() {
    if (!device_.Open()) return false;
    // Each successful open binds the fader to the compact-disc volume line of the speakers.
    fader_.Init(&mixer_, MixerDestination::Speakers, MixerSource::CompactDisc,
                static_cast<std::uint32_t>(MixerControlType::Volume), MixerFader::Type::Main);
    return true;
}

int AudioCdEngine::TrackSeconds() const {
    return CdTime::SecondsOfMsf(device_.TrackLength(device_.CurrentTrack()));
}

void AudioCdEngine::Play(bool fromStart) {
    // Playing again does nothing; a paused device with fromStart false falls through to resume
    // below.
    if (device_.CurrentState() == CdAudioDevice::State::Playing) return;
    if (fromStart) {
        if (!OpenDevice()) {
            if (pane_) pane_->SetStatusText(device_.LastError());
            return;
        }
        const int track = TrackAddress::Parse(address_);
        // A name the disc does not have, or a data track, cannot be played:
        // say so instead of playing noise or nothing.
        if (track < 1 || track > device_.TrackCount() || !service_->isAudioTrack(track)) {
            char text[96];
            std::snprintf(text, sizeof text, "Track %d is not an audio track of this disc.", track);
            if (pane_) pane_->SetStatusText(text);
            // Closing again leaves nothing open after a refused track.
            device_.Close();
            return;
        }
        device_.SetCurrentTrack(track);
        const int seconds = TrackSeconds();
        if (pane_) pane_->SetProgressRange(0, seconds);
        clipInfo_.Reset();
        if (pane_) {
            if (const MediaEntry* entry = pane_->GetCurrentEntry()) {
                clipInfo_.title = entry->title;
                clipInfo_.author = entry->author;
                clipInfo_.fallbackText = entry->title;
            }
        }
        clipInfo_.duration = static_cast<std::uint32_t>(seconds);
        UpdateClipDisplay();
        // The view picture, with its More Info area, is used only when the connected callback
        // exists and returns true; the plain engine picture leaves the area empty.
        picture_ = connected_ && connected_() ? kBitmapAudioView : kBitmapAudioEngine;
        if (window_) {
            window_->SetBackgroundBitmap(picture_);
            window_->ShowOverlay(0, 0, 0);
            lit_ = false;
            // The overlay is cleared and the area recomputed for the new picture, since the old
            // lit state no longer fits it.
            ComputeArea(window_->ClientWidth(), window_->ClientHeight());
        }
        if (pane_) pane_->SetMuteLook(IsMuted());
    }
    if (device_.CurrentState() == CdAudioDevice::State::Paused) {
        // Resume continues from the paused place to the stored end; a failed resume returns
        // without a status message, unlike a failed start.
        if (!device_.Play(device_.Position(), device_.EndPosition())) return;
    } else {
        const int track = device_.CurrentTrack();
        // Playing runs from the track's start to its length, both in track-minutes-seconds-frames
        // form.
        const std::uint32_t end = CdTime::TmsfOf(track, device_.TrackLength(track));
        device_.SetEndPosition(end);
        if (!device_.Play(CdTime::Tmsf(track, 0, 0, 0), end)) {
            if (pane_) pane_->SetStatusText(device_.LastError());
            return;
        }
    }
    device_.SetState(CdAudioDevice::State::Playing);
    own_ = OwnState::Playing;
    if (pane_) pane_->SetStatusText("Playing");
    // The timer drives OnPositionTick for the progress bar and time text.
    if (window_) window_->StartTimer(EngineTimer::Position, kTimerPositionMs);
}

void AudioCdEngine::Pause() {
    if (own_ != OwnState::Playing) return;
    if (window_) window_->KillTimer(EngineTimer::Position);
    device_.StopDevice();
    device_.SetState(CdAudioDevice::State::Paused);
    own_ = OwnState::Paused;
    if (pane_) pane_->SetStatusText("Paused");
}

// A paused CD is left paused.
void AudioCdEngine::Stop() {
    if (own_ != OwnState::Playing) return;
    if (window_) window_->KillTimer(EngineTimer::Position);
    device_.StopDevice();
    device_.SetState(CdAudioDevice::State::Stopped);
    own_ = OwnState::Stopped;
    if (pane_) pane_->SetStatusText("Stopped");
}

void AudioCdEngine::Close() {
    MediaEngine::Close();
    device_.Close();
    fader_.Unbind();
    own_ = OwnState::None;
}

// Before a disc binds the fader the stream itself keeps the state.
void AudioCdEngine::SetMute(bool on) {
    if (fader_.Line()) fader_.SetMute(on ? 1 : 0);
    else
        service_->setMuted(on);
}

bool AudioCdEngine::IsMuted() { return fader_.Line() ? fader_.GetMute() != 0 : service_->muted(); }

void AudioCdEngine::SetVolume(int level) {
    if (!fader_.IsEnabled()) {
        // Not bound yet: the stream starts at this loudness.
        service_->setVolume(level * 100 / kVolumeLevels);
        return;
    }
    fader_.MoveSlider(level * fader_.SliderMaximum() / kVolumeLevels);
}

int AudioCdEngine::GetVolume() {
    const int max = fader_.IsEnabled() ? fader_.SliderMaximum() : 100;
    const int at = fader_.IsEnabled() ? fader_.Position() : service_->volume();
    // Rounds to the nearest level: were max 100 and kVolumeLevels 10, position 57 gives (570 + 50)
    // / 100 = 6; a zero maximum gives 0.
    return max > 0 ? (at * kVolumeLevels + max / 2) / max : 0;
}

void AudioCdEngine::OnPositionTick() {
    if (!pane_) return;
    const std::uint32_t at = device_.Position();
    // Past the end of the track the place is counted in the next one.
    const int p = CdTime::Track(at) == device_.CurrentTrack() ? CdTime::SecondsOfTmsf(at) : TrackSeconds();
    const int d = TrackSeconds();
    pane_->SetProgressPos(p);
    char text[64];
    // Shown as minutes and seconds: p = 75 and d = 200 give "01:15 / 03:20".
    std::snprintf(text, sizeof text, "%02d:%02d / %02d:%02d", p / 60, p % 60, d / 60, d % 60);
    pane_->SetTimeText(text);
}

void AudioCdEngine::OnDeviceNotice(CdNotice notice) {
    // Notices count only while the device is open and Playing; in any other state they are
    // dropped.
    if (!(static_cast<std::uint32_t>(device_.CurrentState()) & CdAudioDevice::kOpenBit)) return;
    if (device_.CurrentState() != CdAudioDevice::State::Playing) return;
    if (notice == CdNotice::Successful) {
        // The track is over: the device and the engine rest, so that Play
        // starts the track again when nothing follows it.
        if (window_) window_->KillTimer(EngineTimer::Position);
        // A last tick shows the final position before the pane moves on.
        OnPositionTick();
        device_.SetState(CdAudioDevice::State::Stopped);
        own_ = OwnState::Stopped;
        if (pane_) pane_->OnPlaybackEvent(PlaybackEvent::Next);
    } else if (notice == CdNotice::Failure) {
        // The error is taken before Close and set as the status last, after the pane's failure
        // event and the close.
        const std::string why = device_.Service().lastError();
        if (pane_) pane_->OnPlaybackEvent(PlaybackEvent::CdDeviceFailure);
        Close();
        if (pane_ && !why.empty()) pane_->SetStatusText(why);
        if (window_) {
            window_->ShowEngine(true);
            picture_ = kBitmapAudioEngine;
            window_->SetBackgroundBitmap(picture_);
            window_->ShowOverlay(0, 0, 0);
            lit_ = false;
            area_ = Area{};
        }
    }
}

void AudioCdEngine::ComputeArea(int width, int height) {
    // The plain engine picture has no More Info button, so nothing is clickable.
    if (picture_ == kBitmapAudioEngine) {
        area_ = Area{};
        return;
    }
    const int left = width / 2;
    const int top = (height - kPictureHeight) / 2;
    // The area starts at mid-width, its top centring the picture; were kPictureHeight 200, a 400
    // by 300 client puts its corner at (200, 50).
    area_ = Area{left, top, left + kMoreInfoWidth, top + kMoreInfoHeight};
}

void AudioCdEngine::OnSize(int width, int height) {
    ComputeArea(width, height);
    // A lit overlay drawn at the old area is hidden until the pointer enters the new one.
    if (lit_ && window_) {
        window_->ShowOverlay(0, 0, 0);
        lit_ = false;
    }
}

bool AudioCdEngine::HitTest(int x, int y) {
    if (!area_.empty() && area_.contains(x, y)) {
        if (window_) {
            window_->SetPointingCursor(true);
            // The lit button is drawn only on entering, not on each move, two pixels left of the
            // area.
            if (!lit_) window_->ShowOverlay(kBitmapMoreInfoLit, area_.left - 2, area_.top);
        }
        lit_ = true;
        return true;
    }
    if (window_) {
        if (lit_) window_->ShowOverlay(0, 0, 0);
        window_->SetPointingCursor(false);
    }
    lit_ = false;
    return false;
}

void AudioCdEngine::OnClick(unsigned, int x, int y) {
    // Clicks outside the area, or with no moreInfo_ callback, do nothing.
    if (!area_.empty() && area_.contains(x, y) && moreInfo_) moreInfo_();
}

}  // namespace myravia
