/*
 * Searches folders recursively for media files. Each folder's listing is read whole before its
 * entries are filtered. ".", "..", and temporary names are skipped. Unknown types are resolved
 * with lstat. Links to regular files count as files, and other links are dropped. Folders are
 * entered unless hidden, listed as skipped, or on another device. Regular files with a category
 * row above zero are recorded. Cancellation is checked on entering a folder, at each entry through
 * keepGoing, and after each recursive return. Results build up across calls to search() until
 * reset().
 */
#include "local_media_search.h"

#include "base/ascii_text.h"

#include "library/media_category_table.h"

#include <algorithm>
#include <cctype>

#include <dirent.h>
#include <sys/stat.h>

namespace myravia {

namespace {

// Copied out of readdir's storage so the directory handle can be closed before recursing.
struct Listed {
    std::string name;
    unsigned char type;
};

}  // namespace

bool LocalMediaSearch::isTemporary(std::string_view name) {
    // Suffixes are matched without regard to case; for example, "Song.mp3.PART" counts as
    // temporary. A trailing "~" must match exactly.
    return (!name.empty() && name.back() == '~') || endsWithNoCase(name, ".part") ||
           endsWithNoCase(name, ".partial") || endsWithNoCase(name, ".crdownload") ||
           endsWithNoCase(name, ".tmp");
}

void LocalMediaSearch::reset() {
    results_.clear();
    cancelled_ = false;
    sincePoll_ = 0;
}

bool LocalMediaSearch::keepGoing() {
    if (cancelled_) return false;
    // The poll callback runs once per 256 entries, counted across folders. A false answer cancels
    // the walk for good, until reset().
    if (++sincePoll_ >= kPollInterval) {
        sincePoll_ = 0;
        if (poll_ && !poll_()) cancelled_ = true;
    }
    return !cancelled_;
}

bool LocalMediaSearch::search(const std::string& root) {
    if (cancelled_) return false;
    std::string start = root;
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    struct stat st {};
    // A root that does not exist is not treated as a cancel, so the caller goes on to its next
    // root.
    if (::stat(start.c_str(), &st) != 0) return true;  // nothing to list
    // Stored for the stayOnVolume device checks made on each sub-folder.
    rootDevice_ = st.st_dev;
    searchFolder(start);
    return !cancelled_;
}

void LocalMediaSearch::searchFolder(const std::string& folder) {
    if (cancelled_) return;
    if (onFolder_ && !onFolder_(folder)) {
        cancelled_ = true;
        return;
    }
    // The listing is read whole first, so only one directory handle is open
    // however deep the walk goes.
    std::vector<Listed> listed;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* d = ::readdir(dir)) listed.push_back({d->d_name, d->d_type});
        ::closedir(dir);
    } else {
        return;  // a folder that cannot be listed contributes nothing
    }
    // Example: folder "/" gives "/a", and folder "/m" gives "/m/a".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    for (const Listed& item : listed) {
        if (!keepGoing()) return;
        if (item.name == "." || item.name == "..") continue;
        if (isTemporary(item.name)) continue;
        std::string path = prefix + item.name;
        unsigned char type = item.type;
        // Some file systems report DT_UNKNOWN. lstat recovers the type without following links, so
        // links still reach the check below.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0) continue;
            type = S_ISDIR(st.st_mode)   ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
        }
        if (type == DT_LNK) {
            // Links to folders are not followed (they can loop); links to
            // files count as the files.
            struct stat st {};
            // stat follows the link. A broken link, or one to anything but a regular file, is
            // skipped.
            if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            type = DT_REG;
        }
        if (type == DT_DIR) {
            if (isHidden(item.name)) continue;
            if (std::find(skipped_.begin(), skipped_.end(), path) != skipped_.end()) continue;
            if (stayOnVolume_) {
                struct stat st {};
                // A folder whose st_dev differs from the root's has another file system mounted on
                // it.
                if (::lstat(path.c_str(), &st) != 0 || st.st_dev != rootDevice_) continue;
            }
            searchFolder(path);
            if (cancelled_) return;
            continue;
        }
        if (type != DT_REG) continue;
        // Matched on the bare name, since only the extension decides the category row.
        const int row = MediaCategoryTable::findRow(item.name);
        if (row > 0) results_.push_back({std::move(path), row});
    }
}

}  // namespace myravia
