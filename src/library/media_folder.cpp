/*
 * Keeps an ordered vector of raw entry pointers whose ownership depends on the aggregate flag. An
 * owning folder deletes its entries in clear and in the destructor, and take hands an entry back
 * as a unique_ptr. An aggregate only drops its pointers. The insertion methods release the
 * unique_ptr into the vector and return the raw pointer, so the caller can keep using the entry.
 */
#include "media_folder.h"

#include <algorithm>

namespace myravia {

MediaFolder::~MediaFolder() { clear(); }

MediaEntry* MediaFolder::append(std::unique_ptr<MediaEntry> entry) {
    entries_.push_back(entry.release());
    return entries_.back();
}

MediaEntry* MediaFolder::prepend(std::unique_ptr<MediaEntry> entry) { return insert(0, std::move(entry)); }

MediaEntry* MediaFolder::insert(std::size_t index, std::unique_ptr<MediaEntry> entry) {
    // An index past the end is clamped, so insert(99, e) on a three-entry folder appends.
    if (index > entries_.size()) index = entries_.size();
    MediaEntry* raw = entry.release();
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), raw);
    return raw;
}

std::unique_ptr<MediaEntry> MediaFolder::take(const MediaEntry* entry) {
    const auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return nullptr;
    MediaEntry* raw = *it;
    entries_.erase(it);
    // An aggregate never owned the entry, so it is only unlinked; wrapping the pointer would
    // delete an entry that another folder still owns.
    if (aggregate_) return nullptr;
    return std::unique_ptr<MediaEntry>(raw);
}

void MediaFolder::clear() {
    if (!aggregate_) {
        for (MediaEntry* e : entries_) delete e;
    }
    entries_.clear();
}

int MediaFolder::indexOf(const MediaEntry* entry) const {
    const auto it = std::find(entries_.begin(), entries_.end(), entry);
    return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

bool MediaFolder::hasPlayableEntry() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const MediaEntry* e) { return e->IsPlayable(); });
}

std::size_t MediaFolder::fileEntryCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const MediaEntry* e) { return !e->IsFolderEntry(); }));
}

}  // namespace myravia
