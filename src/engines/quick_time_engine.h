#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engines/local_copy.h"
#include "engines/media_engine.h"
#include "engines/movie_box.h"
#include "media/quick_time_movie.h"

namespace myravia {

// Engine kind 2: movies through the movie layer. The layer raises no events
// the engine listens to: the engine learns that a movie is open from its own
// notice and follows playback with the position timer.
class QuickTimeEngine : public MediaEngine {
public:
    using MovieFactory = std::function<std::unique_ptr<QuickTimeMovie>()>;

    enum class OwnState : int {
        Stopped = 0,
        Paused = 1,
        Playing = 2,
        Ended = 8,
        None = 9,
    };

    static constexpr int kBitmapMissing = 237;
    static constexpr int kOpenWaitMs = 500;
    // A user data text is cut to this many bytes.
    static constexpr std::size_t kMaxTextBytes = 512;

    explicit QuickTimeEngine(MovieFactory factory);
    ~QuickTimeEngine() override;

    // A user data text as shown: its leading run of letters, digits, the
    // copyright sign, blanks and ~`!@#$%^&*()_-+=/ (a colon, comma or full
    // stop ends it).
    static std::string KeepUserDataText(const std::string& raw);

    void SetSaveDialog(LocalCopy::SaveDialog dialog) { saveDialog_ = std::move(dialog); }

    QuickTimeMovie* Movie() const { return movie_.get(); }
    OwnState State() const { return ownState_; }
    const MovieBox& Box() const { return box_; }

    EngineMenuState GetMenuState() const override;
    void PictureSize(int clientWidth, int clientHeight, int& width, int& height) override;
    VideoFrame LatestPicture(int width, int height) override;

    int SaveAs() override;
    void OnMediaEnd() override;
    void Close() override;
    void Reposition() override;
    PlayState GetPlayState() override;
    double GetDuration() override;
    double GetPosition() override;
    void FastForward() override;
    void FastReverse() override;
    void Pause() override;
    void Stop() override;
    void Play(bool fromStart) override;
    void SetVolume(int level) override;
    int GetVolume() override;
    void VolumeDown() override;
    void VolumeUp() override;
    int GetImageWidth() override;
    int GetImageHeight() override;
    void Seek(double seconds) override;
    void SetMute(bool on) override;
    bool IsMuted() override;
    bool CanSeek() override;
    void OnSize(int width, int height) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEngineTimer(EngineTimer id) override;

private:
    bool OpenMovie();
    void OnMovieOpen();
    void ReadClipInfo();
    void SetMovieVolume(int volume);
    std::string UserText(MovieTextType type) const;
    double Seconds(long value) const;

    MovieFactory factory_;
    std::unique_ptr<QuickTimeMovie> movie_;
    std::unique_ptr<QuickTimeMovie> spare_;  // made at creation, used by the first play
    OwnState ownState_ = OwnState::None;
    MovieBox box_;
    std::string localFileName_;
    LocalCopy::SaveDialog saveDialog_;
};

}  // namespace myravia
