#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "media/video_frame.h"

namespace myravia {

// User data text types of a movie (the copyright sign and three letters).
enum class MovieTextType : std::uint32_t {
    Title = 0xA96E616D,      // (c)nam
    Author = 0xA9777274,     // (c)wrt
    Copyright = 0xA9637079,  // (c)cpy
};

// Where an open request stands. The movie layer opens asynchronously: the
// engine polls this after its own "movie is open" notice.
enum class MovieOpenState : int {
    None = 0,
    Opening = 1,
    Open = 2,
    Failed = 3,
};

// The movie operations the QuickTime engine relies on, in the movie layer's
// units: times in time-scale units, volume in 8.8 fixed point (256 full, 0
// silence), the natural box in pixels.
class QuickTimeMovie {
public:
    virtual ~QuickTimeMovie() = default;

    // False when the request cannot even be made (empty, missing file).
    virtual bool OpenFile(const std::string& path) = 0;
    virtual bool OpenUrl(const std::string& address) = 0;
    virtual MovieOpenState GetOpenState() const = 0;

    virtual void GoToBeginningAndStop() = 0;
    // Starts playing at the preferred rate (controller actions 55 then 8).
    virtual void Start() = 0;
    virtual void Stop() = 0;

    virtual long GetTimeScale() const = 0;
    virtual long GetTime() const = 0;
    virtual long GetDuration() const = 0;
    virtual void SetTime(long value) = 0;

    virtual int GetVolume() const = 0;
    virtual void SetVolume(int volume) = 0;

    virtual int GetNaturalWidth() const = 0;
    virtual int GetNaturalHeight() const = 0;
    // Bits per second; 0 when unknown.
    virtual int GetDataRate() const = 0;
    // The raw text item of that type; empty optional when missing.
    virtual std::optional<std::string> GetUserDataText(MovieTextType type) const = 0;

    // The latest video frame; the window shows it at width x height, which it
    // is drawn at from then on (until then it comes at its old size). Empty
    // when there is no frame.
    virtual VideoFrame LatestVideo(int width, int height) = 0;
    // Called when a new frame can be drawn.
    virtual void SetFrameHandler(std::function<void()> handler) = 0;
};

}  // namespace myravia
