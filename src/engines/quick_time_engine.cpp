/*
 * Plays one clip through a movie object made by the factory and reports to the player pane and the
 * engine window. OnCreate makes a spare movie, which the first Play(true) takes; later clips get a
 * new one. The MovieOpened timer polls the opening, and once the movie is open OnMovieOpen sizes
 * the pane, starts playback, reads the clip's texts and fits the picture box. ownState_ tracks
 * Playing, Paused, Stopped and Ended apart from the movie, and Pause and Stop act only while it is
 * Playing.
 */
#include "quick_time_engine.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engines/engine_ids.h"
#include "engines/engine_window.h"
#include "engines/player_pane_link.h"
#include "media/address_object.h"
#include "media/media_entry.h"
#include "media/media_kinds.h"

namespace myravia {

using namespace engine_ids;

QuickTimeEngine::QuickTimeEngine(MovieFactory factory) : factory_(std::move(factory)) {}

QuickTimeEngine::~QuickTimeEngine() = default;

std::string QuickTimeEngine::KeepUserDataText(const std::string& raw) {
    // The marks kept besides ASCII letters and digits; the blank is one of them.
    static constexpr const char* kMarks = "~`!@#$%^&*()_-+=/ ";
    std::string out;
    // Copies at most kMaxTextBytes bytes and stops at the first byte it does not keep: "Title:
    // Part 2" gives "Title".
    for (std::size_t i = 0; i < raw.size() && out.size() < kMaxTextBytes; ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            (c != 0 && std::strchr(kMarks, c))) {
            out.push_back(static_cast<char>(c));
        } else if (out.size() + 2 > kMaxTextBytes) {
            break;
        } else if (c == 0xC2 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0xA9) {
            out += "\xC2\xA9";  // the copyright sign, as UTF-8
            ++i;
        } else if (c == 0xA9) {
            out += "\xC2\xA9";  // the copyright sign, as a single Latin-1 byte
        } else {
            break;
        }
    }
    return out;
}

void QuickTimeEngine::OnCreate() {
    if (pane_) pane_->SetStatusText("Initializing ...");
    // The missing-picture background shows until a movie object exists.
    if (window_) window_->SetBackgroundBitmap(kBitmapMissing);
    spare_ = factory_ ? factory_() : nullptr;
    if (!spare_) {
        // Without a movie object the load is marked failed and the engine stays not ready.
        loadFailed_ = 1;
        return;
    }
    if (window_) window_->SetBackgroundBitmap(0);
    ready_ = 1;
}

void QuickTimeEngine::OnDestroy() {
    if (window_) window_->KillTimer(EngineTimer::MovieOpened);
    if (ready_ && movie_) movie_->GoToBeginningAndStop();
    movie_.reset();
    spare_.reset();
    ready_ = 0;
}

EngineMenuState QuickTimeEngine::GetMenuState() const {
    EngineMenuState state;
    // Save As needs a local file behind the clip.
    state.saveAs = movie_ && !localFileName_.empty();
    state.scan = true;
    state.preview = false;
    state.statistics = false;
    state.muted = movie_ && movie_->GetVolume() == 0;
    return state;
}

void QuickTimeEngine::PictureSize(int clientWidth, int clientHeight, int& width, int& height) {
    // The picture is the fitted box capped to the client area; before a box is known it is the
    // whole client area.
    width = box_.width() > 0 ? std::min(box_.width(), clientWidth) : clientWidth;
    height = box_.height() > 0 ? std::min(box_.height(), clientHeight) : clientHeight;
}

VideoFrame QuickTimeEngine::LatestPicture(int width, int height) {
    return movie_ ? movie_->LatestVideo(width, height) : VideoFrame{};
}

bool QuickTimeEngine::OpenMovie() {
    localFileName_.clear();
    const AddressObject url(address_);
    std::string path;
    if (url.isUrl()) {
        std::string scheme = url.scheme();
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Only file URLs are opened as files; every other scheme goes to OpenUrl, and no local
        // name is kept.
        if (scheme != "file") return movie_->OpenUrl(address_);
        std::error_code ec;
        // A file URL that exists as a path is used whole; otherwise its object part is taken as
        // the path.
        path = std::filesystem::exists(address_, ec) ? address_ : url.object();
    } else {
        path = address_;
    }
    if (!movie_->OpenFile(path)) return false;
    std::string local;
    // SaveAs copies this local file.
    if (GetLocalFileName(path, local)) localFileName_ = local;
    return true;
}

void QuickTimeEngine::Play(bool fromStart) {
    if (!fromStart) {
        // Nothing to start before the movie is open.
        if (!movie_ || movie_->GetOpenState() != MovieOpenState::Open) return;
        movie_->Start();
        ownState_ = OwnState::Playing;
        if (window_) window_->StartTimer(EngineTimer::Position, kTimerPositionMs);
        return;
    }
    // Stops the previous clip's polling and position timers and hides the player before its movie
    // is released.
    if (window_) {
        window_->KillTimer(EngineTimer::MovieOpened);
        window_->KillTimer(EngineTimer::Position);
        window_->ShowHostedPlayer(false);
    }
    movie_.reset();
    // The spare from OnCreate is used once; every later clip gets a new movie from the factory.
    movie_ = spare_ ? std::move(spare_) : (factory_ ? factory_() : nullptr);
    box_ = MovieBox{};
    ownState_ = OwnState::None;
    if (!movie_) {
        loadFailed_ = 1;
        return;
    }
    // Each new frame asks the window to repaint the picture.
    movie_->SetFrameHandler([this] {
        if (window_) window_->PictureChanged();
    });
    if (pane_) pane_->SetStatusText("Loading ...");
    // A movie that cannot be opened leaves "Loading ..." and no picture.
    if (!OpenMovie()) return;
    // The movie waits at its start until the MovieOpened timer finds it open.
    movie_->GoToBeginningAndStop();
    if (window_) window_->StartTimer(EngineTimer::MovieOpened, kOpenWaitMs);
}

void QuickTimeEngine::OnEngineTimer(EngineTimer id) {
    if (id != EngineTimer::MovieOpened) return;
    if (!movie_) {
        if (window_) window_->KillTimer(EngineTimer::MovieOpened);
        return;
    }
    switch (movie_->GetOpenState()) {
    case MovieOpenState::Opening: return;  // asked again after the next wait
    case MovieOpenState::Open:
        if (window_) window_->KillTimer(EngineTimer::MovieOpened);
        OnMovieOpen();
        return;
    // Any state other than Opening or Open ends the polling and does nothing more.
    default:
        if (window_) window_->KillTimer(EngineTimer::MovieOpened);
        return;
    }
}

void QuickTimeEngine::OnMovieOpen() {
    const int w = movie_->GetNaturalWidth();
    const int h = movie_->GetNaturalHeight();
    // A sound has no picture to size the pane to.
    if (pane_ && w > 0 && h > 0) pane_->OnPictureSize(PictureSizeKind::Native, w, h);
    if (window_) window_->ShowHostedPlayer(true);
    // The progress range is in whole seconds.
    if (pane_) pane_->SetProgressRange(0, static_cast<int>(GetDuration()));
    Play(false);
    ReadClipInfo();
    UpdateClipDisplay();
    // Fits the picture box to the current client area now that the natural size is known.
    Reposition();
}

std::string QuickTimeEngine::UserText(MovieTextType type) const {
    if (!movie_) return {};
    const auto text = movie_->GetUserDataText(type);
    return text ? KeepUserDataText(*text) : std::string();
}

void QuickTimeEngine::ReadClipInfo() {
    clipInfo_.Reset();
    clipInfo_.title = UserText(MovieTextType::Title);
    clipInfo_.author = UserText(MovieTextType::Author);
    clipInfo_.copyright = UserText(MovieTextType::Copyright);
    if (movie_) clipInfo_.bandwidth = movie_->GetDataRate();
    // A negative duration is stored as 0.
    clipInfo_.duration = static_cast<std::uint32_t>(std::max(0.0, GetDuration()));
    if (pane_) {
        const MediaEntry* entry = pane_->GetCurrentEntry();
        // The playlist entry's title is kept as the fallback text for when the movie has no title.
        clipInfo_.fallbackText = entry ? entry->title : std::string();
    }
}

int QuickTimeEngine::SaveAs() {
    if (!movie_ || localFileName_.empty()) return 0;
    const bool wasPlaying = ownState_ == OwnState::Playing;
    // The movie is stopped while the file is saved and restarted only if it was playing before.
    movie_->Stop();
    const int saved = LocalCopy::Save(localFileName_, saveDialog_);
    if (wasPlaying) movie_->Start();
    return saved;
}

void QuickTimeEngine::OnMediaEnd() {
    ownState_ = OwnState::Ended;
    if (movie_) movie_->GoToBeginningAndStop();
}

void QuickTimeEngine::Close() {
    MediaEngine::Close();
    if (window_) window_->KillTimer(EngineTimer::MovieOpened);
    if (ready_ && movie_) {
        movie_->GoToBeginningAndStop();
        movie_.reset();
        if (window_) window_->ShowHostedPlayer(false);
    }
    ownState_ = OwnState::None;
}

void QuickTimeEngine::Reposition() {
    if (!ready_ || !movie_ || !window_) return;
    OnSize(window_->ClientWidth(), window_->ClientHeight());
}

void QuickTimeEngine::OnSize(int width, int height) {
    if (!ready_ || !movie_) return;
    const int w = movie_->GetNaturalWidth();
    const int h = movie_->GetNaturalHeight();
    // Height over width. A movie with no picture gives 0, and fit then uses the whole client area.
    const double aspect = w > 0 && h > 0 ? static_cast<double>(h) / w : 0.0;
    box_ = MovieBox::fit(width, height, aspect);
}

double QuickTimeEngine::Seconds(long value) const {
    const long scale = movie_->GetTimeScale();
    // Time scales from -2 to 2 give 0 seconds, which also keeps the division off zero; 1800 units
    // at scale 600 are 3 seconds.
    if (scale >= -2 && scale <= 2) return 0;
    return static_cast<double>(value) / scale;
}

PlayState QuickTimeEngine::GetPlayState() {
    if (!ready_ || !movie_) return PlayState::NoClip;
    const double position = GetPosition();
    // Only a position strictly between the start and the end counts as playing; at 0 or at the end
    // the engine reports NoClip.
    if (position > 0 && position != GetDuration()) {
        // A paused movie stays paused: its Stop and Play keep their meaning.
        if (ownState_ != OwnState::Paused) ownState_ = OwnState::Playing;
        return PlayState::Playing;
    }
    return PlayState::NoClip;
}

double QuickTimeEngine::GetDuration() { return ready_ && movie_ ? Seconds(movie_->GetDuration()) : 0; }
double QuickTimeEngine::GetPosition() { return ready_ && movie_ ? Seconds(movie_->GetTime()) : 0; }

void QuickTimeEngine::Seek(double seconds) {
    if (ready_ && movie_) movie_->SetTime(static_cast<long>(seconds * movie_->GetTimeScale()));
}

void QuickTimeEngine::FastForward() {
    // One time scale is one second of movie time, so each call skips a second; FastReverse stops
    // at 0.
    if (movie_) movie_->SetTime(movie_->GetTime() + movie_->GetTimeScale());
}

void QuickTimeEngine::FastReverse() {
    if (movie_) movie_->SetTime(std::max(0L, movie_->GetTime() - movie_->GetTimeScale()));
}

void QuickTimeEngine::Pause() {
    if (ownState_ != OwnState::Playing) return;
    if (window_) window_->KillTimer(EngineTimer::Position);
    if (movie_) movie_->Stop();
    ownState_ = OwnState::Paused;
    if (pane_) pane_->SetStatusText("Paused");
}

void QuickTimeEngine::Stop() {
    if (ownState_ != OwnState::Playing) return;
    if (window_) window_->KillTimer(EngineTimer::Position);
    // Unlike Pause, Stop returns the movie to its beginning.
    if (movie_) movie_->GoToBeginningAndStop();
    ownState_ = OwnState::Stopped;
    if (pane_) pane_->SetStatusText("Stopped");
}

void QuickTimeEngine::SetMovieVolume(int volume) {
    if (movie_) movie_->SetVolume(std::clamp(volume, 0, 256));
}

void QuickTimeEngine::SetVolume(int level) {
    // Level 0 is full volume 256 and level 13 is silence; levels 1 to 12 run from 228 down to 19
    // in steps of 19. Levels outside 0 to 13 give values out of range and are ignored.
    const int volume = level == 0 ? 256 : level == 13 ? 0 : 247 - 19 * level;
    if (volume >= 0 && volume <= 256) SetMovieVolume(volume);
}

// The volume is read back as a signed 16-bit value.
int QuickTimeEngine::GetVolume() { return movie_ ? static_cast<short>(movie_->GetVolume()) : 0; }
void QuickTimeEngine::VolumeDown() {
    if (movie_) SetMovieVolume(movie_->GetVolume() - 10);
}
void QuickTimeEngine::VolumeUp() {
    if (movie_) SetMovieVolume(movie_->GetVolume() + 10);
}

int QuickTimeEngine::GetImageWidth() { return ready_ && movie_ ? movie_->GetNaturalWidth() : 0; }
int QuickTimeEngine::GetImageHeight() { return ready_ && movie_ ? movie_->GetNaturalHeight() : 0; }

// Unmuting sets full volume, not the level from before the mute.
void QuickTimeEngine::SetMute(bool on) { SetMovieVolume(on ? 0 : 256); }
bool QuickTimeEngine::IsMuted() { return movie_ && movie_->GetVolume() == 0; }
// Seeking is allowed only once the movie reports that it is open.
bool QuickTimeEngine::CanSeek() { return movie_ && movie_->GetOpenState() == MovieOpenState::Open; }

}  // namespace myravia
