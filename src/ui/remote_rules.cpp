/*
 * Turns one snapshot of the player pane into what a remote control shows, and turns the remote's
 * requests back into pane buttons, seeks and engine volume levels. StateFor builds the
 * RemoteState. ButtonFor, SeekBy, SetPosition and LevelFor each read that state, so a request is
 * refused when the state has switched the matching capability off. Times cross between seconds
 * held as doubles on the pane side and int64 microseconds on the remote side. UrlFor builds the
 * track's URL, and Jumped tells a seek apart from normal playback.
 */
#include "remote_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace myravia {

namespace {

// 1e9 seconds is 1e15 microseconds, far below the int64 limit of about 9.2e18, so llround in
// StateFor cannot overflow.
constexpr double kMaxSeconds = 1e9;  // past any clip; keeps microseconds in range
// A jump smaller than this is the clock's jitter, not a seek.
constexpr std::int64_t kJumpUs = 1500000;

// Waiting, scanning and skipping all report Playing, so in those states a remote's PlayPause
// presses Pause.
bool IsPlaying(PlayState state) {
    switch (state) {
    case PlayState::Playing:
    case PlayState::Waiting:
    case PlayState::ScanForward:
    case PlayState::ScanReverse:
    case PlayState::SkipNext:
    case PlayState::SkipPrevious: return true;
    default: return false;
    }
}

// Overflow is only possible when a and b share a sign, so b's sign picks the bound: max + 1 gives
// max, min + (-1) gives min.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// Keeps only the text after the last slash; an address with no slash is returned whole, and one
// ending in a slash gives an empty name.
std::string FileName(const std::string& address) {
    const auto slash = address.find_last_of('/');
    return slash == std::string::npos ? address : address.substr(slash + 1);
}

}  // namespace

RemoteState RemoteRules::StateFor(const PlayerFacts& facts, std::uint64_t clipNumber) {
    RemoteState s;
    // The engine's scale is inverted. With kVolumeMax as M, level 0 maps to 1.0, level M maps to
    // 0.0 and level M/4 maps to 0.75; out-of-range levels are clamped first.
    const int level = std::clamp(facts.volumeLevel, 0, kVolumeMax);
    s.volume = static_cast<double>(kVolumeMax - level) / kVolumeMax;
    s.canSetVolume = !facts.muted;
    // Previous and Next step through a library list; a clip opened on its own has none.
    s.canGoNext = s.canGoPrevious =
        facts.playMode == PlayMode::OneEntry || facts.playMode == PlayMode::PlayAll;
    // Before the engine is ready, only the volume and Previous/Next fields are set; every other
    // field keeps RemoteState's defaults.
    if (!facts.engineReady) return s;

    s.canPlay = s.canPause = true;
    // Any other state, NoClip for example, leaves status at its default.
    if (IsPlaying(facts.playState)) s.status = RemoteStatus::Playing;
    else if (facts.playState == PlayState::Paused)
        s.status = RemoteStatus::Paused;
    const double duration = facts.durationSeconds;
    // A NaN, infinite, zero or negative duration counts as unknown: seeking is off and lengthUs is
    // left untouched.
    const bool known = std::isfinite(duration) && duration > 0;
    s.canSeek = known;
    // The clip number makes each opened clip a distinct id, which SetPosition compares against to
    // reject requests aimed at an earlier clip.
    s.track.id = kTrackPrefix + std::to_string(clipNumber);
    s.track.title = facts.title.empty() ? FileName(facts.address) : facts.title;
    if (!facts.author.empty()) s.track.artists = {facts.author};
    s.track.album = facts.album;
    // For example, 90.5 s becomes 90500000 µs.
    if (known) s.track.lengthUs = std::llround(std::min(duration, kMaxSeconds) * 1e6);
    s.track.url = UrlFor(facts.address);
    return s;
}

std::optional<PlayerPaneCommand> RemoteRules::ButtonFor(RemoteCommand command, const RemoteState& state) {
    switch (command) {
    case RemoteCommand::Play:
        if (state.canPlay) return PlayerPaneCommand::Play;
        break;
    case RemoteCommand::Pause:
        if (state.canPause) return PlayerPaneCommand::Pause;
        break;
    case RemoteCommand::PlayPause:
        // PlayPause follows the shown status: Playing takes the Pause path, and every other status
        // takes Play, with that command's own check applied.
        if (state.status == RemoteStatus::Playing) return ButtonFor(RemoteCommand::Pause, state);
        return ButtonFor(RemoteCommand::Play, state);
    case RemoteCommand::Stop: return PlayerPaneCommand::Stop;
    case RemoteCommand::Next:
        if (state.canGoNext) return PlayerPaneCommand::Next;
        break;
    case RemoteCommand::Previous:
        if (state.canGoPrevious) return PlayerPaneCommand::Previous;
        break;
    }
    return std::nullopt;
}

RemoteRules::SeekPlan RemoteRules::SeekBy(const RemoteState& state, std::int64_t positionUs,
                                          std::int64_t offsetUs) {
    if (!state.canSeek) return {};
    // A negative position counts as 0. The sum saturates and is floored at 0, so 5 s plus an
    // offset of -10 s seeks to 0.
    const std::int64_t target =
        std::max<std::int64_t>(0, SaturatingAdd(std::max<std::int64_t>(0, positionUs), offsetUs));
    // A target exactly at the length still seeks to the end. Only a target past the length becomes
    // Next, and it is refused when Next is unavailable.
    if (target > state.track.lengthUs) {
        if (!state.canGoNext) return {};
        return {SeekPlan::Kind::Next, 0};
    }
    return {SeekPlan::Kind::Seek, static_cast<double>(target) / 1e6};
}

RemoteRules::SeekPlan RemoteRules::SetPosition(const RemoteState& state, const std::string& trackId,
                                               std::int64_t positionUs) {
    // A position for a trackId other than the current clip's is refused.
    if (!state.canSeek || trackId != state.track.id) return {};
    if (positionUs < 0 || positionUs > state.track.lengthUs) return {};
    return {SeekPlan::Kind::Seek, static_cast<double>(positionUs) / 1e6};
}

std::optional<int> RemoteRules::LevelFor(const RemoteState& state, double volume) {
    if (!state.canSetVolume || std::isnan(volume)) return std::nullopt;
    const double loudness = std::clamp(volume, 0.0, 1.0);
    // The inverse of StateFor: volume 1 gives level 0 and volume 0 gives kVolumeMax. lround rounds
    // halves away from zero.
    return kVolumeMax - static_cast<int>(std::lround(loudness * kVolumeMax));
}

std::string RemoteRules::UrlFor(const std::string& address) {
    // Addresses that contain "://" anywhere, empty addresses and relative paths come back
    // unchanged. Each byte of an absolute path outside the unreserved set becomes %XX in uppercase
    // hex, so a space becomes %20 and every byte of a multibyte UTF-8 character is encoded
    // separately.
    if (address.find("://") != std::string::npos || address.empty() || address[0] != '/') return address;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : address) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

bool RemoteRules::Jumped(std::int64_t beforeUs, std::int64_t nowUs, std::int64_t elapsedUs, bool playing) {
    const std::int64_t expected = playing ? SaturatingAdd(beforeUs, elapsedUs) : beforeUs;
    // The difference is taken in double so it cannot overflow. Example: before 10 s, elapsed 1 s
    // and now 11.2 s is 0.2 s off, which is not a jump; now 14 s is 3 s off, which exceeds 1.5 s
    // and is a jump.
    return std::fabs(static_cast<double>(nowUs) - static_cast<double>(expected)) > kJumpUs;
}

}  // namespace myravia
