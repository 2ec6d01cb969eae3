/*
 * Builds CDDB protocol commands, sends each as a single bounded HTTP GET and turns the answers
 * into cleaned match lists and disc records. libcddb is used only to compute the disc id from a
 * table of contents and to supply error numbers and texts. parseAddress checks a server address
 * before a client is built. query and read each go through requestTarget and ask, then hand the
 * body to CddbAnswer. Every text that leaves the class passes through cleanText, so whatever the
 * server sent comes back as bounded, valid UTF-8 with no control characters.
 */
#include "platform/cddb_client.h"

#include <cddb/cddb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace myravia {

namespace {

// libcddb sets itself up on first use from whichever thread comes first, and
// writes its complaints to stderr; both are settled once, up front. Only its
// disc objects and error texts are used: they keep no state between threads.
void setUpLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        libcddb_init();
        libcddb_set_flags(CDDB_F_EMPTY_STR);
        cddb_log_set_handler([](cddb_log_level_t, const char*) {});
    });
}

// A null pointer becomes an empty view, so the result is "". Because a C string is read, any text
// stops at its first zero byte.
std::string text(const char* s) {
    return CddbClient::cleanText(s ? std::string_view(s) : std::string_view());
}

// The buffer holds eight digits and the terminator, and zeros pad the left, so 0x1234 becomes
// "00001234".
std::string hexId(unsigned id) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", id);
    return buf;
}

// A disc object holding the table of contents.
cddb_disc_t* newDisc(const std::vector<int>& offsets, int discSeconds) {
    // The disc object exists only so libcddb can compute the id. If any track cannot be made, what
    // was built so far is destroyed and null is returned.
    cddb_disc_t* disc = cddb_disc_new();
    if (!disc) return nullptr;
    for (int offset : offsets) {
        cddb_track_t* track = cddb_track_new();
        if (!track) {
            cddb_disc_destroy(disc);
            return nullptr;
        }
        cddb_track_set_frame_offset(track, offset);
        cddb_disc_add_track(disc, track);
    }
    // The length is in whole seconds. Callers reach this only with at least one offset.
    cddb_disc_set_length(disc, static_cast<unsigned>(discSeconds));
    return disc;
}

// The id must be exactly eight hex digits, in either case; read lowercases it afterwards.
bool hexDigits(std::string_view s) {
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

std::optional<CddbServer> CddbClient::parseAddress(std::string_view address) {
    constexpr std::string_view scheme = "http://";
    if (address.size() < scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return std::nullopt;
    std::string_view rest = address.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view hostPort = rest.substr(0, slash);
    const std::string_view path = rest.substr(slash);
    CddbServer server;
    if (const std::size_t colon = hostPort.find(':'); colon != std::string_view::npos) {
        const std::string_view port = hostPort.substr(colon + 1);
        // At most five digits, so the running value cannot overflow. "70000" passes this check but
        // fails the range test below. "00080" gives 80.
        if (port.empty() || port.size() > 5) return std::nullopt;
        int value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return std::nullopt;
        server.port = value;
        hostPort = hostPort.substr(0, colon);
    }
    // Only letters, digits, dots and hyphens are allowed, with no leading dot or hyphen. That
    // keeps the host free of characters that could break the request.
    if (hostPort.empty() || hostPort.size() > 253) return std::nullopt;
    for (char c : hostPort)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return std::nullopt;
    if (hostPort.front() == '-' || hostPort.front() == '.') return std::nullopt;
    // The path goes into the request line as it is: printable, no blanks,
    // no query or fragment of its own.
    if (path.size() > 512) return std::nullopt;
    for (char c : path)
        if (c <= ' ' || c >= 0x7f || c == '?' || c == '#') return std::nullopt;
    server.host = std::string(hostPort);
    server.path = std::string(path);
    return server;
}

// Decodes one sequence at a time. The lead byte fixes the length and the payload bits, and each
// continuation byte must have the form 10xxxxxx. For example, 0xC3 0xA9 gives cp 0xE9 and keeps
// both bytes. 0xC3 followed by 'A' fails the continuation test: the replacement is written, only
// one byte is consumed, and 'A' is read on the next pass.
std::string CddbClient::cleanText(std::string_view in, std::size_t maxBytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(std::min(in.size(), maxBytes));
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            len = 1;
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        }
        // A sequence cut off by the end of the input is invalid.
        bool valid = len > 0 && i + len <= in.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(in[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                      (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        std::string_view piece;
        if (!valid) {
            piece = kReplacement;
            // Only the lead byte is consumed, so the bytes after a bad sequence are examined on
            // their own.
            len = 1;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            piece = " ";
        } else {
            piece = in.substr(i, len);
        }
        // The loop stops before any piece that would pass maxBytes, so a multi-byte character is
        // never split. Trimming comes after the cut, so the result can be shorter than maxBytes.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += len;
    }
    const std::size_t first = out.find_first_not_of(' ');
    // Input that is all blanks or all controls gives an empty string.
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

CddbClient::CddbClient(CddbServer server, std::string clientName, std::string clientVersion,
                       std::size_t maxAnswerBytes)
    : server_(std::move(server)),
      // The greeting names the program, never the user or the machine.
      hello_("anonymous localhost " + clientName + " " + clientVersion), http_(maxAnswerBytes) {
    // The library setup runs once, whichever client is built first.
    setUpLibrary();
}

CddbError CddbClient::errorFor(CddbFault fault) {
    cddb_error_t code = CDDB_ERR_OK;
    switch (fault) {
    case CddbFault::None: code = CDDB_ERR_OK; break;
    case CddbFault::Unknown: code = CDDB_ERR_UNKNOWN; break;
    case CddbFault::ServerError: code = CDDB_ERR_SERVER_ERROR; break;
    case CddbFault::NotConnected: code = CDDB_ERR_NOT_CONNECTED; break;
    case CddbFault::UnexpectedEnd: code = CDDB_ERR_UNEXPECTED_EOF; break;
    case CddbFault::InvalidResponse: code = CDDB_ERR_INVALID_RESPONSE; break;
    case CddbFault::DiscNotFound: code = CDDB_ERR_DISC_NOT_FOUND; break;
    case CddbFault::TooLarge: code = CDDB_ERR_LINE_SIZE; break;
    case CddbFault::UnknownHost: code = CDDB_ERR_UNKNOWN_HOST_NAME; break;
    case CddbFault::NoConnection: code = CDDB_ERR_CONNECT; break;
    }
    // The text goes through cleanText like every other outgoing text. None maps to the library's
    // OK code.
    return {static_cast<int>(code), text(cddb_error_str(code))};
}

// The command and the greeting are each form-encoded. For example, "cddb read rock 0a1b2c3d"
// becomes "cddb+read+rock+0a1b2c3d", and '/' becomes "%2F". The parameter proto=6 follows them.
std::string CddbClient::requestTarget(const std::string& command) const {
    // Form fields: blanks as '+', everything but letters, digits and -._~ escaped.
    auto field = [](const std::string& value) {
        std::string out;
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                char buf[4];
                // Four bytes hold '%', two hex digits and the terminator.
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                out += buf;
            }
        }
        return out;
    };
    return server_.path + "?cmd=" + field(command) + "&hello=" + field(hello_) + "&proto=6";
}

// body is written only when the answer is a complete, unchunked HTTP 200. In every other case it
// is left as it was and only the fault is returned.
CddbFault CddbClient::ask(const std::string& command, std::string& body, Clock::time_point deadline) const {
    const BoundedHttpGet::Result answer =
        http_.Get(server_.host, server_.port, requestTarget(command), deadline);
    switch (answer.status) {
    case BoundedHttpGet::Status::UnknownHost: return CddbFault::UnknownHost;
    case BoundedHttpGet::Status::NoConnection: return CddbFault::NoConnection;
    case BoundedHttpGet::Status::TimedOut: return CddbFault::UnexpectedEnd;
    case BoundedHttpGet::Status::TooLarge: return CddbFault::TooLarge;
    case BoundedHttpGet::Status::Answered: break;
    }
    // A connection that closed without sending anything counts as the answer ending early, not as
    // a malformed one.
    if (answer.bytesRead == 0) return CddbFault::UnexpectedEnd;
    if (!answer.headersDone || answer.httpStatus == 0 || answer.chunked) return CddbFault::InvalidResponse;
    if (answer.httpStatus != 200) return CddbFault::ServerError;
    body = answer.body;
    return CddbFault::None;
}

bool CddbClient::query(const std::vector<int>& offsets, int discSeconds, std::vector<CddbMatch>& matches,
                       CddbError& error, Clock::time_point deadline) {
    matches.clear();
    // Between 1 and kMaxTracks offsets are accepted. Anything else is refused before any network
    // use.
    if (offsets.empty() || offsets.size() > static_cast<std::size_t>(kMaxTracks)) {
        error = {static_cast<int>(CDDB_ERR_INVALID), text(cddb_error_str(CDDB_ERR_INVALID))};
        return false;
    }
    cddb_disc_t* disc = newDisc(offsets, discSeconds);
    if (!disc) {
        error = {static_cast<int>(CDDB_ERR_OUT_OF_MEMORY), text(cddb_error_str(CDDB_ERR_OUT_OF_MEMORY))};
        return false;
    }
    cddb_disc_calc_discid(disc);
    std::ostringstream command;
    // The command reads "cddb query <id> <count> <offsets...> <seconds>". The disc object is
    // destroyed before the request, so no libcddb object is held while the call waits on the
    // network.
    command << "cddb query " << hexId(cddb_disc_get_discid(disc)) << ' ' << offsets.size();
    for (int offset : offsets) command << ' ' << offset;
    command << ' ' << discSeconds;
    cddb_disc_destroy(disc);

    std::string body;
    CddbFault fault = ask(command.str(), body, deadline);
    if (fault == CddbFault::None) fault = CddbAnswer::ParseQuery(body, matches);
    if (fault != CddbFault::None) {
        // A parse failure may leave partial matches, so they are cleared and the caller sees
        // either all matches or none.
        matches.clear();
        error = errorFor(fault);
        return false;
    }
    for (CddbMatch& m : matches) {
        // Category, title and artist are cleaned here even though the parser already bounded them.
        m.category = text(m.category.c_str());
        m.title = cleanText(m.title);
        m.artist = cleanText(m.artist);
    }
    return true;
}

bool CddbClient::read(const CddbMatch& match, CddbDisc& out, CddbError& error, Clock::time_point deadline) {
    // out is reset first, so on any failure the caller gets an empty record.
    out = {};
    if (!hexDigits(match.discId) || match.category.empty()) {
        error = {static_cast<int>(CDDB_ERR_INVALID), text(cddb_error_str(CDDB_ERR_INVALID))};
        return false;
    }
    // The category is normalized to one of the database's names, or "misc", and the id is
    // lowercased. The request and the returned record then carry the same values.
    const std::string category = CddbAnswer::Category(match.category);
    std::string id = match.discId;
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string body;
    CddbFault fault = ask("cddb read " + category + " " + id, body, deadline);
    CddbDisc disc;
    if (fault == CddbFault::None) fault = CddbAnswer::ParseRecord(body, disc);
    if (fault != CddbFault::None) {
        error = errorFor(fault);
        return false;
    }
    // Category and id come from the request, not from the answer's body.
    out.category = category;
    out.discId = id;
    out.title = cleanText(disc.title);
    out.artist = cleanText(disc.artist);
    out.genre = cleanText(disc.genre);
    for (const std::string& title : disc.trackTitles) out.trackTitles.push_back(cleanText(title));
    return true;
}

}  // namespace myravia
