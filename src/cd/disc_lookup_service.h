#pragma once

#include <functional>
#include <string>
#include <vector>

namespace myravia {

// The disc's table of contents as the CD database wants it.
struct DiscToc {
    // Start of each track in frames (75 a second), counted from the start of
    // the disc including the 150-frame lead-in.
    std::vector<int> trackOffsets;
    // Start of the lead-out in frames, on the same scale.
    int leadOutOffset = 0;
    std::string devicePath;  // the drive or disc image the table came from
};

// What a lookup gives each track of the list.
struct TrackRecord {
    std::string album;
    std::string genre;
    std::string title;
    std::string artist;
};

// Album, artist and track titles of a disc from the CD database. The CD
// track list asks; the answer comes later on the user-interface thread, so
// the list shows plain track names at once and never waits.
class DiscLookupService {
public:
    virtual ~DiscLookupService() = default;
    // Usable now (connected, a server is set).
    virtual bool prepare() = 0;
    // Records for at most trackCount tracks; empty when the disc is unknown,
    // none was chosen or the lookup failed (its message already shown).
    virtual void lookUpDisc(const DiscToc& toc, int trackCount,
                            std::function<void(std::vector<TrackRecord>)> done) = 0;
    // Artist information for the disc of the last lookup, in the browser pane.
    virtual void showMoreInfo() = 0;
    // The "Edit/View CD" command on the disc of the last lookup.
    virtual void editDisc() = 0;
};

}  // namespace myravia
