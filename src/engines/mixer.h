#pragma once

#include <cstdint>
#include <vector>

namespace myravia {

// Kinds of mixer lines, in the numbers skins and settings use.
enum class MixerDestination : int {
    Undefined = 0,
    Digital = 1,
    Line = 2,
    Monitor = 3,
    Speakers = 4,
    Headphones = 5,
    Telephone = 6,
    WaveIn = 7,
    VoiceIn = 8,
};

enum class MixerSource : int {
    Undefined = 0x1000,
    Digital = 0x1001,
    Line = 0x1002,
    Microphone = 0x1003,
    Synthesizer = 0x1004,
    CompactDisc = 0x1005,
    Telephone = 0x1006,
    PcSpeaker = 0x1007,
    WaveOut = 0x1008,
    Auxiliary = 0x1009,
    Analog = 0x100A,
    // No source line: the destination line itself.
    None = 0x100B,
};

// Control types: the volume fader, and the class of all faders.
enum class MixerControlType : std::uint32_t {
    Volume = 0x50030001,
    Mute = 0x20010002,
};

// One control of one line (and the line's mute): values per channel
// between minimum and maximum.
class MixerLine {
public:
    virtual ~MixerLine() = default;
    virtual int channels() const = 0;
    virtual int minimum() const = 0;
    virtual int maximum() const = 0;
    virtual int steps() const = 0;
    // One value per channel; false when they cannot be read or written.
    virtual bool read(std::vector<int>& values) const = 0;
    virtual bool write(const std::vector<int>& values) = 0;
    // 0 when the mute cannot be read.
    virtual int mute() const = 0;
    virtual bool setMute(int value) = 0;
};

// The sound mixer: finds the control of a line by the line's destination,
// its source and the control's type (null when there is none).
class Mixer {
public:
    virtual ~Mixer() = default;
    virtual MixerLine* findLine(MixerDestination destination, MixerSource source,
                                std::uint32_t controlType) = 0;
};

}  // namespace myravia
