/*
 * Wraps a CdService for the CD engine. Open and Close keep the cached track count and the state
 * word in step with the service. Position and Play convert between the service's absolute frame
 * numbers and packed TMSF places, using each track's start frame. LastError keeps the service's
 * reason whenever an open or a play fails.
 */
#include "cd_audio_device.h"

#include "media/cd_time.h"

namespace myravia {

CdAudioDevice::CdAudioDevice(CdService& service, std::function<std::string()> devicePath)
    : service_(service), devicePath_(std::move(devicePath)) {}

bool CdAudioDevice::Open() {
    // A missing path callback passes an empty string. A failed open leaves the device Closed with
    // no tracks.
    if (!service_.open(devicePath_ ? devicePath_() : std::string())) {
        lastError_ = service_.lastError();
        state_ = State::Closed;
        trackCount_ = 0;
        return false;
    }
    lastError_.clear();
    trackCount_ = service_.trackCount();
    state_ = State::Stopped;
    return true;
}

void CdAudioDevice::Close() {
    service_.stop();
    service_.close();
    state_ = State::Closed;
    trackCount_ = 0;
}

std::uint32_t CdAudioDevice::TrackLength(int track) const {
    return CdTime::MsfOfFrames(service_.trackLength(track));
}

std::uint32_t CdAudioDevice::Position() const {
    const int at = service_.position();
    // Walks from the last track down, so the first track starting at or before the position is the
    // one playing. A position before every start reports track 1 at zero.
    for (int t = trackCount_; t >= 1; --t) {
        const int start = service_.trackStart(t);
        if (at >= start) return CdTime::TmsfOf(t, CdTime::MsfOfFrames(at - start));
    }
    return CdTime::TmsfOf(1, 0);
}

int CdAudioDevice::FramesOf(std::uint32_t tmsf) const {
    return service_.trackStart(CdTime::Track(tmsf)) + CdTime::FramesOfTmsf(tmsf);
}

bool CdAudioDevice::Play(std::uint32_t fromTmsf, std::uint32_t toTmsf) {
    if (!service_.play(FramesOf(fromTmsf), FramesOf(toTmsf))) {
        lastError_ = service_.lastError();
        return false;
    }
    return true;
}

void CdAudioDevice::StopDevice() { service_.stop(); }

}  // namespace myravia
