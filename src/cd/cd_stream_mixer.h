#pragma once

#include "engines/mixer.h"
#include "media/cd_service.h"

namespace myravia {

// The mixer of the CD's sound. The disc plays digitally through our own
// stream, so its "line" is that stream's volume and mute, not the sound
// card's: the speakers destination with the compact-disc source and its
// volume control, one channel from 0 to 100.
class CdStreamMixer : public Mixer, private MixerLine {
public:
    explicit CdStreamMixer(CdService& service) : service_(service) {}

    MixerLine* findLine(MixerDestination destination, MixerSource source, std::uint32_t controlType) override;

private:
    int channels() const override { return 1; }
    int minimum() const override { return 0; }
    int maximum() const override { return 100; }
    int steps() const override { return 100; }
    bool read(std::vector<int>& values) const override;
    bool write(const std::vector<int>& values) override;
    int mute() const override { return service_.muted() ? 1 : 0; }
    bool setMute(int value) override;

    CdService& service_;
};

}  // namespace myravia
