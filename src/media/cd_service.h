#pragma once

#include <functional>
#include <string>

namespace myravia {

// How a play of the CD device ended, in the codes its completion notice
// carries.
enum class CdNotice : int {
    Successful = 1,  // played to the asked end
    Superseded = 2,  // replaced by a newer play
    Aborted = 4,     // stopped
    Failure = 8,     // the device failed
};

// A CD drive or disc image: its table of tracks, and playback of the audio
// from one place to another with a notice when that play ends. Places are
// frames (75 a second) counted from the start of the first track, as the
// disc's table gives them without the 150-frame lead-in.
class CdService {
public:
    using Notify = std::function<void(CdNotice)>;

    virtual ~CdService() = default;

    // device: a drive path or a ".cue" disc image; empty = the first drive
    // found. False (with lastError() saying why) when there is no disc.
    virtual bool open(const std::string& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual std::string lastError() const = 0;
    // The device actually opened (the one found when none was named).
    virtual std::string devicePath() const = 0;

    // Tracks are numbered from 1. A track out of range has start and
    // length 0 and is not audio.
    virtual int trackCount() const = 0;
    virtual int trackStart(int track) const = 0;
    virtual int trackLength(int track) const = 0;
    virtual bool isAudioTrack(int track) const = 0;
    virtual int leadOut() const = 0;

    // Plays [from, to); the notice comes on the thread that owns the
    // service. A new play supersedes one still running.
    virtual bool play(int from, int to) = 0;
    // Stops where it is: position() stays there.
    virtual void stop() = 0;
    virtual int position() const = 0;
    virtual void setNotify(Notify notify) = 0;

    // The loudness of the device's own sound, 0..100, and its mute.
    virtual int volume() const = 0;
    virtual void setVolume(int percent) = 0;
    virtual bool muted() const = 0;
    virtual void setMuted(bool on) = 0;
};

}  // namespace myravia
