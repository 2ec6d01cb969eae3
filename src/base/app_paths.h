#pragma once

#include <string>
#include <vector>

namespace myravia {

// Answers every "beside the program" question of the player: where writable
// files go (per-user data and cache folders) and where read-only assets are
// found (the user's data folder first, then the installed share folder, then
// the source tree's share folder for runs from a build directory).
class AppPaths {
public:
    // Per-user data folder: "Tree.lst", "PLAYER.LOG". Created on demand.
    static std::string dataDir();
    // The download cache folder ("Cache" inside the per-user cache location).
    static std::string cacheDir();
    // Folders searched for read-only assets, most specific first.
    static std::vector<std::string> assetDirs();
    // First existing file named relative to an asset folder; empty when none.
    static std::string findAsset(const std::string& relativeName);
    // The folder that stands for "the program's own folder" when no skin folder is set.
    static std::string programFolder();
    // Per-user runtime folder (sockets, lock files of running players), one
    // only the user can reach: the desktop's when it is such a folder, else
    // "myravia-<uid>" in the temporary folder, else "myravia-runtime" in the
    // user's cache folder, made here. Empty when none of them is private; a refused
    // folder is named on stderr.
    static std::string runtimeDir();

    // Tests point every folder at a scratch directory.
    static void overrideRoot(const std::string& root);
};

}  // namespace myravia
