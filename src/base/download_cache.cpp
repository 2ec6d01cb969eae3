/*
 * Keeps the download cache's entries in memory and moves them to and from the index file. At start
 * LoadCacheIndex decodes the index's length-prefixed records and keeps entries whose numbered file
 * is still in the cache folder and within its lifetime. It raises the next number past the kept
 * ones and then deletes the index. SaveCacheIndex encodes the surviving entries again through
 * FileReplacer. AllocateCacheFile hands out numbered paths, and CheckNumberingOverflow restarts
 * numbering near its limit; both work on state guarded by the mutex the caller passes in.
 */
#include "download_cache.h"

#include "file_replacer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace myravia {

namespace {

// Each record starts with a 6-byte length header of decimal digits padded with zero bytes, e.g. a
// 42-byte body is "42" followed by four zero bytes.
constexpr std::size_t kHeaderBytes = 6;
// Address, local file, then eight numbers for each of the two times: 2 + 8 + 8 = 18 bar-terminated
// fields.
constexpr std::size_t kFieldCount = 18;

// Reads the digits at the start of a field and stops at the first other character, so "123x" gives
// 123 and an empty field gives 0.
std::uint16_t leadingNumber(std::string_view s) {
    std::uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Masking to 24 bits keeps a long digit run from overflowing the accumulator; the cast
        // below keeps only the low 16 bits.
        v = (v * 10u + static_cast<std::uint32_t>(c - '0')) & 0xFFFFFFu;
    }
    return static_cast<std::uint16_t>(v);
}

void appendTime(std::string& out, const CacheTime& t) {
    // Writes the eight fields in struct order, each followed by a bar, which timeFrom reads back
    // at the same offsets.
    for (std::uint16_t v : {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.millisecond}) {
        out += std::to_string(v);
        out += '|';
    }
}

// at is the index of the first of eight fields, so the caller must supply at least at + 8 fields.
CacheTime timeFrom(const std::vector<std::string_view>& f, std::size_t at) {
    CacheTime t;
    t.year = leadingNumber(f[at]);
    t.month = leadingNumber(f[at + 1]);
    t.dayOfWeek = leadingNumber(f[at + 2]);
    t.day = leadingNumber(f[at + 3]);
    t.hour = leadingNumber(f[at + 4]);
    t.minute = leadingNumber(f[at + 5]);
    t.second = leadingNumber(f[at + 6]);
    t.millisecond = leadingNumber(f[at + 7]);
    return t;
}

}  // namespace

DownloadCache::DownloadCache(std::string folder, std::mutex& sharedLock)
    : folder_(std::move(folder)), lock_(sharedLock) {}

std::string DownloadCache::IndexPath() const { return (fs::path(folder_) / kIndexName).string(); }

void DownloadCache::EnsureFolder() const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
}

bool DownloadCache::IsInsideFolder(const std::string& folder, const std::string& path) {
    // Lexical first: the file must sit directly in the folder, named plainly.
    const fs::path p = fs::path(path).lexically_normal();
    // Relative paths, names without a file part, and the index itself are refused.
    if (!p.is_absolute() || p.filename().empty() || p.filename() == kIndexName) return false;
    const fs::path dir = fs::path(folder).lexically_normal();
    fs::path parent = p.parent_path();
    // A parent that matches lexically passes at once; otherwise both sides are resolved so that
    // differently spelled or linked folders still compare.
    if (parent != dir && parent != dir.parent_path() / dir.filename()) {
        std::error_code ec;
        if (fs::weakly_canonical(parent, ec) != fs::weakly_canonical(dir, ec) || ec) return false;
    }
    // A link could point anywhere.
    std::error_code ec;
    // symlink_status looks at the link itself, not at its target.
    return !fs::is_symlink(fs::symlink_status(p, ec));
}

// Takes the digits after the last underscore: "mvtmp_37" gives 37, a name without an underscore
// gives 0, and values above kNumberLimit are capped to it.
int DownloadCache::NumberOf(const std::string& localFile) {
    const std::size_t us = localFile.rfind('_');
    if (us == std::string::npos) return 0;
    long v = 0;
    for (std::size_t i = us + 1; i < localFile.size() && localFile[i] >= '0' && localFile[i] <= '9'; ++i) {
        v = v * 10 + (localFile[i] - '0');
        if (v > kNumberLimit) return kNumberLimit;
    }
    return static_cast<int>(v);
}

std::string DownloadCache::EncodeRecord(const CacheEntry& entry) {
    std::string body;
    body.reserve(entry.address.size() + entry.localFile.size() + 80);
    body += entry.address;
    body += '|';
    body += entry.localFile;
    body += '|';
    appendTime(body, entry.lastModified);
    appendTime(body, entry.serverDate);
    std::string header = std::to_string(body.size());
    // The length must fit in six digits, so a body of a million bytes or more yields an empty
    // string, and the caller appends nothing for it.
    if (header.size() > kHeaderBytes) return {};  // cannot be represented
    header.resize(kHeaderBytes, '\0');
    return header + body;
}

std::vector<CacheEntry> DownloadCache::DecodeRecords(std::string_view bytes) {
    std::vector<CacheEntry> out;
    std::size_t pos = 0;
    // The loop runs while a whole header remains; fewer trailing bytes are ignored.
    while (bytes.size() - pos >= kHeaderBytes) {
        std::size_t length = 0;
        std::size_t digits = 0;
        for (; digits < kHeaderBytes; ++digits) {
            const char c = bytes[pos + digits];
            if (c < '0' || c > '9') break;
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        // A header without digits, or digits not ended by the zero byte, is damage.
        if (digits == 0 || (digits < kHeaderBytes && bytes[pos + digits] != '\0')) break;
        pos += kHeaderBytes;
        // A length running past the end means a cut file, so decoding stops here and keeps the
        // earlier records.
        if (bytes.size() - pos < length) break;
        std::string_view body = bytes.substr(pos, length);
        pos += length;

        std::vector<std::string_view> fields;
        std::size_t start = 0;
        // Text after the eighteenth bar is ignored.
        while (fields.size() < kFieldCount) {
            const std::size_t bar = body.find('|', start);
            if (bar == std::string_view::npos) break;
            fields.push_back(body.substr(start, bar - start));
            start = bar + 1;
        }
        // The body was already skipped by its length, so the next record is still found.
        if (fields.size() < kFieldCount) continue;  // this record only is unusable
        CacheEntry e;
        e.address = std::string(fields[0]);
        e.localFile = std::string(fields[1]);
        e.lastModified = timeFrom(fields, 2);
        e.serverDate = timeFrom(fields, 10);
        out.push_back(std::move(e));
    }
    return out;
}

void DownloadCache::LoadCacheIndex() { LoadCacheIndex(std::time(nullptr)); }

// Taking the time as a parameter lets tests fix "now".
void DownloadCache::LoadCacheIndex(std::time_t now) {
    EnsureFolder();
    std::string bytes;
    {
        std::ifstream in(IndexPath(), std::ios::binary);
        // With no index, no cached file can be matched to an address, so every numbered file is
        // removed.
        if (!in) {
            ClearTemporaryFiles();
            return;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::vector<CacheEntry> records = DecodeRecords(bytes);
    for (const CacheEntry& e : records) {
        std::error_code ec;
        // Only files in our own folder belong to the cache: a damaged or hostile
        // index must never make us keep or delete anything elsewhere.
        const bool ours = IsInsideFolder(folder_, e.localFile) &&
                          fs::path(e.localFile).filename().string().rfind(kFilePrefix, 0) == 0;
        const bool exists = ours && fs::is_regular_file(e.localFile, ec);
        const std::time_t served = e.serverDate.toLocalTimeT();
        // A date mktime cannot convert counts as expired; otherwise an entry served at t is kept
        // at t + 1209600 and dropped one second later.
        const bool expired = served == static_cast<std::time_t>(-1) || served + kLifetimeSeconds < now;
        // Entries outside the folder are skipped without touching their file.
        if (!ours) continue;
        if (expired || !exists) {
            if (exists) fs::remove(e.localFile, ec);
            continue;
        }
        entries_.push_back(e);
        std::lock_guard guard(lock_);
        const int n = NumberOf(e.localFile);
        // New files are numbered past every kept one: keeping "mvtmp_41" makes the next allocation
        // at least 42.
        if (n >= nextNumber_) nextNumber_ = n + 1;
    }
    std::error_code ec;
    // The index is deleted once read; SaveCacheIndex writes it again.
    fs::remove(IndexPath(), ec);
    // An index with no readable records leaves no file to keep.
    if (records.empty()) ClearTemporaryFiles();
}

bool DownloadCache::SaveCacheIndex() {
    EnsureFolder();
    std::string bytes;
    {
        std::lock_guard guard(lock_);
        for (const CacheEntry& e : entries_) {
            std::error_code ec;
            // Entries whose file was removed in the meantime are left out of the saved index.
            if (!fs::exists(e.localFile, ec)) continue;
            bytes += EncodeRecord(e);
        }
    }
    // Replaced whole, so a failed or interrupted write keeps the old file.
    return FileReplacer::replace(IndexPath(), bytes, FileReplacer::NewFileMode::Private) == 0;
}

void DownloadCache::ClearTemporaryFiles() {
    std::error_code ec;
    // A cache folder that is a link points somewhere that is not ours to empty.
    if (fs::is_symlink(folder_, ec)) return;
    // Only regular files with the prefix are removed; subfolders and other names are left alone.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code fileEc;
        if (name.rfind(kFilePrefix, 0) == 0 && it->is_regular_file(fileEc)) fs::remove(it->path(), fileEc);
    }
}

std::string DownloadCache::AllocateCacheFile() {
    std::lock_guard guard(lock_);
    // Example: with nextNumber_ at 7 this gives "<folder>/mvtmp_7" and leaves 8 for the next call.
    const std::string path = (fs::path(folder_) / (kFilePrefix + std::to_string(nextNumber_))).string();
    ++nextNumber_;
    return path;
}

bool DownloadCache::CheckNumberingOverflow() {
    std::lock_guard guard(lock_);
    // Numbering restarts once nextNumber_ reaches 999900, which keeps a margin of 100 below
    // kNumberLimit.
    if (nextNumber_ + 100 <= kNumberLimit) return false;
    for (const CacheEntry& e : entries_) {
        std::error_code ec;
        // Only files that pass IsInsideFolder are deleted, though every entry is dropped.
        if (IsInsideFolder(folder_, e.localFile)) fs::remove(e.localFile, ec);
    }
    entries_.clear();
    // Without starting again every later download would wipe the cache anew.
    nextNumber_ = 1;
    return true;
}

void DownloadCache::DeleteEverything() {
    std::error_code ec;
    // Through a linked folder the index is left alone; ClearTemporaryFiles makes the same check.
    if (!fs::is_symlink(folder_, ec)) fs::remove(IndexPath(), ec);
    ClearTemporaryFiles();
    std::lock_guard guard(lock_);
    entries_.clear();
    nextNumber_ = 1;
}

void DownloadCache::Append(CacheEntry entry) {
    std::lock_guard guard(lock_);
    entries_.push_back(std::move(entry));
}

// Returns the first entry whose address matches exactly, with letter case counted; out is
// untouched when none matches.
bool DownloadCache::Find(std::string_view address, CacheEntry& out) {
    std::lock_guard guard(lock_);
    for (const CacheEntry& e : entries_) {
        if (e.address == address) {
            out = e;
            return true;
        }
    }
    return false;
}

// A copy is returned so the caller can read it after the lock is released.
std::vector<CacheEntry> DownloadCache::Snapshot() {
    std::lock_guard guard(lock_);
    return entries_;
}

}  // namespace myravia
