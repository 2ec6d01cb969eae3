/*
 * Simulates a CD drive for tests. Every call is logged as text in calls, while open_, device_,
 * playing and the from, to and at frames hold the drive's state. Track queries answer only while
 * the drive is open; the length of each track comes from disc. PlayOut stands in for playback
 * reaching its end frame: it moves at to that frame and sends a Successful notice.
 */
#include "fake_cd_service.h"

namespace myravia::test {

FakeCdService FakeCdService::WithSeconds(std::initializer_list<int> seconds) {
    FakeCdService s;
    // Each second becomes 75 frames, and every track is audio.
    for (int v : seconds) s.disc.push_back(Track{v * 75, true});
    return s;
}

// Opening succeeds only when hasDisc is set, but every attempt is logged and counted.
bool FakeCdService::open(const std::string& device) {
    calls.push_back("open:" + device);
    ++opens;
    open_ = hasDisc;
    device_ = device;
    return open_;
}

void FakeCdService::close() {
    calls.push_back("close");
    open_ = false;
    playing = false;
}

int FakeCdService::trackStart(int track) const {
    if (!open_ || track < 1 || track > static_cast<int>(disc.size())) return 0;
    int start = 0;
    // A track starts at the sum of the lengths of the tracks before it; tracks 3, 5 and 2 seconds
    // long start at 0, 225 and 600 frames.
    for (int t = 1; t < track; ++t) start += disc[static_cast<std::size_t>(t - 1)].length;
    return start;
}

int FakeCdService::trackLength(int track) const {
    if (!open_ || track < 1 || track > static_cast<int>(disc.size())) return 0;
    return disc[static_cast<std::size_t>(track - 1)].length;
}

bool FakeCdService::isAudioTrack(int track) const {
    return open_ && track >= 1 && track <= static_cast<int>(disc.size()) &&
           disc[static_cast<std::size_t>(track - 1)].audio;
}

int FakeCdService::leadOut() const {
    // This is the last track's start plus its length, which is the disc's total. An empty or
    // closed disc gives 0 + 0.
    return trackStart(static_cast<int>(disc.size())) + trackLength(static_cast<int>(disc.size()));
}

bool FakeCdService::play(int fromFrame, int toFrame) {
    // The request is logged before the open check, so plays refused on a closed drive still show
    // up in calls.
    calls.push_back("play:" + std::to_string(fromFrame) + "-" + std::to_string(toFrame));
    if (!open_) return false;
    from = fromFrame;
    to = toFrame;
    at = fromFrame;
    playing = true;
    return true;
}

void FakeCdService::stop() {
    calls.push_back("stop");
    playing = false;
}

void FakeCdService::PlayOut() {
    // Jumps straight to the end frame and stops before sending the notice.
    at = to;
    playing = false;
    Send(CdNotice::Successful);
}

}  // namespace myravia::test
