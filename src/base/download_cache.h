#pragma once

#include "cache_entry.h"

#include <cstddef>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The download cache: numbered files "mvtmp_N" in the cache folder and the
// index "mvCache.csf" that says which address each came from. The index, the
// next number and the reuse slot are guarded by the process's shared lock.
class DownloadCache {
public:
    static constexpr const char* kIndexName = "mvCache.csf";
    static constexpr const char* kFilePrefix = "mvtmp_";
    static constexpr std::time_t kLifetimeSeconds = 1209600;  // 14 days
    static constexpr int kNumberLimit = 999999;

    DownloadCache(std::string folder, std::mutex& sharedLock);

    const std::string& Folder() const { return folder_; }
    std::string IndexPath() const;

    // Reads the index at start-up, dropping expired and vanished entries, and
    // removes the index file (it is written again at exit).
    void LoadCacheIndex();
    void LoadCacheIndex(std::time_t now);
    // Writes every entry whose file still exists. Returns false when nothing could be written.
    bool SaveCacheIndex();
    // Deletes every "mvtmp_" file in the cache folder.
    void ClearTemporaryFiles();
    // Takes the lock; returns the next numbered file path and counts up.
    std::string AllocateCacheFile();
    // When numbering nears its limit, drops every cached file and starts again at 1.
    bool CheckNumberingOverflow();
    // The options sheet's "Delete Files": index file, cached files, index and numbering.
    void DeleteEverything();

    // Index access for the download threads and the guide; call under lock().
    std::mutex& Lock() { return lock_; }
    std::vector<CacheEntry>& Entries() { return entries_; }
    int& NextNumber() { return nextNumber_; }
    bool& ReuseFlag() { return reuseFlag_; }
    std::string& ReusePath() { return reusePath_; }

    // Locked helpers.
    void Append(CacheEntry entry);
    bool Find(std::string_view address, CacheEntry& out);
    std::vector<CacheEntry> Snapshot();

    // The record format, exposed for tests and fuzzing.
    static std::string EncodeRecord(const CacheEntry& entry);
    // Parses records from bytes; stops at the first damaged header or short body.
    static std::vector<CacheEntry> DecodeRecords(std::string_view bytes);
    // True when path names a plain file inside folder (no "..", no links out).
    static bool IsInsideFolder(const std::string& folder, const std::string& path);

private:
    void EnsureFolder() const;
    static int NumberOf(const std::string& localFile);

    std::string folder_;
    std::mutex& lock_;
    std::vector<CacheEntry> entries_;
    int nextNumber_ = 1;
    bool reuseFlag_ = false;
    std::string reusePath_;
};

}  // namespace myravia
