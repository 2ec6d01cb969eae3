/*
 * Acts as both the mixer and its only line. findLine returns this object only for the configured
 * destination and source when volume is asked for. The line's channel values, range and mute live
 * in public fields.
 */
#pragma once

#include <vector>

#include "engines/mixer.h"

namespace myravia::test {

// A sound mixer with one line: the destination and source it stands for,
// its channels' values, its range and its mute. Every write is recorded.
class FakeMixer : public Mixer, public MixerLine {
public:
    MixerDestination destination = MixerDestination::Speakers;
    MixerSource source = MixerSource::CompactDisc;
    std::vector<int> values{0, 0};
    // Integer division makes stepCount 65535 / 1024 = 63.
    int low = 0, high = 65535, stepCount = 65535 / 1024;
    int muteValue = 0;
    // When false, read fails and leaves out untouched.
    bool readable = true;
    std::vector<std::vector<int>> writes;

    MixerLine* findLine(MixerDestination d, MixerSource s, std::uint32_t controlType) override {
        if (d != destination || s != source ||
            controlType != static_cast<std::uint32_t>(MixerControlType::Volume))
            return nullptr;
        return this;
    }
    int channels() const override { return static_cast<int>(values.size()); }
    int minimum() const override { return low; }
    int maximum() const override { return high; }
    int steps() const override { return stepCount; }
    bool read(std::vector<int>& out) const override {
        if (!readable) return false;
        out = values;
        return true;
    }
    // Always succeeds; the channel count follows the size of the vector written.
    bool write(const std::vector<int>& in) override {
        values = in;
        writes.push_back(in);
        return true;
    }
    int mute() const override { return muteValue; }
    // Always succeeds, and is not recorded in writes.
    bool setMute(int v) override {
        muteValue = v;
        return true;
    }
};

}  // namespace myravia::test
