/*
 * Turns a Reading, the answers gathered about the playing clip, into the strings of the properties
 * pages: the clip page, the details page and the codec rows. The page builders first pass the
 * location through LocalPath, so a "file:" address becomes a path before it is split at its last
 * '/'. Empty answers are replaced by the pages' defaults ("None", "None.", "Unknown"). Every
 * member is static and nothing is kept between calls, so the three builders can run in any order.
 */
#include "engines/clip_properties.h"

#include "media/media_address.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace myravia {

namespace {

// Drops leading and trailing whitespace; the cast to unsigned char keeps isspace defined for bytes
// above 127. An all-blank string gives an empty result.
std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Lowers only the characters of s, so the prefix must be written in lower case to ever match. A
// string shorter than the prefix fails at the first missing character, and an empty prefix always
// matches.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

std::string Or(const std::string& s, const char* fallback) { return s.empty() ? fallback : s; }

}  // namespace

// Only a trimmed text beginning with "file:" in any case is converted. When FileUrlToPath gives no
// value, the trimmed text is returned unchanged, so " /music/a.mp3 " becomes "/music/a.mp3".
std::string ClipProperties::LocalPath(const std::string& location) {
    std::string text = Trim(location);
    if (StartsWithNoCase(text, "file:")) return MediaAddress::FileUrlToPath(text).value_or(text);
    return text;
}

// No trimming happens here, so an address with leading blanks, or any other scheme, is not treated
// as a web address.
bool ClipProperties::IsWebAddress(const std::string& address) {
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

// The location is split at its last '/', so "/music/song.mp3" gives the name "song.mp3" and the
// location "/music". A text without '/' leaves both empty for the fallbacks below.
ClipProperties::ClipPage ClipProperties::Clip(const Reading& r) {
    ClipPage page;
    page.moreInfo = !r.moreInfoUrl.empty();
    const std::string text = LocalPath(r.location);
    const std::size_t cut = text.rfind('/');
    if (!text.empty() && cut != std::string::npos) {
        page.name = text.substr(cut + 1);
        page.location = text.substr(0, cut);
    }
    page.clip = Or(r.title, "None");
    page.author = Or(r.author, "None");
    page.copyright = Or(r.copyright, "None");
    page.rating = Or(r.rating, "None");
    // The fallback is the raw title, not page.clip, so an untitled clip whose location has no '/'
    // gets an empty name rather than "None".
    if (page.name.empty()) page.name = r.title;
    if (page.location.empty()) page.location = "None";
    // Being part of a show wins over any location found above.
    if (!r.showTitle.empty()) page.location = "Clip is part of a show.";
    page.description = Or(r.description, "None.");
    return page;
}

ClipProperties::DetailsPage ClipProperties::Details(const Reading& r) {
    DetailsPage page;
    const std::string text = LocalPath(r.location);
    // With no location, every field of the page stays empty, including size, length and created.
    if (text.empty()) return page;
    const std::size_t cut = text.rfind('/');
    page.name = cut == std::string::npos ? text : text.substr(cut + 1);
    // Engine kinds other than these three leave the type empty.
    switch (r.kind) {
    case EngineKind::WindowsMedia: page.type = "Windows Media"; break;
    case EngineKind::Real: page.type = "Real Audio"; break;
    case EngineKind::QuickTime: page.type = "Quicktime"; break;
    default: break;
    }
    std::error_code ec;
    const std::filesystem::path path(text);
    // The error_code overloads keep a missing file or a web address from throwing; both end as
    // "Unknown".
    if (std::filesystem::is_regular_file(path, ec)) {
        const auto bytes = std::filesystem::file_size(path, ec);
        // Sizes are whole kilobytes rounded down: 1536 bytes shows as "1 KB" and 1023 bytes as "0
        // KB".
        page.size = ec ? "Unknown" : std::to_string(bytes / 1024) + " KB";
    } else {
        page.size = "Unknown";
    }
    char buffer[128];
    // Durations outside (0, 1e9) count as zero, and fractions are cut off. For example, 125.7
    // becomes "02:05". Minutes are not wrapped into hours, so 3725 seconds shows as "62:05".
    const long seconds = r.duration > 0 && r.duration < 1e9 ? static_cast<long>(r.duration) : 0;
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", seconds / 60, seconds % 60);
    page.length = buffer;
    std::snprintf(buffer, sizeof buffer, "%d X %d", r.width, r.height);
    page.videoSize = buffer;
    if (r.created) {
        std::tm tm = *r.created;
        tm.tm_hour = 12;  // far from midnight whatever the daylight saving
        tm.tm_isdst = -1;
        std::mktime(&tm);  // fills in the weekday
        // strftime returns 0 when the text does not fit the buffer, and the page then shows "None"
        // instead of a partial date.
        page.created = std::strftime(buffer, sizeof buffer, "%A, %B %d, %Y", &tm) ? buffer : "None";
    } else {
        page.created = "None";
    }
    return page;
}

std::vector<ClipProperties::CodecRow> ClipProperties::Codecs(const Reading& r) {
    std::vector<CodecRow> rows;
    // The map orders rows by key, so rows are grouped by their flag digit. Empty keys are skipped,
    // and any first character other than '1' reads as not installed.
    for (const auto& [key, url] : r.codecs) {
        if (key.empty()) continue;
        rows.push_back({key[0] == '1' ? "Yes" : "No", key.substr(1), url});
    }
    return rows;
}

}  // namespace myravia
