#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace myravia::test {

// Builds standard MIDI files byte by byte for tests.
class MidiWriter {
public:
    explicit MidiWriter(int division = 96, int format = 1) : division_(division), format_(format) {}

    // Starts a new track; events go to the newest track.
    MidiWriter& Track();
    // Raw event bytes after a delta time in ticks.
    MidiWriter& Event(std::uint32_t delta, const std::vector<std::uint8_t>& bytes);
    MidiWriter& Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter);
    MidiWriter& Note(std::uint32_t delta, int channel, int key, std::uint32_t length, int velocity = 100);
    MidiWriter& Meta(std::uint32_t delta, int type, const std::string& text);
    // Ends the newest track with an end-of-track event.
    MidiWriter& End(std::uint32_t delta = 0);

    // The file; `declaredTracks` < 0 declares the real count.
    std::string Bytes(int declaredTracks = -1) const;
    // The same file wrapped in a RIFF "RMID" file.
    std::string RiffBytes() const;

    static std::string Vlq(std::uint32_t value);

private:
    int division_;
    int format_;
    std::vector<std::string> tracks_;
};

}  // namespace myravia::test
