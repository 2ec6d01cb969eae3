#pragma once

#include <string>

namespace myravia {

// States the Real control reports in its state-change event.
enum class RealState : int {
    Stopped = 0,
    Contacting = 1,
    Buffering = 2,
    Playing = 3,
    Paused = 4,
};

// Events raised by the Real control, with the control's own codes and order:
// a clip always buffers before it plays, and its end is the status text
// "Stopped" after the change from playing to stopped.
class RealPlayerControlEvents {
public:
    virtual ~RealPlayerControlEvents() = default;
    virtual void OnStateChange(RealState oldState, RealState newState) = 0;              // 1042
    virtual void OnBufferingProgress(int percent) = 0;                                   // 1041
    virtual void OnPositionLength(int positionMs, int lengthMs) = 0;                     // 1005
    virtual void OnContacting(const std::string& host) = 0;                              // 1016
    virtual void OnStatusText(const std::string& text) = 0;                              // 304
    virtual void OnClipOpened(const std::string& name, const std::string& address) = 0;  // 302
    virtual void OnErrorReported(int severity, int code, int userCode, const std::string& userText,
                                 const std::string& moreInfoAddress,
                                 const std::string& errorText) = 0;  // 1014
    // A new video frame can be drawn (LatestVideo).
    virtual void OnVideoFrame() {}
};

}  // namespace myravia
