/*
 * Base MediaEngine, holding what every engine shares. Create links the window and pane, and
 * Destroy or Close tears them down. Default answers say there is no clip: empty texts, zeros, and
 * -1 for packet counts. The clip's texts, duration and bandwidth come from clipInfo_. Timer ticks
 * become time, progress and buffering text on the pane, and context-menu commands are handled or
 * left to the view. Create must run before the rest, which tests window_ and pane_ for null before
 * each use.
 */
#include "media_engine.h"

#include <cstdio>
#include <strings.h>

#include "engines/engine_ids.h"
#include "engines/engine_window.h"
#include "media/media_kinds.h"
#include "engines/player_pane_link.h"
#include "media/media_entry.h"

namespace myravia {

using namespace engine_ids;

// The links are set before OnCreate, so the derived engine can use the window and pane while it
// sets itself up.
void MediaEngine::Create(EngineWindow* window, PlayerPaneLink* pane) {
    window_ = window;
    ready_ = 0;
    pane_ = pane;
    if (pane_) pane_->SetStatusText("");
    OnCreate();
}

void MediaEngine::Destroy() {
    // The position timer is stopped before the derived engine's OnDestroy runs.
    if (window_) window_->KillTimer(EngineTimer::Position);
    OnDestroy();
}

bool MediaEngine::HitTest(int, int) { return true; }
void MediaEngine::OnClick(unsigned, int, int) {}
void MediaEngine::TogglePreview() {}
int MediaEngine::SaveAs() { return 0; }
std::string MediaEngine::GetDescription() { return {}; }
std::string MediaEngine::GetRating() { return {}; }
std::string MediaEngine::GetLocation() { return {}; }
std::string MediaEngine::GetLogoIcon() { return {}; }
void MediaEngine::OnMediaEnd() {}

// Close hides the window and blanks the clip, status and time texts, but leaves clipInfo_ as it
// is.
void MediaEngine::Close() {
    Stop();
    if (window_) {
        window_->ShowEngine(false);
        window_->KillTimer(EngineTimer::Position);
    }
    if (pane_) {
        pane_->SetClipText("");
        pane_->SetStatusText("");
        pane_->SetTimeText("");
    }
}

void MediaEngine::Reposition() {}
PlayState MediaEngine::GetPlayState() { return PlayState::NoClip; }
int MediaEngine::GetBufferingPercent() { return 0; }
std::string MediaEngine::GetCopyright() { return clipInfo_.copyright; }
std::string MediaEngine::GetAuthor() { return clipInfo_.author; }
std::string MediaEngine::GetTitle() { return clipInfo_.title; }
std::string MediaEngine::GetAlbum() { return clipInfo_.album; }
double MediaEngine::GetDuration() { return clipInfo_.duration; }
double MediaEngine::GetPosition() { return 0; }
int MediaEngine::GetBandwidth() { return clipInfo_.bandwidth; }
void MediaEngine::FastForward() {}
void MediaEngine::FastReverse() {}
std::string MediaEngine::GetProtocol() { return {}; }
// The preference this default reads belongs to another player's installation,
// which this platform never has: the value is missing, so 0.
int MediaEngine::GetConnectionSpeed() { return 0; }
int MediaEngine::GetAverageBandwidth() { return 0; }
std::string MediaEngine::GetErrorCorrection() { return "None"; }
void MediaEngine::SetVolume(int) {}
int MediaEngine::GetVolume() { return 0; }
void MediaEngine::VolumeDown() {}
void MediaEngine::VolumeUp() {}
int MediaEngine::GetImageWidth() { return 0; }
int MediaEngine::GetImageHeight() { return 0; }
std::string MediaEngine::GetShowTitle() { return {}; }
std::string MediaEngine::GetMoreInfoUrl() { return {}; }
bool MediaEngine::GetCreationDate(std::tm&) { return false; }
int MediaEngine::GetCodecs(std::map<std::string, std::string>&) { return 0; }
int MediaEngine::GetLatePackets() { return -1; }
int MediaEngine::GetLostPackets() { return -1; }
int MediaEngine::GetRecoveredPackets() { return -1; }
int MediaEngine::GetReceivedPackets() { return -1; }
int MediaEngine::GetTotalPackets() { return -1; }
int MediaEngine::GetReceptionQuality() { return -1; }
void MediaEngine::Seek(double) {}
bool MediaEngine::IsMuted() { return false; }
bool MediaEngine::CanSeek() { return false; }

bool MediaEngine::HasPicture() {
    // A failed load or an empty address gives no picture; otherwise only an address judged
    // audio-only has none.
    if (loadFailed_ || address_.empty()) return false;
    return !IsAudioOnly(address_);
}

void MediaEngine::OnBufferingEnd() {}
void MediaEngine::OnBufferingStart() {}

void MediaEngine::OnPositionTick() {
    if (!pane_) return;
    const double duration = GetDuration();
    const double position = GetPosition();
    // Both values are cut to whole seconds. A position of 65.4 in a 200-second clip shows "01:05 /
    // 03:20" and puts the progress bar at 65.
    const long d = static_cast<long>(duration);
    const long p = static_cast<long>(position);
    pane_->SetProgressPos(static_cast<int>(p));
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld / %02ld:%02ld", p / 60, p % 60, d / 60, d % 60);
    pane_->SetTimeText(text);
    // An empty clip text is filled with the library entry's title.
    if (pane_->GetClipText().empty()) {
        if (const MediaEntry* entry = pane_->GetCurrentEntry()) pane_->SetClipText(entry->title);
    }
    // The clip ends when the position is not below the duration, which includes a duration of 0.
    // The position timer is stopped before OnMediaEnd and the pane's event, so no further tick
    // reports the end again.
    if (!(position < duration) && EndsAtLength()) {
        if (window_) window_->KillTimer(EngineTimer::Position);
        OnMediaEnd();
        pane_->OnPlaybackEvent(PlaybackEvent::EndOfMedia);
    }
}

void MediaEngine::OnBufferingTick() {
    if (!pane_) return;
    char text[48];
    // A buffering level of 40 gives "Buffering: (40%)".
    std::snprintf(text, sizeof text, "Buffering: (%d%%)", GetBufferingPercent());
    // Rewriting the same text every 10 ms would make the display flicker.
    if (strcasecmp(text, pane_->GetStatusText().c_str()) != 0) pane_->SetStatusText(text);
}

void MediaEngine::OnTimer(EngineTimer id) {
    // While playing, each tick of any timer first sets "Playing". A buffering tick then replaces
    // it when the text differs.
    if (pane_ && GetPlayState() == PlayState::Playing) pane_->SetStatusText("Playing");
    // Timers other than buffering and position, such as the movie engine's own, go to
    // OnEngineTimer.
    if (id == EngineTimer::Buffering) OnBufferingTick();
    else if (id == EngineTimer::Position)
        OnPositionTick();
    else
        OnEngineTimer(id);
}

void MediaEngine::PictureSize(int clientWidth, int clientHeight, int& width, int& height) {
    // By default the picture fills the whole client area.
    width = clientWidth;
    height = clientHeight;
}

// An empty frame makes DrawPicture clear the picture.
VideoFrame MediaEngine::LatestPicture(int, int) { return {}; }

// Returns true for commands handled here. Properties, statistics, save as and maximize fall to the
// default and return false, so EngineWidget hands them to the view.
bool MediaEngine::OnCommand(EngineCommand id) {
    auto sendSize = [this](PictureSizeKind kind, int w, int h) {
        if (pane_) pane_->OnPictureSize(kind, w, h);
    };
    switch (id) {
    case EngineCommand::Play: Play(false); return true;
    case EngineCommand::Stop: Stop(); return true;
    case EngineCommand::StopAll:
        // The pane is told first, then this engine stops itself.
        if (pane_) pane_->OnStopAll();
        Stop();
        return true;
    case EngineCommand::FastRewind: FastReverse(); return true;
    case EngineCommand::FastForward: FastForward(); return true;
    case EngineCommand::Preview: TogglePreview(); return true;
    case EngineCommand::VolumeUp: VolumeUp(); return true;
    case EngineCommand::VolumeDown: VolumeDown(); return true;
    case EngineCommand::Mute:
        // With a pane, muting is left to it; only without one does the engine toggle its own mute.
        if (pane_) pane_->OnMuteCommand();
        else
            SetMute(!IsMuted());
        return true;
    case EngineCommand::HalfSize:
        // Halving truncates, so a 321 by 241 image asks for 160 by 120.
        sendSize(PictureSizeKind::Chosen, static_cast<int>(GetImageWidth() * 0.5),
                 static_cast<int>(GetImageHeight() * 0.5));
        return true;
    case EngineCommand::OriginalSize:
        sendSize(PictureSizeKind::Chosen, GetImageWidth(), GetImageHeight());
        return true;
    case EngineCommand::DoubleSize:
        sendSize(PictureSizeKind::Chosen, 2 * GetImageWidth(), 2 * GetImageHeight());
        return true;
    case EngineCommand::FullScreen:
        // Without a window, nothing is sent, yet the command still counts as handled.
        if (window_)
            sendSize(PictureSizeKind::FullScreen, window_->WorkAreaWidth(), window_->WorkAreaHeight() + 28);
        return true;
    default: return false;
    }
}

void MediaEngine::OnSize(int, int) {}

void MediaEngine::UpdateClipDisplay() {
    // The pane shows the clip's facts in DisplayText's layout, or the fallback text when the clip
    // gives none.
    if (pane_) pane_->SetClipText(clipInfo_.DisplayText());
}

}  // namespace myravia
