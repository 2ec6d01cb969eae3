/*
 * Builds the Audio CD folder's entries, and the disc's table of contents for lookup, from the
 * device's track table. Lookup records later rename and title those entries. ReadDisc leaves the
 * device open or closed, as it found it.
 */
#include "cd_track_list.h"

#include <cstdio>

#include "cd/cd_audio_device.h"
#include "media/track_address.h"
#include "media/cd_time.h"

namespace myravia {

std::unique_ptr<MediaEntry> CdTrackList::PlainEntry(int track, int lengthSeconds) {
    auto entry = std::make_unique<MediaEntry>();
    entry->file = TrackAddress::Name(track, false);
    entry->title = entry->file;
    entry->location = entry->file;
    entry->author = kUnknownArtist;
    entry->extension = "cda";
    entry->flags = MediaEntry::kCdTrack;
    entry->length = lengthSeconds;
    return entry;
}

CdTrackList::Disc CdTrackList::ReadDisc(CdAudioDevice& device) {
    Disc disc;
    // Remembers whether this call opened the device, so that only then is it closed again at the
    // end.
    const bool ownOpen = !device.IsOpen();
    if (ownOpen && !device.Open()) {
        disc.error = device.LastError();
        return disc;
    }
    CdService& service = device.Service();
    disc.trackCount = device.TrackCount();
    disc.toc.devicePath = service.devicePath();
    for (int t = 1; t <= disc.trackCount; ++t) {
        // Every track, audio or not, goes into the table of contents, shifted by the lead-in, so
        // the table describes the whole disc. Only audio tracks become entries.
        disc.toc.trackOffsets.push_back(service.trackStart(t) + CdTime::kLeadIn);
        if (!service.isAudioTrack(t)) continue;
        disc.entries.push_back(PlainEntry(t, CdTime::SecondsOfMsf(device.TrackLength(t))));
    }
    disc.toc.leadOutOffset = service.leadOut() + CdTime::kLeadIn;
    if (ownOpen) device.Close();
    if (disc.entries.empty()) {
        disc.error = "The disc in the drive holds no audio tracks.";
        return disc;
    }
    disc.ok = true;
    return disc;
}

void CdTrackList::ApplyLookup(const std::vector<MediaEntry*>& entries,
                              const std::vector<TrackRecord>& records) {
    for (MediaEntry* entry : entries) {
        if (!entry || !(entry->flags & MediaEntry::kCdTrack)) continue;
        // The track number is read back from the entry's file name, so entries in any order meet
        // their own record. For example, track 4 uses records[3].
        const int track = TrackAddress::Parse(entry->file);
        if (track < 1 || track > static_cast<int>(records.size())) continue;
        const TrackRecord& r = records[static_cast<std::size_t>(track - 1)];
        entry->file = TrackAddress::Name(track, true);
        entry->location = entry->file;
        entry->title = r.title;
        entry->author = r.artist;
        entry->copyright = r.album;
    }
}

std::string CdTrackList::LengthText(int seconds) {
    if (seconds <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.02d:%.02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace myravia
