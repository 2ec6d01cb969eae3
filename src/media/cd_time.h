#pragma once

#include <cstdint>

namespace myravia {

// The two packed time formats of the CD device. TMSF holds track, minutes,
// seconds and frames in bytes 0..3; MSF minutes, seconds and frames in
// bytes 0..2. A second has 75 frames.
class CdTime {
public:
    static constexpr int kFramesPerSecond = 75;
    // Frames before the first track of every disc (the lead-in).
    static constexpr int kLeadIn = 150;

    static std::uint32_t Msf(int minutes, int seconds, int frames);
    static std::uint32_t MsfOfFrames(int frames);
    static std::uint32_t Tmsf(int track, int minutes, int seconds, int frames);
    // TMSF (track, L): the track in byte 0 and the bytes of the MSF value L
    // shifted up by one byte.
    static std::uint32_t TmsfOf(int track, std::uint32_t msf);

    static int Track(std::uint32_t tmsf) { return static_cast<int>(tmsf & 0xFF); }
    static int TmsfMinutes(std::uint32_t tmsf) { return static_cast<int>((tmsf >> 8) & 0xFF); }
    static int TmsfSeconds(std::uint32_t tmsf) { return static_cast<int>((tmsf >> 16) & 0xFF); }
    static int TmsfFrames(std::uint32_t tmsf) { return static_cast<int>((tmsf >> 24) & 0xFF); }
    static int MsfMinutes(std::uint32_t msf) { return static_cast<int>(msf & 0xFF); }
    static int MsfSeconds(std::uint32_t msf) { return static_cast<int>((msf >> 8) & 0xFF); }
    static int MsfFrames(std::uint32_t msf) { return static_cast<int>((msf >> 16) & 0xFF); }

    // Frames within the track that a TMSF or MSF value names.
    static int FramesOfTmsf(std::uint32_t tmsf);
    static int FramesOfMsf(std::uint32_t msf);
    // Whole seconds: minutes * 60 + seconds.
    static int SecondsOfTmsf(std::uint32_t tmsf) { return TmsfMinutes(tmsf) * 60 + TmsfSeconds(tmsf); }
    static int SecondsOfMsf(std::uint32_t msf) { return MsfMinutes(msf) * 60 + MsfSeconds(msf); }
};

}  // namespace myravia
