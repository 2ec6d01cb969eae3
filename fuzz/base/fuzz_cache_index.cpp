// Loads hostile cache indexes: records are decoded, re-encoded and read back
// the same, and loading never touches anything outside the cache folder.
#include "base/download_cache.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace myravia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Each decoded record that encodes to something must decode back to exactly one record with
    // the same address and local file, else the run aborts.
    for (const CacheEntry& e : DownloadCache::DecodeRecords(bytes)) {
        const std::string again = DownloadCache::EncodeRecord(e);
        if (again.empty()) continue;
        const auto back = DownloadCache::DecodeRecords(again);
        if (back.size() != 1 || back[0].address != e.address || back[0].localFile != e.localFile)
            std::abort();
    }

    // Static, so the folder is chosen once per process; the pid keeps parallel fuzz processes
    // apart.
    static const fs::path root =
        fs::temp_directory_path() / ("myravia_fuzz_cache_" + std::to_string(::getpid()));
    static const fs::path canary = root / "canary";
    fs::create_directories(root / "Cache");
    // The canary lies outside Cache, beside a temporary file inside it and the input written as
    // the index.
    std::ofstream(canary) << "x";
    std::ofstream(root / "Cache" / "mvtmp_1") << "x";
    std::ofstream(root / "Cache" / "mvCache.csf", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(size));
    std::mutex lock;
    DownloadCache cache((root / "Cache").string(), lock);
    cache.LoadCacheIndex(1700000000);
    cache.SaveCacheIndex();
    // Loading or saving the index must not have removed the canary outside the cache folder.
    if (!fs::exists(canary)) std::abort();
    return 0;
}
