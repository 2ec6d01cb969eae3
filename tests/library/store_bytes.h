/*
 * Integers are written little-endian and short strings behind a one-byte length, and lists and
 * entry records are built from these pieces. Entry holds every field any version can store, and
 * EntryRecord writes only the fields a given version keeps. Body frames the records with a count
 * whose width and form depend on the version, so a test picks one version and compares the
 * writer's output byte for byte.
 */
#pragma once

// Hand-written store bytes for tests: the archive encoding spelled out byte by
// byte, independent of the writer under test.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace store_bytes {

// Writes v as four bytes, least significant first: 0x01020304 becomes the bytes 04 03 02 01.
inline std::string I32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Two bytes, low byte first, so 0x0102 becomes 02 01.
inline std::string U16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// A string shorter than 255 bytes: one length byte, then the bytes.
inline std::string S(const std::string& text) { return static_cast<char>(text.size()) + text; }

// A 16-bit item count followed by each item as a length-prefixed string: {"a", "bc"} gives 02 00
// 01 'a' 02 'b' 'c'.
inline std::string List(const std::vector<std::string>& items) {
    std::string s = U16(static_cast<std::uint16_t>(items.size()));
    for (const auto& i : items) s += S(i);
    return s;
}

struct Entry {
    Entry(std::string f = {}, std::int32_t len = 0, std::int32_t rate = 0, std::int32_t p = 0,
          std::string a = {}, std::string c = {}, std::int32_t l = 0, std::string t = {}, std::string tt = {},
          std::string al = {})
        : file(std::move(f)), length(len), bitrate(rate), plays(p), author(std::move(a)),
          copyright(std::move(c)), loop(l), title(std::move(t)), tagTitle(std::move(tt)),
          album(std::move(al)) {}
    std::string file;
    std::int32_t length;
    std::int32_t bitrate;
    std::int32_t plays;
    std::string author;
    std::string copyright;
    std::int32_t loop;
    std::string title;
    std::string tagTitle;
    std::string album;
};

inline std::string EntryRecord(const Entry& e, int version) {
    std::string s = S(e.file) + I32(e.length) + I32(e.bitrate) + I32(e.plays) + S(e.author) + S(e.copyright);
    if (version >= 3) s += I32(static_cast<std::uint32_t>(e.loop));
    if (version >= 4) s += S(e.title);
    if (version >= 5) s += S(e.tagTitle) + S(e.album);
    return s;
}

// Version 0 holds file names only, counted in 16 bits; every other version has a 32-bit count
// before the full records.
inline std::string Body(const std::vector<Entry>& entries, int version) {
    if (version == 0) {
        std::vector<std::string> files;
        for (const auto& e : entries) files.push_back(e.file);
        return List(files);
    }
    std::string s = I32(static_cast<std::uint32_t>(entries.size()));
    for (const auto& e : entries) s += EntryRecord(e, version);
    return s;
}

}  // namespace store_bytes
