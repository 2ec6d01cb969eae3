/*
 * Writes a test disc image: one raw sample file plus a cue sheet that points to it. Write fills
 * frames track by track, with a sine tone in audio tracks and zeros in data tracks, and only on
 * success hands over to WriteSheetOnly. WriteSheetOnly lays the tracks out back to back, computing
 * each INDEX 01 from the frames of the tracks before it.
 */
#include "disc_image_builder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace myravia::test {

namespace {

constexpr int kBytesPerFrame = 2352;
// 2352 / 4 = 588 stereo sample pairs per frame, at two bytes per channel.
constexpr int kSamplesPerFrame = kBytesPerFrame / 4;

std::string msf(int frames) {
    char text[16];
    // Converts a frame count to minutes:seconds:frames at 75 frames a second; for example, 4537
    // frames gives 60 s with 37 frames left over, so "01:00:37".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", frames / 75 / 60, frames / 75 % 60, frames % 75);
    return text;
}

std::string sheet(const std::string& binName, const std::vector<DiscImageBuilder::Track>& tracks) {
    std::string text = "FILE \"" + binName + "\" BINARY\n";
    int at = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d %s\n", static_cast<int>(i + 1),
                      tracks[i].audio ? "AUDIO" : "MODE1/2352");
        text += line;
        // Each track starts where the previous ones end: tracks of 150 and 75 frames get 00:00:00
        // and 00:02:00.
        text += "    INDEX 01 " + msf(at) + "\n";
        at += tracks[i].frames;
    }
    return text;
}

}  // namespace

std::vector<DiscImageBuilder::Track> DiscImageBuilder::AudioTracks(std::initializer_list<int> seconds) {
    std::vector<Track> tracks;
    for (int s : seconds) tracks.push_back(Track{s * 75, true});
    return tracks;
}

std::string DiscImageBuilder::WriteSheetOnly(const std::string& dir, const std::string& name,
                                             const std::string& binName, const std::vector<Track>& tracks) {
    const std::string cue = dir + "/" + name + ".cue";
    std::ofstream out(cue, std::ios::binary | std::ios::trunc);
    out << sheet(binName, tracks);
    return out ? cue : std::string();
}

std::string DiscImageBuilder::Write(const std::string& dir, const std::string& name,
                                    const std::vector<Track>& tracks) {
    const std::string binName = name + ".bin";
    std::ofstream bin(dir + "/" + binName, std::ios::binary | std::ios::trunc);
    std::vector<char> frame(kBytesPerFrame);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        // Each track gets its own pitch: 220 Hz for the first track, 440 Hz for the second, and so
        // on. The sample counter restarts at each track, so every tone begins at phase 0.
        const double freq = 220.0 * static_cast<double>(t + 1);
        long sample = 0;
        for (int f = 0; f < tracks[t].frames; ++f) {
            for (int i = 0; i < kSamplesPerFrame; ++i, ++sample) {
                std::int16_t v = 0;
                if (tracks[t].audio)
                    v = static_cast<std::int16_t>(
                        6000 * std::sin(2 * M_PI * freq * static_cast<double>(sample) / 44100.0));
                // The same sample goes to the left and right channels, low byte first.
                const auto u = static_cast<std::uint16_t>(v);
                char* p = frame.data() + i * 4;
                p[0] = p[2] = static_cast<char>(u & 0xFF);
                p[1] = p[3] = static_cast<char>(u >> 8);
            }
            bin.write(frame.data(), kBytesPerFrame);
        }
    }
    bin.close();
    // On a failed write no cue sheet is written, and the empty string tells the caller.
    if (!bin) return {};
    return WriteSheetOnly(dir, name, binName, tracks);
}

}  // namespace myravia::test
