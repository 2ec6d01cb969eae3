#pragma once

#include "library/metadata_reader.h"

// The player's header probe (libavformat, in the media module) fills the
// library's metadata; without the module the library works with no fill.
#if __has_include("platform/media_module.h")
#include "platform/media_module.h"
#define MYRAVIA_HAS_HEADER_PROBE 1

namespace myravia {

class HeaderProbeMetadataReader : public MetadataReader {
public:
    bool read(const std::string& file, MediaMetadata& out) override {
        MediaHeaderFacts facts;
        if (!MediaModule::ProbeHeader(file, facts)) return false;
        if (facts.lengthSeconds) out.length = *facts.lengthSeconds;
        if (facts.bitrateKbps) out.bitrate = *facts.bitrateKbps;
        if (facts.author) out.author = *facts.author;
        if (facts.copyright) out.copyright = *facts.copyright;
        if (facts.title) out.title = *facts.title;
        if (facts.album) out.album = *facts.album;
        return true;
    }
};

}  // namespace myravia
#endif
