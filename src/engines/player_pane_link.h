#pragma once

#include <cstdint>
#include <string>

namespace myravia {

struct MediaEntry;

// What the engines and the media view write into the player pane: its four
// displays, its progress slider, and the messages it receives. Every call is
// synchronous: the pane has acted when it returns.
class PlayerPaneLink {
public:
    virtual ~PlayerPaneLink() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string GetStatusText() const = 0;
    virtual void SetClipText(const std::string& text) = 0;
    virtual std::string GetClipText() const = 0;
    virtual void SetTimeText(const std::string& text) = 0;
    virtual void SetBandwidthText(const std::string& text) = 0;
    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual void SetProgressPos(int position) = 0;
    virtual int GetProgressMax() const = 0;

    // The entry now playing (null when none) and the play mode (0..3).
    virtual const MediaEntry* GetCurrentEntry() const = 0;
    virtual int GetPlayMode() const = 0;

    // 21027: low word the event, high word the play mode.
    virtual void OnPlaybackEvent(std::uint32_t wParam) = 0;
    // 11026: kind 0 chosen size, 1 native size, 2 full screen; (height << 16) | width.
    virtual void OnPictureSize(int kind, std::uint32_t sizeParam) = 0;
    // 21036: "Stop All".
    virtual void OnStopAll() = 0;
    // The pane's mute button command (213).
    virtual void OnMuteCommand() = 0;
    // A path or address dropped on the media view: the pane opens it.
    virtual void OpenMedia(const std::string& address) = 0;
};

}  // namespace myravia
