/*
 * Reads INI-style text into an ordered list of sections, each holding its key/value entries in
 * file order, and answers lookups with private-profile rules. parse builds the lists once; load
 * reads the file and hands its bytes to parse; the getters go through findEntry, which compares
 * names without regard to case. leadingInt and cutCharacters turn a stored value into the integer
 * or the length-limited string callers get. readIniInt and readIniString load and parse the file
 * again on every call.
 */
#include "ini_file.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace myravia {

namespace {

// Strips ASCII whitespace from both ends and returns a view into the same storage. A line "  key =
// v\r" comes back as "key = v".
std::string_view trim(std::string_view s) {
    auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Files larger than this are not INI files worth reading; reading stops there.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

}  // namespace

// A result from parse reports loaded() even for empty text. Only a default-constructed IniFile,
// such as the one load returns for an unopenable file, reports false.
IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    ini.loaded_ = true;
    // The three bytes of a UTF-8 byte order mark are dropped, so the first section name does not
    // begin with them.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);

    // The pointer is set again right after every push_back, so it never points into storage that
    // the push moved.
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        // At the last line end is text.size(), so pos passes the end and the loop stops. A final
        // line without '\n' is still read.
        pos = end + 1;
        // A comment needs ';' as the first non-blank character. "a=1 ;x" keeps "1 ;x" as its
        // value.
        if (line.empty() || line.front() == ';') continue;
        // "[Name" with no ']' takes the rest of the line as its name, and text after ']' is
        // ignored. A repeated name adds another section rather than merging with the first.
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            std::string_view name =
                close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1);
            ini.sections_.push_back(Section{std::string(trim(name)), {}});
            current = &ini.sections_.back();
            continue;
        }
        if (!current) continue;  // key lines before any section belong to nothing
        // The line splits at the first '=': "a=b=c" gives key "a" and value "b=c". Lines with no
        // '=' are skipped.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        // A key must not be empty, but its value may be.
        if (key.empty()) continue;
        current->entries.push_back(Entry{std::string(key), std::string(trim(line.substr(eq + 1)))});
    }
    return ini;
}

IniFile IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return IniFile{};
    std::string text;
    char buffer[8192];
    // Whole chunks are read until the limit is reached. The text can pass the limit by up to one
    // chunk, and the resize below cuts it back.
    while (in && text.size() < kMaxFileBytes) {
        in.read(buffer, sizeof buffer);
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
    return parse(text);
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    for (const Section& s : sections_)
        if (equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

// Every section with the name is searched in file order. The first entry with a matching key wins,
// so duplicate keys after it are never seen.
const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const {
    // A section name repeated later in the file adds to the first one's keys.
    for (const Section& s : sections_) {
        if (!equalsNoCase(s.name, section)) continue;
        for (const Entry& e : s.entries)
            if (equalsNoCase(e.key, key)) return &e;
    }
    return nullptr;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    return findEntry(section, key) != nullptr;
}

// Keys come from every section of the same name, in file order, and duplicates are kept.
std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (!findSection(section)) return out;
    for (const Section& s : sections_)
        if (equalsNoCase(s.name, section))
            for (const Entry& e : s.entries) out.push_back(e.key);
    return out;
}

// " 42abc" gives 42, "-5" gives -5 and "abc" gives 0. Only spaces and tabs are skipped before the
// sign.
int IniFile::leadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;  // wraps like a 32-bit register instead of overflowing
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    // The value is negated as unsigned, then cast to int: "-5" becomes 4294967291, which reads
    // back as -5.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

// Counts UTF-8 characters by their lead bytes. For "héllo" with maxChars 2, 'h' takes one byte and
// 0xC3 starts a two-byte sequence, so the result is the three bytes of "hé".
std::string IniFile::cutCharacters(std::string_view text, std::size_t maxChars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < maxChars) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A continuation byte or an invalid lead byte counts as one character of one byte.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is taken as far as it goes.
        if (i + len > text.size()) len = text.size() - i;
        i += len;
        ++chars;
    }
    return std::string(text.substr(0, i));
}

// A missing key gives defaultValue, but a present value with no digits gives 0.
int IniFile::getInt(std::string_view section, std::string_view key, int defaultValue) const {
    const Entry* e = findEntry(section, key);
    return e ? leadingInt(e->value) : defaultValue;
}

std::string IniFile::getString(std::string_view section, std::string_view key, std::string_view defaultValue,
                               std::size_t bufferLength) const {
    // A length of 0 gives an empty string. Otherwise found values and the default are both cut to
    // bufferLength - 1 characters: 255 gives 254.
    if (bufferLength == 0) return {};
    const Entry* e = findEntry(section, key);
    return cutCharacters(e ? std::string_view(e->value) : defaultValue, bufferLength - 1);
}

int readIniInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path) {
    return IniFile::load(path).getInt(section, key, defaultValue);
}

std::string readIniString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferLength, const std::string& path) {
    return IniFile::load(path).getString(section, key, defaultValue, bufferLength);
}

}  // namespace myravia
