/*
 * Parses CDDB server answers: a query answer into a list of matches, and a read answer into one
 * disc record. Lines walks the text and stops at the "." that ends a list or record. The first
 * line's status code selects the parse path, and faultOf maps the other codes differently for
 * queries and reads. Fields are capped at kMaxFieldBytes, matches at kMaxMatches and track titles
 * at kMaxTracks, so an oversized answer cannot grow without limit.
 */
#include "platform/cddb_answer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace myravia {

namespace {

// The answer's lines one by one, without their line ends, up to the "."
// that closes a list or record or to the end of the text.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    // Accepts both "\n" and "\r\n" line ends, and also returns a last line that has no line end.
    // Once "." has been seen, every later call returns false.
    bool next(std::string_view& line) {
        if (done_ || rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == ".") {
            done_ = true;
            return false;
        }
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Consumes the leading blanks and the word from s, leaving s at the blank that follows the word.
std::string_view word(std::string_view& s) {
    s = skipBlanks(s);
    std::size_t n = 0;
    while (n < s.size() && !isBlank(s[n])) ++n;
    const std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

// The status code that starts a line; -1 when it starts with no digit.
int statusCode(std::string_view line) {
    line = skipBlanks(line);
    int code = 0;
    std::size_t n = 0;
    while (n < line.size() && line[n] >= '0' && line[n] <= '9') {
        // The seventh digit stops the count, so int cannot overflow; "1234567" gives 999999, which
        // faultOf maps to Unknown.
        if (n == 6) return 999999;  // far outside the protocol's codes
        code = code * 10 + (line[n] - '0');
        ++n;
    }
    return n == 0 ? -1 : code;
}

// 401 and 402 mean "not found" and a server error only in answer to a read; in answer to a query
// they map to Unknown.
CddbFault faultOf(int code, bool read) {
    switch (code) {
    case -1: return CddbFault::InvalidResponse;
    case 401: return read ? CddbFault::DiscNotFound : CddbFault::Unknown;
    case 402: return read ? CddbFault::ServerError : CddbFault::Unknown;
    case 403: return CddbFault::ServerError;
    case 409:
    case 530: return CddbFault::NotConnected;
    default: return CddbFault::Unknown;
    }
}

void append(std::string& field, std::string_view value) {
    // For example, a field 3 bytes short of kMaxFieldBytes takes only 3 bytes of the value, and
    // once it is full, further pieces are dropped.
    const std::size_t room = CddbAnswer::kMaxFieldBytes - std::min(field.size(), CddbAnswer::kMaxFieldBytes);
    field.append(value.substr(0, room));
}

// "rock 08025603 Artist / Title"
bool parseMatch(std::string_view line, CddbMatch& match) {
    const std::string_view category = word(line);
    const std::string_view id = word(line);
    const std::string_view dtitle = skipBlanks(line);
    // The id has 1 to 8 hex digits and is printed again as %08x, so "ABC" becomes "00000abc". Ids
    // written in different cases or lengths therefore come out the same.
    if (category.empty() || id.empty() || id.size() > 8 || dtitle.empty()) return false;
    unsigned value = 0;
    for (char c : id) {
        const int digit =
            std::isxdigit(static_cast<unsigned char>(c))
                ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10))
                : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", value);
    match.category = CddbAnswer::Category(category);
    match.discId = hex;
    // The title is cut to kMaxFieldBytes before it is split.
    CddbAnswer::SplitTitle(dtitle.substr(0, CddbAnswer::kMaxFieldBytes), match.artist, match.title);
    return true;
}

// "TTITLE12" gives 12; -1 for any other key.
long trackOfKey(std::string_view key) {
    constexpr std::string_view prefix = "TTITLE";
    // The key must be "TTITLE" followed by 1 to 6 characters, all digits. "TTITLE" alone gives -1,
    // and the largest result is 999999.
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 6 ||
        key.substr(0, prefix.size()) != prefix)
        return -1;
    long n = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// True for a comment of digits only, with optional blanks around them, such as "\t150".
bool isOffsetLine(std::string_view comment) {
    comment = skipBlanks(comment);
    while (!comment.empty() && (isBlank(comment.back()))) comment.remove_suffix(1);
    return !comment.empty() &&
           std::all_of(comment.begin(), comment.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string CddbAnswer::Category(std::string_view w) {
    static constexpr std::array<std::string_view, 11> kCategories = {
        "data",  "folk",   "jazz",   "misc",      "rock",      "country",
        "blues", "newage", "reggae", "classical", "soundtrack"};
    for (std::string_view c : kCategories) {
        // The table is lowercase, so only the incoming character is lowered; "ROCK" gives "rock",
        // and any unknown word gives "misc".
        if (c.size() == w.size() && std::equal(c.begin(), c.end(), w.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return std::string(c);
    }
    return "misc";
}

void CddbAnswer::SplitTitle(std::string_view dtitle, std::string& artist, std::string& title) {
    // The last " / " splits the title, so "A / B / C" gives artist "A / B" and title "C". With no
    // separator, both fields get the whole text.
    const std::size_t slash = dtitle.rfind(" / ");
    if (slash == std::string_view::npos) {
        artist = std::string(dtitle);
        title = std::string(dtitle);
        return;
    }
    artist = std::string(dtitle.substr(0, slash));
    title = std::string(dtitle.substr(slash + 3));
}

CddbFault CddbAnswer::ParseQuery(std::string_view text, std::vector<CddbMatch>& matches) {
    matches.clear();
    Lines lines(text);
    std::string_view status;
    if (!lines.next(status)) return CddbFault::InvalidResponse;
    const int code = statusCode(status);
    switch (code) {
    // An exact match is on the status line itself, as in "200 rock 08025603 Artist / Title".
    case 200: {
        std::string_view rest = skipBlanks(status);
        word(rest);  // the code
        CddbMatch match;
        if (!parseMatch(rest, match)) return CddbFault::InvalidResponse;
        matches.push_back(std::move(match));
        return CddbFault::None;
    }
    // No match: no fault, with matches left empty.
    case 202: return CddbFault::None;
    case 210:
    case 211: {
        std::string_view line;
        // Stops quietly at kMaxMatches, while one malformed line discards every match.
        while (matches.size() < kMaxMatches && lines.next(line)) {
            CddbMatch match;
            if (!parseMatch(line, match)) {
                matches.clear();
                return CddbFault::InvalidResponse;
            }
            matches.push_back(std::move(match));
        }
        return matches.empty() ? CddbFault::InvalidResponse : CddbFault::None;
    }
    default: return faultOf(code, false);
    }
}

CddbFault CddbAnswer::ParseRecord(std::string_view text, CddbDisc& disc) {
    disc = {};
    Lines lines(text);
    std::string_view status;
    if (!lines.next(status)) return CddbFault::InvalidResponse;
    if (const int code = statusCode(status); code != 210) return faultOf(code, true);

    std::string dtitle;
    std::vector<std::string> titles(static_cast<std::size_t>(kMaxTracks));
    long trackCount = 0;
    bool inOffsets = false;
    std::string_view line;
    while (lines.next(line)) {
        if (!line.empty() && line.front() == '#') {
            const std::string_view comment = line.substr(1);
            // The track count comes from the digit-only comment lines that follow the "Track frame
            // offsets:" comment. Any other comment decides again whether a table starts.
            if (inOffsets && isOffsetLine(comment)) {
                ++trackCount;
                continue;
            }
            inOffsets = comment.find("Track frame offsets:") != std::string_view::npos;
            continue;
        }
        // A field line ends the offset table.
        inOffsets = false;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // A field longer than a line is continued on lines of the same key.
        if (key == "DTITLE") {
            append(dtitle, value);
        } else if (key == "DGENRE") {
            append(disc.genre, value);
        } else if (const long track = trackOfKey(key); track >= 0) {
            // A title for a track the record's table does not list.
            if (track >= trackCount) {
                disc = {};
                return CddbFault::InvalidResponse;
            }
            // Titles for tracks past kMaxTracks, though within the table, are dropped.
            if (track < kMaxTracks) append(titles[static_cast<std::size_t>(track)], value);
        }
    }
    SplitTitle(dtitle, disc.artist, disc.title);
    // A record needs some title or artist and at least one track offset.
    if ((disc.title.empty() && disc.artist.empty()) || trackCount <= 0) {
        disc = {};
        return CddbFault::InvalidResponse;
    }
    // For example, 12 offsets give 12 titles, and a track with no TTITLE line keeps an empty
    // title.
    titles.resize(static_cast<std::size_t>(std::min<long>(trackCount, kMaxTracks)));
    disc.trackTitles = std::move(titles);
    return CddbFault::None;
}

}  // namespace myravia
