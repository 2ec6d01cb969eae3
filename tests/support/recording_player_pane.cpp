#include "recording_player_pane.h"

#include <algorithm>

namespace myravia::test {

void RecordingPlayerPane::SetStatusText(const std::string& t) {
    status = t;
    ++statusWrites;
    statusHistory.push_back(t);
}

void RecordingPlayerPane::OnPlaybackEvent(std::uint32_t wParam) {
    events.push_back(wParam);
    messages.push_back("21027:" + std::to_string(wParam));
}

void RecordingPlayerPane::OnPictureSize(int kind, std::uint32_t sizeParam) {
    messages.push_back("11026:" + std::to_string(kind) + ":" + std::to_string(sizeParam & 0xFFFF) +
                       "x" + std::to_string(sizeParam >> 16));
}

int RecordingPlayerPane::CountEvent(int event) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [event](std::uint32_t w) {
        return static_cast<int>(w & 0xFFFF) == event;
    }));
}

bool RecordingPlayerPane::HasMessage(const std::string& m) const {
    return std::find(messages.begin(), messages.end(), m) != messages.end();
}

}  // namespace myravia::test
