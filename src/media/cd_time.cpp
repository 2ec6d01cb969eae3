/*
 * Packs and unpacks the CD device's byte-per-field time values and converts them to and from frame
 * counts at 75 frames a second.
 */
#include "cd_time.h"

#include <algorithm>

namespace myravia {

std::uint32_t CdTime::Msf(int minutes, int seconds, int frames) {
    // Each field is masked to a byte: Msf(2, 30, 10) is 0x0A1E02.
    return (static_cast<std::uint32_t>(minutes) & 0xFF) |
           ((static_cast<std::uint32_t>(seconds) & 0xFF) << 8) |
           ((static_cast<std::uint32_t>(frames) & 0xFF) << 16);
}

std::uint32_t CdTime::MsfOfFrames(int frames) {
    frames = std::max(frames, 0);
    const int seconds = frames / kFramesPerSecond;
    // A byte holds the minutes: longer than any disc is kept at the largest.
    const int minutes = std::min(seconds / 60, 255);
    // Frame count 11260 is 150 seconds and 10 frames, giving 2:30:10; past 255 minutes the value
    // is held at 255:59:74.
    return Msf(minutes, minutes == 255 ? 59 : seconds % 60, minutes == 255 ? 74 : frames % kFramesPerSecond);
}

std::uint32_t CdTime::Tmsf(int track, int minutes, int seconds, int frames) {
    return TmsfOf(track, Msf(minutes, seconds, frames));
}

std::uint32_t CdTime::TmsfOf(int track, std::uint32_t msf) {
    // The MSF value is masked to its three bytes before it is shifted above the track byte.
    return (static_cast<std::uint32_t>(track) & 0xFF) | ((msf & 0xFFFFFF) << 8);
}

int CdTime::FramesOfTmsf(std::uint32_t tmsf) {
    return (TmsfMinutes(tmsf) * 60 + TmsfSeconds(tmsf)) * kFramesPerSecond + TmsfFrames(tmsf);
}

int CdTime::FramesOfMsf(std::uint32_t msf) {
    return (MsfMinutes(msf) * 60 + MsfSeconds(msf)) * kFramesPerSecond + MsfFrames(msf);
}

}  // namespace myravia
