#pragma once

#include "media/media_entry.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace myravia {

// The ordered entries of one library node. A folder owns its entries; an
// aggregate folder (All Audio, All Video) only refers to entries that other
// folders own.
class MediaFolder {
public:
    explicit MediaFolder(bool aggregate = false) : aggregate_(aggregate) {}
    ~MediaFolder();
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;

    bool isAggregate() const { return aggregate_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    MediaEntry* at(std::size_t index) const { return entries_[index]; }
    const std::vector<MediaEntry*>& entries() const { return entries_; }

    // Takes ownership (owning folders only).
    MediaEntry* append(std::unique_ptr<MediaEntry> entry);
    MediaEntry* prepend(std::unique_ptr<MediaEntry> entry);
    MediaEntry* insert(std::size_t index, std::unique_ptr<MediaEntry> entry);
    // Adds a reference (aggregates only).
    void appendRef(MediaEntry* entry) { entries_.push_back(entry); }

    // Unlinks the entry; an owning folder hands it back, an aggregate returns null.
    std::unique_ptr<MediaEntry> take(const MediaEntry* entry);
    // Unlinks and frees every entry (an aggregate only forgets them).
    void clear();
    // Replaces the order of the entries with the given one (same set of entries).
    void reorder(const std::vector<MediaEntry*>& order) { entries_ = order; }

    int indexOf(const MediaEntry* entry) const;
    bool hasPlayableEntry() const;
    // Playable entries the library counts as content (not folder entries).
    std::size_t fileEntryCount() const;

private:
    bool aggregate_;
    std::vector<MediaEntry*> entries_;
};

}  // namespace myravia
