#pragma once

#include "library/metadata_reader.h"

// The player's header probe (libavformat) fills the library's metadata once
// it is part of the build; without it the library works with no fill.
#if __has_include("platform/media_header_probe.h")
#include "platform/media_header_probe.h"
#define MYRAVIA_HAS_HEADER_PROBE 1

namespace myravia {

class HeaderProbeMetadataReader : public MetadataReader {
public:
    bool read(const std::string& file, MediaMetadata& out) override {
        MediaHeaderFacts facts;
        if (!MediaHeaderProbe::Probe(file, facts)) return false;
        if (facts.lengthSeconds) out.length = *facts.lengthSeconds;
        if (facts.bitrateKbps) out.bitrate = *facts.bitrateKbps;
        if (facts.author) out.author = *facts.author;
        if (facts.copyright) out.copyright = *facts.copyright;
        return true;
    }
};

}  // namespace myravia
#endif
