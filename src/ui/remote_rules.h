#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/playback.h"
#include "media/remote_state.h"
#include "ui/ui_ids.h"

namespace myravia {

// The player's state as the player pane knows it, read at one moment.
struct PlayerFacts {
    PlayState playState = PlayState::NoClip;
    bool engineReady = false;
    PlayMode playMode = PlayMode::Direct;
    double durationSeconds = 0;
    std::string address;
    std::string title;
    std::string author;
    std::string album;
    int volumeLevel = 0;  // the engine's level: 0 loudest .. kVolumeMax silent
    bool muted = false;
};

// How a remote control's requests map onto the player pane's transport
// buttons, and the player pane's state onto what the remote shows. A request
// the button would not carry out now is refused, and the state says so.
class RemoteRules {
public:
    static constexpr int kVolumeMax = skin_ids::kVolumeMax;
    // Object paths naming the clips opened, one number per clip.
    static constexpr const char* kTrackPrefix = "/org/myravia/Track/";

    struct SeekPlan {
        enum class Kind { Refused, Seek, Next };
        Kind kind = Kind::Refused;
        double seconds = 0;
    };

    static RemoteState StateFor(const PlayerFacts& facts, std::uint64_t clipNumber);
    // The button a command presses, or none when its button would do nothing now.
    static std::optional<PlayerPaneCommand> ButtonFor(RemoteCommand command, const RemoteState& state);
    // A relative seek from positionUs; past the end it is the Next button.
    static SeekPlan SeekBy(const RemoteState& state, std::int64_t positionUs, std::int64_t offsetUs);
    // An absolute position within the clip trackId names.
    static SeekPlan SetPosition(const RemoteState& state, const std::string& trackId,
                                std::int64_t positionUs);
    // The engine level for a remote's volume (0 silent .. 1 loudest); none
    // while the volume slider is disabled or for a value that is no number.
    static std::optional<int> LevelFor(const RemoteState& state, double volume);
    // A local path as a file URL; an address with a scheme as it is.
    static std::string UrlFor(const std::string& address);
    // Whether the position moved by other than the time that passed (a seek).
    static bool Jumped(std::int64_t beforeUs, std::int64_t nowUs, std::int64_t elapsedUs, bool playing);
};

}  // namespace myravia
