#pragma once

#include <string>
#include <vector>

#include "engines/player_pane_link.h"
#include "media/media_entry.h"

namespace myravia::test {

// A player pane that keeps its displays and records every message it gets,
// in order ("Event:EndOfMedia", "PictureSize:Native:640x480", "StopAll" ...).
class RecordingPlayerPane : public PlayerPaneLink {
public:
    // Last value written through each text setter; empty until the first write.
    std::string status, clip, time, bandwidth;
    // Only SetProgressRange and SetProgressPos change these; nothing checks that the position lies
    // inside the range.
    int progressMin = 0, progressMax = 0, progressPos = 0;
    int statusWrites = 0;
    // Not owned; the test keeps the entry alive while the engine may read it, and null means no
    // current entry.
    const MediaEntry* entry = nullptr;
    PlayMode playMode = PlayMode::Direct;
    // One ordered log shared by events, picture sizes, StopAll, Mute and the mute look, so tests
    // can check the order across kinds.
    std::vector<std::string> messages;
    std::vector<PlaybackEvent> events;
    std::vector<std::string> statusHistory;
    // Every address passed to OpenMedia, in order; nothing is opened.
    std::vector<std::string> opened;

    int CountEvent(PlaybackEvent event) const;
    bool HasMessage(const std::string& m) const;

    void SetStatusText(const std::string& t) override;
    std::string GetStatusText() const override { return status; }
    void SetClipText(const std::string& t) override { clip = t; }
    std::string GetClipText() const override { return clip; }
    void SetTimeText(const std::string& t) override { time = t; }
    void SetBandwidthText(const std::string& t) override { bandwidth = t; }
    void SetProgressRange(int mn, int mx) override {
        progressMin = mn;
        progressMax = mx;
    }
    void SetProgressPos(int p) override { progressPos = p; }
    int GetProgressMax() const override { return progressMax; }
    const MediaEntry* GetCurrentEntry() const override { return entry; }
    PlayMode GetPlayMode() const override { return playMode; }
    void OnPlaybackEvent(PlaybackEvent event) override;
    void OnPictureSize(PictureSizeKind kind, int width, int height) override;
    void OnStopAll() override { messages.push_back("StopAll"); }
    void OnMuteCommand() override { messages.push_back("Mute"); }
    void SetMuteLook(bool m) override { messages.push_back(m ? "MuteLook:on" : "MuteLook:off"); }
    void OpenMedia(const std::string& address) override { opened.push_back(address); }
};

}  // namespace myravia::test
