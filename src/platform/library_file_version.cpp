#include "platform/library_file_version.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace myravia {

namespace {

// Bytes of a version after its tag that are looked at ("123.456.789-suffix").
constexpr std::size_t kVersionSpan = 32;
constexpr std::size_t kChunkBytes = 1 << 20;
// The media libraries are a few megabytes; a larger file named in the
// settings is searched this far and no further, so the window showing the
// probe does not wait long.
constexpr std::size_t kMaxScanBytes = std::size_t{32} << 20;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The digits and dots at the front, without trailing dots; "" unless dotted.
std::string DottedAt(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
    while (end > 0 && text[end - 1] == '.') --end;
    const std::string_view numbers = text.substr(0, end);
    if (numbers.find('.') == std::string_view::npos || numbers.find("..") != std::string_view::npos)
        return {};
    return std::string(numbers);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads as much as is there, up to size bytes; short only at the end of the file.
std::size_t ReadFully(int fd, char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int FindCLibraryFolder(struct dl_phdr_info* info, std::size_t, void* data) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (BaseName(name).rfind("libc.so", 0) != 0) return 0;
    *static_cast<std::string*>(data) = name.substr(0, name.rfind('/'));
    return 1;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string LibraryFileVersion::TaggedVersion(std::string_view bytes, std::string_view tag) {
    return TaggedVersionBefore(bytes, tag, bytes.size());
}

std::string LibraryFileVersion::TaggedVersionBefore(std::string_view bytes, std::string_view tag,
                                                    std::size_t lastStart) {
    if (tag.empty()) return {};
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // memmem: a library is megabytes long and read on every probe.
    for (const char* hit = static_cast<const char*>(::memmem(begin, bytes.size(), tag.data(), tag.size()));
         hit; hit = static_cast<const char*>(
                  ::memmem(hit + 1, static_cast<std::size_t>(end - hit - 1), tag.data(), tag.size()))) {
        const std::size_t at = static_cast<std::size_t>(hit - begin);
        if (at >= lastStart) break;
        const std::string_view rest = bytes.substr(at + tag.size(), kVersionSpan);
        // "mpv v0.36.0" spells its numbers with a "v".
        const std::string_view numbers = !rest.empty() && rest.front() == 'v' ? rest.substr(1) : rest;
        if (numbers.empty() || !IsDigit(numbers.front())) continue;
        std::string version = DottedAt(numbers);
        if (!version.empty()) return version;
    }
    return {};
}

std::string LibraryFileVersion::NameVersion(std::string_view fileName) {
    const std::size_t so = fileName.rfind(".so.");
    if (so == std::string_view::npos) return {};
    const std::string_view after = fileName.substr(so + 4);
    if (after.empty() || !IsDigit(after.front())) return {};
    std::size_t end = 0;
    while (end < after.size() && end < kVersionSpan && (IsDigit(after[end]) || after[end] == '.')) ++end;
    std::string_view numbers = after.substr(0, end);
    while (!numbers.empty() && numbers.back() == '.') numbers.remove_suffix(1);
    return std::string(numbers);
}

std::string LibraryFileVersion::Read(const std::string& path, std::initializer_list<std::string_view> tags) {
    if (path.empty()) return {};
    // Never blocks on a FIFO, never becomes the controlling terminal.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT || errno == ENOTDIR ? std::string() : std::string(kUnknown);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return kUnknown;
    std::string key = path;
    for (std::string_view tag : tags) key.append(1, '\0').append(tag);
    if (std::optional<std::string> known = Remembered(key, st)) return *known;
    std::string version = Scan(fd.get(), path, tags);
    Remember(key, st, version);
    return version;
}

std::string LibraryFileVersion::Scan(int fd, const std::string& path,
                                     std::initializer_list<std::string_view> tags) {
    std::size_t longest = 0;
    for (std::string_view tag : tags) longest = std::max(longest, tag.size());
    // Each chunk keeps the end of the one before, so a version across the
    // boundary is still found.
    const std::size_t keep = longest + kVersionSpan;
    std::string buffer(kChunkBytes + keep, '\0');
    std::size_t held = ReadFully(fd, buffer.data(), kChunkBytes + keep);
    constexpr char kElfMagic[4] = {'\x7f', 'E', 'L', 'F'};
    if (held < sizeof kElfMagic || std::memcmp(buffer.data(), kElfMagic, sizeof kElfMagic) != 0)
        return kUnknown;

    // The first tag that is found anywhere wins over the later ones.
    std::vector<std::string> found(tags.size());
    std::size_t scanned = held;
    bool atEnd = held < buffer.size();
    while (true) {
        // Before the end of the file, a tag in the bytes kept for the next
        // read may have its version cut off: it is looked at there.
        const std::size_t lastStart = atEnd ? held : held - keep;
        std::size_t i = 0;
        for (std::string_view tag : tags) {
            if (found[i].empty())
                found[i] = TaggedVersionBefore(std::string_view(buffer.data(), held), tag, lastStart);
            ++i;
        }
        if (!found.empty() && !found.front().empty()) break;
        if (atEnd || scanned >= kMaxScanBytes) break;
        std::memmove(buffer.data(), buffer.data() + held - keep, keep);
        const std::size_t more = ReadFully(fd, buffer.data() + keep, buffer.size() - keep);
        held = keep + more;
        scanned += more;
        atEnd = held < buffer.size();
    }
    for (const std::string& version : found) {
        if (!version.empty()) return version;
    }
    const std::string named = NameVersion(BaseName(RealPath(path)));
    return named.empty() ? std::string(kUnknown) : named;
}

namespace {

// The file a version was read from, as it was then.
struct Seen {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    std::string version;
};

std::mutex g_seenLock;
std::map<std::string, Seen> g_seen;

bool SameFile(const Seen& seen, const struct stat& st) {
    return seen.device == st.st_dev && seen.inode == st.st_ino && seen.size == st.st_size &&
           seen.modified.tv_sec == st.st_mtim.tv_sec && seen.modified.tv_nsec == st.st_mtim.tv_nsec;
}

}  // namespace

std::optional<std::string> LibraryFileVersion::Remembered(const std::string& key, const struct stat& st) {
    const std::lock_guard<std::mutex> lock(g_seenLock);
    const auto it = g_seen.find(key);
    if (it == g_seen.end() || !SameFile(it->second, st)) return std::nullopt;
    return it->second.version;
}

void LibraryFileVersion::Remember(const std::string& key, const struct stat& st, const std::string& version) {
    const std::lock_guard<std::mutex> lock(g_seenLock);
    // A handful of library files are ever asked about; a user naming many
    // others only starts the memory over.
    if (g_seen.size() >= 64) g_seen.clear();
    g_seen[key] = Seen{st.st_dev, st.st_ino, st.st_size, st.st_mtim, version};
}

std::string LibraryFileVersion::Locate(std::string_view soname, const std::vector<std::string>& folders) {
    if (soname.empty() || soname.find('/') != std::string_view::npos) return {};
    std::vector<std::string> search;
    if (const char* env = std::getenv("LD_LIBRARY_PATH")) {
        std::string_view list(env);
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view folder = list.substr(0, colon);
            if (!folder.empty()) search.emplace_back(folder);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    search.insert(search.end(), folders.begin(), folders.end());
    std::string cFolder;
    ::dl_iterate_phdr(FindCLibraryFolder, &cFolder);
    if (!cFolder.empty()) search.push_back(cFolder);
    for (const char* standard : {"/usr/local/lib", "/usr/lib", "/lib"}) search.emplace_back(standard);

    for (const std::string& folder : search) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + std::string(soname);
        if (IsRegularFile(candidate)) return RealPath(candidate);
    }
    return {};
}

}  // namespace myravia
