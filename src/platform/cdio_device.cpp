#include "cdio_device.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <mpv/client.h>

#include <QMetaObject>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "media/cd_time.h"
#include "media/disc_image_check.h"

namespace myravia {

namespace {

// libcdio writes its warnings to the terminal; what matters reaches the user
// through lastError().
void quietLog(cdio_log_level_t, const char*) {}

// Converts frames into the decimal seconds mpv expects: frames divided by
// CdTime::kFramesPerSecond, written with six decimals.
std::string seconds(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", frames / static_cast<double>(CdTime::kFramesPerSecond));
    return text;
}

}  // namespace

CdioDevice::CdioDevice() = default;
CdioDevice::CdioDevice(Options options) : options_(options) {}

CdioDevice::~CdioDevice() {
    // notify_ is cleared first, so neither close nor a notice still waiting in the queue reaches
    // the callback during destruction. The wakeup callback is removed before the player is
    // destroyed.
    notify_ = nullptr;
    close();
    if (mpv_) {
        mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
        mpv_terminate_destroy(mpv_);
    }
}

bool CdioDevice::open(const std::string& device) {
    // close stops any loaded entry and empties the track table, so a failed open leaves no disc
    // open.
    close();
    lastError_.clear();
    cdio_log_set_handler(&quietLog);
    std::string path = device;
    driver_id_t driver = DRIVER_DEVICE;
    if (path.empty()) {
        char* found = cdio_get_default_device(nullptr);
        if (found) {
            path = found;
            cdio_free(found);
        }
        if (path.empty()) {
            lastError_ = "No CD drive was found.";
            return false;
        }
    } else if (DiscImageCheck::IsSheetPath(path)) {
        const DiscImageCheck::Result check = DiscImageCheck::CheckFile(path);
        if (check.status != DiscImageCheck::Status::Ok) {
            lastError_ = DiscImageCheck::Message(check, path);
            return false;
        }
        driver = DRIVER_BINCUE;
    }
    // A cue sheet is checked first and opened with the BIN/CUE driver. Any other non-empty path is
    // opened as a device.
    cdio_ = cdio_open(path.c_str(), driver);
    if (!cdio_) {
        lastError_ = "There is no disc in " + path + ".";
        return false;
    }
    const track_t first = cdio_get_first_track_num(cdio_);
    const track_t count = cdio_get_num_tracks(cdio_);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        cdio_destroy(cdio_);
        cdio_ = nullptr;
        lastError_ = "There is no disc in " + path + ".";
        return false;
    }
    // Starts are relative to the first track's address, and negative differences are clamped to 0.
    // If an address is invalid, that track keeps Track's default start or length.
    const lsn_t base = cdio_get_track_lsn(cdio_, first);
    const lsn_t leadOut = cdio_get_track_lsn(cdio_, CDIO_CDROM_LEADOUT_TRACK);
    for (int i = 0; i < count; ++i) {
        const track_t t = static_cast<track_t>(first + i);
        Track track;
        const lsn_t start = cdio_get_track_lsn(cdio_, t);
        const lsn_t next = i + 1 < count ? cdio_get_track_lsn(cdio_, static_cast<track_t>(t + 1)) : leadOut;
        if (start != CDIO_INVALID_LSN && base != CDIO_INVALID_LSN) track.start = std::max(0, start - base);
        if (start != CDIO_INVALID_LSN && next != CDIO_INVALID_LSN) track.length = std::max(0, next - start);
        track.audio = cdio_get_track_format(cdio_, t) == TRACK_FORMAT_AUDIO;
        tracks_.push_back(track);
    }
    // The lead-out is also stored relative to the first track, or as 0 when either address is
    // invalid.
    leadOut_ = leadOut != CDIO_INVALID_LSN && base != CDIO_INVALID_LSN ? std::max(0, leadOut - base) : 0;
    device_ = path;
    return true;
}

void CdioDevice::close() {
    if (mpv_ && loaded_) {
        const char* cmd[] = {"stop", nullptr};
        mpv_command(mpv_, cmd);
    }
    // entry_ is reset to -1 together with loaded_, so a late end-of-file event from the stopped
    // entry is skipped in processEvents.
    loaded_ = playing_ = false;
    entry_ = -1;
    if (cdio_) cdio_destroy(cdio_);
    cdio_ = nullptr;
    tracks_.clear();
    leadOut_ = 0;
}

int CdioDevice::trackStart(int track) const {
    // Track numbers count from 1 whatever the disc's first track number is. Any number out of
    // range gives 0.
    return track >= 1 && track <= trackCount() ? tracks_[static_cast<std::size_t>(track - 1)].start : 0;
}

int CdioDevice::trackLength(int track) const {
    return track >= 1 && track <= trackCount() ? tracks_[static_cast<std::size_t>(track - 1)].length : 0;
}

bool CdioDevice::isAudioTrack(int track) const {
    return track >= 1 && track <= trackCount() && tracks_[static_cast<std::size_t>(track - 1)].audio;
}

bool CdioDevice::startPlayer() {
    if (mpv_) return true;
    // libmpv refuses to start under a locale whose decimal point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) return false;
    // Options are set before mpv_initialize. "idle" keeps the player alive between plays, and a
    // missing audio device falls back to null output instead of failing.
    auto set = [this](const char* name, const char* value) { mpv_set_option_string(mpv_, name, value); };
    set("config", "no");
    set("terminal", "no");
    set("input-default-bindings", "no");
    set("load-scripts", "no");
    set("ytdl", "no");
    set("idle", "yes");
    set("keep-open", "no");
    set("vid", "no");
    set("vo", "null");
    set("audio-display", "no");
    set("gapless-audio", "no");
    set("audio-fallback-to-null", "yes");
    if (options_.nullAudio) set("ao", "null");
    if (mpv_initialize(mpv_) < 0) {
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return false;
    }
    // Volume and mute set before the player existed are applied once it starts.
    double vol = volume_;
    mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &vol);
    int mute = muted_ ? 1 : 0;
    mpv_set_property(mpv_, "mute", MPV_FORMAT_FLAG, &mute);
    // mpv may call the wakeup callback from its own thread, so it only queues processEvents onto
    // this object's thread.
    mpv_set_wakeup_callback(
        mpv_,
        [](void* self) {
            auto* device = static_cast<CdioDevice*>(self);
            QMetaObject::invokeMethod(
                device, [device] { device->processEvents(); }, Qt::QueuedConnection);
        },
        this);
    return true;
}

bool CdioDevice::play(int from, int to) {
    if (!cdio_ || to <= from || !startPlayer()) return false;
    // A play still in progress is reported as superseded before the new one begins.
    if (playing_) post(CdNotice::Superseded);
    // A play with the same end on a loaded entry seeks within it instead of reloading.
    if (loaded_ && to == to_) {
        // The same play resumed or moved: a seek within what mpv holds.
        const std::string at = seconds(from);
        const char* cmd[] = {"seek", at.c_str(), "absolute+exact", nullptr};
        mpv_command(mpv_, cmd);
        int pause = 0;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &pause);
    } else {
        mpv_set_property_string(mpv_, "cdrom-device", device_.c_str());
        mpv_set_property_string(mpv_, "start", seconds(from).c_str());
        mpv_set_property_string(mpv_, "end", seconds(to).c_str());
        int pause = 0;
        mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &pause);
        const char* cmd[] = {"loadfile", "cdda://", "replace", nullptr};
        mpv_node result{};
        if (mpv_command_ret(mpv_, cmd, &result) < 0) return false;
        // Events of the entry this one replaces are told apart by its id.
        entry_ = -1;
        if (result.format == MPV_FORMAT_NODE_MAP) {
            for (int i = 0; i < result.u.list->num; ++i) {
                if (std::string(result.u.list->keys[i]) == "playlist_entry_id" &&
                    result.u.list->values[i].format == MPV_FORMAT_INT64)
                    entry_ = result.u.list->values[i].u.int64;
            }
        }
        mpv_free_node_contents(&result);
        loaded_ = true;
    }
    from_ = from;
    to_ = to;
    stoppedAt_ = from;
    playing_ = true;
    return true;
}

void CdioDevice::stop() {
    if (!playing_) return;
    // The position is read before playing_ is cleared, because position consults mpv only while
    // playing. Pausing keeps the entry loaded, so a later play with the same end can resume it by
    // seeking.
    stoppedAt_ = position();
    int pause = 1;
    if (mpv_) mpv_set_property(mpv_, "pause", MPV_FORMAT_FLAG, &pause);
    playing_ = false;
    post(CdNotice::Aborted);
}

int CdioDevice::position() const {
    if (!loaded_ || !mpv_) return stoppedAt_;
    if (!playing_) return stoppedAt_;
    double pos = 0;
    // If mpv has no time yet, the play's start is reported.
    if (mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &pos) < 0) return from_;
    // The result is rounded to whole frames and kept between 0 and the play's end.
    const int frames = static_cast<int>(std::lround(pos * CdTime::kFramesPerSecond));
    return std::clamp(frames, 0, std::max(0, to_));
}

void CdioDevice::setVolume(int percent) {
    // Out-of-range values are clamped, so 150 becomes 100. The value is stored even without a
    // player so startPlayer can apply it.
    volume_ = std::clamp(percent, 0, 100);
    if (!mpv_) return;
    double vol = volume_;
    mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &vol);
}

void CdioDevice::setMuted(bool on) {
    muted_ = on;
    if (!mpv_) return;
    int mute = on ? 1 : 0;
    mpv_set_property(mpv_, "mute", MPV_FORMAT_FLAG, &mute);
}

void CdioDevice::post(CdNotice notice) {
    // Queued, so notify_ runs after the current call returns, and it is checked when the notice is
    // delivered, not when it is posted.
    QMetaObject::invokeMethod(
        this,
        [this, notice] {
            if (notify_) notify_(notice);
        },
        Qt::QueuedConnection);
}

void CdioDevice::finish(CdNotice notice) {
    loaded_ = playing_ = false;
    entry_ = -1;
    // notify_ is called directly, because finish runs only from processEvents, which is already on
    // the queued path.
    if (notify_) notify_(notice);
}

void CdioDevice::processEvents() {
    while (mpv_) {
        // A zero timeout drains every pending event without blocking.
        mpv_event* event = mpv_wait_event(mpv_, 0);
        if (!event || event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            // An entry that a newer play replaced has been answered already.
            if (!loaded_ || end->playlist_entry_id != entry_) continue;
            if (end->reason == MPV_END_FILE_REASON_EOF) {
                stoppedAt_ = to_;
                const bool wasPlaying = playing_;
                // A paused entry that reaches its end is unloaded silently, because stop has
                // already posted Aborted.
                if (wasPlaying) finish(CdNotice::Successful);
                else
                    loaded_ = false;
            } else if (end->reason == MPV_END_FILE_REASON_ERROR) {
                lastError_ = std::string("The CD cannot be played: ") + mpv_error_string(end->error);
                finish(CdNotice::Failure);
            } else {
                // Other end reasons clear the state without a notice.
                loaded_ = playing_ = false;
                entry_ = -1;
            }
        }
    }
}

}  // namespace myravia
