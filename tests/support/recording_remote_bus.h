/*
 * A remote bus double that logs each Changed and Seeked call in order, so tests can check the
 * state, change flags and seek positions.
 */
#pragma once

#include <vector>

#include "media/remote_bus.h"

namespace myravia::test {

// Keeps every announcement made to it.
class RecordingRemoteBus : public RemoteBus {
public:
    struct Announcement {
        RemoteState state;
        unsigned changes;
    };
    // One entry per Changed call, with the state copied at the moment of the call.
    std::vector<Announcement> changed;
    std::vector<std::int64_t> seeked;

    void Changed(const RemoteState& now, unsigned changes) override { changed.push_back({now, changes}); }
    void Seeked(std::int64_t positionUs) override { seeked.push_back(positionUs); }
};

}  // namespace myravia::test
