/*
 * Compares two remote-control snapshots field by field into RemoteChange bits, and gives a status
 * its name.
 */
#include "remote_state.h"

namespace myravia {

unsigned RemoteState::ChangesFrom(const RemoteState& before) const {
    unsigned changes = kRemoteNothing;
    if (status != before.status) changes |= kRemoteStatus;
    // The track is compared as a whole: a change in any of its fields, such as the album, sets
    // kRemoteTrack.
    if (!(track == before.track)) changes |= kRemoteTrack;
    if (volume != before.volume) changes |= kRemoteVolume;
    if (canPlay != before.canPlay) changes |= kRemoteCanPlay;
    if (canPause != before.canPause) changes |= kRemoteCanPause;
    if (canSeek != before.canSeek) changes |= kRemoteCanSeek;
    if (canGoNext != before.canGoNext) changes |= kRemoteCanGoNext;
    if (canGoPrevious != before.canGoPrevious) changes |= kRemoteCanGoPrevious;
    return changes;
}

const char* RemoteStatusName(RemoteStatus status) {
    switch (status) {
    case RemoteStatus::Playing: return "Playing";
    case RemoteStatus::Paused: return "Paused";
    // Stopped shares the final return, which also covers codes outside the enum.
    case RemoteStatus::Stopped: break;
    }
    return "Stopped";
}

}  // namespace myravia
