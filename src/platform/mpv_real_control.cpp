/*
 * Adapts a media player control to the Real control: user calls (PutSource, Play, Pause, Stop)
 * drive one play, and the player's events come back through OnPlayStateChange, OnOpenStateChange,
 * OnBuffering and OnError, which become Real state changes and event calls. A play list or
 * presentation source becomes clips_. ClipsOfSource reads it from a local file, while FetchList
 * and FetchDone fetch it over http/https. BeginClips and OpenNextClip then open the clips in turn.
 * When a clip stops with clips left, advanceTimer_ opens the next one on a later event loop turn,
 * and FinishSequence ends the play. The flags pauseWanted_, opening_ and stopping_ and the error
 * fields are shared by these paths, so the order in which they are set and cleared matters.
 */
#include "mpv_real_control.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "media/media_address.h"
#include "media/media_kinds.h"
#include "media/real_play_list.h"
#include "media/smil_presentation.h"

namespace myravia {

namespace {

// SetState starts positionTimer_ with this interval only in Playing, so OnPositionLength arrives
// twice a second while a clip plays.
constexpr int kPositionEventMs = 500;
// As the player says it.
constexpr const char* kMissingFileText = "The file was not found.";

// Only a source recognized as a play list or presentation whose scheme is exactly http or https is
// fetched; any other list goes through ClipsOfSource.
bool IsListOnTheWeb(const std::string& source) {
    if (!RealPlayList::IsPlayList(source) && !SmilPresentation::IsPresentation(source)) return false;
    const std::string scheme = MediaAddress::SchemeOf(source);
    return scheme == "http" || scheme == "https";
}

bool IsMissingLocalFile(const std::string& clip) {
    if (clip.rfind("file://", 0) == 0) {
        // A file address spells its path percent-encoded, as the player reads it.
        const QUrl url(QString::fromStdString(clip));
        // The error_code overload keeps a failed check from throwing; exists then returns false,
        // so the clip counts as missing.
        std::error_code ec;
        return url.isValid() && url.isLocalFile() &&
               !std::filesystem::exists(url.toLocalFile().toStdString(), ec);
    }
    std::string name;
    return clip.find("://") == std::string::npos && !GetLocalFileName(clip, name);
}

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid.
std::size_t Utf8Length(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    // Lead bytes 0x80..0xC1 (stray continuations, or leads that could only form overlong two-byte
    // forms) and 0xF5..0xFF fall to the final else and return 0.
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    else
        return 0;
    // A sequence cut off by the end of the string is invalid, so the s[i + k] reads below stay in
    // range.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    // Safe because n is at least 2 here; e.g. E0 80 80 would spell U+0000 in three bytes and is
    // rejected as overlong.
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    if (c == 0xF0 && c1 < 0x90) return 0;  // overlong
    if (c == 0xF4 && c1 > 0x8F) return 0;  // beyond U+10FFFF
    return n;
}

}  // namespace

// Each timer is its own connection context, so its lambda cannot outlive the member that fires it.
MpvRealControl::MpvRealControl(std::unique_ptr<MediaPlayerControl> control) : control_(std::move(control)) {
    control_->SetEvents(this);
    positionTimer_.setInterval(kPositionEventMs);
    QObject::connect(&positionTimer_, &QTimer::timeout, &positionTimer_, [this] { ReportPosition(); });
    advanceTimer_.setSingleShot(true);
    advanceTimer_.setInterval(0);
    // A zero-interval single shot defers OpenNextClip to the next event loop turn instead of
    // running inside the player's Stopped notice.
    QObject::connect(&advanceTimer_, &QTimer::timeout, &advanceTimer_, [this] { OpenNextClip(); });
    fetchTimer_.setSingleShot(true);
    fetchTimer_.setInterval(kListFetchMs);
    // At the deadline FetchDone gets the current reply with full false; unless that reply has
    // already finished without error, the fetch fails with kListDownloadText.
    QObject::connect(&fetchTimer_, &QTimer::timeout, &fetchTimer_, [this] { FetchDone(fetch_, false); });
}

MpvRealControl::~MpvRealControl() {
    // The fetch is cancelled first so no network callback reaches this object while it is torn
    // down; detaching from the player comes last.
    CancelFetch();
    positionTimer_.stop();
    advanceTimer_.stop();
    control_->SetEvents(nullptr);
}

std::string MpvRealControl::ClipText(const std::string& raw) {
    std::string out;
    out.reserve(std::min(raw.size(), kMaxTextBytes));
    // Each invalid byte becomes one '?'. The loop stops before any sequence that would pass
    // kMaxTextBytes, so a character is never split: 511 bytes followed by a two-byte character
    // gives 511 bytes.
    for (std::size_t i = 0; i < raw.size();) {
        const std::size_t n = Utf8Length(raw, i);
        const std::size_t take = n ? n : 1;
        if (out.size() + take > kMaxTextBytes) break;
        if (n) out.append(raw, i, n);
        else
            out.push_back('?');
        i += take;
    }
    return out;
}

int MpvRealControl::HundredthsDbFromVolume(int volume) {
    if (volume <= 0) return -10000;
    if (volume >= 100) return 0;
    // Amplitude in decibels times 100: 50 gives 2000 * log10(0.5), about -602; 1 gives -4000.
    const double db = 2000.0 * std::log10(volume / 100.0);
    return std::max(-10000, static_cast<int>(std::lround(db)));
}

std::string MpvRealControl::HostOfAddress(const std::string& address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos) return {};
    std::size_t start = scheme + 3;
    std::size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
    }
    const std::size_t colon = authority.find(':');
    if (colon != std::string::npos) authority.erase(colon);
    return authority;
}

void MpvRealControl::PutSource(const std::string& address) {
    // Only records the address: the clip now open keeps playing, and the next Play starts a new
    // sequence because sourceOpened_ is false.
    source_ = address;
    sourceOpened_ = false;
    advanceTimer_.stop();
    CancelFetch();
}

void MpvRealControl::Stop() {
    positionTimer_.stop();
    advanceTimer_.stop();
    CancelFetch();
    // The list is emptied before control_->Stop, so the player's Stopped notice finds no next
    // clip, and stopping_ makes it a plain stop without FinishSequence or an error event.
    clips_.clear();
    next_ = 0;
    pauseWanted_ = false;
    stopping_ = true;
    control_->Stop();
    stopping_ = false;
    // Between two clips the player has nothing to stop: the play stops here.
    if (state_ != RealState::Stopped) {
        SetState(RealState::Stopped);
        if (events_) events_->OnStatusText("Stopped");
    }
}

bool MpvRealControl::CanStop() const { return state_ != RealState::Stopped; }

void MpvRealControl::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    control_->PutVolume(HundredthsDbFromVolume(volume_));
}

// Both figures come from the same player value, 0 while it is unknown.
int MpvRealControl::GetAverageBandwidth() const { return control_->GetBandwidth().value_or(0); }
int MpvRealControl::GetCurrentBandwidth() const { return control_->GetBandwidth().value_or(0); }

void MpvRealControl::Play() {
    // While a list is being fetched, Play does nothing; the fetch ends in BeginClips on its own.
    if (source_.empty() || fetch_) return;
    // Between two clips of a list the next one is on its way.
    if (!sourceOpened_ || (control_->GetPlayState() == PlayState::Stopped && !advanceTimer_.isActive())) {
        StartSequence();
        return;
    }
    if (pauseWanted_) {
        pauseWanted_ = false;
        // The next clip is still on its way: it plays as it opens.
        if (control_->GetPlayState() != PlayState::Paused) {
            SetState(RealState::Buffering);
            if (events_) events_->OnBufferingProgress(control_->GetBufferingProgress());
            return;
        }
    }
    // Anything but a player pause, such as already playing, needs nothing.
    if (control_->GetPlayState() == PlayState::Paused) control_->Play();
}

void MpvRealControl::StartSequence() {
    sourceOpened_ = true;
    advanceTimer_.stop();
    // Every per-play field is reset before choosing between fetching and reading locally, so
    // nothing from the last play decides errors in this one.
    ended_ = false;
    lengthMs_ = 0;
    playedAny_ = false;
    pauseWanted_ = false;
    firstError_.reset();
    if (IsListOnTheWeb(source_)) {
        FetchList();
        return;
    }
    BeginClips(ClipsOfSource());
}

void MpvRealControl::BeginClips(std::vector<std::string> clips) {
    clips_ = std::move(clips);
    // fromList_ is false only for the source played as its own single clip, so skipping missing
    // files applies to lists alone.
    fromList_ = clips_.size() != 1 || clips_.front() != source_;
    next_ = 0;
    if (clips_.empty()) {
        // An empty list fails at once; playedAny_ is false, so FinishSequence reports this text.
        firstError_ = kEmptyListText;
        FinishSequence(false);
        return;
    }
    OpenNextClip();
}

void MpvRealControl::FetchList() {
    CancelFetch();
    // The access manager is made on first use and kept for later fetches; fetchContext_ is new
    // each time so CancelFetch can drop exactly this fetch's connections.
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(QUrl(QString::fromStdString(source_), QUrl::StrictMode));
    // Redirects stay on the web and never go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    fetched_.clear();
    fetchContext_ = std::make_unique<QObject>();
    QNetworkReply* reply = network_->get(request);
    // Qt takes no more from the connection than the list may hold until it is read.
    reply->setReadBufferSize(static_cast<qint64>(RealPlayList::kMaxBytes));
    fetch_ = reply;
    QObject::connect(reply, &QNetworkReply::readyRead, fetchContext_.get(), [this, reply] {
        // Reads no more than what is left of the limit; once the buffer is full, the fetch ends
        // without waiting for the rest of the body.
        fetched_ += reply->read(static_cast<qint64>(RealPlayList::kMaxBytes - fetched_.size())).toStdString();
        if (fetched_.size() >= RealPlayList::kMaxBytes) FetchDone(reply, true);  // the rest is never read
    });
    QObject::connect(reply, &QNetworkReply::finished, fetchContext_.get(),
                     [this, reply] { FetchDone(reply, false); });
    fetchTimer_.start();
    SetState(RealState::Contacting);
    const std::string host = HostOfAddress(source_);
    if (events_ && !host.empty()) events_->OnContacting(ClipText(host));
}

void MpvRealControl::FetchDone(QNetworkReply* reply, bool full) {
    // Timer or signal calls for a reply that was already cancelled or replaced are ignored.
    if (!reply || reply != fetch_) return;
    // A full buffer is a list only when the server said it found one.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = full && status >= 200 && status < 300;
    // A finished, error-free reply succeeds on its own; its unread remainder is taken up to the
    // limit.
    if (!full && reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        fetched_ += reply->read(static_cast<qint64>(RealPlayList::kMaxBytes - fetched_.size())).toStdString();
        ok = true;
    }
    // Sources are resolved against where the list came from after redirects.
    const std::string location = reply->url().toString(QUrl::FullyEncoded).toStdString();
    CancelFetch();
    const std::string scheme = MediaAddress::SchemeOf(location);
    if (!ok || (scheme != "http" && scheme != "https")) {
        firstError_ = kListDownloadText;
        FinishSequence(false);
        return;
    }
    std::vector<std::string> clips;
    if (SmilPresentation::IsPresentation(source_)) {
        clips = SmilPresentation::Clips(fetched_, location);
    } else {
        // A list from the network never names a local file.
        for (std::string& clip : RealPlayList::Clips(fetched_)) {
            const std::string clipScheme = MediaAddress::SchemeOf(clip);
            if (!clipScheme.empty() && clipScheme != "file") clips.push_back(std::move(clip));
        }
    }
    fetched_.clear();
    BeginClips(std::move(clips));
}

void MpvRealControl::CancelFetch() {
    fetchTimer_.stop();
    fetchContext_.reset();  // drops this fetch's connections
    // fetch_ is cleared before abort, so a finished signal raised by abort is ignored by FetchDone
    // even if it still arrived; deleteLater is used because the reply may be inside one of its own
    // signals.
    if (QNetworkReply* reply = std::exchange(fetch_, nullptr)) {
        reply->abort();
        reply->deleteLater();
    }
}

void MpvRealControl::OpenNextClip() {
    advanceTimer_.stop();
    while (next_ < clips_.size()) {
        // next_ advances before Open, so a Stopped notice raised during the open already sees the
        // following index.
        current_ = clips_[next_++];
        ended_ = false;
        lengthMs_ = 0;
        currentPlayed_ = false;
        clipError_.clear();
        // A list of a thousand missing files is passed over without asking the player each time.
        if (fromList_ && IsMissingLocalFile(current_)) {
            clipError_ = kMissingFileText;
            if (!firstError_) firstError_ = clipError_;
            continue;
        }
        openFailed_ = false;
        // opening_ brackets Open so OnError can mark openFailed_ and OnPlayStateChange ignores a
        // Stopped raised by the refusal.
        opening_ = true;
        control_->Open(current_);
        opening_ = false;
        if (!openFailed_) {
            // Each clip the player accepts is given the stored volume again.
            SetVolume(volume_);
            return;
        }
    }
    // Reached when every remaining clip was missing or refused; true lets the last clip's error
    // count if it had played.
    FinishSequence(true);
}

void MpvRealControl::FinishSequence(bool lastFailed) {
    advanceTimer_.stop();
    clips_.clear();
    next_ = 0;
    pauseWanted_ = false;
    // Clips passed over say nothing; the play fails only when none played,
    // or when the last one broke off while playing.
    std::optional<std::string> error;
    // E.g. three clips, two missing and one that plays to its end: playedAny_ is true and
    // lastFailed false, so no error is shown; if all three are missing, firstError_ holds the
    // missing-file text.
    if (!playedAny_) error = firstError_;
    else if (lastFailed && currentPlayed_)
        error = clipError_;
    if (events_ && error) events_->OnErrorReported(2, -1, 0, std::string(), std::string(), *error);
    // After a natural end the last position event carries the clip length before Stopped.
    if (ended_) ReportPosition();
    SetState(RealState::Stopped);
    if (events_) events_->OnStatusText("Stopped");
}

std::vector<std::string> MpvRealControl::ClipsOfSource() const {
    const bool list = RealPlayList::IsPlayList(source_);
    const bool presentation = SmilPresentation::IsPresentation(source_);
    std::string path;
    // A source that is not a list, or is not a local file, is played as the only clip.
    if ((!list && !presentation) || !GetLocalFileName(source_, path)) return {source_};
    // One buffer size serves both parsers; at most kMaxBytes are read, and text keeps only the
    // bytes actually read.
    static_assert(RealPlayList::kMaxBytes == SmilPresentation::kMaxBytes);
    std::ifstream in(path, std::ios::binary);
    std::string text(RealPlayList::kMaxBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return list ? RealPlayList::Clips(text) : SmilPresentation::Clips(text, path);
}

void MpvRealControl::Pause() {
    const PlayState now = control_->GetPlayState();
    // With a clip in one of these states the player handles the pause itself.
    if (now == PlayState::Playing || now == PlayState::Paused || now == PlayState::ScanForward ||
        now == PlayState::ScanReverse) {
        control_->Pause();
        return;
    }
    if (state_ == RealState::Stopped || state_ == RealState::Paused) return;
    // Between two clips the player has no clip to pause: the next one opens paused.
    pauseWanted_ = true;
    SetState(RealState::Paused);
    if (events_) events_->OnStatusText("Paused");
}

int MpvRealControl::GetPosition() const {
    // After a clip's end the player's position may no longer be the length, so the stored length
    // is reported.
    if (ended_) return lengthMs_;
    // Seconds to milliseconds, rounded: 12.3456 s gives 12346.
    return static_cast<int>(std::lround(control_->GetCurrentPosition() * 1000.0));
}

std::optional<std::string> MpvRealControl::Info(MediaInfoKind kind) const {
    auto text = control_->GetMediaInfoString(kind);
    if (!text) return std::nullopt;
    return ClipText(*text);
}

std::optional<std::string> MpvRealControl::GetTitle() const { return Info(MediaInfoKind::Title); }
std::optional<std::string> MpvRealControl::GetAuthor() const { return Info(MediaInfoKind::Author); }
std::optional<std::string> MpvRealControl::GetCopyright() const { return Info(MediaInfoKind::Copyright); }
std::optional<std::string> MpvRealControl::GetClipDescription() const {
    return Info(MediaInfoKind::Description);
}

bool MpvRealControl::CanPlay() const {
    return !source_.empty() && state_ != RealState::Playing && state_ != RealState::Buffering;
}

// Once a clip of the sequence has played, the buffering of the next one can be paused too.
bool MpvRealControl::CanPause() const {
    // The Buffering case applies only after a clip has played, i.e. the gap before a later clip of
    // the list.
    return state_ == RealState::Playing || (state_ == RealState::Buffering && playedAny_);
}

void MpvRealControl::SetPosition(int ms) {
    // Clearing ended_ makes GetPosition read the player again; negative positions become 0.
    ended_ = false;
    control_->PutCurrentPosition(std::max(0, ms) / 1000.0);
}

void MpvRealControl::FitPictureToWindow() {
    control_->PutDisplaySize(maintainAspect_ ? DisplaySize::FitToWindow : DisplaySize::Native);
}

// The argument is ignored; protocols not listed give "".
std::string MpvRealControl::GetTransportProtocol(int) const {
    switch (control_->GetSourceProtocol()) {
    case SourceProtocol::Http: return "HTTP";
    case SourceProtocol::Tcp: return "TCP";
    case SourceProtocol::Udp: return "UDP";
    case SourceProtocol::LocalFile: return "Local";
    default: return {};
    }
}

VideoFrame MpvRealControl::LatestVideo(int width, int height) { return control_->LatestVideo(width, height); }

void MpvRealControl::SetState(RealState state) {
    if (state == state_) return;
    // The Real control buffers before it plays, even a local clip.
    if (state == RealState::Playing && (state_ == RealState::Stopped || state_ == RealState::Contacting))
        SetState(RealState::Buffering);
    const RealState old = state_;
    state_ = state;
    if (state == RealState::Playing) positionTimer_.start();
    else
        positionTimer_.stop();
    if (events_) events_->OnStateChange(old, state);
}

void MpvRealControl::ReportPosition() {
    if (!events_) return;
    const double length = control_->GetDuration();
    // A zero or negative duration keeps the length already known.
    if (length > 0) lengthMs_ = static_cast<int>(std::lround(length * 1000.0));
    events_->OnPositionLength(GetPosition(), lengthMs_);
}

// Ends are handled from the player's Stopped state instead.
void MpvRealControl::OnEndOfStream(int) {}

void MpvRealControl::OnBuffering(bool start) {
    // While a pause is wanted the Paused state stays shown instead of Buffering.
    if (!start || pauseWanted_) return;
    SetState(RealState::Buffering);
    if (events_) events_->OnBufferingProgress(control_->GetBufferingProgress());
}

void MpvRealControl::OnError() {
    // The player's notice is acted on only when it still has an error pending; the first error of
    // the play is kept for FinishSequence.
    if (!control_->GetIsErrorPending()) return;
    // Held until the play ends: the next clip may still play.
    clipError_ = ClipText(control_->GetErrorDescription());
    if (!firstError_) firstError_ = clipError_;
    if (opening_) openFailed_ = true;
}

void MpvRealControl::OnOpenStateChange(OpenState, OpenState newState) {
    if (!events_) return;
    if (newState == OpenState::Connecting) {
        const std::string host = HostOfAddress(current_);
        if (!host.empty()) events_->OnContacting(ClipText(host));
    } else if (newState == OpenState::Open) {
        const double length = control_->GetDuration();
        // The length is reset per clip when it opens, 0 while unknown.
        lengthMs_ = length > 0 ? static_cast<int>(std::lround(length * 1000.0)) : 0;
        std::string name = control_->GetFileName();
        if (name.empty()) name = current_;
        events_->OnClipOpened(ClipText(name), ClipText(current_));
    }
}

void MpvRealControl::OnPlayStateChange(PlayState, PlayState newState) {
    switch (newState) {
    case PlayState::Waiting:
        if (pauseWanted_) break;
        SetState(RealState::Buffering);
        if (events_) events_->OnBufferingProgress(control_->GetBufferingProgress());
        break;
    case PlayState::Playing:
    case PlayState::ScanForward:
    case PlayState::ScanReverse:
        if (pauseWanted_) {
            // The clip after a pause between clips waits, paused, at its start.
            playedAny_ = currentPlayed_ = true;
            control_->Pause();
            ReportPosition();
            break;
        }
        SetState(RealState::Playing);
        // The next clip of a list plays on without a stop in between.
        if (!positionTimer_.isActive()) positionTimer_.start();
        playedAny_ = currentPlayed_ = true;
        ReportPosition();
        if (events_) events_->OnStatusText("Playing");
        break;
    case PlayState::Paused:
        pauseWanted_ = false;
        if (state_ == RealState::Paused) break;
        SetState(RealState::Paused);
        if (events_) events_->OnStatusText("Paused");
        break;
    case PlayState::Stopped: {
        // A clip refused while opening is passed over by OpenNextClip.
        if (opening_ || state_ == RealState::Stopped) break;
        if (stopping_) {
            SetState(RealState::Stopped);
            if (events_) events_->OnStatusText("Stopped");
            break;
        }
        if (next_ < clips_.size()) {
            // Not from inside the player's own notice: it has not finished with the clip.
            positionTimer_.stop();
            advanceTimer_.start();
            break;
        }
        // Playing straight to Stopped without a pending error is a natural end, which makes
        // GetPosition report the length.
        const bool failed = control_->GetIsErrorPending();
        // The clip's end: the last position is the length.
        ended_ = !failed && state_ == RealState::Playing;
        FinishSequence(failed);
        break;
    }
    default: break;
    }
}

void MpvRealControl::OnVideoFrame() {
    if (events_) events_->OnVideoFrame();
}

}  // namespace myravia
