#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Where a media search may go. The system's own trees (/proc, /sys, /dev,
// /run), temporary folders and other people's homes hold nothing of the
// user's: a search never enters them unless the user chose one of them (or a
// folder inside one) as the place to search.
class SearchScope {
public:
    // The folders searched only when chosen: the system trees, the given
    // temporary folders and the other users' homes. Paths are normalised
    // (no trailing "/", no "." or ".." parts); empty ones are dropped.
    static std::vector<std::string> OffLimits(const std::vector<std::string>& temporaryFolders,
                                              const std::vector<std::string>& otherHomes);
    // The off-limits folders a search from root still skips: all but those
    // the root lies in (choosing one is asking for it).
    static std::vector<std::string> SkippedFor(std::string_view root,
                                               const std::vector<std::string>& offLimits);
    // True when path is folder or lies inside it.
    static bool IsInside(std::string_view path, std::string_view folder);
    static std::string Normalise(std::string_view path);

    // This machine: its temporary folders ($TMPDIR, /tmp, /var/tmp) and the
    // homes of the other users (from the user database, and the other folders
    // beside the user's own home).
    static std::vector<std::string> TemporaryFolders();
    static std::vector<std::string> OtherHomes(const std::string& ownHome);
    static std::string OwnHome();
};

}  // namespace myravia
