#pragma once

#include <functional>
#include <memory>
#include <string>

#include "media/media_player_control.h"
#include "media/media_player_control_events.h"
#include "media/quick_time_movie.h"

namespace myravia {

// A movie answered by the media player control (libmpv underneath), in the
// movie layer's units: a time scale of 600 per second, volume 0..256.
class MpvQuickTimeMovie : public QuickTimeMovie, public MediaPlayerControlEvents {
public:
    static constexpr long kTimeScale = 600;

    explicit MpvQuickTimeMovie(std::unique_ptr<MediaPlayerControl> control);
    ~MpvQuickTimeMovie() override;

    // Movie volume 0..256 as hundredths of a decibel (0 is silence).
    static int HundredthsDbFromVolume(int volume);

    bool OpenFile(const std::string& path) override;
    bool OpenUrl(const std::string& address) override;
    MovieOpenState GetOpenState() const override { return openState_; }
    void GoToBeginningAndStop() override;
    void Start() override;
    void Stop() override;
    long GetTimeScale() const override { return kTimeScale; }
    long GetTime() const override;
    long GetDuration() const override { return duration_; }
    void SetTime(long value) override;
    int GetVolume() const override { return volume_; }
    void SetVolume(int volume) override;
    int GetNaturalWidth() const override { return width_; }
    int GetNaturalHeight() const override { return height_; }
    int GetDataRate() const override;
    std::optional<std::string> GetUserDataText(MovieTextType type) const override;
    VideoFrame LatestVideo(int width, int height) override;
    void SetFrameHandler(std::function<void()> handler) override { frameHandler_ = std::move(handler); }

    // Events of the media player control underneath.
    void OnEndOfStream(int result) override;
    void OnBuffering(bool) override {}
    void OnError() override;
    void OnOpenStateChange(OpenState oldState, OpenState newState) override;
    void OnPlayStateChange(PlayState oldState, PlayState newState) override;
    void OnVideoFrame() override;

private:
    bool Open(const std::string& address);

    std::unique_ptr<MediaPlayerControl> control_;
    std::function<void()> frameHandler_;
    std::string address_;
    MovieOpenState openState_ = MovieOpenState::None;
    bool holdAtStart_ = false;  // stop at the beginning as soon as it opens
    bool ended_ = false;        // played to its end: the time is the duration
    long duration_ = 0;
    int width_ = 0;
    int height_ = 0;
    int volume_ = 256;
};

}  // namespace myravia
