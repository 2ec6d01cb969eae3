#pragma once

// What a desktop remote control (media keys, the sound applet) sees of the
// player: its status, the clip playing and which commands would act now.

#include <cstdint>
#include <string>
#include <vector>

namespace myravia {

enum class RemoteStatus : int {
    Stopped = 0,
    Paused = 1,
    Playing = 2,
};

// The remote's commands that map onto transport buttons.
enum class RemoteCommand : int {
    Play,
    Pause,
    PlayPause,
    Stop,
    Next,
    Previous,
};

// Which parts of the state differ between two snapshots.
enum RemoteChange : unsigned {
    kRemoteNothing = 0,
    kRemoteStatus = 1u << 0,
    kRemoteTrack = 1u << 1,
    kRemoteVolume = 1u << 2,
    kRemoteCanPlay = 1u << 3,
    kRemoteCanPause = 1u << 4,
    kRemoteCanSeek = 1u << 5,
    kRemoteCanGoNext = 1u << 6,
    kRemoteCanGoPrevious = 1u << 7,
};

struct RemoteTrack {
    // The object path naming the clip; the "no track" path when none is open.
    std::string id;
    std::string title;
    std::vector<std::string> artists;
    std::int64_t lengthUs = 0;  // 0 when unknown
    std::string url;
    std::string album;
    friend bool operator==(const RemoteTrack&, const RemoteTrack&) = default;
};

struct RemoteState {
    static constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

    RemoteStatus status = RemoteStatus::Stopped;
    RemoteTrack track{kNoTrack, {}, {}, 0, {}, {}};
    double volume = 0;  // 0 silent .. 1 loudest
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canSetVolume = false;

    // The parts that differ from an earlier snapshot (RemoteChange bits).
    unsigned ChangesFrom(const RemoteState& before) const;
    friend bool operator==(const RemoteState&, const RemoteState&) = default;
};

const char* RemoteStatusName(RemoteStatus status);

}  // namespace myravia
