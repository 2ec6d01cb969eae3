/*
 * Drives a media player control on behalf of the player's engine window. OnCreate builds the
 * control through the factory and subscribes the engine to its events; OnDestroy unsubscribes and
 * drops it. Commands from the player (Play, Pause, Stop, Seek, volume, Save As) go to the control,
 * and most of them test control_ or ready_ first, so they return empty values before OnCreate,
 * after OnDestroy or when no control could be made. The control's events come back through the On
 * methods, which run the engine window's position and buffering timers, show or hide the hosted
 * picture, and feed the pane's progress, status and bandwidth text. clipInfo_ collects title,
 * author, album, bandwidth and length on each buffering and open event, and Open clears it for
 * every new clip.
 */
#include "windows_media_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engines/engine_ids.h"
#include "engines/engine_window.h"
#include "media/media_kinds.h"
#include "engines/player_pane_link.h"
#include "media/media_entry.h"

namespace myravia {

using namespace engine_ids;

namespace {

// A play list that libmpv plays through: named as audio, its entries may be videos.
bool IsPlayList(const std::string& address) {
    // The query and fragment are cut off first, so "list.M3U?x=1" is tested as "list.M3U", which
    // lowers to ".m3u" and counts; "list.m3u8" ends in "m3u8" and does not.
    const std::string path = address.substr(0, address.find_first_of("?#"));
    // Anything shorter than four characters cannot end in ".m3u", and the check also keeps substr
    // below from starting before the string.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".m3u";
}

}  // namespace

WindowsMediaEngine::WindowsMediaEngine(ControlFactory factory) : factory_(std::move(factory)) {}

// The events pointer is cleared here because control_ is only destroyed after this body runs,
// along with the other members, and must have no engine left to call back into while it goes.
WindowsMediaEngine::~WindowsMediaEngine() {
    if (control_) control_->SetEvents(nullptr);
}

void WindowsMediaEngine::OnCreate() {
    // An empty factory and a factory that returns null are treated alike: both leave control_ null
    // and ready_ unset, so the getters below that test ready_ report their empty values.
    control_ = factory_ ? factory_() : nullptr;
    if (!control_) {
        // The engine window stays empty: no bitmap, no page to report.
        loadFailed_ = 1;
        return;
    }
    // Events are connected only once a control exists; ready_ is set last, after the window has
    // been updated.
    control_->SetEvents(this);
    if (window_) window_->SetBackgroundBitmap(0);
    ready_ = 1;
}

void WindowsMediaEngine::OnDestroy() {
    // Events are detached before the reset, for the same reason as in the destructor; clearing
    // ready_ makes GetPlayState report NoClip again.
    if (control_) control_->SetEvents(nullptr);
    control_.reset();
    ready_ = 0;
}

std::string WindowsMediaEngine::PlayStateText(PlayState state) {
    switch (state) {
    case PlayState::Stopped: return "Stopped";
    case PlayState::Paused: return "Paused";
    case PlayState::Playing: return "Playing";
    case PlayState::Waiting: return "Waiting for stream to begin";
    case PlayState::ScanForward: return "Forward scan";
    case PlayState::ScanReverse: return "Reverse scan";
    case PlayState::SkipNext: return "Skipping to next";
    case PlayState::SkipPrevious: return "Skipping to previous";
    case PlayState::Closed: return "Stream is closed";
    // NoClip and any other state not listed give an empty string, so the pane's status line is set
    // to nothing for them.
    default: return {};
    }
}

std::string WindowsMediaEngine::OpenStateText(OpenState state) {
    switch (state) {
    case OpenState::LoadingAsx: return "Loading an Advanced Stream Redirector (ASX) file.";
    case OpenState::LoadingNsc: return "Loading an .nsc station file.";
    case OpenState::Locating: return "Locating the server.";
    case OpenState::Connecting: return "Connecting to the server.";
    case OpenState::Opening: return "Opening the stream.";
    // OpenState::Open is not listed and gives an empty string, which is why a finished open clears
    // the status line in OnOpenStateChange.
    default: return {};
    }
}

std::string WindowsMediaEngine::ProtocolText(SourceProtocol protocol) {
    switch (protocol) {
    case SourceProtocol::Multicast: return "Multicasting with no control connection";
    case SourceProtocol::MulticastControl: return "Multicasting with control connection";
    case SourceProtocol::Udp: return "Unicast UDP (User Datagram Protocol)";
    case SourceProtocol::Tcp: return "TCP (Transmission Control Protocol)";
    case SourceProtocol::Msbd: return "MSBD protocol.  ";
    case SourceProtocol::Http: return "HTTP (Hypertext Transfer Protocol)";
    case SourceProtocol::LocalFile: return "Local file playback";
    default: return {};
    }
}

std::string WindowsMediaEngine::InfoText(MediaInfoKind kind) const {
    if (!control_) return {};
    // Info the control cannot supply (an empty optional) becomes an empty string, the same as
    // having no control at all.
    return control_->GetMediaInfoString(kind).value_or(std::string());
}

void WindowsMediaEngine::Open(const std::string& address) {
    std::string name;
    // The flag and the name are both rewritten on every open, so Save As always refers to the clip
    // that was opened last.
    isLocalFile_ = GetLocalFileName(address, name) ? 1 : 0;
    localFileName_ = name;
    // A new clip: nothing the last one reported (its bit rate, its length, its
    // tags) is true of it, even when it fails to open.
    clipInfo_.Reset();
    // control_->Stop is called directly rather than this->Stop, so switching clips does not send
    // StoppedByUser to the pane. This method expects a control and does not test for one; Play
    // checks control_ before it calls here.
    control_->Stop();
    control_->Open(address);
}

WindowsMediaEngine::MenuState WindowsMediaEngine::GetMenuState() const {
    MenuState state;
    // Save As is offered only for a local file whose name was found; scanning needs the control
    // both to allow it and to be able to do it.
    state.saveAs = isLocalFile_ && !localFileName_.empty();
    if (control_) {
        state.scan = control_->GetAllowScan() && control_->GetCanScan();
        state.preview = control_->GetPreviewPossible();
        state.muted = control_->GetMute();
    }
    return state;
}

void WindowsMediaEngine::TogglePreview() {
    // Nothing ever checks the preview command, so it switches preview off.
    if (control_ && control_->GetPreviewPossible()) control_->PutPreviewMode(false);
}

int WindowsMediaEngine::SaveAs() {
    if (localFileName_.empty()) return 0;
    // The extension is taken only when the last dot comes after the last separator, so
    // "C:\a.b\song" has none, while "C:\a\song.wma" gives ".wma".
    const std::size_t dot = localFileName_.rfind('.');
    const std::size_t slash = localFileName_.find_last_of("/\\");
    std::string ext;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        ext = localFileName_.substr(dot);
    if (!saveDialog_) return 0;
    char filter[512];
    // With ext ".wma" the filter reads "Media File (*.wma)|*.wma|All Files (*.*)|*.*||"; with no
    // extension the first pair is "(*)|*".
    std::snprintf(filter, sizeof filter, "Media File (*%s)|*%s|All Files (*.*)|*.*||", ext.c_str(),
                  ext.c_str());
    std::string chosen = saveDialog_(filter, ext);
    if (chosen.empty()) return 0;
    const std::size_t cslash = chosen.find_last_of("/\\");
    const std::size_t cdot = chosen.rfind('.');
    // A chosen name with no extension of its own gets the source's extension, using the same
    // dot-after-separator rule as above.
    if (cdot == std::string::npos || (cslash != std::string::npos && cdot < cslash)) chosen += ext;
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, and an existing target is
    // overwritten. The result is 1 only after a successful copy; no file, no dialog, Cancel or a
    // copy error all give 0.
    std::filesystem::copy_file(localFileName_, chosen, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? 0 : 1;
}

std::string WindowsMediaEngine::GetDescription() { return InfoText(MediaInfoKind::Description); }
std::string WindowsMediaEngine::GetRating() { return InfoText(MediaInfoKind::Rating); }
std::string WindowsMediaEngine::GetLogoIcon() { return InfoText(MediaInfoKind::LogoIcon); }
std::string WindowsMediaEngine::GetShowTitle() { return InfoText(MediaInfoKind::ShowTitle); }

std::string WindowsMediaEngine::GetLocation() {
    // The location falls back in order: the clip's file name info, then the control's file name,
    // then the address the engine was given.
    std::string location = InfoText(MediaInfoKind::ClipFileName);
    if (location.empty() && control_) location = control_->GetFileName();
    if (location.empty()) location = address_;
    return location;
}

void WindowsMediaEngine::Close() {
    // The base class closes first. Stop below tells the pane StoppedByUser only when the control
    // was not already stopped.
    MediaEngine::Close();
    if (ready_) {
        Stop();
        if (window_) window_->ShowHostedPlayer(false);
    }
}

PlayState WindowsMediaEngine::GetPlayState() {
    if (!ready_) return PlayState::NoClip;
    // Only reached while ready_ is set, and ready_ is set only after a control exists.
    return control_->GetPlayState();
}

int WindowsMediaEngine::GetBufferingPercent() { return ready_ ? control_->GetBufferingProgress() : 0; }
double WindowsMediaEngine::GetDuration() { return ready_ ? control_->GetDuration() : 0; }
double WindowsMediaEngine::GetPosition() { return ready_ ? control_->GetCurrentPosition() : 0; }

void WindowsMediaEngine::FastForward() {
    if (!control_) return;
    // The rate is set to three times normal before the scan starts; Play puts it back to 1.0, so
    // normal speed resumes after any scan.
    control_->PutRate(3.0);
    control_->FastForward();
}

void WindowsMediaEngine::FastReverse() {
    if (!control_) return;
    control_->PutRate(-3.0);
    control_->FastReverse();
}

void WindowsMediaEngine::Pause() {
    // Pausing is ignored in every state other than Playing, so a second Pause does not toggle
    // playback back on.
    if (control_ && control_->GetPlayState() == PlayState::Playing) control_->Pause();
}

void WindowsMediaEngine::Stop() {
    // An already stopped control returns early, so the pane is never told StoppedByUser twice for
    // the same stop.
    if (!control_ || control_->GetPlayState() == PlayState::Stopped) return;
    control_->Stop();
    if (pane_) pane_->OnPlaybackEvent(PlaybackEvent::StoppedByUser);
}

void WindowsMediaEngine::Play(bool) {
    if (!control_) return;
    control_->PutRate(1.0);
    // A paused clip resumes where it was. Every other state chooses the window's look and then
    // reopens address_ from the start through Open, so the argument is not used.
    if (control_->GetPlayState() == PlayState::Paused) {
        control_->Play();
        return;
    }
    if (window_) {
        if (HasPicture()) {
            window_->SetBackgroundBitmap(kBitmapPicture);
            window_->ShowHostedPlayer(true);
        } else {
            window_->SetBackgroundBitmap(kBitmapAudioEngine);
            window_->ShowHostedPlayer(false);
        }
    }
    Open(address_);
}

std::string WindowsMediaEngine::GetProtocol() {
    return ready_ ? ProtocolText(control_->GetSourceProtocol()) : std::string();
}
int WindowsMediaEngine::GetBandwidth() {
    if (ready_ && control_)
        if (auto b = control_->GetBandwidth()) clipInfo_.bandwidth = *b;
    return clipInfo_.bandwidth;
}
int WindowsMediaEngine::GetConnectionSpeed() { return ready_ ? control_->GetConnectionSpeed() : 0; }
std::string WindowsMediaEngine::GetErrorCorrection() {
    // Before the control is ready, "None" is reported instead of an empty string.
    return ready_ ? control_->GetErrorCorrection() : std::string("None");
}

void WindowsMediaEngine::SetVolume(int level) {
    if (!control_) return;
    control_->PutVolume(-static_cast<int>(std::pow(2.0, level)));
}

int WindowsMediaEngine::GetVolume() { return control_ ? control_->GetVolume() : 0; }

void WindowsMediaEngine::VolumeDown() {
    // The volume moves in steps of 500 and is held inside -10000..0; for example -9800 goes to
    // -10000, not -10300.
    if (control_) control_->PutVolume(std::max(-10000, control_->GetVolume() - 500));
}

void WindowsMediaEngine::VolumeUp() {
    if (control_) control_->PutVolume(std::min(0, control_->GetVolume() + 500));
}

int WindowsMediaEngine::GetImageWidth() { return ready_ ? control_->GetImageSourceWidth() : 0; }
int WindowsMediaEngine::GetImageHeight() { return ready_ ? control_->GetImageSourceHeight() : 0; }

std::string WindowsMediaEngine::GetMoreInfoUrl() {
    if (!control_) return {};
    return control_->GetMoreInfoURL(1).value_or(std::string());
}

bool WindowsMediaEngine::GetCreationDate(std::tm& date) {
    if (!control_ || control_->GetFileName().empty()) return false;
    const auto created = control_->GetCreationDate();
    if (!created) return false;
    date = *created;
    return true;
}

int WindowsMediaEngine::GetCodecs(std::map<std::string, std::string>& codecs) {
    if (!ready_) return 0;
    codecs.clear();
    const int count = control_->GetCodecCount();
    // Codec indices are 1-based up to the control's count. Each key is "1" or "0" for installed or
    // not, followed by the description, so an installed "Audio" codec is keyed "1Audio"; the value
    // is its URL.
    for (int i = 1; i <= count; ++i) {
        const std::string key =
            std::to_string(control_->IsCodecInstalled(i) ? 1 : 0) + control_->GetCodecDescription(i);
        codecs[key] = control_->GetCodecURL(i);
    }
    // The count the control reported is returned even when keys repeat and the map therefore holds
    // fewer entries.
    return count;
}

// These packet figures give -1 without a control, so callers can tell "no control" apart from a
// real zero.
int WindowsMediaEngine::GetLostPackets() { return control_ ? control_->GetLostPackets() : -1; }
int WindowsMediaEngine::GetRecoveredPackets() { return control_ ? control_->GetRecoveredPackets() : -1; }
int WindowsMediaEngine::GetReceivedPackets() { return control_ ? control_->GetReceivedPackets() : -1; }
int WindowsMediaEngine::GetReceptionQuality() { return control_ ? control_->GetReceptionQuality() : -1; }

void WindowsMediaEngine::Seek(double seconds) {
    if (control_) control_->PutCurrentPosition(seconds);
}

void WindowsMediaEngine::SetMute(bool on) {
    if (control_) control_->PutMute(on);
}
bool WindowsMediaEngine::IsMuted() { return control_ ? control_->GetMute() : false; }
bool WindowsMediaEngine::CanSeek() { return control_ ? control_->GetCanSeek() : false; }

std::vector<MediaTrack> WindowsMediaEngine::GetTracks() const {
    if (!ready_ || !control_) return {};
    return control_->GetTracks();
}

bool WindowsMediaEngine::SelectTrack(TrackKind kind, int id) {
    if (!ready_ || !control_) return false;
    control_->SelectTrack(kind, id);
    return true;
}

void WindowsMediaEngine::ReadClipInfo() {
    if (!control_) return;
    // Each field is replaced only when the control returns a value, so a tag that is missing for
    // now keeps the last value read since Open reset it.
    if (auto t = control_->GetMediaInfoString(MediaInfoKind::Title)) clipInfo_.title = *t;
    if (auto a = control_->GetMediaInfoString(MediaInfoKind::Author)) clipInfo_.author = *a;
    if (auto c = control_->GetMediaInfoString(MediaInfoKind::Copyright)) clipInfo_.copyright = *c;
    if (auto a = control_->GetMediaInfoString(MediaInfoKind::Album)) clipInfo_.album = *a;
    if (auto b = control_->GetBandwidth()) clipInfo_.bandwidth = *b;
    const double duration = control_->GetDuration();
    // A negative duration (unknown) leaves the stored length alone; a known one is truncated to
    // whole seconds, so 245.8 becomes 245.
    if (duration >= 0) clipInfo_.duration = static_cast<std::uint32_t>(duration);
    if (pane_) {
        const MediaEntry* entry = pane_->GetCurrentEntry();
        // The pane's current entry supplies the title shown when the clip carries none; with no
        // entry this becomes empty.
        clipInfo_.fallbackText = entry ? entry->ShownTitle() : std::string();
    }
}

void WindowsMediaEngine::SetBandwidthDisplay() {
    if (!pane_) return;
    char text[64];
    // The bandwidth is divided by 1024 and shown with one decimal, so 131072 is shown as "128.0
    // Kbps".
    std::snprintf(text, sizeof text, "%.1f Kbps", GetBandwidth() / 1024.0);
    pane_->SetBandwidthText(text);
}

void WindowsMediaEngine::OnBufferingStart() {
    if (window_) {
        // While buffering, the position timer gives way to the buffering timer; OnBufferingEnd
        // swaps them back.
        window_->KillTimer(EngineTimer::Position);
        window_->StartTimer(EngineTimer::Buffering, kTimerBufferingMs);
    }
    ReadClipInfo();
    UpdateClipDisplay();
    SetBandwidthDisplay();
}

void WindowsMediaEngine::OnBufferingEnd() {
    if (window_) {
        window_->KillTimer(EngineTimer::Buffering);
        window_->StartTimer(EngineTimer::Position, kTimerPositionMs);
    }
    // The progress range is set in whole seconds, and GetDuration gives 0 when the engine is not
    // ready.
    if (pane_) pane_->SetProgressRange(0, static_cast<int>(GetDuration()));
    ReadClipInfo();
    UpdateClipDisplay();
    SetBandwidthDisplay();
}

void WindowsMediaEngine::OnSize(int, int) {
    if (!ready_) return;
    // A control that is not ready is never touched; fitToWindow_ picks between stretching to the
    // window and the clip's native size.
    control_->PutDisplaySize(fitToWindow_ ? DisplaySize::FitToWindow : DisplaySize::Native);
}

bool WindowsMediaEngine::EndsAtLength() const { return !IsPlayList(address_); }

void WindowsMediaEngine::OnEndOfStream(int) {
    // Without a pane, the end of stream is ignored entirely, including the position timer.
    if (!pane_) return;
    if (window_) window_->KillTimer(EngineTimer::Position);
    // The progress bar is filled to its maximum before the pane is told EndOfMedia, so the bar
    // reads complete.
    pane_->SetProgressPos(pane_->GetProgressMax());
    pane_->OnPlaybackEvent(PlaybackEvent::EndOfMedia);
    pane_->SetStatusText("");
}

void WindowsMediaEngine::OnBuffering(bool start) {
    if (!pane_) return;
    if (start) {
        OnBufferingStart();
        if (window_) {
            window_->ShowBufferingAnimation(true);
            // The hosted picture is hidden while the buffering animation shows.
            window_->ShowHostedPlayer(false);
        }
    } else {
        if (window_) {
            // The size is announced again before the picture is shown, so OnSize can apply the
            // current display size to the clip that just buffered.
            window_->NotifySize();
            window_->ShowBufferingAnimation(false);
            // An audio clip keeps its bitmap instead of an empty picture.
            window_->ShowHostedPlayer(HasPicture() ||
                                      (IsPlayList(address_) && control_->GetImageSourceWidth() > 0));
        }
        OnBufferingEnd();
    }
}

// Nothing is shown here: the play state that follows shows the description. An
// error event with nothing pending belongs to a clip the control has since left.
void WindowsMediaEngine::OnError() {
    if (!pane_ || !control_) return;
    if (!control_->GetIsErrorPending()) return;
    // The description is kept for LastError and goes to the error handler before any status text
    // is set.
    lastError_ = control_->GetErrorDescription();
    if (errorHandler_) errorHandler_(address_, lastError_);
    // Refused before it started: no change of play state will follow to show it.
    if (control_->GetPlayState() == PlayState::Stopped && !lastError_.empty())
        pane_->SetStatusText(lastError_);
}

void WindowsMediaEngine::OnOpenStateChange(OpenState, OpenState newState) {
    if (!pane_) return;
    // An entry of a play list shows its picture when it has one.
    const bool listEntryPicture =
        newState == OpenState::Open && IsPlayList(address_) && control_->GetImageSourceWidth() > 0;
    // Picture size is reported for any clip that is not audio-only, and for a play list entry only
    // when that entry has a picture of nonzero width.
    if (newState == OpenState::Open && (!IsAudioOnly(address_) || listEntryPicture)) {
        pane_->OnPictureSize(PictureSizeKind::Native, control_->GetImageSourceWidth(),
                             control_->GetImageSourceHeight());
    }
    if (newState == OpenState::Open && IsPlayList(address_) && window_) {
        // A play list's address looks like audio, so the bitmap and the hosted player are switched
        // for each entry as it opens.
        window_->SetBackgroundBitmap(listEntryPicture ? kBitmapPicture : kBitmapAudioEngine);
        window_->ShowHostedPlayer(listEntryPicture);
    }
    // Each entry of a play list opens with its own title, author and length; a
    // local file never buffers, so its tags are read when it opens.
    if (newState == OpenState::Open) {
        ReadClipInfo();
        UpdateClipDisplay();
    }
    // The status text is set on every change, including the ones above; for Open it is empty.
    pane_->SetStatusText(OpenStateText(newState));
}

void WindowsMediaEngine::OnPlayStateChange(PlayState, PlayState newState) {
    if (!pane_) return;
    // The position timer is stopped on every change and restarted only for Playing, so the
    // position is polled only during playback.
    if (window_) window_->KillTimer(EngineTimer::Position);
    pane_->OnPlaybackEvent(PlaybackEvent::PlayStateChanged);
    if (newState == PlayState::Playing) {
        if (window_) window_->StartTimer(EngineTimer::Position, kTimerPositionMs);
        // The range is set again on each Playing state, because the length may only be known once
        // playback has begun.
        pane_->SetProgressRange(0, static_cast<int>(GetDuration()));
    }
    // A clip that stopped on an error says why instead of "Stopped".
    if (newState == PlayState::Stopped && control_ && control_->GetIsErrorPending()) {
        const std::string why = control_->GetErrorDescription();
        if (!why.empty()) {
            pane_->SetStatusText(why);
            return;
        }
    }
    // PlayStateText gives an empty string for states it does not name, which clears the status
    // line.
    pane_->SetStatusText(PlayStateText(newState));
}

// Fit to the window, or the native size clipped to it.
void WindowsMediaEngine::PictureSize(int clientWidth, int clientHeight, int& width, int& height) {
    width = clientWidth;
    height = clientHeight;
    // Fit to window uses the whole client area. Otherwise, with the native size, a 640x480 picture
    // in an 800x400 client gives 640x400.
    if (fitToWindow_) return;
    const int w = GetImageWidth();
    const int h = GetImageHeight();
    // An image size that is not yet known (0) falls back to the whole client area.
    if (w > 0 && h > 0) {
        width = std::min(w, clientWidth);
        height = std::min(h, clientHeight);
    }
}

VideoFrame WindowsMediaEngine::LatestPicture(int width, int height) {
    // Without a control, a default VideoFrame is returned.
    return control_ ? control_->LatestVideo(width, height) : VideoFrame{};
}

void WindowsMediaEngine::OnVideoFrame() {
    // A new frame only tells the window to redraw; the frame itself is fetched later through
    // LatestPicture.
    if (window_) window_->PictureChanged();
}

}  // namespace myravia
