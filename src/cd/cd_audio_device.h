#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "media/cd_service.h"

namespace myravia {

class MixerFader;

// The CD-audio device as the CD engine and the track list use it: open and
// close, the track table in packed MSF, the position in packed TMSF, play
// from one TMSF place to another, and the device's state word.
class CdAudioDevice {
public:
    enum class State : std::uint32_t {
        Closed = 0x10000000,
        Stopped = 0x20000001,  // open, stopped
        Playing = 0x20000002,
        Paused = 0x20000004,
    };
    static constexpr std::uint32_t kOpenBit = 0x20000000;

    // devicePath: asked at every open ("Options"/"CdDevice").
    CdAudioDevice(CdService& service, std::function<std::string()> devicePath);

    // Opens the device; false ("not open") when there is no disc.
    bool Open();
    // Stops and closes.
    void Close();
    bool IsOpen() const { return (static_cast<std::uint32_t>(state_) & kOpenBit) != 0 && service_.isOpen(); }

    int TrackCount() const { return trackCount_; }
    std::uint32_t TrackLength(int track) const;  // MSF
    std::uint32_t Position() const;              // TMSF
    // Plays from one TMSF place to another; the end comes as a notice.
    bool Play(std::uint32_t fromTmsf, std::uint32_t toTmsf);
    void StopDevice();

    State CurrentState() const { return state_; }
    void SetState(State state) { state_ = state; }
    int CurrentTrack() const { return currentTrack_; }
    void SetCurrentTrack(int track) { currentTrack_ = track; }
    std::uint32_t EndPosition() const { return end_; }
    void SetEndPosition(std::uint32_t tmsf) { end_ = tmsf; }
    // The pane's volume fader, bound to the CD's line when the disc opens.
    void SetFader(MixerFader* fader) { fader_ = fader; }
    MixerFader* Fader() const { return fader_; }

    // Why the last open or play failed.
    const std::string& LastError() const { return lastError_; }
    CdService& Service() const { return service_; }

    // Frames from the start of the first track for a TMSF place.
    int FramesOf(std::uint32_t tmsf) const;

private:
    CdService& service_;
    std::function<std::string()> devicePath_;
    State state_ = State::Closed;
    int currentTrack_ = 1;
    int trackCount_ = 0;
    std::uint32_t end_ = 0;
    MixerFader* fader_ = nullptr;
    std::string lastError_;
};

}  // namespace myravia
