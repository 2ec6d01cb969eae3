#pragma once

#include "media/media_entry.h"

#include <cstddef>
#include <vector>
#include <string>
#include <vector>

namespace myravia {

class MediaFolder;

// What one library list shows: the shown folder's entries in display order
// (folder entries included), the column texts, sorting by a column and the
// order commands. The folder itself keeps its order until the list is saved.
class MediaList {
public:
    enum Column {
        kName = 0,
        kExt,
        kLength,
        kBitrate,
        kSize,
        kPlayCount,
        kLocation,
        kAuthor,
        kCopyright,
        kLoop,
        kAlbum,
        kColumnCount
    };

    static const char* heading(int column);
    static bool rightAligned(int column) { return column == kPlayCount || column == kLoop; }
    // The text a cell shows. Size looks at the file as it is now.
    static std::string columnText(const MediaEntry& entry, int column);
    // The entry's file (path or address); the name alone for a folder entry.
    static std::string fullPath(const MediaEntry& entry);

    // Shows a folder: its entries in folder order, nothing sorted.
    void fill(const MediaFolder* folder);
    void clear();
    const MediaFolder* folder() const { return folder_; }
    std::size_t size() const { return entries_.size(); }
    MediaEntry* at(std::size_t row) const { return entries_[row]; }
    const std::vector<MediaEntry*>& entries() const { return entries_; }
    int indexOf(const MediaEntry* entry) const;
    // The entry leaves the list (it was deleted from the folder).
    void remove(const MediaEntry* entry);
    // Entries for which pred holds leave the list; true when any did.
    template <class Pred>
    bool removeIf(Pred pred) {
        const auto before = entries_.size();
        std::erase_if(entries_, [&pred](const MediaEntry* e) { return pred(e); });
        return entries_.size() != before;
    }

    // Sorts by a column; each call reverses the direction of the one before.
    // Folder entries stay ahead of every file entry.
    void sort(int column);
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Sorted or moved since filled: the list order differs from the folder.
    bool resorted() const { return resorted_; }

    // Swap with the neighbour; the new row of the moved entry, or -1 when
    // nothing moved.
    int moveUp(int row);
    int moveDown(int row);

private:
    const MediaFolder* folder_ = nullptr;
    std::vector<MediaEntry*> entries_;
    int sortColumn_ = -1;
    bool ascending_ = false;  // the first sort goes up
    bool resorted_ = false;
};

}  // namespace myravia
