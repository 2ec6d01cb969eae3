/*
 * Keeps one text file per disc, named by the disc id. The file holds the table of contents and the
 * disc's record as key-value lines between a header line and an end line. save writes the whole
 * text through FileReplacer. load reads at most kMaxFileBytes back and parses it. parse accepts
 * only a complete, well-formed file, and load also refuses a record whose table differs from the
 * one asked about.
 */
#include "cd/disc_cache.h"

#include "base/file_replacer.h"
#include "cd/disc_id.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace myravia {

namespace {

constexpr std::string_view kHeader = "Myravia disc 1";
// The last line: a file cut short anywhere lacks it.
constexpr std::string_view kEnd = "end";

// Accepts a word only when all of it is a decimal number of at most nine digits that is not
// negative. Nine digits always fit an int, so from_chars cannot overflow here.
bool parseInt(std::string_view word, int& value) {
    if (word.empty() || word.size() > 9) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size() && value >= 0;
}

bool sameToc(const DiscToc& a, const DiscToc& b) {
    return a.trackOffsets == b.trackOffsets && a.leadOutOffset == b.leadOutOffset;
}

}  // namespace

DiscCache::DiscCache(std::string folder) : folder_(std::move(folder)) {}

std::string DiscCache::fileFor(const DiscToc& toc) const {
    return (std::filesystem::path(folder_) / (DiscId::text(toc) + ".disc")).string();
}

std::optional<StoredDisc> DiscCache::load(const DiscToc& toc) const {
    if (!DiscId::usable(toc)) return std::nullopt;
    std::ifstream in(fileFor(toc), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    // Reads one byte more than the limit. If that byte arrives, the file is too large and is
    // refused rather than parsed cut short.
    bytes.resize(kMaxFileBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    auto stored = parse(bytes);
    // Two discs may share an id; only the same table is the same disc.
    if (!stored || !sameToc(stored->toc, toc)) return std::nullopt;
    return stored;
}

bool DiscCache::save(const StoredDisc& stored) const {
    if (!DiscId::usable(stored.toc)) return false;
    std::error_code ec;
    // The folder's creation error is ignored here; success is judged only by the replace call
    // returning 0.
    std::filesystem::create_directories(folder_, ec);
    return FileReplacer::replace(fileFor(stored.toc), serialize(stored),
                                 FileReplacer::NewFileMode::Private) == 0;
}

std::string DiscCache::serialize(const StoredDisc& stored) {
    // Every value is cleaned text: no line breaks can end a line early.
    auto line = [](std::string_view key, std::string_view value) {
        return std::string(key) + " " + CddbClient::cleanText(value) + "\n";
    };
    std::string out(kHeader);
    out += "\ntoc";
    // The toc line lists each track offset, then the lead-out. For example, tracks at 150 and
    // 15000 with lead-out 30000 give "toc 150 15000 30000", and parse takes the last number as the
    // lead-out.
    for (int offset : stored.toc.trackOffsets) out += " " + std::to_string(offset);
    out += " " + std::to_string(stored.toc.leadOutOffset) + "\n";
    out += line("category", stored.disc.category);
    out += line("discid", stored.disc.discId);
    out += line("album", stored.disc.title);
    out += line("artist", stored.disc.artist);
    out += line("genre", stored.disc.genre);
    out += line("edited", stored.edited ? "1" : "0");
    for (const std::string& title : stored.disc.trackTitles) out += line("track", title);
    out += kEnd;
    out += "\n";
    return out;
}

std::optional<StoredDisc> DiscCache::parse(std::string_view bytes) {
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    StoredDisc stored;
    bool haveToc = false;
    bool first = true;
    bool ended = false;
    while (!bytes.empty()) {
        // Any line after the end line means the file is not what serialize wrote, so the whole
        // file is refused.
        if (ended) return std::nullopt;
        const std::size_t end = bytes.find('\n');
        // A last line without its line break is a file cut short.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        if (line == kEnd) {
            ended = true;
            continue;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view key = line.substr(0, space);
        const std::string_view value = line.substr(space + 1);
        if (key == "toc") {
            if (haveToc) return std::nullopt;
            std::vector<int> numbers;
            std::string_view rest = value;
            while (!rest.empty()) {
                const std::size_t gap = rest.find(' ');
                int n = 0;
                // The size check stops the list at 101 numbers. DiscId::usable then allows at most
                // 99 tracks plus the lead-out.
                if (!parseInt(rest.substr(0, gap), n) || numbers.size() > 100) return std::nullopt;
                numbers.push_back(n);
                // gap is npos on the last number, which ends the loop. A double or trailing space
                // leaves an empty word, which parseInt refuses.
                rest = gap == std::string_view::npos ? std::string_view() : rest.substr(gap + 1);
            }
            // At least one track offset and the lead-out are needed.
            if (numbers.size() < 2) return std::nullopt;
            stored.toc.leadOutOffset = numbers.back();
            numbers.pop_back();
            stored.toc.trackOffsets = std::move(numbers);
            if (!DiscId::usable(stored.toc)) return std::nullopt;
            haveToc = true;
        } else if (key == "category") {
            stored.disc.category = CddbClient::cleanText(value);
        } else if (key == "discid") {
            stored.disc.discId = CddbClient::cleanText(value);
        } else if (key == "album") {
            stored.disc.title = CddbClient::cleanText(value);
        } else if (key == "artist") {
            stored.disc.artist = CddbClient::cleanText(value);
        } else if (key == "genre") {
            stored.disc.genre = CddbClient::cleanText(value);
        } else if (key == "edited") {
            if (value != "0" && value != "1") return std::nullopt;
            stored.edited = value == "1";
        } else if (key == "track") {
            // A file with more titles than kMaxTracks is refused.
            if (stored.disc.trackTitles.size() >= static_cast<std::size_t>(CddbClient::kMaxTracks))
                return std::nullopt;
            stored.disc.trackTitles.push_back(CddbClient::cleanText(value));
        } else {
            return std::nullopt;
        }
    }
    // A file with no end line or no toc line is refused, even when every line read was valid.
    if (!ended || !haveToc) return std::nullopt;
    return stored;
}

}  // namespace myravia
