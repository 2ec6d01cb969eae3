/*
 * Turns the text of an m3u playlist into media entries, one per non-comment line, in file order.
 * Each line is split off on '\n' and trimmed; an "#EXTINF:" line stores a pending length and title
 * that the next file line takes and then clears. A file line that is a URL, an absolute path, a CD
 * track, or read with no folder is kept as written; any other is joined to the playlist's folder
 * with backslashes turned into '/'. The helpers in the unnamed namespace decide these cases.
 */
#include "music_match_playlist.h"

#include "base/ascii_text.h"

#include "media/address_object.h"

#include <cctype>
#include <charconv>

namespace myravia {

namespace {

// True for a leading '/' or '\\', or a drive letter followed by ':'; an empty string is not
// absolute.
bool isAbsolute(std::string_view s) {
    if (s.empty()) return false;
    if (s[0] == '/' || s[0] == '\\') return true;  // also "\\server\share"
    // A drive path written on another system ("C:\Music\a.mp3").
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// Trailing '\r' is removed as well as spaces and tabs, so lines ending in "\r\n" come out clean;
// leading '\r' is not stripped.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Audio-CD entries ("Track03", "Track03.cda") name a disc track, not a file.
bool isCdTrack(std::string_view s) {
    // Anything holding a path separator is a file path, never a track.
    if (s.find_first_of("/\\") != std::string_view::npos) return false;
    // The "Track" prefix test is case-sensitive, while the ".cda" ending below is matched in any
    // case.
    if (s.substr(0, 5) == "Track") return true;
    return s.size() >= 4 && s[s.size() - 4] == '.' &&
           std::tolower(static_cast<unsigned char>(s[s.size() - 3])) == 'c' &&
           std::tolower(static_cast<unsigned char>(s[s.size() - 2])) == 'd' &&
           std::tolower(static_cast<unsigned char>(s[s.size() - 1])) == 'a';
}

}  // namespace

std::vector<std::unique_ptr<MediaEntry>> MusicMatchPlaylist::parse(std::string_view text,
                                                                   const std::string& folder) {
    std::vector<std::unique_ptr<MediaEntry>> entries;
    // A leading UTF-8 byte-order mark is dropped so it does not become part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::int32_t pendingLength = 0;
    std::string pendingTitle;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // With no '\n' left the remaining text is the last line, and the loop ends after it.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty()) continue;
        // Every line starting with '#' is skipped; only "#EXTINF:" changes the pending values.
        if (line[0] == '#') {
            if (startsWithNoCase(line, "#EXTINF:")) {
                std::string_view info = line.substr(8);
                const std::size_t comma = info.find(',');
                const std::string_view seconds = trim(info.substr(0, comma));
                long long value = 0;
                const auto [ptr, ec] =
                    std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
                (void)ptr;
                // Only a number from 1 to 0x7FFFFFFF is kept: "#EXTINF:215,Song" gives 215 and
                // "Song", while "-1" or "abc" gives length 0. Without a comma the title is empty.
                pendingLength = (ec == std::errc() && value > 0 && value <= 0x7FFFFFFF)
                                    ? static_cast<std::int32_t>(value)
                                    : 0;
                pendingTitle = comma == std::string_view::npos ? std::string()
                                                               : std::string(trim(info.substr(comma + 1)));
            }
            continue;
        }
        auto e = std::make_unique<MediaEntry>();
        // The folder.empty() test comes before the join below, so folder.back() is only read on a
        // non-empty folder.
        if (AddressObject::looksLikeUrl(line) || isAbsolute(line) || isCdTrack(line) || folder.empty()) {
            e->file = std::string(line);
        } else {
            std::string relative(line);
            for (char& c : relative) {
                if (c == '\\') c = '/';
            }
            // Adds a '/' only when the folder lacks one: folder "/home/u/Music" and line
            // "Pop\a.mp3" give "/home/u/Music/Pop/a.mp3".
            e->file = folder + (folder.back() == '/' ? "" : "/") + relative;
        }
        e->length = pendingLength;
        e->title = pendingTitle;
        // Cleared after each file line, so an "#EXTINF:" applies only to the next entry and
        // entries without one get length 0 and an empty title.
        pendingLength = 0;
        pendingTitle.clear();
        entries.push_back(std::move(e));
    }
    return entries;
}

// An empty setting falls back to the music folder.
std::string MusicMatchPlaylist::startFolder(const std::string& setting, const std::string& musicFolder) {
    return setting.empty() ? musicFolder : setting;
}

}  // namespace myravia
