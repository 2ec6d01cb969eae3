/*
 * Keeps the display order of one folder's entries as a vector of entry pointers, separate from the
 * folder's own order, and turns each entry into the text of a column. fill loads the pointers and
 * clears every playing mark. sort, moveUp and moveDown then rearrange the vector and set
 * resorted_, which stays true until the next fill or clear. Sorting reuses the column texts, so a
 * cell and its sort key agree, except numeric columns, which compare raw numbers.
 */
#include "media_list.h"

#include "library/media_folder.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <sys/stat.h>

namespace myravia {

namespace {

// Indexed by the Column enum, so the order here must match it; the declared size ties the array's
// length to kColumnCount.
constexpr const char* kHeadings[MediaList::kColumnCount] = {"Name",      "Ext",        "Length",   "Bitrate",
                                                            "Size",      "Play Count", "Location", "Author",
                                                            "Copyright", "Loop",       "Album"};

// True only for a local-file entry whose path names a regular file at this moment; URLs and
// directories give false. Every Size cell calls this, so each paint of that column stats the file.
bool existsNow(const MediaEntry& e) {
    if (!(e.flags & MediaEntry::kLocalFile)) return false;
    struct stat st {};
    return ::stat(e.file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Minutes and seconds, each at least two digits: 125 gives "02:05" and 3725 gives "62:05". Zero
// gives empty text, which an ascending text sort puts before every timed entry.
std::string lengthText(std::int32_t seconds) {
    if (seconds == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.02d:%.02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace

// A column outside the enum gets an empty heading instead of a read past the table.
const char* MediaList::heading(int column) {
    return column >= 0 && column < kColumnCount ? kHeadings[column] : "";
}

std::string MediaList::columnText(const MediaEntry& e, int column) {
    char buf[32];
    switch (column) {
    case kName: return e.IsFolderEntry() ? e.title : e.ShownTitle();
    case kExt: return e.extension;
    case kLength: return lengthText(e.length);
    case kBitrate:
        // A zero bitrate leaves the cell empty; 128 gives "128Kbps".
        if (e.bitrate == 0) return {};
        std::snprintf(buf, sizeof buf, "%dKbps", e.bitrate);
        return buf;
    // Folder entries read "Folder"; a local file that exists shows its stored size, so sizeKB 2048
    // gives "2048KB"; a URL reads "Unknown"; anything else, such as a missing local file, reads
    // "0KB".
    case kSize:
        if (e.IsFolderEntry()) return "Folder";
        if (existsNow(e)) {
            std::snprintf(buf, sizeof buf, "%dKB", e.sizeKB);
            return buf;
        }
        if (e.flags & MediaEntry::kUrl) return "Unknown";
        return "0KB";
    case kPlayCount: return std::to_string(e.playCount);
    case kLocation: return e.location;
    case kAuthor: return e.author;
    case kCopyright: return e.copyright;
    case kLoop: return std::to_string(e.LoopCount());
    case kAlbum: return e.album;
    default: return {};
    }
}

std::string MediaList::fullPath(const MediaEntry& e) {
    if (e.IsFolderEntry()) return e.title;
    // The file itself: the name shown may be a tagged title or a playlist's.
    return e.file;
}

// A null folder empties the list. Every entry's playing mark is cleared, so a row turns green only
// after the queue marks it again.
void MediaList::fill(const MediaFolder* folder) {
    folder_ = folder;
    entries_ = folder ? folder->entries() : std::vector<MediaEntry*>{};
    for (MediaEntry* e : entries_) e->playing = 0;
    resorted_ = false;
}

void MediaList::clear() {
    folder_ = nullptr;
    entries_.clear();
    resorted_ = false;
}

// Linear search by pointer; -1 when the entry is not listed.
int MediaList::indexOf(const MediaEntry* entry) const {
    const auto it = std::find(entries_.begin(), entries_.end(), entry);
    return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

// Removes every copy of the pointer and does nothing when it is absent.
void MediaList::remove(const MediaEntry* entry) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

void MediaList::sort(int column) {
    // An invalid column changes neither the direction nor the sort column.
    if (column < 0 || column >= kColumnCount) return;
    // The direction flips on every call whatever the column: the first sort is ascending, and a
    // second one on any column is descending.
    ascending_ = !ascending_;
    sortColumn_ = column;
    const bool up = ascending_;
    // Folder entries first in either direction, each group sorted by the column.
    const bool numeric = column == kBitrate || column == kSize || column == kPlayCount || column == kLoop;
    struct Keyed {
        bool file;
        long long number;
        std::string text;
        MediaEntry* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries_.size());
    for (MediaEntry* e : entries_) {
        Keyed k{!e->IsFolderEntry(), 0, {}, e};
        if (numeric) {
            k.number = column == kBitrate     ? e->bitrate
                       : column == kSize      ? e->sizeKB
                       : column == kPlayCount ? e->playCount
                                              : e->LoopCount();
        } else {
            // Length compares as it is displayed.
            k.text = column == kLength ? lengthText(e->length) : columnText(*e, column);
        }
        keyed.push_back(std::move(k));
    }
    // Stable, so entries with equal keys keep their previous relative order. The file flag is
    // compared before the direction applies, so folder entries lead both ways.
    std::stable_sort(keyed.begin(), keyed.end(), [up, numeric](const Keyed& a, const Keyed& b) {
        if (a.file != b.file) return !a.file;
        const int c = numeric ? (a.number < b.number   ? -1
                                 : a.number > b.number ? 1
                                                       : 0)
                              : ::strcasecmp(a.text.c_str(), b.text.c_str());
        return up ? c < 0 : c > 0;
    });
    // keyed holds one element per entry, so every slot is rewritten.
    for (std::size_t i = 0; i < keyed.size(); ++i) entries_[i] = keyed[i].entry;
    resorted_ = true;
}

int MediaList::moveUp(int row) {
    // Row 0 cannot move up; out-of-range rows give -1 and change nothing.
    if (row <= 0 || row >= static_cast<int>(entries_.size())) return -1;
    // A folder entry never moves, and no file passes above a folder entry.
    if (entries_[row]->IsFolderEntry() || entries_[row - 1]->IsFolderEntry()) return -1;
    std::swap(entries_[row], entries_[row - 1]);
    resorted_ = true;  // the new order waits for Save
    return row - 1;
}

int MediaList::moveDown(int row) {
    if (row < 0 || row + 1 >= static_cast<int>(entries_.size())) return -1;
    // A folder entry never moves down, and the last row cannot move.
    if (entries_[row]->IsFolderEntry()) return -1;
    std::swap(entries_[row], entries_[row + 1]);
    resorted_ = true;
    return row + 1;
}

}  // namespace myravia
