#pragma once

#include "library/library_tree.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace myravia {

// Reads and writes the library store "Tree.lst": every version from 0 to 5
// is read, version 5 ("@5": version 4 with each entry's tagged title and
// album) is written. A save replaces the store whole
// (FileReplacer), so a failed or interrupted save leaves the old store.
class LibraryStore {
public:
    enum class LoadStatus {
        Loaded,          // read (completely or up to a damaged record)
        AlreadyLoaded,   // nothing done
        NotFound,        // no store yet: default tree, first-run prompt allowed again
        AccessDenied,    // left not loaded, so it is never overwritten
        OpenFailed,      // another cause: default tree, marked loaded
        UnknownVersion,  // nothing read, default tree, marked loaded
        ReadFailed,      // the file opened but reading it failed: left not loaded,
                         // so a store the disk could not give back is never overwritten
    };
    enum class SaveStatus { Saved, NotLoaded, DiskFull, AccessDenied, Failed };

    // Progress while loading: bytes consumed of the file's size.
    using Progress = std::function<void(std::uint64_t position, std::uint64_t size)>;

    // Loads the store at path into a tree that holds the default tree.
    static LoadStatus load(LibraryTree& tree, const std::string& path, const Progress& progress = {});
    // Loads store bytes already in memory (what load does after opening).
    static LoadStatus loadBytes(LibraryTree& tree, const unsigned char* data, std::size_t size,
                                const Progress& progress = {});
    // What load does when the store cannot be opened (errno value).
    static LoadStatus openFailed(LibraryTree& tree, int errorNumber);

    // The bytes of the "@5" store for the tree and its view state.
    static std::string serialize(const LibraryTree& tree);
    static SaveStatus save(const LibraryTree& tree, const std::string& path);

    // The message box text for a failure, or null when it is silent.
    static const char* message(LoadStatus status);
    static const char* message(SaveStatus status);
};

}  // namespace myravia
