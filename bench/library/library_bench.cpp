// Library store load/save and the local media search, each beside the plain
// system operation on the same amount of data.
#include "library/library_store.h"
#include "library/library_tree.h"
#include "library/local_media_search.h"
#include "library/media_list.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using myravia::LibraryStore;
using myravia::LibraryTree;

namespace {

// kFiles / kFolders gives 20 files per folder; kFiles / kStoreFolders gives 2,000 entries per
// playlist.
constexpr int kFiles = 100000;
constexpr int kFolders = 5000;
constexpr int kStoreFolders = 50;

// 100,000 files of 4 KB (sparse) in 5,000 folders, 1,000 of them nested.
const fs::path& mediaTree() {
    // A static lambda result, so the tree is made once and shared by every benchmark that calls
    // mediaTree; leftovers under the same name are removed first.
    static const fs::path root = [] {
        const fs::path r = fs::temp_directory_path() / ("myravia_bench_tree_" + std::to_string(::getpid()));
        fs::remove_all(r);
        static const char* exts[] = {".mp3", ".wma", ".avi", ".wmv", ".txt"};
        for (int f = 0; f < kFolders; ++f) {
            // Folder f goes to d(f/5)/s(f%5): folder 12 is d2/s2, giving 1,000 top folders with 5
            // subfolders each.
            const fs::path dir = r / ("d" + std::to_string(f / 5)) / ("s" + std::to_string(f % 5));
            fs::create_directories(dir);
            for (int i = 0; i < kFiles / kFolders; ++i) {
                // The extension cycles with i % 5, so each folder holds 4 files of each of the
                // five extensions.
                const std::string name = (dir / ("track" + std::to_string(i) + exts[i % 5])).string();
                const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    // Extending an empty file to 4096 bytes allocates no data blocks, so the files
                    // are sparse.
                    if (::ftruncate(fd, 4096) != 0) std::perror("ftruncate");
                    ::close(fd);
                }
            }
        }
        // The root is a static, so the capture-free lambda can still name it; the tree is removed
        // at process exit.
        std::atexit([] { fs::remove_all(root); });
        return r;
    }();
    return root;
}

// A library of 100,000 entries in 50 playlists, naming either the generated
// files or addresses.
std::unique_ptr<LibraryTree> bigLibrary(bool localFiles) {
    auto tree = std::make_unique<LibraryTree>();
    tree->buildDefaultTree();
    // Marked loaded, so the lists are filled directly rather than read from a store.
    tree->setLoaded(true);
    std::vector<std::string> files;
    if (localFiles) {
        for (const auto& e : fs::recursive_directory_iterator(mediaTree())) {
            if (e.is_regular_file()) files.push_back(e.path().string());
        }
    }
    for (int f = 0; f < kStoreFolders; ++f) {
        auto* node = tree->resolvePath("|My Favorites|List " + std::to_string(f) + "|");
        for (int i = 0; i < kFiles / kStoreFolders; ++i) {
            // n numbers the entries across all lists: list 1, entry 1 is n 2001.
            const int n = f * (kFiles / kStoreFolders) + i;
            auto e = std::make_unique<myravia::MediaEntry>();
            // Files are reused in a cycle through n % files.size(); addresses put 12 consecutive
            // tracks in each album, as n / 12.
            e->file = localFiles ? files[static_cast<std::size_t>(n) % files.size()]
                                 : "http://media.test/music/album" + std::to_string(n / 12) + "/track" +
                                       std::to_string(n) + ".mp3";
            e->length = 200 + n % 100;
            e->bitrate = 128;
            e->author = "Artist " + std::to_string(n % 977);
            e->copyright = "Label";
            // Derive runs after every field it may read has been set.
            e->Derive();
            node->folder.append(std::move(e));
        }
    }
    return tree;
}

std::string storePath() {
    return (fs::temp_directory_path() / ("myravia_bench_" + std::to_string(::getpid()) + ".lst")).string();
}

void BM_StoreSave(benchmark::State& state) {
    // Argument 0 stores addresses, argument 1 the generated local files.
    auto tree = bigLibrary(state.range(0) != 0);
    const std::string path = storePath();
    for (auto _ : state) {
        if (LibraryStore::save(*tree, path) != LibraryStore::SaveStatus::Saved)
            state.SkipWithError("save failed");
    }
    // Bytes per second are taken from the size of the last file saved.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove(path);
}

void BM_StoreLoad(benchmark::State& state) {
    const std::string path = storePath();
    // Saved once before timing; each iteration loads it into a fresh default tree.
    LibraryStore::save(*bigLibrary(state.range(0) != 0), path);
    std::size_t entries = 0;
    for (auto _ : state) {
        LibraryTree tree;
        tree.buildDefaultTree();
        LibraryStore::load(tree, path);
        entries = tree.findPath("|My Favorites|List 0|")->folder.size();
    }
    // Should read 2,000 when the load kept every entry of the first list.
    state.counters["entries_in_first_folder"] = static_cast<double>(entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    fs::remove(path);
}

// The same number of bytes through stdio.
void BM_PlainFwrite(benchmark::State& state) {
    const std::string path = storePath();
    // Saving first gives the file a store's size before the plain writes replace it.
    LibraryStore::save(*bigLibrary(false), path);
    // The bytes a save would write, made outside the timed loop.
    const std::string bytes = LibraryStore::serialize(*bigLibrary(false));
    // Argument 1 adds an fsync after each write, for a comparison with a store save that reaches
    // the disk.
    const bool sync = state.range(0) != 0;
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fflush(f);
        if (sync) ::fsync(fileno(f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    fs::remove(path);
}

void BM_PlainFread(benchmark::State& state) {
    const std::string path = storePath();
    LibraryStore::save(*bigLibrary(false), path);
    // Read back in one fread of the whole file per iteration.
    const auto size = fs::file_size(path);
    std::vector<char> buf(size);
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buf.data(), 1, buf.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    fs::remove(path);
}

void BM_SearchWalk(benchmark::State& state) {
    const std::string root = mediaTree().string();
    std::size_t found = 0;
    for (auto _ : state) {
        myravia::LocalMediaSearch search;
        int folders = 0;
        // The counter only ever grows, so the callback always returns true and the walk visits
        // every folder.
        search.setFolderCallback([&folders](const std::string&) { return ++folders > 0; });
        search.search(root);
        found = search.foundCount();
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_FindCommand(benchmark::State& state) {
    // The shell's start-up is part of each run; the output is discarded.
    const std::string cmd = "find " + mediaTree().string() + " -type f > /dev/null";
    for (auto _ : state) {
        // Timed by hand around system(), which is why the registration uses manual time.
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("find failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

// Moves every entry of the big library's lists into its first list.
myravia::MediaFolder& gatherIntoFirstList(myravia::LibraryTree& tree) {
    myravia::MediaFolder& big = tree.findPath("|My Favorites|List 0|")->folder;
    for (int f = 1; f < kStoreFolders; ++f) {
        auto& other = tree.findPath("|My Favorites|List " + std::to_string(f) + "|")->folder;
        while (!other.empty()) big.append(other.take(other.at(0)));
    }
    return big;
}

// Showing a folder of 100,000 entries (the list takes the entries and makes
// the texts of one screenful) and sorting it by each column.
void BM_ListShow(benchmark::State& state) {
    auto tree = bigLibrary(false);
    myravia::MediaFolder& big = gatherIntoFirstList(*tree);
    myravia::MediaList list;
    for (auto _ : state) {
        list.fill(&big);
        for (std::size_t row = 0; row < 40; ++row) {
            for (int c = 0; c < myravia::MediaList::kColumnCount; ++c)
                benchmark::DoNotOptimize(myravia::MediaList::columnText(*list.at(row), c));
        }
    }
    state.counters["entries"] = static_cast<double>(list.size());
}

void BM_ListSort(benchmark::State& state) {
    auto tree = bigLibrary(false);
    myravia::MediaFolder& big = gatherIntoFirstList(*tree);
    myravia::MediaList list;
    // The benchmark argument is the column index; the label shows its heading.
    const int column = static_cast<int>(state.range(0));
    state.SetLabel(myravia::MediaList::heading(column));
    for (auto _ : state) {
        // Filling is left out of the time, so every sort starts from the unsorted fill.
        state.PauseTiming();
        list.fill(&big);
        state.ResumeTiming();
        list.sort(column);
    }
}

}  // namespace

BENCHMARK(BM_ListShow)->Unit(benchmark::kMillisecond);
// One run per column, from 0 to the last.
BENCHMARK(BM_ListSort)->DenseRange(0, myravia::MediaList::kColumnCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSave)->Arg(0)->Arg(1)->ArgName("local_files")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreLoad)->Arg(0)->Arg(1)->ArgName("local_files")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFwrite)->Arg(0)->Arg(1)->ArgName("fsync")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWalk)->Unit(benchmark::kMillisecond);
// Uses the times BM_FindCommand reports itself instead of the loop's wall time.
BENCHMARK(BM_FindCommand)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
