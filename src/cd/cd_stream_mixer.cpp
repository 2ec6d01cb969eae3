/*
 * Presents the CD stream's volume and mute, held by the CdService, as this Mixer's single line.
 * findLine returns the object itself, and only for the speakers, compact-disc, volume combination.
 */
#include "cd_stream_mixer.h"

namespace myravia {

MixerLine* CdStreamMixer::findLine(MixerDestination destination, MixerSource source,
                                   std::uint32_t controlType) {
    if (destination != MixerDestination::Speakers || source != MixerSource::CompactDisc ||
        controlType != static_cast<std::uint32_t>(MixerControlType::Volume))
        return nullptr;
    return this;
}

bool CdStreamMixer::read(std::vector<int>& values) const {
    values.assign(1, service_.volume());
    return true;
}

bool CdStreamMixer::write(const std::vector<int>& values) {
    // An empty vector fails and writes nothing. Only the first channel's value is used.
    if (values.empty()) return false;
    service_.setVolume(values.front());
    return true;
}

bool CdStreamMixer::setMute(int value) {
    service_.setMuted(value != 0);
    return true;
}

}  // namespace myravia
