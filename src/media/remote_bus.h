#pragma once

#include <cstdint>

#include "media/remote_state.h"

namespace myravia {

// Where the player announces its state to desktop remote controls.
class RemoteBus {
public:
    virtual ~RemoteBus() = default;
    // `changes` holds the RemoteChange bits that differ from the last announcement.
    virtual void Changed(const RemoteState& now, unsigned changes) = 0;
    // The position jumped (a seek) rather than ran on.
    virtual void Seeked(std::int64_t positionUs) = 0;
};

}  // namespace myravia
