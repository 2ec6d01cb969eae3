#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cd/disc_lookup_service.h"
#include "media/media_entry.h"

namespace myravia {

class CdAudioDevice;

// What the Audio CD folder lists: one entry per audio track of the disc in
// the drive, named "Track01".. with the artist "Unknown" until the disc
// lookup gives titles.
class CdTrackList {
public:
    struct Disc {
        bool ok = false;
        std::string error;  // why there is nothing to list
        std::vector<std::unique_ptr<MediaEntry>> entries;
        DiscToc toc;
        int trackCount = 0;  // every track of the disc, audio or not
    };

    static constexpr const char* kUnknownArtist = "Unknown";

    // Opens the device when it is not open (and closes it again after), and
    // reads its table. A disc without audio tracks gives no entries.
    static Disc ReadDisc(CdAudioDevice& device);
    // The entry of a track without a lookup result.
    static std::unique_ptr<MediaEntry> PlainEntry(int track, int lengthSeconds);
    // Titles, artist and album from a lookup, track by track; entries beyond
    // the records keep their plain names. The entries are named by track
    // number in their file ("Track03"), whatever order they are in.
    static void ApplyLookup(const std::vector<MediaEntry*>& entries, const std::vector<TrackRecord>& records);
    // "%.02d:%.02d" of minutes and seconds; empty for 0.
    static std::string LengthText(int seconds);
};

}  // namespace myravia
