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

void CMediaEngine::Create(EngineWindow* window, PlayerPaneLink* pane) {
    window_ = window;
    ready_ = 0;
    pane_ = pane;
    if (pane_) pane_->SetStatusText("");
    OnCreate();
}

void CMediaEngine::Destroy() {
    if (window_) window_->KillTimer(kTimerPosition);
    OnDestroy();
}

bool CMediaEngine::HitTest(int, int) { return true; }
void CMediaEngine::OnClick(unsigned, int, int) {}
void CMediaEngine::TogglePreview() {}
int CMediaEngine::SaveAs() { return 0; }
std::string CMediaEngine::GetDescription() { return {}; }
std::string CMediaEngine::GetRating() { return {}; }
std::string CMediaEngine::GetLocation() { return {}; }
std::string CMediaEngine::GetLogoIcon() { return {}; }
void CMediaEngine::OnMediaEnd() {}

void CMediaEngine::Close() {
    Stop();
    if (window_) {
        window_->ShowEngine(false);
        window_->KillTimer(kTimerPosition);
    }
    if (pane_) {
        pane_->SetClipText("");
        pane_->SetStatusText("");
        pane_->SetTimeText("");
    }
}

void CMediaEngine::Reposition() {}
PlayState CMediaEngine::GetPlayState() { return kPlayNoClip; }
int CMediaEngine::GetBufferingPercent() { return 0; }
std::string CMediaEngine::GetCopyright() { return clipInfo_.copyright; }
std::string CMediaEngine::GetAuthor() { return clipInfo_.author; }
std::string CMediaEngine::GetTitle() { return clipInfo_.title; }
double CMediaEngine::GetDuration() { return clipInfo_.duration; }
double CMediaEngine::GetPosition() { return 0; }
int CMediaEngine::GetBandwidth() { return clipInfo_.bandwidth; }
void CMediaEngine::FastForward() {}
void CMediaEngine::FastReverse() {}
std::string CMediaEngine::GetProtocol() { return {}; }
// The preference this default reads belongs to another player's installation,
// which this platform never has: the value is missing, so 0.
int CMediaEngine::GetConnectionSpeed() { return 0; }
int CMediaEngine::GetAverageBandwidth() { return 0; }
std::string CMediaEngine::GetErrorCorrection() { return "None"; }
void CMediaEngine::SetVolume(int) {}
int CMediaEngine::GetVolume() { return 0; }
void CMediaEngine::VolumeDown() {}
void CMediaEngine::VolumeUp() {}
int CMediaEngine::GetImageWidth() { return 0; }
int CMediaEngine::GetImageHeight() { return 0; }
std::string CMediaEngine::GetShowTitle() { return {}; }
std::string CMediaEngine::GetMoreInfoUrl() { return {}; }
bool CMediaEngine::GetCreationDate(std::tm&) { return false; }
int CMediaEngine::GetCodecs(std::map<std::string, std::string>&) { return 0; }
int CMediaEngine::GetLatePackets() { return -1; }
int CMediaEngine::GetLostPackets() { return -1; }
int CMediaEngine::GetRecoveredPackets() { return -1; }
int CMediaEngine::GetReceivedPackets() { return -1; }
int CMediaEngine::GetTotalPackets() { return -1; }
int CMediaEngine::GetReceptionQuality() { return -1; }
void CMediaEngine::Seek(double) {}
bool CMediaEngine::IsMuted() { return false; }
bool CMediaEngine::CanSeek() { return false; }

bool CMediaEngine::HasPicture() {
    if (loadFailed_ || address_.empty()) return false;
    return !IsAudioOnly(address_);
}

void CMediaEngine::OnBufferingEnd() {}
void CMediaEngine::OnBufferingStart() {}

void CMediaEngine::OnPositionTick() {
    if (!pane_) return;
    const double duration = GetDuration();
    const double position = GetPosition();
    const long d = static_cast<long>(duration);
    const long p = static_cast<long>(position);
    pane_->SetProgressPos(static_cast<int>(p));
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld / %02ld:%02ld", p / 60, p % 60, d / 60, d % 60);
    pane_->SetTimeText(text);
    if (pane_->GetClipText().empty()) {
        if (const MediaEntry* entry = pane_->GetCurrentEntry()) pane_->SetClipText(entry->title);
    }
    if (!(position < duration)) {
        if (window_) window_->KillTimer(kTimerPosition);
        OnMediaEnd();
        pane_->OnPlaybackEvent(MakeEventParam(pane_->GetPlayMode(), kEventEndOfMedia));
    }
}

void CMediaEngine::OnBufferingTick() {
    if (!pane_) return;
    char text[48];
    std::snprintf(text, sizeof text, "Buffering: (%d%%)", GetBufferingPercent());
    // Rewriting the same text every 10 ms would make the display flicker.
    if (strcasecmp(text, pane_->GetStatusText().c_str()) != 0) pane_->SetStatusText(text);
}

void CMediaEngine::OnTimer(int id) {
    if (pane_ && GetPlayState() == kPlayPlaying) pane_->SetStatusText("Playing");
    if (id == kTimerBuffering) OnBufferingTick();
    else if (id == kTimerPosition) OnPositionTick();
}

bool CMediaEngine::OnCommand(int id) {
    auto sendSize = [this](int kind, int w, int h) {
        if (pane_) pane_->OnPictureSize(kind, MakeSizeParam(w, h));
    };
    switch (id) {
    case kCmdPlay: Play(false); return true;
    case kCmdStop: Stop(); return true;
    case kCmdStopAll:
        if (pane_) pane_->OnStopAll();
        Stop();
        return true;
    case kCmdFastRewind: FastReverse(); return true;
    case kCmdFastForward: FastForward(); return true;
    case kCmdPreview: TogglePreview(); return true;
    case kCmdVolumeUp: VolumeUp(); return true;
    case kCmdVolumeDown: VolumeDown(); return true;
    case kCmdMute:
        if (pane_) pane_->OnMuteCommand();
        else SetMute(!IsMuted());
        return true;
    case kCmdHalfSize:
        sendSize(kSizeChosen, static_cast<int>(GetImageWidth() * 0.5),
                 static_cast<int>(GetImageHeight() * 0.5));
        return true;
    case kCmdOriginalSize: sendSize(kSizeChosen, GetImageWidth(), GetImageHeight()); return true;
    case kCmdDoubleSize: sendSize(kSizeChosen, 2 * GetImageWidth(), 2 * GetImageHeight()); return true;
    case kCmdFullScreen:
        if (window_) sendSize(kSizeFullScreen, window_->WorkAreaWidth(), window_->WorkAreaHeight() + 28);
        return true;
    default: return false;
    }
}

void CMediaEngine::OnSize(int, int) {}

void CMediaEngine::UpdateClipDisplay() {
    if (pane_) pane_->SetClipText(clipInfo_.DisplayText());
}

}  // namespace myravia
