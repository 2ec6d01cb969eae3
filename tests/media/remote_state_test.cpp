// Which parts of the remote-control state count as changed.
#include "media/remote_state.h"

#include <gtest/gtest.h>

#include <functional>

using namespace myravia;

namespace {

// Each case pairs one edit, applied to a copy of the baseline state, with the exact bitmask
// ChangesFrom must return for it.
struct ChangeCase {
    const char* name;
    std::function<void(RemoteState&)> change;
    unsigned expected;
};

}  // namespace

// Each case starts from a fresh copy of the same baseline, so every expected mask comes from
// exactly one edit, or from the two in the combined case.
TEST(RemoteState, EachPartReportsItsOwnChange) {
    const ChangeCase cases[] = {
        {"nothing", [](RemoteState&) {}, kRemoteNothing},
        {"status", [](RemoteState& s) { s.status = RemoteStatus::Paused; }, kRemoteStatus},
        {"track id", [](RemoteState& s) { s.track.id = "/org/myravia/Track/2"; }, kRemoteTrack},
        {"title", [](RemoteState& s) { s.track.title = "Other"; }, kRemoteTrack},
        {"artists", [](RemoteState& s) { s.track.artists.push_back("Someone"); }, kRemoteTrack},
        {"length", [](RemoteState& s) { s.track.lengthUs = 1; }, kRemoteTrack},
        {"url", [](RemoteState& s) { s.track.url = "file:///b.wav"; }, kRemoteTrack},
        {"volume", [](RemoteState& s) { s.volume = 0.5; }, kRemoteVolume},
        {"can play", [](RemoteState& s) { s.canPlay = !s.canPlay; }, kRemoteCanPlay},
        {"can pause", [](RemoteState& s) { s.canPause = !s.canPause; }, kRemoteCanPause},
        {"can seek", [](RemoteState& s) { s.canSeek = !s.canSeek; }, kRemoteCanSeek},
        {"can go next", [](RemoteState& s) { s.canGoNext = !s.canGoNext; }, kRemoteCanGoNext},
        {"can go previous", [](RemoteState& s) { s.canGoPrevious = !s.canGoPrevious; }, kRemoteCanGoPrevious},
        // Not a property of the bus: no announcement of its own.
        {"volume settable", [](RemoteState& s) { s.canSetVolume = !s.canSetVolume; }, kRemoteNothing},
        {"status and volume",
         [](RemoteState& s) {
             // Stopped and 0 both differ from the baseline's Playing and 1.0, so the expected mask
             // is the OR of the two bits rather than either one alone.
             s.status = RemoteStatus::Stopped;
             s.volume = 0;
         },
         kRemoteStatus | kRemoteVolume},
    };
    // The baseline must differ from every value a case sets. If a case set the value the baseline
    // already holds, ChangesFrom would correctly report nothing and the test would fail. For
    // example, volume starts at 1.0 so that setting 0.5 is a change, and the artist list starts
    // empty so that push_back adds to it.
    RemoteState before;
    before.status = RemoteStatus::Playing;
    before.track = {"/org/myravia/Track/1", "Tone", {}, 3000000, "file:///a.wav", {}};
    before.volume = 1.0;
    before.canPlay = before.canPause = true;
    for (const ChangeCase& c : cases) {
        RemoteState after = before;
        c.change(after);
        // Streaming the case name makes a failing expectation say which edit it came from.
        EXPECT_EQ(after.ChangesFrom(before), c.expected) << c.name;
    }
}

TEST(RemoteState, StatusNames) {
    EXPECT_STREQ(RemoteStatusName(RemoteStatus::Playing), "Playing");
    EXPECT_STREQ(RemoteStatusName(RemoteStatus::Paused), "Paused");
    EXPECT_STREQ(RemoteStatusName(RemoteStatus::Stopped), "Stopped");
    // 77 is outside the enum's named values; the name function falls back to "Stopped" for it
    // rather than returning null or an empty string.
    EXPECT_STREQ(RemoteStatusName(static_cast<RemoteStatus>(77)), "Stopped");
}
