#include "library/file_properties.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace myravia {

namespace {

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // ASCII is one byte. Lead bytes C0, C1 and F5 and above are refused at once, since they could
    // only start over-long or out-of-range forms.
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else
        return 0;
    // A sequence cut short by the end of the string is invalid.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (d & 0x3Fu);
    }
    // Over-long forms, surrogates and values past the last code point.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    // Only well-formed sequences get here. For example, E0 80 80 decodes to 0 and is refused as
    // over-long, and ED A0 80 decodes to U+D800, a surrogate.
    return n;
}

}  // namespace

FileProperties::FileFacts FileProperties::Stat(const std::string& path) {
    FileFacts f;
    struct statx sx {};
    // An empty path or a failed statx returns facts with exists left false.
    if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return f;
    f.exists = true;
    f.regular = S_ISREG(sx.stx_mode);
    f.size = static_cast<std::int64_t>(sx.stx_size);
    // Birth time is kept only when the file system reports it; otherwise created stays empty and
    // Fill shows kUnknown.
    if (sx.stx_mask & STATX_BTIME) f.created = static_cast<std::time_t>(sx.stx_btime.tv_sec);
    f.modified = static_cast<std::time_t>(sx.stx_mtime.tv_sec);
    f.accessed = static_cast<std::time_t>(sx.stx_atime.tv_sec);
    // Writability is checked with access for the calling process instead of being derived from the
    // mode bits.
    f.readOnly = ::access(path.c_str(), W_OK) != 0;
    return f;
}

std::string FileProperties::FormatDate(std::time_t when) {
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    std::tm t{};
    // The range checks guard both table lookups; a time that localtime_r cannot convert gives
    // kUnknown.
    if (!::localtime_r(&when, &t) || t.tm_wday < 0 || t.tm_wday > 6 || t.tm_mon < 0 || t.tm_mon > 11)
        return kUnknown;
    char text[64];
    // Full day name, full month name, a two-digit day of the month and the full year.
    std::snprintf(text, sizeof text, "%s, %s %02d, %d", days[t.tm_wday], months[t.tm_mon], t.tm_mday,
                  t.tm_year + 1900);
    return text;
}

std::string FileProperties::CleanText(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = sequenceLength(text, i);
        // One invalid sequence anywhere makes the whole text kUnknown, not only the bad part.
        if (n == 0) return kUnknown;
        // The text is cut at the last whole sequence that fits in kMaxTextBytes and "..." is
        // added, so the result can be up to three bytes longer than the limit.
        if (out.size() + n > kMaxTextBytes) {
            // The rest is still checked: a bad tail makes the whole text unknown.
            for (std::size_t j = i; j < text.size();) {
                const std::size_t m = sequenceLength(text, j);
                if (m == 0) return kUnknown;
                j += m;
            }
            return out + "...";
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // Control bytes and DEL become spaces; a multibyte sequence is copied whole.
        if (n == 1 && (c < 0x20 || c == 0x7F)) out += ' ';
        else
            out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string FileProperties::SafeExtension(const std::string& extension) {
    std::string out;
    for (char c : extension) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (ok) out += c;
        // Only ASCII letters and digits are kept, at most 16 of them; for example ".m-p3" gives
        // "mp3".
        if (out.size() == 16) break;
    }
    return out;
}

std::string FileProperties::FormatLength(std::int32_t seconds) {
    // A zero or negative length gives an empty text.
    if (seconds <= 0) return {};
    char text[32];
    // 3725 seconds gives "1:02:05"; 125 gives "2:05", with no hour field.
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

FileProperties::Texts FileProperties::Fill(const MediaEntry& entry, const FileFacts& facts,
                                           MetadataReader* reader) {
    Texts t;
    if (entry.flags & MediaEntry::kUrl) t.kind = Kind::Url;
    else if (entry.flags & MediaEntry::kLocalFile)
        t.kind = Kind::LocalFile;
    else
        return t;  // a folder entry, a CD track or a lost entry: nothing to say
    t.name = CleanText(entry.title);
    t.location = CleanText(entry.location);
    t.typeExtension = SafeExtension(entry.extension);
    t.author = CleanText(entry.author);
    t.copyright = CleanText(entry.copyright);
    if (entry.length > 0) t.length = FormatLength(entry.length);
    if (entry.bitrate > 0) t.bitrate = std::to_string(entry.bitrate) + " Kbps";
    // URL entries stop here, without file facts or header reading.
    if (t.kind == Kind::Url) return t;

    if (!facts.exists) {
        t.problem = kNotFound;
        return t;
    }
    if (!facts.regular) {
        // A folder or a FIFO is never opened: reading a FIFO would wait for a writer.
        t.problem = kNotAFile;
        return t;
    }
    t.size = std::to_string(facts.size) + " bytes";
    t.created = facts.created ? FormatDate(*facts.created) : std::string(kUnknown);
    t.modified = FormatDate(facts.modified);
    t.accessed = FormatDate(facts.accessed);
    if (facts.readOnly) t.attributes = "Read-only";
    const std::string& base = entry.title;
    // A title starting with a dot adds "Hidden", joined with a space after "Read-only" when both
    // apply.
    if (!base.empty() && base[0] == '.') t.attributes += t.attributes.empty() ? "Hidden" : " Hidden";

    MediaMetadata header;
    if (reader && reader->read(entry.file, header)) {
        if (header.length > 0) t.length = FormatLength(header.length);
        if (header.bitrate > 0) t.bitrate = std::to_string(header.bitrate) + " Kbps";
        if (t.author.empty() && !header.author.empty()) t.author = CleanText(header.author);
        if (t.copyright.empty() && !header.copyright.empty()) t.copyright = CleanText(header.copyright);
    }
    return t;
}

}  // namespace myravia
