/*
 * Drives one libmpv player. Init configures it and, for video, a software render context fed by an
 * MpvRenderThread; Create yields null if that setup fails. Wakeups and frame notices arrive on
 * libmpv's threads and are queued onto this object's thread, where ProcessEvents drains events
 * into HandleEvent. HandleEvent follows the playlist entry id of the clip opened last
 * (currentEntry_, with listEntries_ for expanded play lists), ignores other entries, and reports
 * open, play, buffering, error and end changes to events_. Open passes addresses through
 * PlayableTarget, which hands MIDI files over as synthesised PCM under a private scheme. Most
 * getters return neutral values until a clip is loaded.
 */
#include "mpv_control.h"

#include "base/start_trace.h"
#include "media/media_address.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include "platform/midi_synth_stream.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <thread>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

// libmpv's own warnings and errors: for whoever reads the program's output.
Q_LOGGING_CATEGORY(mpvLog, "myravia.mpv")

namespace myravia {

namespace {

// The protocols a demuxer may open nested resources with (segments of a
// stream list, for example): those of the addresses we play, and their transports.
constexpr const char* kLavfProtocols =
    "file,http,https,tcp,tls,crypto,httpproxy,mmsh,mmst,rtmp,rtmps,rtmpt,rtmpts,rtsp,rtsps,rtp,srtp,udp,ftp,"
    "hls,data";

// This is the reverse-scan timer's interval. Each tick seeks back by the scan rate times this
// span: a rate of -3 gives 3 × 250 / 1000 = 0.75 seconds per tick.
constexpr int kReverseStepMs = 250;
// How long closing waits for libmpv's own shutdown.
constexpr int kShutdownLimitMs = 1000;
// The private scheme under which OpenMidiStream serves synthesised MIDI. PlayableTarget refuses
// any address that already carries it.
constexpr const char* kMidiScheme = "myravia-midi";

// Callbacks of a synthesised MIDI stream, run on mpv's threads.
std::int64_t midiRead(void* cookie, char* buffer, std::uint64_t size) {
    // libmpv passes an unsigned size, which is capped at INT64_MAX before it reaches the stream's
    // signed Read.
    return static_cast<MidiSynthStream*>(cookie)->Read(
        buffer, static_cast<std::int64_t>(std::min<std::uint64_t>(size, INT64_MAX)));
}
std::int64_t midiSeek(void* cookie, std::int64_t offset) {
    // On success the new offset is returned, as the seek callback expects; on failure a generic
    // libmpv error is returned.
    if (static_cast<MidiSynthStream*>(cookie)->Seek(offset)) return offset;
    return static_cast<std::int64_t>(MPV_ERROR_GENERIC);
}
std::int64_t midiSize(void* cookie) { return static_cast<MidiSynthStream*>(cookie)->Size(); }
// The close callback owns the cookie: the stream released in OpenMidiStream is deleted here.
void midiClose(void* cookie) { delete static_cast<MidiSynthStream*>(cookie); }

// Each byte passes through unsigned char so that tolower never receives a negative value.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A local path of an address; empty for a network address.
std::string localPath(const std::string& address) {
    if (MediaAddress::SchemeOf(address) == "file") return MediaAddress::FileUrlToPath(address).value_or("");
    if (address.find("://") != std::string::npos) return {};
    return address;
}

}  // namespace

// Turns a libmpv error code into a sentence for the user. Only the loading case looks at the
// address.
std::string MpvControl::DescribeError(int mpvError, const std::string& address) {
    switch (mpvError) {
    case MPV_ERROR_UNKNOWN_FORMAT: return "The file is not in a format that can be played, or it is damaged.";
    case MPV_ERROR_NOTHING_TO_PLAY: return "The clip holds no sound or picture that can be played.";
    case MPV_ERROR_UNSUPPORTED: return "The clip uses a kind of sound or picture that cannot be played.";
    case MPV_ERROR_AO_INIT_FAILED: return "No sound device could be opened.";
    case MPV_ERROR_VO_INIT_FAILED: return "The picture could not be shown.";
    case MPV_ERROR_NOMEM: return "There is not enough memory to play the clip.";
    case MPV_ERROR_LOADING_FAILED: {
        // mpv says only that loading failed; for a local file the file says why.
        const std::string path = localPath(address);
        if (path.empty()) return "The address could not be opened.";
        std::error_code ec;
        // Errors are captured in ec rather than thrown. A path whose status cannot be read counts
        // as not found; a path that exists but failed to load counts as unreadable.
        const auto status = std::filesystem::status(path, ec);
        if (!std::filesystem::exists(status)) return "The file was not found.";
        return "The file could not be read.";
    }
    // Any other code is named by libmpv's own error string inside the generic sentence.
    default: return std::string("The clip could not be played (") + mpv_error_string(mpvError) + ").";
    }
}

// When Init fails, the half-built control is destroyed here and null is returned, so callers only
// ever hold initialised controls.
std::unique_ptr<MpvControl> MpvControl::Create(const Options& options) {
    std::unique_ptr<MpvControl> control(new MpvControl());
    if (!control->Init(options)) return nullptr;
    return control;
}

bool MpvControl::Init(const Options& options) {
    // libmpv refuses to start under a locale whose decimal point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) return false;
    // The return value of each option call is not checked, so an option libmpv rejects keeps its
    // default.
    auto set = [this](const char* name, const char* value) { mpv_set_option_string(mpv_, name, value); };
    set("config", "no");
    set("terminal", "no");
    set("input-default-bindings", "no");
    set("input-vo-keyboard", "no");
    set("osc", "no");
    set("load-scripts", "no");
    set("ytdl", "no");
    // Lists that libmpv expands itself (.m3u, .pls) name only files and
    // network streams, never its own protocols; nested opens of the demuxers
    // stay on the protocols we play.
    set("load-unsafe-playlists", "no");
    {
        // This builds a one-entry map node, protocol_whitelist set to kLavfProtocols, for the lavf
        // demuxer's options. The writable key array and the const_cast are there because the node
        // structs take char*.
        char key[] = "protocol_whitelist";
        char* keys[] = {key};
        mpv_node value{};
        value.format = MPV_FORMAT_STRING;
        value.u.string = const_cast<char*>(kLavfProtocols);
        mpv_node_list list{1, &value, keys};
        mpv_node map{};
        map.format = MPV_FORMAT_NODE_MAP;
        map.u.list = &list;
        mpv_set_option(mpv_, "demuxer-lavf-o", MPV_FORMAT_NODE, &map);
    }
    set("idle", "yes");
    set("keep-open", "no");
    set("gapless-audio", "no");
    set("audio-fallback-to-null", "yes");
    set("audio-display", "no");
    set("hwdec", "no");
    // Subtitles beside a clip with its name ("clip.srt", "clip.en.ass") are
    // loaded with it; libmpv draws them into the picture.
    set("sub-auto", "exact");
    set("sub-visibility", "yes");
    set("vo", options.videoOutput ? "libmpv" : "null");
    // The desktop's sound servers and the sound card itself, nothing else:
    // the other outputs only reach the same devices another way, and on a
    // machine without sound one of them spends a tenth of a second failing
    // before the picture may start.
    set("ao", options.nullAudio ? "null" : "pipewire,pulse,alsa,jack");
    // Kept for PlayableTarget, which looks up a soundfont from it on each MIDI open.
    soundFont_ = options.soundFont;
    // A failed initialize destroys the handle and clears mpv_, so the destructor finds nothing to
    // end.
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return false;
    }
    // The private scheme is registered after initialize. From then on, a loadfile of that scheme
    // goes to OpenMidiStream with this object as its context.
    mpv_stream_cb_add_ro(mpv_, kMidiScheme, this, &MpvControl::OpenMidiStream);
    if (options.videoOutput) {
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        // A failed render context leaves render_ null and no render thread, so LatestVideo returns
        // empty frames while sound still plays.
        if (mpv_render_context_create(&render_, mpv_, params) < 0) {
            render_ = nullptr;
        } else {
            renderThread_ = std::make_unique<MpvRenderThread>(render_, [this] { PostFrameReady(); });
            // Update notices go to the render thread object, which was given PostFrameReady as its
            // callback.
            mpv_render_context_set_update_callback(render_, &MpvRenderThread::OnUpdate, renderThread_.get());
        }
    }
    // Kept out of the player's displays, but not dropped.
    mpv_request_log_messages(mpv_, "warn");
    // The reply ids only tell the observations apart; HandleEvent matches change events by
    // property name instead.
    mpv_observe_property(mpv_, 1, "pause", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 2, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv_observe_property(mpv_, 3, "cache-buffering-state", MPV_FORMAT_INT64);
    // From here on, libmpv may call OnMpvWakeup from its own threads at any time.
    mpv_set_wakeup_callback(mpv_, &MpvControl::OnMpvWakeup, this);

    reverseTimer_.setInterval(kReverseStepMs);
    connect(&reverseTimer_, &QTimer::timeout, this, [this] { ReverseStep(); });
    return true;
}

MpvControl::~MpvControl() {
    // Listeners are detached first, so nothing during teardown reports to them.
    events_ = nullptr;
    // No render call runs after this; the callback then finds nobody.
    if (renderThread_) renderThread_->Stop();
    // The update callback is cleared after the thread stops and before the thread object is
    // deleted, so libmpv is never left holding a freed pointer.
    if (render_) mpv_render_context_set_update_callback(render_, nullptr, nullptr);
    renderThread_.reset();
    if (!mpv_) return;
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    // libmpv's own shutdown (the video chain, the demuxer, the audio output)
    // runs on a thread of its own; the window thread waits for it only so long.
    struct Ending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    // Shared so that the detached thread can still signal after this destructor has returned on
    // timeout.
    auto ending = std::make_shared<Ending>();
    // The handles are copied into the lambda because this object may already be gone by the time
    // the thread runs.
    std::thread([ending, render = render_, mpv = mpv_] {
        if (render) mpv_render_context_free(render);
        mpv_terminate_destroy(mpv);
        std::lock_guard lock(ending->mutex);
        ending->finished = true;
        ending->done.notify_all();
    }).detach();
    std::unique_lock lock(ending->mutex);
    // The wait lasts at most kShutdownLimitMs; past that, the thread is left to finish on its own.
    if (!ending->done.wait_for(lock, std::chrono::milliseconds(kShutdownLimitMs),
                               [&] { return ending->finished; }))
        qCWarning(mpvLog) << "libmpv did not end in time; the player goes on without it";
}

// A static trampoline, because libmpv's C callback carries the object only as void*.
void MpvControl::OnMpvWakeup(void* self) { static_cast<MpvControl*>(self)->PostWakeup(); }

// Both callbacks run on mpv's threads; the work is posted to ours. A posted
// call dies with this object, so none can arrive after destruction.
void MpvControl::PostWakeup() {
    QMetaObject::invokeMethod(
        this, [this] { ProcessEvents(); }, Qt::QueuedConnection);
}

// Runs on the render thread; one notice waits at a time however fast frames come.
void MpvControl::PostFrameReady() {
    // exchange returns the old flag, so a second frame that arrives before the queued call runs
    // finds true and posts nothing. The flag is cleared before the listener runs, so a frame
    // arriving during the listener posts anew.
    if (framePosted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            framePosted_ = false;
            if (events_) events_->OnVideoFrame();
        },
        Qt::QueuedConnection);
}

void MpvControl::ProcessEvents() {
    if (!mpv_) return;
    for (;;) {
        // A timeout of 0 polls without blocking, and MPV_EVENT_NONE marks the queue as empty, so
        // one wakeup drains every pending event.
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        HandleEvent(event);
    }
}

void MpvControl::SetPlayState(PlayState state) {
    // Repeated states are dropped, so listeners only see real transitions, each paired with its
    // previous value.
    if (state == playState_) return;
    const PlayState old = playState_;
    playState_ = state;
    if (events_) events_->OnPlayStateChange(old, state);
}

void MpvControl::SetOpenState(OpenState state) {
    if (state == openState_) return;
    const OpenState old = openState_;
    openState_ = state;
    if (events_) events_->OnOpenStateChange(old, state);
}

void MpvControl::ReportOpen() {
    awaitingPicture_ = false;
    SetOpenState(OpenState::Open);
    // The play state is read from libmpv's pause flag at that moment, so a pause set before
    // loading shows as Paused.
    SetPlayState(FlagProperty("pause", false) ? PlayState::Paused : PlayState::Playing);
}

void MpvControl::HandleEvent(void* raw) {
    auto* event = static_cast<mpv_event*>(raw);
    switch (event->event_id) {
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<mpv_event_start_file*>(event->data);
        // When the loadfile reply carried no entry id, the first start seen adopts its id. Starts
        // of any other entry are ignored.
        if (awaitingStart_) {
            currentEntry_ = start->playlist_entry_id;
            awaitingStart_ = false;
        }
        if (start->playlist_entry_id != currentEntry_) break;
        SetOpenState(OpenState::Opening);
        SetPlayState(PlayState::Waiting);
        break;
    }
    case MPV_EVENT_FILE_LOADED: {
        StartTrace::Mark("clip loaded by libmpv");
        // currentEntry_ is -1 after Stop or a failed open, so a late load of the dropped clip is
        // ignored.
        if (currentEntry_ < 0) break;
        // A clip replaced before this notice arrived is not the open one.
        const std::int64_t playing = IntProperty("playlist-playing-pos", -1);
        // If libmpv cannot say which entry is playing, or has no id for it, the notice is accepted
        // as it is.
        if (playing >= 0) {
            const std::string key = "playlist/" + std::to_string(playing) + "/id";
            const std::int64_t id = IntProperty(key.c_str(), currentEntry_);
            if (id != currentEntry_) break;
        }
        loaded_ = true;
        ApplyTrackChoices();
        // A clip with a picture is open once its picture size is known: the
        // open notice is where listeners read it.
        awaitingPicture_ = !StringProperty("current-tracks/video/id").empty() &&
                           (GetImageSourceWidth() <= 0 || GetImageSourceHeight() <= 0);
        // An audio file has no video track id, so it opens at once. A video whose size still reads
        // 0×0 waits for VIDEO_RECONFIG or PLAYBACK_RESTART instead.
        if (!awaitingPicture_) ReportOpen();
        break;
    }
    case MPV_EVENT_VIDEO_RECONFIG:
        if (awaitingPicture_ && loaded_ && GetImageSourceWidth() > 0) ReportOpen();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // A playback restart reports the open even without a picture size, so a clip whose size
        // never becomes known is still reported open.
        if (awaitingPicture_ && loaded_) ReportOpen();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<mpv_event_end_file*>(event->data);
        // Ends of other entries are ignored, and so is any end that arrives after Stop.
        if (end->playlist_entry_id != currentEntry_ || currentEntry_ < 0) break;
        loaded_ = false;
        awaitingPicture_ = false;
        reverseTimer_.stop();
        if (buffering_) {
            buffering_ = false;
            if (events_) events_->OnBuffering(false);
        }
        // The inserted ids are pushed to the front in reverse, so they are followed in order
        // before older queued entries. For example, ids 10 to 12 leave 10, 11, 12 at the front.
        if (end->reason == MPV_END_FILE_REASON_REDIRECT && end->playlist_insert_num_entries > 0) {
            // A play list: its entries take its place, and the clip is not over.
            for (int i = end->playlist_insert_num_entries - 1; i >= 0; --i)
                listEntries_.push_front(end->playlist_insert_id + i);
            inList_ = true;
        }
        // Any other end reason, such as a stop, falls through while entries are queued and closes
        // everything.
        if (!listEntries_.empty() &&
            (end->reason == MPV_END_FILE_REASON_REDIRECT || end->reason == MPV_END_FILE_REASON_EOF ||
             end->reason == MPV_END_FILE_REASON_ERROR)) {
            // libmpv goes on with the next entry; one that cannot play is passed over.
            if (end->reason == MPV_END_FILE_REASON_ERROR)
                qCWarning(mpvLog).noquote() << "a play list entry could not be played:"
                                            << QString::fromStdString(DescribeError(end->error, address_));
            // The next entry's id becomes current, so its start and load events are the ones
            // accepted.
            currentEntry_ = listEntries_.front();
            listEntries_.pop_front();
            // Waiting for the next entry: no position ticks, no end.
            SetPlayState(PlayState::Waiting);
            break;
        }
        currentEntry_ = -1;
        listEntries_.clear();
        inList_ = false;
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            // The error text is stored before OnError fires, and Closed is reported before Stopped
            // on this path.
            errorPending_ = true;
            errorDescription_ = DescribeError(end->error, address_);
            if (events_) events_->OnError();
            SetOpenState(OpenState::Closed);
            SetPlayState(PlayState::Stopped);
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            // At a clip's natural end, Stopped is reported before Closed, and OnEndOfStream comes
            // last.
            SetPlayState(PlayState::Stopped);
            SetOpenState(OpenState::Closed);
            if (events_) events_->OnEndOfStream(0);
        } else {
            SetPlayState(PlayState::Stopped);
            SetOpenState(OpenState::Closed);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<mpv_event_log_message*>(event->data);
        // A null text is treated as empty. Trailing newlines are stripped because each message
        // becomes one log line.
        std::string text = message->text ? message->text : "";
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const QString line = QStringLiteral("[%1] %2").arg(QString::fromUtf8(message->prefix),
                                                           QString::fromUtf8(text.c_str()));
        // Lower levels are more severe, so error and worse go to critical and the rest, warnings
        // only as requested, go to warning.
        if (message->log_level <= MPV_LOG_LEVEL_ERROR) qCCritical(mpvLog).noquote() << line;
        else
            qCWarning(mpvLog).noquote() << line;
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* prop = static_cast<mpv_event_property*>(event->data);
        // A change without a value carries nothing to apply, so it is skipped.
        if (!prop->data) break;
        if (std::strcmp(prop->name, "pause") == 0) {
            const bool paused = *static_cast<int*>(prop->data) != 0;
            // During a reverse scan, pausing is this object's own stepping and is not reported.
            // Unpausing a Paused clip returns it to ScanForward when the rate is above 1.
            if (!loaded_ || playState_ == PlayState::ScanReverse) break;
            if (paused) SetPlayState(PlayState::Paused);
            else if (playState_ == PlayState::Paused)
                SetPlayState(rate_ > 1.0 ? PlayState::ScanForward : PlayState::Playing);
        } else if (std::strcmp(prop->name, "paused-for-cache") == 0) {
            const bool waiting = *static_cast<int*>(prop->data) != 0;
            // Changes are only reported while a clip is loaded. END_FILE and Stop clear a
            // buffering state that is still set.
            if (waiting != buffering_ && loaded_) {
                buffering_ = waiting;
                if (events_) events_->OnBuffering(waiting);
            }
        } else if (std::strcmp(prop->name, "cache-buffering-state") == 0) {
            // The value is clamped to 0..100 so it reads as a percentage.
            bufferingProgress_ =
                static_cast<int>(std::clamp<std::int64_t>(*static_cast<std::int64_t*>(prop->data), 0, 100));
        }
        break;
    }
    default: break;
    }
}

// The string from libmpv is copied and then freed with mpv_free. A missing handle or a null result
// gives an empty string.
std::string MpvControl::StringProperty(const char* name) const {
    if (!mpv_) return {};
    char* value = mpv_get_property_string(mpv_, name);
    if (!value) return {};
    std::string text(value);
    mpv_free(value);
    return text;
}

// A failure and a missing handle both yield the fallback, so each caller chooses its own neutral
// value, such as 0 or -1.
std::int64_t MpvControl::IntProperty(const char* name, std::int64_t fallback) const {
    std::int64_t value = 0;
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_INT64, &value) < 0) return fallback;
    return value;
}

double MpvControl::DoubleProperty(const char* name, double fallback) const {
    double value = 0;
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0) return fallback;
    return value;
}

bool MpvControl::FlagProperty(const char* name, bool fallback) const {
    int value = 0;
    if (!mpv_ || mpv_get_property(mpv_, name, MPV_FORMAT_FLAG, &value) < 0) return fallback;
    return value != 0;
}

std::string MpvControl::Metadata(const char* key) const {
    const std::string name = std::string("metadata/by-key/") + key;
    return StringProperty(name.c_str());
}

// Maps hundredths of a decibel onto libmpv's 0 to 100 volume. Amplitude is 10^(dB/20), so volume
// is 100·10^(dB/60). For example, -6000 (-60 dB) gives 10, and -10000 or below is silence.
double MpvControl::MpvVolumeFromHundredthsDb(int hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0;
    if (hundredthsDb >= 0) return 100.0;
    // mpv's gain is (volume / 100)^3, so volume = 100 * amplitude^(1/3).
    return 100.0 * std::pow(10.0, hundredthsDb / 6000.0);
}

SourceProtocol MpvControl::ProtocolOfAddress(const std::string& address) {
    if (address.empty()) return SourceProtocol::Unknown;
    const std::size_t sep = address.find("://");
    if (sep == std::string::npos) return SourceProtocol::LocalFile;
    const std::string scheme = lower(address.substr(0, sep));
    if (scheme == "file") return SourceProtocol::LocalFile;
    if (scheme == "http" || scheme == "https" || scheme == "mmsh") return SourceProtocol::Http;
    if (scheme == "mms" || scheme == "mmst" || scheme == "tcp" || scheme == "rtmp" || scheme == "ftp")
        return SourceProtocol::Tcp;
    if (scheme == "rtsp" || scheme == "udp" || scheme == "rtp") return SourceProtocol::Udp;
    return SourceProtocol::Unknown;
}

void MpvControl::PutVolume(int hundredthsDb) {
    // The value is stored clamped, so a positive input reads back as 0 and sets full volume.
    volume_ = std::clamp(hundredthsDb, -10000, 0);
    double v = MpvVolumeFromHundredthsDb(volume_);
    if (mpv_) mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &v);
}

int MpvControl::GetImageSourceWidth() const {
    if (!loaded_) return 0;
    // The demuxer's size is preferred; the decoded size is the fallback while the demuxer's is
    // unknown.
    std::int64_t w = IntProperty("current-tracks/video/demux-w", 0);
    if (w <= 0) w = IntProperty("width", 0);
    return static_cast<int>(std::max<std::int64_t>(0, w));
}

int MpvControl::GetImageSourceHeight() const {
    if (!loaded_) return 0;
    std::int64_t h = IntProperty("current-tracks/video/demux-h", 0);
    if (h <= 0) h = IntProperty("height", 0);
    return static_cast<int>(std::max<std::int64_t>(0, h));
}

double MpvControl::GetDuration() const { return loaded_ ? std::max(0.0, DoubleProperty("duration", 0)) : 0; }
bool MpvControl::GetCanScan() const { return GetCanSeek(); }
bool MpvControl::GetCanSeek() const { return loaded_ && FlagProperty("seekable", false); }
std::string MpvControl::GetFileName() const {
    if (!loaded_) return {};
    // For MIDI, libmpv's path is the private stream address, so the file's own path is returned
    // instead.
    return midiPath_.empty() ? StringProperty("path") : midiPath_;
}

double MpvControl::GetCurrentPosition() const {
    return loaded_ ? std::max(0.0, DoubleProperty("time-pos", 0)) : 0;
}

void MpvControl::PutCurrentPosition(double seconds) {
    if (!mpv_ || !loaded_) return;
    // A negative target is clamped to the start. "exact" seeks to the precise time rather than to
    // a keyframe.
    const std::string target = std::to_string(std::max(0.0, seconds));
    const char* cmd[] = {"seek", target.c_str(), "absolute+exact", nullptr};
    mpv_command(mpv_, cmd);
}

void MpvControl::PutRate(double rate) {
    // The rate is always stored. A zero or negative rate only updates rate_, which ReverseStep
    // then uses as its step size.
    rate_ = rate;
    if (!mpv_) return;
    if (rate > 0) {
        reverseTimer_.stop();
        mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &rate);
        // While scanning, a positive rate ends a reverse scan by unpausing. It then picks
        // ScanForward above 1 and Playing otherwise. In any other state only the speed changes.
        if (loaded_ && (playState_ == PlayState::ScanForward || playState_ == PlayState::ScanReverse)) {
            if (playState_ == PlayState::ScanReverse) {
                int off = 0;
                mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &off);
            }
            SetPlayState(rate > 1.0 ? PlayState::ScanForward : PlayState::Playing);
        }
    }
}

void MpvControl::FastForward() {
    if (!mpv_ || !loaded_) return;
    reverseTimer_.stop();
    // Uses the stored rate if it is above 1; otherwise the speed is 3.
    double speed = rate_ > 1.0 ? rate_ : 3.0;
    mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &speed);
    int off = 0;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &off);
    SetPlayState(PlayState::ScanForward);
}

// mpv cannot play backwards cheaply; reverse scan steps back while paused.
void MpvControl::FastReverse() {
    if (!mpv_ || !loaded_) return;
    double normal = 1.0;
    mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &normal);
    int on = 1;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &on);
    // The state is set before the timer starts, because ReverseStep stops the timer unless the
    // state is ScanReverse.
    SetPlayState(PlayState::ScanReverse);
    reverseTimer_.start();
}

void MpvControl::ReverseStep() {
    if (!mpv_ || !loaded_ || playState_ != PlayState::ScanReverse) {
        reverseTimer_.stop();
        return;
    }
    const double step = std::abs(rate_ < 0 ? rate_ : -3.0) * kReverseStepMs / 1000.0;
    const double target = GetCurrentPosition() - step;
    // Reaching the start ends the scan: seek to 0, return to normal speed, unpause, and report
    // Playing.
    if (target <= 0) {
        PutCurrentPosition(0);
        PutRate(1.0);
        int off = 0;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &off);
        SetPlayState(PlayState::Playing);
        return;
    }
    PutCurrentPosition(target);
}

std::optional<std::tm> MpvControl::GetCreationDate() const {
    if (!loaded_) return std::nullopt;
    // The creation_time tag is tried before date. Of the three layouts, the first that parses
    // wins, and a date alone leaves the time fields at 0.
    std::string text = Metadata("creation_time");
    if (text.empty()) text = Metadata("date");
    if (text.empty()) return std::nullopt;
    std::tm tm{};
    if (strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &tm) ||
        strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm) || strptime(text.c_str(), "%Y-%m-%d", &tm))
        return tm;
    return std::nullopt;
}

std::optional<int> MpvControl::GetBandwidth() const {
    if (!loaded_) return std::nullopt;
    const double duration = DoubleProperty("duration", 0);
    // A MIDI clip is read from its own small file, not the synthesised samples.
    const std::int64_t size =
        midiPath_.empty() ? IntProperty("file-size", 0) : static_cast<std::int64_t>(midiBytes_);
    // For a local file, the rate is size over duration: 6,000,000 bytes over 60 s gives 800,000
    // bits per second, capped at 2e9. Otherwise the stream's audio and video bitrates are added
    // together.
    if (duration > 0 && size > 0 && ProtocolOfAddress(address_) == SourceProtocol::LocalFile)
        return static_cast<int>(std::min(2.0e9, size * 8.0 / duration));
    const std::int64_t bits = IntProperty("audio-bitrate", 0) + IntProperty("video-bitrate", 0);
    return static_cast<int>(std::clamp<std::int64_t>(bits, 0, INT32_MAX));
}

int MpvControl::GetCodecCount() const {
    return loaded_ ? static_cast<int>(std::max<std::int64_t>(0, IntProperty("track-list/count", 0))) : 0;
}

bool MpvControl::IsCodecInstalled(int index) const {
    // Indices are 1-based over libmpv's track list, so index 1 reads track-list/0. A track counts
    // as installed when libmpv names a codec for it.
    if (index < 1 || index > GetCodecCount()) return false;
    const std::string base = "track-list/" + std::to_string(index - 1);
    return !StringProperty((base + "/codec").c_str()).empty();
}

std::string MpvControl::GetCodecDescription(int index) const {
    if (index < 1 || index > GetCodecCount()) return {};
    const std::string base = "track-list/" + std::to_string(index - 1);
    const std::string type = StringProperty((base + "/type").c_str());
    const std::string codec = StringProperty((base + "/codec").c_str());
    const std::string desc = StringProperty((base + "/decoder-desc").c_str());
    // Type "audio", codec "aac" and decoder "AAC" give "audio: aac (AAC)". Without a type, only
    // the codec name is used.
    std::string text = type.empty() ? codec : type + ": " + codec;
    if (!desc.empty()) text += " (" + desc + ")";
    return text;
}

bool MpvControl::GetMute() const { return FlagProperty("mute", false); }

void MpvControl::PutMute(bool on) {
    int flag = on ? 1 : 0;
    if (mpv_) mpv_set_property(mpv_, "mute", MPV_FORMAT_FLAG, &flag);
}

int MpvControl::GetConnectionSpeed() const {
    if (!loaded_ || ProtocolOfAddress(address_) == SourceProtocol::LocalFile) return 0;
    // cache-speed is in bytes per second, so times 8 gives bits. Local files always report 0.
    return static_cast<int>(std::clamp<std::int64_t>(IntProperty("cache-speed", 0) * 8, 0, INT32_MAX));
}

void MpvControl::Play() {
    if (!mpv_) return;
    // Only a paused or a stopped clip reacts; Play while playing, waiting or scanning does
    // nothing.
    if (playState_ == PlayState::Paused) {
        int off = 0;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &off);
        // Paused between two entries of a list: the next one is still on its way.
        SetPlayState(loaded_ ? PlayState::Playing : PlayState::Waiting);
    } else if (playState_ == PlayState::Stopped && !address_.empty()) {
        // The same address is reopened, so its audio and subtitle choices are kept.
        Open(address_);
    }
}

void MpvControl::Pause() {
    // Between two entries of a list the pause holds for the next one (libmpv keeps it).
    const bool betweenEntries = inList_ && currentEntry_ >= 0;
    if (!mpv_ || (!loaded_ && !betweenEntries)) return;
    reverseTimer_.stop();
    int on = 1;
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &on);
    SetPlayState(PlayState::Paused);
}

void MpvControl::Stop() {
    if (!mpv_) return;
    reverseTimer_.stop();
    // The stop command is only sent while a clip is open or starting; the state below is reset
    // either way.
    if (currentEntry_ >= 0 || awaitingStart_) {
        const char* cmd[] = {"stop", nullptr};
        mpv_command(mpv_, cmd);
    }
    // The stop is immediate for the caller; mpv's own end-of-file notice for
    // this clip is ignored when it arrives.
    currentEntry_ = -1;
    listEntries_.clear();
    inList_ = false;
    awaitingStart_ = false;
    loaded_ = false;
    awaitingPicture_ = false;
    if (renderThread_) renderThread_->Forget();
    if (buffering_) {
        buffering_ = false;
        if (events_) events_->OnBuffering(false);
    }
    // Stopped is reported before Closed, the same order as a clip's natural end.
    SetPlayState(PlayState::Stopped);
    SetOpenState(OpenState::Closed);
}

void MpvControl::Open(const std::string& address) {
    if (!mpv_) return;
    // A track chosen belongs to its clip; playing it again keeps the choice.
    if (address != address_) {
        chosenAudio_.reset();
        chosenSubtitle_.reset();
    }
    address_ = address;
    errorPending_ = false;
    errorDescription_.clear();
    loaded_ = false;
    awaitingPicture_ = false;
    if (renderThread_) renderThread_->Forget();
    bufferingProgress_ = 0;
    int off = 0;
    // Each open starts unpaused at normal speed, whatever the previous clip was doing.
    mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &off);
    double speed = 1.0;
    mpv_set_property(mpv_, "speed", MPV_FORMAT_DOUBLE, &speed);
    rate_ = 1.0;
    // A network address reports Connecting at once. A local file goes straight to Opening on its
    // start event.
    if (ProtocolOfAddress(address) != SourceProtocol::LocalFile) SetOpenState(OpenState::Connecting);

    const std::optional<std::string> playable = PlayableTarget(address);
    // When PlayableTarget returns nothing, it has already reported the failure through FailOpen.
    if (!playable) return;
    const std::string& target = *playable;
    const char* cmd[] = {"loadfile", target.c_str(), "replace", nullptr};
    mpv_node result;
    // These are reset before the command, so queued events of the replaced clip no longer match.
    // awaitingStart_ lets the first START_FILE claim the entry if the reply carries no id.
    currentEntry_ = -1;
    listEntries_.clear();
    inList_ = false;
    awaitingStart_ = true;
    if (mpv_command_ret(mpv_, cmd, &result) >= 0) {
        // The reply's playlist_entry_id, when present, fixes the entry at once and the start event
        // need not claim it.
        if (result.format == MPV_FORMAT_NODE_MAP) {
            for (int i = 0; i < result.u.list->num; ++i) {
                if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0 &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64) {
                    currentEntry_ = result.u.list->values[i].u.int64;
                    awaitingStart_ = false;
                }
            }
        }
        mpv_free_node_contents(&result);
    } else {
        // A refused loadfile is reported the same way as any other failed open.
        FailOpen("The file could not be opened.");
    }
}

// The clip that played before is stopped too, as a failed load would.
void MpvControl::FailOpen(const std::string& description) {
    const char* stop[] = {"stop", nullptr};
    mpv_command(mpv_, stop);
    awaitingStart_ = false;
    currentEntry_ = -1;
    listEntries_.clear();
    inList_ = false;
    // The error flag and text are set before OnError fires, as in the END_FILE error path.
    errorPending_ = true;
    errorDescription_ = description;
    if (events_) events_->OnError();
    SetOpenState(OpenState::Closed);
    SetPlayState(PlayState::Stopped);
}

std::optional<std::string> MpvControl::PlayableTarget(const std::string& address) {
    // The MIDI bookkeeping is cleared first, so a non-MIDI address carries none over from the
    // previous clip.
    midiPath_.clear();
    midiBytes_ = 0;
    // Our own stream scheme is never taken from outside.
    if (lower(address.substr(0, std::strlen(kMidiScheme) + 1)) == std::string(kMidiScheme) + ":") {
        FailOpen("The address is not supported.");
        return std::nullopt;
    }
    // Whoever asked, libmpv gets only local files (as absolute paths, so that
    // no name reads as one of its protocols) and the streaming protocols.
    std::string refusal;
    // When parsing fails, the refusal text becomes the error shown to the user.
    const std::optional<MediaAddress> gated =
        MediaAddress::Parse(address, AddressOrigin::LocalDocument, &refusal);
    if (!gated) {
        FailOpen(refusal);
        return std::nullopt;
    }
    if (!gated->IsLocalFile()) return gated->Target();
    const std::string& path = gated->Target();

    // Files that do not look like MIDI go to libmpv as plain paths.
    if (!MidiFile::FileLooksLikeMidi(path)) return path;

    // FFmpeg cannot play MIDI: it is synthesised here and handed over as PCM.
    std::string why;
    std::optional<MidiFile> midi = MidiFile::Load(path, &why);
    if (!midi) {
        FailOpen("The MIDI file cannot be played: " + why + ".");
        return std::nullopt;
    }
    const std::string soundFont = MidiSynthStream::FindSoundFont(soundFont_);
    if (soundFont.empty()) {
        FailOpen("MIDI files cannot be played: no General MIDI soundfont is installed.");
        return std::nullopt;
    }
    midiPath_ = path;
    // The file's own byte size is kept for GetBandwidth, because libmpv's file size would be that
    // of the synthesised stream.
    midiBytes_ = midi->Smf().size();
    // Locked because OpenMidiStream reads these on libmpv's thread.
    std::lock_guard lock(midiMutex_);
    pendingMidi_ = std::move(midi);
    pendingSoundFont_ = soundFont;
    return std::string(kMidiScheme) + "://" + std::to_string(++midiToken_);
}

int MpvControl::OpenMidiStream(void* self, char* uri, mpv_stream_cb_info* info) {
    auto* control = static_cast<MpvControl*>(self);
    std::optional<MidiFile> midi;
    std::string soundFont;
    {
        std::lock_guard lock(control->midiMutex_);
        const std::string expected = std::string(kMidiScheme) + "://" + std::to_string(control->midiToken_);
        // The pending file is copied out under the lock, and the copy stays behind for any later
        // open of the same token.
        if (!uri || expected != uri || !control->pendingMidi_) return MPV_ERROR_LOADING_FAILED;
        midi = control->pendingMidi_;
        soundFont = control->pendingSoundFont_;
    }
    // Synthesis is set up outside the lock, so PlayableTarget is not held up while it runs.
    std::unique_ptr<MidiSynthStream> stream = MidiSynthStream::Create(std::move(*midi), soundFont);
    if (!stream) return MPV_ERROR_LOADING_FAILED;
    // Ownership of the stream passes to libmpv, which hands it back through midiClose.
    info->cookie = stream.release();
    info->read_fn = &midiRead;
    info->seek_fn = &midiSeek;
    info->size_fn = &midiSize;
    info->close_fn = &midiClose;
    return 0;
}

std::optional<std::string> MpvControl::GetMoreInfoURL(int) const {
    if (!loaded_) return std::nullopt;
    // A loaded clip yields an empty string here; an unloaded one yields nothing at all.
    return std::string();
}

// Nothing is returned while no clip is loaded. Otherwise a string comes back, empty when the tag
// is missing or the kind has no source. ShowTitle and Album both read the album tag.
std::optional<std::string> MpvControl::GetMediaInfoString(MediaInfoKind kind) const {
    if (!loaded_) return std::nullopt;
    switch (kind) {
    case MediaInfoKind::ShowTitle: return Metadata("album");
    case MediaInfoKind::ClipFileName: return GetFileName();
    case MediaInfoKind::Title: return Metadata("title");
    case MediaInfoKind::Album: return Metadata("album");
    case MediaInfoKind::Author: {
        std::string author = Metadata("artist");
        if (author.empty()) author = Metadata("author");
        return author;
    }
    case MediaInfoKind::Copyright: return Metadata("copyright");
    case MediaInfoKind::Rating: return Metadata("rating");
    case MediaInfoKind::Description: {
        std::string text = Metadata("description");
        if (text.empty()) text = Metadata("comment");
        return text;
    }
    default: return std::string();
    }
}

namespace {

// A linear search by key, giving null for a node that is not a map or a key that is absent.
const mpv_node* mapValue(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP) return nullptr;
    for (int i = 0; i < map.u.list->num; ++i)
        if (std::strcmp(map.u.list->keys[i], key) == 0) return &map.u.list->values[i];
    return nullptr;
}

std::string nodeText(const mpv_node& map, const char* key) {
    const mpv_node* v = mapValue(map, key);
    return v && v->format == MPV_FORMAT_STRING && v->u.string ? std::string(v->u.string) : std::string();
}

bool nodeFlag(const mpv_node& map, const char* key) {
    const mpv_node* v = mapValue(map, key);
    return v && v->format == MPV_FORMAT_FLAG && v->u.flag != 0;
}

// libmpv's track-selection property for each kind; the final return covers values outside the
// enum.
const char* trackProperty(TrackKind kind) {
    switch (kind) {
    case TrackKind::Video: return "vid";
    case TrackKind::Audio: return "aid";
    case TrackKind::Subtitle: return "sid";
    }
    return "aid";
}

}  // namespace

std::vector<MediaTrack> MpvControl::GetTracks() const {
    std::vector<MediaTrack> tracks;
    if (!mpv_ || !loaded_) return tracks;
    mpv_node list{};
    if (mpv_get_property(mpv_, "track-list", MPV_FORMAT_NODE, &list) < 0) return tracks;
    if (list.format == MPV_FORMAT_NODE_ARRAY) {
        for (int i = 0; i < list.u.list->num; ++i) {
            const mpv_node& t = list.u.list->values[i];
            const std::string type = nodeText(t, "type");
            const mpv_node* id = mapValue(t, "id");
            // Ids outside 1..INT32_MAX are skipped, so each id fits MediaTrack's int and 0 stays
            // free to mean "off".
            if (!id || id->format != MPV_FORMAT_INT64 || id->u.int64 <= 0 || id->u.int64 > INT32_MAX)
                continue;
            // A cover picture is no video track to choose.
            if (nodeFlag(t, "albumart")) continue;
            MediaTrack track;
            // Only video, audio and subtitle tracks are listed; any other type is skipped.
            if (type == "video") track.kind = TrackKind::Video;
            else if (type == "audio")
                track.kind = TrackKind::Audio;
            else if (type == "sub")
                track.kind = TrackKind::Subtitle;
            else
                continue;
            track.id = static_cast<int>(id->u.int64);
            track.title = nodeText(t, "title");
            track.language = nodeText(t, "lang");
            track.codec = nodeText(t, "codec");
            track.external = nodeFlag(t, "external");
            track.selected = nodeFlag(t, "selected");
            tracks.push_back(std::move(track));
        }
    }
    // The node tree is freed whatever format it came back in.
    mpv_free_node_contents(&list);
    return tracks;
}

void MpvControl::SelectTrack(TrackKind kind, int id) {
    // Id 0 turns the kind off by setting "no", and negative ids are ignored. Audio and subtitle
    // choices are remembered for the clip; a video choice is not.
    if (!mpv_ || id < 0) return;
    if (kind == TrackKind::Audio) chosenAudio_ = id;
    if (kind == TrackKind::Subtitle) chosenSubtitle_ = id;
    if (!loaded_) return;  // applied when the clip has loaded
    const std::string value = id == 0 ? std::string("no") : std::to_string(id);
    mpv_set_property_string(mpv_, trackProperty(kind), value.c_str());
}

void MpvControl::ApplyTrackChoices() {
    auto apply = [this](TrackKind kind, int id) {
        const std::string value = id == 0 ? std::string("no") : std::to_string(id);
        mpv_set_property_string(mpv_, trackProperty(kind), value.c_str());
    };
    // A stored choice wins over libmpv's own selection.
    if (chosenAudio_) apply(TrackKind::Audio, *chosenAudio_);
    if (chosenSubtitle_) {
        apply(TrackKind::Subtitle, *chosenSubtitle_);
        return;
    }
    // libmpv shows a subtitle track by itself only when it is flagged
    // "default": a clip's subtitles are shown unless turned off, a file beside
    // the clip first.
    const std::vector<MediaTrack> tracks = GetTracks();
    const MediaTrack* pick = nullptr;
    for (const MediaTrack& t : tracks) {
        if (t.kind != TrackKind::Subtitle) continue;
        // If libmpv has already selected a subtitle track, it is kept and nothing is changed.
        if (t.selected) return;
        // The first subtitle track is taken unless a later one is external and the current pick is
        // not. For embedded, external, external, the first external track is picked.
        if (!pick || (t.external && !pick->external)) pick = &t;
    }
    if (pick) apply(TrackKind::Subtitle, pick->id);
}

VideoFrame MpvControl::LatestVideo(int width, int height) {
    // An empty frame is returned without a renderer, a positive size or a loaded clip. Otherwise
    // the wanted size is passed on and the newest frame returned.
    if (!renderThread_ || width <= 0 || height <= 0 || !loaded_) return {};
    renderThread_->RequestSize(width, height);
    return renderThread_->Latest();
}

}  // namespace myravia
