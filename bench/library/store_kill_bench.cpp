// Kills a process with SIGKILL at random moments while it saves the library
// store, the settings tree and the cache index, over and over, alternating
// two distinguishable versions of each; after every kill the three files are
// read back with the player's own readers and must each hold one version
// whole. Exit status 1 when any round found a torn or mixed store.
//
//   store_kill_bench [--rounds N] [--entries N] [--max-delay-ms N] [--dir PATH]
//
// The same program is the writer (--writer) and the reader (--check), each
// in a fresh process, so nothing read comes from a cache of the one before.
#include "base/download_cache.h"
#include "base/settings_store.h"
#include "library/library_store.h"
#include "library/library_tree.h"
#include "media/media_entry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using myravia::CacheEntry;
using myravia::CacheTime;
using myravia::DownloadCache;
using myravia::LibraryStore;
using myravia::LibraryTree;
using myravia::MediaEntry;
using myravia::SettingsStore;

namespace {

// Entries are spread over kPlaylists playlists. The cache index always holds kCacheEntries
// records, and the settings carry kHistoryLength history addresses around the window values.
constexpr int kPlaylists = 20;
constexpr int kCacheEntries = 300;
constexpr int kHistoryLength = 20;

// The three stores, by the letter the writer reports them with.
struct StoreName {
    char letter;
    const char* name;
};
// These are in the same order as the verdicts runCheck builds (library, settings, cache), and
// runCheck matches them by position to print each letter.
constexpr StoreName kStores[] = {{'L', "library"}, {'S', "settings"}, {'C', "cache index"}};

struct Paths {
    fs::path library, settings, cacheFolder;
    // Writer, checker and parent each build Paths from the same directory, so all three look at
    // the same files.
    explicit Paths(const fs::path& dir)
        : library(dir / "Tree.lst"), settings(dir / "Myravia Player.ini"), cacheFolder(dir / "Cache") {}
};

// ---- the two versions of each store ----

std::string entryFile(char version, int n) {
    return std::string("http://media.test/") + version + "/album" + std::to_string(n / 12) + "/track" +
           std::to_string(n) + ".mp3";
}
std::string entryAuthor(char version, int n) {
    // Version B's entries are longer, so the two stores differ in size too.
    return std::string("Artist ") + version + " " + std::to_string(n % 977) +
           (version == 'B' ? " (remaster)" : "");
}
std::string playlistPath(int f) { return "|My Favorites|List " + std::to_string(f) + "|"; }

// Entry n goes to playlist n % kPlaylists, so playlist f holds n = f, f + 20, f + 40 and so on, in
// that order. checkLibrary walks each playlist with the same stepping.
std::unique_ptr<LibraryTree> libraryVersion(char version, int entries) {
    auto tree = std::make_unique<LibraryTree>();
    tree->buildDefaultTree();
    tree->setLoaded(true);
    for (int n = 0; n < entries; ++n) {
        auto* node = tree->resolvePath(playlistPath(n % kPlaylists));
        auto e = std::make_unique<MediaEntry>();
        e->file = entryFile(version, n);
        e->length = 200 + n % 100;
        e->bitrate = version == 'A' ? 128 : 192;
        e->playCount = n % 7;
        e->author = entryAuthor(version, n);
        e->copyright = "Label";
        e->Derive();
        node->folder.append(std::move(e));
    }
    tree->rebuildAggregates();
    return tree;
}

struct WindowValues {
    int left, top, right, bottom, zoomed;
};
WindowValues windowVersion(char version) {
    // All five values differ between A and B, so checkSettings can tell for each value which
    // version it came from.
    return version == 'A' ? WindowValues{10, 20, 650, 500, 0} : WindowValues{110, 120, 900, 800, 1};
}
std::string historyAddress(int i) { return "http://stream.test/station" + std::to_string(i) + ".asx"; }

// The rest of the tree, written once: every rewrite must carry it along whole.
void writeSettingsAround(const SettingsStore& store) {
    // The parent calls this once, before any writer starts. checkSettings then requires volume 85
    // and every history address to be unchanged after any number of window rewrites.
    store.writeInt("Player", "Volume", 85);
    for (int i = 0; i < kHistoryLength; ++i)
        store.writeString("OpenLocation", std::to_string(i), historyAddress(i));
}

// What the main window stores when it closes.
void writeSettingsVersion(const SettingsStore& store, char version) {
    const WindowValues w = windowVersion(version);
    store.writeInts(
        "Settings",
        {{"Left", w.left}, {"Top", w.top}, {"Right", w.right}, {"Bottom", w.bottom}, {"IsZoomed", w.zoomed}});
}

// Only the address and the server date depend on the version. The local file name and
// last-modified time depend on n alone, so both versions point at the same files, which the parent
// creates. For n = 0 the local file is kFilePrefix followed by 1.
CacheEntry cacheEntryVersion(const fs::path& folder, char version, int n) {
    CacheEntry e;
    e.address = std::string("http://guide.test/") + version + "/page" + std::to_string(n) + ".swf";
    e.localFile = (folder / (DownloadCache::kFilePrefix + std::to_string(n + 1))).string();
    e.lastModified = CacheTime::fromLocalTimeT(1700000000 + n);
    e.serverDate = CacheTime::fromLocalTimeT(version == 'A' ? 1800000000 : 1800086400);
    return e;
}

// ---- reading back ----

// 'A' or 'B' when the store holds that version whole, else a reason.
struct Verdict {
    // Zero marks a torn or unreadable store; why stays empty when a version is set.
    char version = 0;
    std::string why;
};

// This passes only when the store loads with status Loaded, holds exactly the appended entry count
// across non-aggregate folders, and every entry in every playlist matches one version in file,
// author and bitrate.
Verdict checkLibrary(const Paths& p, int entries) {
    LibraryTree tree;
    tree.buildDefaultTree();
    const auto status = LibraryStore::load(tree, p.library.string());
    if (status != LibraryStore::LoadStatus::Loaded) return {0, "load status " + std::to_string(int(status))};
    std::size_t total = 0;
    tree.forEachNode([&total](const LibraryTree::Node* node) {
        if (!node->folder.isAggregate()) total += node->folder.fileEntryCount();
    });
    if (total != static_cast<std::size_t>(entries))
        return {0, std::to_string(total) + " entries of " + std::to_string(entries)};
    char version = 0;
    for (int f = 0; f < kPlaylists; ++f) {
        const LibraryTree::Node* node = tree.findPath(playlistPath(f));
        if (!node) return {0, "playlist " + std::to_string(f) + " missing"};
        int n = f;
        for (const MediaEntry* e : node->folder.entries()) {
            // The first entry read (playlist 0, n = 0) fixes the version. Anything that is not A's
            // file is taken as B and then checked against B, so an entry matching neither version
            // fails, and so does a later entry of the other version.
            if (version == 0) version = e->file == entryFile('A', n) ? 'A' : 'B';
            if (e->file != entryFile(version, n) || e->author != entryAuthor(version, n) ||
                e->bitrate != (version == 'A' ? 128 : 192))
                return {0, "entry " + std::to_string(n) + " is neither version whole: " + e->file};
            n += kPlaylists;
        }
    }
    return {version, {}};
}

// The volume and history written by the parent must survive every rewrite of the window values, so
// they are checked before the window values.
Verdict checkSettings(const Paths& p) {
    if (!fs::exists(p.settings)) return {0, "file missing"};
    const SettingsStore store(p.settings.string());
    if (store.readInt("Player", "Volume", -1) != 85) return {0, "the volume around it is lost"};
    for (int i = 0; i < kHistoryLength; ++i)
        if (store.readString("OpenLocation", std::to_string(i)) != historyAddress(i))
            return {0, "the history around it is lost"};
    std::vector<int> values;
    for (const char* k : {"Left", "Top", "Right", "Bottom", "IsZoomed"})
        values.push_back(store.readInt("Settings", k, -1));
    // Counts how many of the five values match each version; the store is whole only when all five
    // match one version. For values 10, 20, 900, 800, 1 this gives 2 of A, 3 of B and 0 of
    // neither.
    int fromA = 0, fromB = 0;
    for (char version : {'A', 'B'}) {
        const WindowValues w = windowVersion(version);
        const std::vector<int> expected{w.left, w.top, w.right, w.bottom, w.zoomed};
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == expected[i]) ++(version == 'A' ? fromA : fromB);
    }
    if (fromA == 5) return {'A', {}};
    if (fromB == 5) return {'B', {}};
    return {0, "window values: " + std::to_string(fromA) + " of A, " + std::to_string(fromB) + " of B, " +
                   std::to_string(5 - fromA - fromB) + " of neither"};
}

Verdict checkCache(const Paths& p) {
    // The index bytes are read straight from disk and decoded with the player's own decoder,
    // without opening a cache.
    const fs::path index = p.cacheFolder / DownloadCache::kIndexName;
    std::ifstream in(index, std::ios::binary);
    if (!in) return {0, "index missing"};
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::vector<CacheEntry> records = DownloadCache::DecodeRecords(bytes);
    if (records.size() != static_cast<std::size_t>(kCacheEntries))
        return {0, std::to_string(records.size()) + " records of " + std::to_string(kCacheEntries)};
    // records[0] exists here because the count was just checked against kCacheEntries. The first
    // record fixes the version, and every record must then equal that version's record.
    const char version = records[0] == cacheEntryVersion(p.cacheFolder, 'A', 0) ? 'A' : 'B';
    for (int n = 0; n < kCacheEntries; ++n)
        if (!(records[static_cast<std::size_t>(n)] == cacheEntryVersion(p.cacheFolder, version, n)))
            return {0, "record " + std::to_string(n) + " is neither version whole"};
    return {version, {}};
}

// ---- the two child roles ----

void report(int fd, char store, char phase, char version) {
    // Each event is three bytes: the store letter, the phase ('b' for began, 'e' for ended, 'r'
    // for ready) and the version. A three-byte pipe write is not split, so the parent can parse in
    // steps of three. A write interrupted by a signal is retried.
    const char event[3] = {store, phase, version};
    while (::write(fd, event, 3) < 0 && errno == EINTR) {}
}

// Both trees and both caches are built before the ready event, so the measured cycle is saving
// alone. After that the writer saves forever, alternating A and B. It ends only through SIGKILL,
// or by exiting with 3 or 4 when a save reports failure.
[[noreturn]] void runWriter(const fs::path& dir, int entries, int eventFd) {
    const Paths p(dir);
    const std::unique_ptr<LibraryTree> trees[2] = {libraryVersion('A', entries),
                                                   libraryVersion('B', entries)};
    const SettingsStore settings(p.settings.string());
    std::mutex lock;
    // Both caches share the cache folder and one mutex. Each holds one version's records, so
    // saving either one rewrites the same index file.
    DownloadCache caches[2] = {DownloadCache(p.cacheFolder.string(), lock),
                               DownloadCache(p.cacheFolder.string(), lock)};
    for (int v = 0; v < 2; ++v)
        for (int n = 0; n < kCacheEntries; ++n)
            caches[v].Append(cacheEntryVersion(p.cacheFolder, "AB"[v], n));
    // This is the ready event "Rrr" that startWriter waits for.
    report(eventFd, 'R', 'r', 'r');
    // Every save is bracketed by a 'b' and an 'e' event, so the parent can tell which save was in
    // progress when the kill landed. The first save of each writer is version A.
    for (unsigned i = 0;; ++i) {
        const int v = static_cast<int>(i % 2);
        const char version = "AB"[v];
        report(eventFd, 'L', 'b', version);
        if (LibraryStore::save(*trees[v], p.library.string()) != LibraryStore::SaveStatus::Saved)
            std::_Exit(3);
        report(eventFd, 'L', 'e', version);
        report(eventFd, 'S', 'b', version);
        writeSettingsVersion(settings, version);
        report(eventFd, 'S', 'e', version);
        report(eventFd, 'C', 'b', version);
        if (!caches[v].SaveCacheIndex()) std::_Exit(4);
        report(eventFd, 'C', 'e', version);
    }
}

// Runs in its own process, so the stores are read from disk afresh. It prints one line per store,
// such as "L A " when whole or "S X reason" when torn, and always returns 0; the parent takes the
// verdicts from the text.
int runCheck(const fs::path& dir, int entries) {
    const Paths p(dir);
    const Verdict verdicts[] = {checkLibrary(p, entries), checkSettings(p), checkCache(p)};
    for (std::size_t i = 0; i < 3; ++i) {
        const Verdict& v = verdicts[i];
        std::printf("%c %c %s\n", kStores[i].letter, v.version ? v.version : 'X', v.why.c_str());
    }
    return 0;
}

// ---- the parent ----

struct Child {
    // events is the read end of the pipe whose write end the child holds.
    pid_t pid = -1;
    int events = -1;
};

// The pipe is close-on-exec, so no child inherits the parent's ends. In the child, the write end
// goes to fd 3 (the writer's event fd) or to stdout (the checker's output). dup2 clears
// close-on-exec on its copy; when the pipe already has the target number, fcntl clears the flag
// instead, because dup2 onto the same fd changes nothing. /proc/self/exe runs this same program
// again.
Child spawn(const std::vector<std::string>& args, int* outFd = nullptr) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        const int target = outFd ? STDOUT_FILENO : 3;
        if (pipeFds[1] == target) ::fcntl(target, F_SETFD, 0);
        else
            ::dup2(pipeFds[1], target);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    // With the parent's write end closed, reading returns end of file once the child is gone.
    if (outFd) *outFd = pipeFds[0];
    return {pid, pipeFds[0]};
}

// Waits until the deadline for the writer's next events and reads them;
// false once it has ended.
bool readSome(int fd, std::string& events, std::chrono::steady_clock::time_point until) {
    for (;;) {
        // The time left is handed to ppoll, clamped at zero so that a passed deadline polls
        // without waiting. For example, 1,500,000 µs left becomes 1 s and 500,000,000 ns.
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
        pollfd pfd{fd, POLLIN, 0};
        const timespec wait{static_cast<time_t>(std::max<long long>(0, left.count()) / 1000000),
                            static_cast<long>(std::max<long long>(0, left.count()) % 1000000 * 1000)};
        const int r = ::ppoll(&pfd, 1, &wait, nullptr);
        // A timeout returns true with nothing read, and a signal retries the wait. End of file or
        // an error returns false.
        if (r == 0) return true;
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        char buf[4096];
        // One read takes whatever is queued, up to 4096 bytes, and may end in the middle of an
        // event; lastSave ignores a trailing fragment.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        events.append(buf, static_cast<std::size_t>(n));
        return true;
    }
}

// Reads events until the deadline; false when the writer ended before it.
bool readUntil(int fd, std::string& events, std::chrono::steady_clock::time_point until) {
    while (std::chrono::steady_clock::now() < until)
        if (!readSome(fd, events, until)) return false;
    return true;
}

// Blocks until end of file, which comes once the child has exited, whether killed or finished.
std::string readAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// For one store: the last save the writer began, and whether it had ended.
struct LastSave {
    char version = 0;
    bool ended = false;
};
// Scans whole three-byte events only and keeps the last one for this store. For "LbALeASbA", store
// S gives A not ended, L gives A ended, and C gives version 0.
LastSave lastSave(const std::string& events, char store) {
    LastSave last;
    for (std::size_t i = 0; i + 3 <= events.size(); i += 3) {
        if (events[i] != store) continue;
        last.version = events[i + 2];
        last.ended = events[i + 1] == 'e';
    }
    return last;
}

// The checker's stdout is read to its end before waitpid reaps it. Each line "L A reason" maps its
// first letter to a verdict: the third character is the version (X means torn), and the text from
// the fifth character on is the reason.
std::map<char, Verdict> check(const std::string& self, const fs::path& dir, int entries) {
    int out = -1;
    const Child c = spawn({self, "--check", dir.string(), std::to_string(entries)}, &out);
    const std::string text = readAll(out);
    ::close(out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    std::map<char, Verdict> verdicts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eol = text.find('\n', pos);
        const std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        pos = eol == std::string::npos ? text.size() : eol + 1;
        if (line.size() >= 3)
            verdicts[line[0]] = {line[2] == 'X' ? char(0) : line[2], line.size() > 4 ? line.substr(4) : ""};
    }
    return verdicts;
}

// Starts a writer; returns once it has its trees built and is about to save.
Child startWriter(const std::string& self, const fs::path& dir, int entries, std::string& events) {
    Child c = spawn({self, "--writer", dir.string(), std::to_string(entries)});
    events.clear();
    // Waits up to 30 s for the first three bytes. Anything other than "Rrr" ends the program with
    // status 2, and the ready event is dropped so that events holds save events only.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (events.size() < 3 && std::chrono::steady_clock::now() < deadline)
        if (!readSome(c.events, events, deadline)) break;
    if (events.rfind("Rrr", 0) != 0) {
        std::fprintf(stderr, "the writer did not start\n");
        std::exit(2);
    }
    events.erase(0, 3);
    return c;
}

// waitpid reaps the killed writer, so no writer is still running when the checker reads or the
// next writer starts.
void killWriter(Child& c) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
}

// With no --dir, it uses a temporary directory named by this process id and removes it at the end.
// The cache files named by the records are created once, with A's paths, which B shares.
int runParent(const std::string& self, int rounds, int entries, int maxDelayMs, fs::path dir) {
    const bool ownDir = dir.empty();
    if (ownDir) dir = fs::temp_directory_path() / ("myravia_store_kill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Paths p(dir);
    fs::create_directories(p.cacheFolder);
    for (int n = 0; n < kCacheEntries; ++n)
        std::ofstream(cacheEntryVersion(p.cacheFolder, 'A', n).localFile) << "cached " << n;
    writeSettingsAround(SettingsStore(p.settings.string()));

    // One whole cycle (A then B) to learn how long saves take and to leave
    // every store on disk before the first kill.
    std::string events;
    Child c = startWriter(self, dir, entries, events);
    const auto t0 = std::chrono::steady_clock::now();
    const auto deadline = t0 + std::chrono::seconds(60);
    // Waits until the cache save of version B has ended, which is one whole A-then-B cycle, or
    // until 60 s pass.
    while ((lastSave(events, 'C').version != 'B' || !lastSave(events, 'C').ended) &&
           std::chrono::steady_clock::now() < deadline)
        if (!readSome(c.events, events, deadline)) break;
    const auto cycle = std::chrono::steady_clock::now() - t0;
    killWriter(c);
    ::close(c.events);
    const long cycleMs = std::chrono::duration_cast<std::chrono::milliseconds>(cycle).count();
    // Unless a value was given, kills are spread over 1.5 cycles: a 400 ms cycle gives 600 ms. The
    // floor of 1 ms applies when the cycle rounds to 0 ms.
    if (maxDelayMs <= 0) maxDelayMs = static_cast<int>(std::max(1L, cycleMs * 3 / 2));
    std::printf(
        "store_kill_bench: %d entries, %d rounds; one cycle of saves (A then B) took %ld ms; "
        "kills at 0..%d ms into the saves\n",
        entries, rounds, cycleMs, maxDelayMs);

    struct Tally {
        int oldOnes = 0, newOnes = 0, torn = 0, duringSave = 0;
    };
    std::map<char, Tally> tally;
    // Seeded from random_device, so the kill moments differ from run to run.
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);
    for (int round = 1; round <= rounds; ++round) {
        c = startWriter(self, dir, entries, events);
        // The delay is drawn uniformly in microseconds, from 0 to maxDelayMs * 1000.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(rng));
        const bool alive = readUntil(c.events, events, until);
        killWriter(c);
        // Events written before the kill are still in the pipe. They are read to the end so that
        // lastSave sees every save that began.
        events += readAll(c.events);
        ::close(c.events);
        if (!alive) std::fprintf(stderr, "round %d: the writer ended by itself\n", round);
        const auto verdicts = check(self, dir, entries);
        for (const StoreName& s : kStores) {
            const LastSave last = lastSave(events, s.letter);
            Tally& t = tally[s.letter];
            const auto it = verdicts.find(s.letter);
            const Verdict v = it == verdicts.end() ? Verdict{0, "the reader said nothing"} : it->second;
            // Counts rounds in which this store had a save begun but not ended when the kill
            // landed.
            if (!last.ended && last.version) ++t.duringSave;
            // No version means torn. If this store had no save in the round, the file is the one
            // left from before. Matching the last save begun counts as new, even if that save had
            // not reported its end. Anything else is old.
            if (v.version == 0) {
                ++t.torn;
                std::printf("round %d: %s torn (%s)\n", round, s.name, v.why.c_str());
            } else if (last.version == 0) {
                ++t.oldOnes;  // killed before this store's first save of the round
            } else if (v.version == last.version) {
                ++t.newOnes;
            } else {
                ++t.oldOnes;
            }
        }
    }

    // Files with "tmp" in their name are counted unless they start with the cache file prefix. The
    // count is printed but does not affect the verdict.
    int leftovers = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().find("tmp") != std::string::npos &&
            e.path().filename().string().rfind(DownloadCache::kFilePrefix, 0) != 0)
            ++leftovers;
    bool pass = true;
    for (const StoreName& s : kStores) {
        const Tally& t = tally[s.letter];
        std::printf("%-12s old %3d  new %3d  torn %3d   (killed during its save: %d)\n", s.name, t.oldOnes,
                    t.newOnes, t.torn, t.duringSave);
        // Only torn stores fail the run; old and new stores both pass.
        pass = pass && t.torn == 0;
    }
    std::printf("temporary files left behind: %d\n", leftovers);
    std::printf("%s\n", pass ? "PASS: every store was the old or the new one, whole"
                             : "FAIL: a store was torn or mixed");
    if (ownDir) fs::remove_all(dir);
    return pass ? 0 : 1;
}

// atoi gives 0 for text that is not a number. A value of 0 for --max-delay-ms means the delay is
// calibrated from the first cycle.
int intArg(const char* s) { return std::atoi(s); }

}  // namespace

int main(int argc, char** argv) {
    // Line buffered, so each line reaches the pipe or terminal as soon as it is printed, not when
    // the buffer fills.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string self = argv[0];
    // The writer role writes its events to fd 3, which spawn sets up, and never returns.
    if (argc == 4 && std::strcmp(argv[1], "--writer") == 0) runWriter(argv[2], intArg(argv[3]), 3);
    if (argc == 4 && std::strcmp(argv[1], "--check") == 0) return runCheck(argv[2], intArg(argv[3]));
    int rounds = 100, entries = 10000, maxDelayMs = 0;
    fs::path dir;
    // Options come in pairs. An unknown option prints usage and returns 2, and a trailing option
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rounds") rounds = intArg(argv[i + 1]);
        else if (a == "--entries")
            entries = intArg(argv[i + 1]);
        else if (a == "--max-delay-ms")
            maxDelayMs = intArg(argv[i + 1]);
        else if (a == "--dir")
            dir = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--entries N] [--max-delay-ms N] [--dir PATH]\n",
                         argv[0]);
            return 2;
        }
    }
    return runParent(self, rounds, entries, maxDelayMs, dir);
}
