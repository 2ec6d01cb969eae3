/*
 * A player pane double for tests: setters and hook calls are stored in public fields and logs that
 * tests read back, and getters return whatever the test put in those fields.
 */
#include "recording_player_pane.h"

#include <algorithm>

namespace myravia::test {

// Every call counts and is logged, even one that repeats the current text, so tests can tell "set
// twice to the same text" from "set once".
void RecordingPlayerPane::SetStatusText(const std::string& t) {
    status = t;
    ++statusWrites;
    statusHistory.push_back(t);
}

void RecordingPlayerPane::OnPlaybackEvent(PlaybackEvent event) {
    events.push_back(event);
    // Events are kept twice: as values for CountEvent, and as text in the shared messages log so
    // their order against other messages can be checked.
    messages.push_back(std::string("Event:") + PlaybackEventName(event));
}

void RecordingPlayerPane::OnPictureSize(PictureSizeKind kind, int width, int height) {
    // Indexed by the enum's integer value, so this relies on PictureSizeKind being 0, 1, 2 in this
    // order; e.g. Native, 640, 480 logs "PictureSize:Native:640x480".
    static const char* const kKinds[] = {"Chosen", "Native", "FullScreen"};
    messages.push_back(std::string("PictureSize:") + kKinds[static_cast<int>(kind)] + ":" +
                       std::to_string(width) + "x" + std::to_string(height));
}

int RecordingPlayerPane::CountEvent(PlaybackEvent event) const {
    // Counts repeats too: two EndOfMedia events give 2.
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool RecordingPlayerPane::HasMessage(const std::string& m) const {
    return std::find(messages.begin(), messages.end(), m) != messages.end();
}

}  // namespace myravia::test
