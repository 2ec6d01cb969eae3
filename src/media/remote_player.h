#pragma once

#include <cstdint>
#include <string>

#include "media/remote_state.h"

namespace myravia {

// The player as a desktop remote control drives it. Every request goes
// through the player's own transport commands, so one that its button would
// not carry out now is ignored.
class RemotePlayer {
public:
    virtual ~RemotePlayer() = default;

    virtual RemoteState State() = 0;
    virtual std::int64_t PositionUs() = 0;
    virtual void Command(RemoteCommand command) = 0;
    // Relative to the position now; past the end it acts as Next.
    virtual void SeekBy(std::int64_t offsetUs) = 0;
    // Ignored unless trackId names the clip playing and the position lies in it.
    virtual void SetPosition(const std::string& trackId, std::int64_t positionUs) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void Raise() = 0;
    virtual void Quit() = 0;
};

}  // namespace myravia
