/*
 * Drives the Real control for one media view. OnCreate builds and configures the control from the
 * factory, and Play opens the stored address through Open and starts it. The control then calls
 * back through the RealPlayerControlEvents handlers below, which keep the engine's own state
 * (playing_, position_, length_, clip name and address, lastError_) and push status, progress and
 * time text to the player pane and bitmaps to the window. The queries read that state or ask the
 * control directly, and most return a neutral value when there is no control. Stop,
 * OnErrorReported and OnStatusText share stoppedByUser_ and lastError_ to tell a user stop, a
 * failure and the clip's end apart.
 */
#include "real_engine.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "engines/engine_ids.h"
#include "engines/engine_window.h"
#include "engines/movie_box.h"
#include "engines/player_pane_link.h"
#include "media/media_entry.h"
#include "media/media_kinds.h"

namespace myravia {

RealEngine::RealEngine(ControlFactory factory) : factory_(std::move(factory)) {}

// Detaches the engine as the control's event sink before the engine goes.
RealEngine::~RealEngine() {
    if (control_) control_->SetEvents(nullptr);
}

// The missing-player bitmap is shown first and stays if no control can be made. ready_ is set only
// after every setup call, so the network queries that test ready_ also have a control.
void RealEngine::OnCreate() {
    if (window_) window_->SetBackgroundBitmap(kBitmapMissing);
    control_ = factory_ ? factory_() : nullptr;
    if (!control_) {
        // The bitmap stays; the media view reports the page about the player.
        loadFailed_ = 1;
        return;
    }
    control_->SetEvents(this);
    control_->PutControls("ImageWindow");
    control_->PutSetupFlag(RealSetupFlag::Flag105, true);
    control_->PutConsole("clip1");
    control_->PutSetupFlag(RealSetupFlag::Flag273, true);
    control_->PutSetupFlag(RealSetupFlag::Flag235, false);
    control_->PutSetupFlag(RealSetupFlag::Flag275, true);
    control_->PutSetupFlag(RealSetupFlag::Flag295, false);
    control_->PutMaintainAspect(true);
    control_->PutSetupFlag(RealSetupFlag::Flag107, false);
    control_->PutSetupFlag(RealSetupFlag::Flag326, true);
    control_->PutSetupFlag(RealSetupFlag::Flag338, false);
    control_->PutSetupFlag(RealSetupFlag::Flag106, true);
    // Bitmap 0 clears the missing-player bitmap once the control exists.
    if (window_) window_->SetBackgroundBitmap(0);
    ready_ = 1;
}

// Detaches and releases the control and clears ready_ and playing_, so later queries fall back to
// their no-control values and GetPlayState reports NoClip.
void RealEngine::OnDestroy() {
    if (control_) control_->SetEvents(nullptr);
    control_.reset();
    ready_ = 0;
    playing_ = 0;
}

// Needs a control: it is only reached from Play after that has tested control_. isLocalFile_ and
// localFileName_ come from GetLocalFileName and later decide whether Save As is offered.
void RealEngine::Open(const std::string& address) {
    std::string name;
    isLocalFile_ = GetLocalFileName(address, name) ? 1 : 0;
    localFileName_ = name;
    control_->PutSource(address);
}

EngineMenuState RealEngine::GetMenuState() const {
    EngineMenuState state;
    // Save As is offered only for a local file whose name was found.
    state.saveAs = isLocalFile_ && !localFileName_.empty();
    state.scan = false;
    state.preview = false;
    state.muted = control_ && control_->GetMute();
    return state;
}

// Without a known clip size (a sound, or a clip not yet open) the picture takes the whole client
// area.
void RealEngine::PictureSize(int clientWidth, int clientHeight, int& width, int& height) {
    width = clientWidth;
    height = clientHeight;
    const int w = control_ ? control_->GetClipWidth() : 0;
    const int h = control_ ? control_->GetClipHeight() : 0;
    if (w <= 0 || h <= 0) return;
    // The image window keeps the clip's aspect ratio inside its area.
    const MovieBox box = MovieBox::fit(clientWidth, clientHeight, static_cast<double>(h) / w);
    // The box is fitted for a ratio of height over width: a 320 by 240 clip gives 240/320 = 0.75.
    width = box.width();
    height = box.height();
}

VideoFrame RealEngine::LatestPicture(int width, int height) {
    return control_ ? control_->LatestVideo(width, height) : VideoFrame{};
}

// Only a local file can be saved; otherwise 0 is returned without asking the user.
int RealEngine::SaveAs() {
    if (!isLocalFile_) return 0;
    return LocalCopy::Save(localFileName_, saveDialog_);
}

// A description the control does not have comes back as an empty string.
std::string RealEngine::GetDescription() {
    if (!control_) return {};
    return control_->GetClipDescription().value_or(std::string());
}

// Once OnClipOpened has named the clip, that name replaces the requested address.
std::string RealEngine::GetLocation() { return clipName_.empty() ? address_ : clipName_; }

// playing_ is set when the control starts buffering and cleared on a stop or the end, so a
// buffering clip already counts as Playing.
PlayState RealEngine::GetPlayState() { return playing_ ? PlayState::Playing : PlayState::NoClip; }

// The control's position is in milliseconds, so each call moves one second on.
void RealEngine::FastForward() {
    if (control_) control_->SetPosition(control_->GetPosition() + 1000);
}

void RealEngine::FastReverse() {
    // Clamped at zero: from 400 ms the position goes to 0, not -600.
    if (control_) control_->SetPosition(std::max(0, control_->GetPosition() - 1000));
}

void RealEngine::Pause() {
    if (control_ && control_->CanPause()) control_->Pause();
}

void RealEngine::Stop() {
    if (!control_ || !control_->CanStop()) return;
    // Set before the call: the control may report "Stopped" while it stops.
    stoppedByUser_ = 1;
    control_->Stop();
    playing_ = 0;
    if (pane_) pane_->OnPlaybackEvent(PlaybackEvent::StoppedByUser);
}

// Playing from the start resets the clip's figures, names and error and reopens address_ as the
// control's source. Resuming instead needs the control to allow playing. stoppedByUser_ is cleared
// in both cases, so a later "Stopped" status counts as the clip's end again.
void RealEngine::Play(bool fromStart) {
    if (!control_) return;
    if (fromStart) {
        if (fitToWindow_) {
            control_->PutMaintainAspect(true);
            control_->FitPictureToWindow();
        }
        position_ = length_ = 0;
        clipName_.clear();
        clipAddress_.clear();
        lastError_.clear();
        Open(address_);
    } else if (!control_->CanPlay()) {
        return;
    }
    stoppedByUser_ = 0;
    control_->Play();
}

// ready_ is only set while a control exists, so control_ needs no test here. An empty transport
// protocol is reported as "UDP".
std::string RealEngine::GetProtocol() {
    if (!ready_) return {};
    const std::string protocol = control_->GetTransportProtocol(0);
    return protocol.empty() ? "UDP" : protocol;
}

int RealEngine::GetConnectionSpeed() { return ready_ ? control_->GetConnectionBandwidth() : 0; }
int RealEngine::GetAverageBandwidth() { return ready_ ? control_->GetAverageBandwidth() : 0; }

// Gives "None" when the control is not ready or has no error-correction data.
std::string RealEngine::GetErrorCorrection() {
    if (ready_ && control_->HasErrorCorrectionInfo()) return control_->GetErrorCorrection();
    return "None";
}

// The level is mapped linearly before it reaches the control: level 0 gives 91, level 3 gives 70,
// and each step is 7 less.
void RealEngine::SetVolume(int level) {
    if (control_) control_->SetVolume(91 - 7 * level);
}

int RealEngine::GetVolume() { return control_ ? control_->GetVolume() : 0; }

// Moves in steps of one, kept within 0 to 100.
void RealEngine::VolumeDown() {
    if (control_) control_->SetVolume(std::max(0, control_->GetVolume() - 1));
}

void RealEngine::VolumeUp() {
    if (control_) control_->SetVolume(std::min(100, control_->GetVolume() + 1));
}

int RealEngine::GetImageWidth() { return control_ ? control_->GetClipWidth() : 0; }
int RealEngine::GetImageHeight() { return control_ ? control_->GetClipHeight() : 0; }
// -1 stands for an unknown packet count, as in StatisticsReading.
int RealEngine::GetLatePackets() { return control_ ? control_->GetLatePackets() : -1; }
int RealEngine::GetLostPackets() { return control_ ? control_->GetLostPackets() : -1; }
int RealEngine::GetReceivedPackets() { return control_ ? control_->GetReceivedPackets() : -1; }
int RealEngine::GetTotalPackets() { return control_ ? control_->GetTotalPackets() : -1; }

// Negative positions are ignored, and fractions of a second are dropped before the conversion to
// milliseconds: 12.9 seeks to 12000.
void RealEngine::Seek(double seconds) {
    if (control_ && seconds >= 0) control_->SetPosition(static_cast<int>(seconds) * 1000);
}

void RealEngine::SetMute(bool on) {
    if (control_) control_->SetMute(on);
}
bool RealEngine::IsMuted() { return control_ && control_->GetMute(); }
bool RealEngine::CanSeek() { return control_ && control_->CanSeek(); }

// Rebuilds clipInfo_ from scratch, so fields the control cannot supply stay reset instead of
// keeping the previous clip's values. duration is length_ in whole seconds, with a negative length
// stored as 0. fallbackText is the pane's current entry title and is left unset when there is no
// pane.
void RealEngine::ReadClipInfo() {
    if (!control_) return;
    clipInfo_.Reset();
    if (auto t = control_->GetTitle()) clipInfo_.title = *t;
    if (auto a = control_->GetAuthor()) clipInfo_.author = *a;
    if (auto c = control_->GetCopyright()) clipInfo_.copyright = *c;
    clipInfo_.bandwidth = control_->GetCurrentBandwidth();
    clipInfo_.duration = length_ > 0 ? static_cast<std::uint32_t>(length_) : 0;
    if (pane_) {
        const MediaEntry* entry = pane_->GetCurrentEntry();
        clipInfo_.fallbackText = entry ? entry->title : std::string();
    }
}

// Buffering marks the clip as playing and swaps the hosted player for the buffering animation.
// Playing removes the animation and shows the player only for a clip with a picture.
void RealEngine::OnStateChange(RealState oldState, RealState newState) {
    if (newState == RealState::Buffering) {
        playing_ = 1;
        if (window_) {
            window_->ShowBufferingAnimation(true);
            window_->ShowHostedPlayer(false);
        }
    } else if (newState == RealState::Playing) {
        if (window_) {
            window_->ShowBufferingAnimation(false);
            // A sound keeps the audio bitmap instead of an empty picture.
            window_->ShowHostedPlayer(control_ && control_->GetClipWidth() > 0);
        }
    }
    // Only a stop that comes from Playing clears playing_ and kills the window's position timer.
    if (oldState == RealState::Playing && newState == RealState::Stopped) {
        playing_ = 0;
        if (window_) window_->KillTimer(EngineTimer::Position);
    }
    // A clip that fails while buffering never plays: the animation goes.
    if (newState == RealState::Stopped && window_) window_->ShowBufferingAnimation(false);
}

// The value is kept for GetBufferingPercent. The status text is rewritten only when it differs,
// ignoring case, so 40 sets "Buffering: (40%)" once per change.
void RealEngine::OnBufferingProgress(int percent) {
    bufferingPercent_ = percent;
    if (!pane_) return;
    char text[48];
    std::snprintf(text, sizeof text, "Buffering: (%d%%)", percent);
    if (strcasecmp(text, pane_->GetStatusText().c_str()) != 0) pane_->SetStatusText(text);
}

void RealEngine::OnPositionLength(int positionMs, int lengthMs) {
    // position_ and length_ keep whole seconds, truncated from milliseconds.
    position_ = positionMs / 1000;
    length_ = lengthMs / 1000;
    if (!pane_) return;
    const int p = std::max(0, positionMs / 1000);
    const int d = std::max(0, lengthMs / 1000);
    // When the length changes, this event only resets the progress range, and the position and
    // time text follow from the next event. With 65500 and 200000 ms the pane shows position 65
    // and "01:05 / 03:20".
    if (pane_->GetProgressMax() != d) {
        pane_->SetProgressRange(0, d);
    } else {
        pane_->SetProgressPos(p);
        char text[64];
        std::snprintf(text, sizeof text, "%02d:%02d / %02d:%02d", p / 60, p % 60, d / 60, d % 60);
        pane_->SetTimeText(text);
    }
    // An empty clip text falls back to the pane's current entry title.
    if (pane_->GetClipText().empty()) {
        if (const MediaEntry* entry = pane_->GetCurrentEntry()) pane_->SetClipText(entry->title);
    }
}

void RealEngine::OnContacting(const std::string& host) {
    if (pane_) pane_->SetStatusText("Contacting " + host);
}

// Status texts that start with "Buffer" are left to OnBufferingProgress. A "Stopped" the user did
// not cause ends the clip: with an error stored by OnErrorReported it is reported as Failed,
// otherwise as EndOfMedia.
void RealEngine::OnStatusText(const std::string& text) {
    if (!pane_) return;
    const bool stopped = strcasecmp(text.c_str(), "Stopped") == 0;
    // A clip that stopped on an error keeps its message and did not end.
    const bool failed = stopped && !lastError_.empty();
    if (!text.empty() && !failed && strncasecmp(text.c_str(), "Buffer", 6) != 0) pane_->SetStatusText(text);
    if (!stoppedByUser_ && stopped) {
        pane_->OnPlaybackEvent(failed ? PlaybackEvent::Failed : PlaybackEvent::EndOfMedia);
        playing_ = 0;
    }
}

// The clip's own size chooses the bitmap and whether the pane is sized to it.
void RealEngine::OnClipOpened(const std::string& name, const std::string& address) {
    clipName_ = name;
    clipAddress_ = address;
    const int w = control_ ? control_->GetClipWidth() : 0;
    const int h = control_ ? control_->GetClipHeight() : 0;
    const bool picture = w > 0 && h > 0;
    // ".ra" names a sound as often as a clip: the clip itself tells.
    if (window_)
        window_->SetBackgroundBitmap(picture ? engine_ids::kBitmapPicture : engine_ids::kBitmapAudioEngine);
    // A sound has no picture to size the pane to.
    if (!pane_) return;
    if (picture) pane_->OnPictureSize(PictureSizeKind::Native, w, h);
    // clipInfo_ is refilled before UpdateClipDisplay runs.
    ReadClipInfo();
    UpdateClipDisplay();
}

// lastError_ stays until Play starts from the beginning, which lets OnStatusText report the coming
// stop as a failure. The handler gets the engine's address_, not the clip address from
// OnClipOpened.
void RealEngine::OnErrorReported(int, int, int, const std::string&, const std::string&,
                                 const std::string& errorText) {
    lastError_ = errorText;
    if (errorHandler_) errorHandler_(address_, errorText);
    // Without a message the user would see the clip stop for no reason.
    if (pane_ && !errorText.empty()) pane_->SetStatusText(errorText);
}

// Each new frame tells the window that its picture changed.
void RealEngine::OnVideoFrame() {
    if (window_) window_->PictureChanged();
}

}  // namespace myravia
