#pragma once

#include <string>

#include "media/playback.h"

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

    // The entry now playing (null when none) and how it came to play.
    virtual const MediaEntry* GetCurrentEntry() const = 0;
    virtual PlayMode GetPlayMode() const = 0;

    // What happened to the clip; the pane adds its play mode and passes it on.
    virtual void OnPlaybackEvent(PlaybackEvent event) = 0;
    // A picture size: the chosen size, the clip's native size or full screen.
    virtual void OnPictureSize(PictureSizeKind kind, int width, int height) = 0;
    // "Stop All".
    virtual void OnStopAll() = 0;
    // The pane's mute button.
    virtual void OnMuteCommand() = 0;
    // Shows a mute state on the mute button without telling the engine.
    virtual void SetMuteLook(bool muted) = 0;
    // A path or address dropped on the media view: the pane opens it.
    virtual void OpenMedia(const std::string& address) = 0;
};

}  // namespace myravia
