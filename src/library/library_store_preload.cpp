/*
 * Reads the library store on a std::async worker and hands the tree over only if the file still
 * has the stamp taken just before reading. Start launches at most one reading, Ready polls without
 * waiting, and Take waits, consumes the future and returns empty for a tree left not loaded or a
 * changed stamp.
 */
#include "library_store_preload.h"

#include <chrono>

#include <sys/stat.h>

namespace myravia {

LibraryStorePreload::Stamp LibraryStorePreload::StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // Modification time as nanoseconds, so 2 s and 5 ns give 2000000005.
    return std::array<std::int64_t, 3>{
        static_cast<std::int64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void LibraryStorePreload::Start(const std::string& path) {
    if (pending_.valid()) return;
    path_ = path;
    pending_ = std::async(std::launch::async, [path] {
        Done done;
        done.stamp = StampOf(path);
        done.reading.tree = std::make_unique<LibraryTree>();
        done.reading.status = LibraryStore::load(*done.reading.tree, path);
        return done;
    });
}

bool LibraryStorePreload::Ready() const {
    return pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<LibraryStorePreload::Reading> LibraryStorePreload::Take() {
    if (!pending_.valid()) return std::nullopt;
    // get leaves the future invalid, so Started turns false and Start may launch again.
    Done done = pending_.get();
    // A store that could not be read is read again by the caller, to report it.
    if (!done.reading.tree->isLoaded() || done.stamp != StampOf(path_)) return std::nullopt;
    return std::move(done.reading);
}

}  // namespace myravia
