// Loading and saving a cache index of 10,000 entries, beside a plain read and
// write of the same bytes as the baseline.
#include "base/download_cache.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace myravia;

namespace {

// Entry count; BM_LoadIndex fails the run when a load keeps fewer than this.
constexpr int kEntries = 10000;
// A fixed clock, passed to LoadCacheIndex and used for the entries' dates (a day and an hour
// before it), so that loading does not depend on the real time.
const std::time_t kNow = 1700000000;

// Builds, under a temp folder named by the process id, a one-byte file for each entry, and keeps
// the concatenated encoded records of all the entries as the index bytes.
struct Fixture {
    fs::path folder;
    std::string indexBytes;
    Fixture() {
        folder = fs::temp_directory_path() / ("myravia_bench_cache_" + std::to_string(::getpid())) / "Cache";
        fs::create_directories(folder);
        for (int i = 1; i <= kEntries; ++i) {
            const fs::path f = folder / ("mvtmp_" + std::to_string(i));
            std::ofstream(f) << "x";
            CacheEntry e;
            e.address = "http://guide.myravia.example/v2/movies/clip" + std::to_string(i) + ".swf";
            e.localFile = f.string();
            e.lastModified = CacheTime::fromLocalTimeT(kNow - 86400);
            e.serverDate = CacheTime::fromLocalTimeT(kNow - 3600);
            indexBytes += DownloadCache::EncodeRecord(e);
        }
    }
    // Removes the process-id folder, which is the parent of Cache, with everything in it.
    ~Fixture() { fs::remove_all(folder.parent_path()); }
    // Rewrites mvCache.csf from the kept bytes, so each run starts from the same index.
    void writeIndex() const { std::ofstream(folder / "mvCache.csf", std::ios::binary) << indexBytes; }
};

// A function-local static: built on first use, shared by all benchmarks, destroyed at exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadIndex(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Writing the index and making the cache are left out of the time, so only LoadCacheIndex
        // is measured; the lock is declared first, so it outlives the cache.
        state.PauseTiming();
        f.writeIndex();
        std::mutex lock;
        DownloadCache cache(f.folder.string(), lock);
        state.ResumeTiming();
        cache.LoadCacheIndex(kNow);
        benchmark::DoNotOptimize(cache.Entries().size());
        if (cache.Entries().size() != kEntries) state.SkipWithError("entries lost");
    }
}

// Loaded once; each iteration saves the same 10,000 entries again.
void BM_SaveIndex(benchmark::State& state) {
    Fixture& f = fixture();
    f.writeIndex();
    std::mutex lock;
    DownloadCache cache(f.folder.string(), lock);
    cache.LoadCacheIndex(kNow);
    for (auto _ : state) cache.SaveCacheIndex();
}

void BM_BaselineReadSameBytes(benchmark::State& state) {
    Fixture& f = fixture();
    f.writeIndex();
    std::string buffer(f.indexBytes.size(), '\0');
    for (auto _ : state) {
        std::FILE* in = std::fopen((f.folder / "mvCache.csf").c_str(), "rb");
        // The whole index in one fread into a buffer sized in advance.
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), in));
        std::fclose(in);
    }
}

void BM_BaselineWriteSameBytes(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Written to baseline.bin, so the index file stays as writeIndex left it.
        std::FILE* out = std::fopen((f.folder / "baseline.bin").c_str(), "wb");
        std::fwrite(f.indexBytes.data(), 1, f.indexBytes.size(), out);
        std::fflush(out);
        ::fsync(fileno(out));
        std::fclose(out);
    }
}

// Loading must look at every cached file; this is the floor for that.
void BM_BaselineStatEachFile(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i <= kEntries; ++i) {
            std::error_code ec;
            // The error_code overload does not throw; the bool result adds 0 or 1.
            found += fs::is_regular_file(f.folder / ("mvtmp_" + std::to_string(i)), ec);
        }
        benchmark::DoNotOptimize(found);
    }
}

}  // namespace

// Benchmarks run in the order they are registered here.
BENCHMARK(BM_BaselineStatEachFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
