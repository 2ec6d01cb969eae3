#pragma once

#include <string>
#include <vector>

namespace myravia::test {

// Writes a BIN/CUE disc image: raw 16-bit stereo 44.1 kHz audio (a tone per
// track, so tracks sound apart) or zero-filled data sectors, one ".bin"
// beside its ".cue".
class DiscImageBuilder {
public:
    struct Track {
        int frames = 75;  // 75 a second; 0 gives a track of no length
        bool audio = true;
    };

    // Tracks of whole seconds, all audio.
    static std::vector<Track> AudioTracks(std::initializer_list<int> seconds);

    // Writes <dir>/<name>.cue and <dir>/<name>.bin; returns the ".cue" path
    // ("" when it could not be written).
    static std::string Write(const std::string& dir, const std::string& name,
                             const std::vector<Track>& tracks);
    // A ".cue" whose FILE names binName (which the caller makes, or not).
    static std::string WriteSheetOnly(const std::string& dir, const std::string& name,
                                      const std::string& binName, const std::vector<Track>& tracks);
};

}  // namespace myravia::test
