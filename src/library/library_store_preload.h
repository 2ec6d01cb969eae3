#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "library/library_store.h"
#include "library/library_tree.h"

namespace myravia {

// The library store read on a worker ahead of its first use. What was read is
// handed over only while the file is the one that was read: another player's
// save replaces it (a new inode), and any write moves its size or time.
class LibraryStorePreload {
public:
    struct Reading {
        std::unique_ptr<LibraryTree> tree;
        LibraryStore::LoadStatus status = LibraryStore::LoadStatus::Loaded;
    };

    // Starts reading path on a worker; nothing when a reading was started.
    void Start(const std::string& path);
    bool Started() const { return pending_.valid(); }
    // The reading has finished and waits to be taken.
    bool Ready() const;
    // Waits for the reading and gives it up: empty when none was started, it
    // failed, or the file changed since.
    std::optional<Reading> Take();

private:
    using Stamp = std::optional<std::array<std::int64_t, 3>>;
    // The file's inode, size and change time; none when there is no file.
    static Stamp StampOf(const std::string& path);

    struct Done {
        Reading reading;
        Stamp stamp;
    };
    std::string path_;
    std::future<Done> pending_;
};

}  // namespace myravia
