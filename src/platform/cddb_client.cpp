#include "platform/cddb_client.h"

#include <cddb/cddb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace myravia {

namespace {

// libcddb sets itself up on first use from whichever thread comes first, and
// writes its complaints to stderr; both are settled once, up front.
void setUpLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        libcddb_init();
        libcddb_set_flags(CDDB_F_EMPTY_STR);
        cddb_log_set_handler([](cddb_log_level_t, const char*) {});
    });
}

std::mutex& libraryTurn() {
    static std::mutex turn;
    return turn;
}

std::string text(const char* s) { return CddbClient::cleanText(s ? std::string_view(s) : std::string_view()); }

std::string hexId(unsigned id) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", id);
    return buf;
}

// A disc object holding the table of contents.
cddb_disc_t* newDisc(const std::vector<int>& offsets, int discSeconds) {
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
    cddb_disc_set_length(disc, static_cast<unsigned>(discSeconds));
    return disc;
}

void fail(CddbError& error, cddb_conn_t* conn) {
    cddb_error_t code = conn ? cddb_errno(conn) : CDDB_ERR_OUT_OF_MEMORY;
    // libcddb refuses some replies without saying why.
    if (code == CDDB_ERR_OK) code = CDDB_ERR_INVALID_RESPONSE;
    error.code = static_cast<int>(code);
    error.text = text(cddb_error_str(code));
}

bool hexDigits(std::string_view s) {
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

struct CddbClient::Connection {
    cddb_conn_t* conn = nullptr;
};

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
        bool valid = len > 0 && i + len <= in.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(in[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (valid && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                      (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        std::string_view piece;
        if (!valid) {
            piece = kReplacement;
            len = 1;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            piece = " ";
        } else {
            piece = in.substr(i, len);
        }
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += len;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

CddbClient::CddbClient(CddbServer server, std::string clientName, std::string clientVersion, int timeoutSeconds)
    : connection_(std::make_unique<Connection>()) {
    setUpLibrary();
    cddb_conn_t* conn = cddb_new();
    if (!conn) return;
    connection_->conn = conn;
    cddb_set_server_name(conn, server.host.c_str());
    cddb_set_server_port(conn, server.port);
    cddb_http_enable(conn);
    cddb_set_http_path_query(conn, server.path.c_str());
    // Answers are kept by the caller, per disc; libcddb's own cache would
    // write into the user's home behind its back.
    cddb_cache_disable(conn);
    cddb_set_timeout(conn, static_cast<unsigned>(std::max(1, timeoutSeconds)));
    cddb_set_client(conn, clientName.c_str(), clientVersion.c_str());
    // The greeting names the program, never the user or the machine.
    cddb_set_email_address(conn, "anonymous@localhost");
}

CddbClient::~CddbClient() {
    if (connection_->conn) cddb_destroy(connection_->conn);
}

bool CddbClient::query(const std::vector<int>& offsets, int discSeconds, std::vector<CddbMatch>& matches,
                       CddbError& error) {
    matches.clear();
    cddb_conn_t* conn = connection_->conn;
    if (!conn || offsets.empty() || offsets.size() > static_cast<std::size_t>(kMaxTracks)) {
        error = {static_cast<int>(conn ? CDDB_ERR_INVALID : CDDB_ERR_OUT_OF_MEMORY),
                 text(cddb_error_str(conn ? CDDB_ERR_INVALID : CDDB_ERR_OUT_OF_MEMORY))};
        return false;
    }
    cddb_disc_t* disc = newDisc(offsets, discSeconds);
    if (!disc) {
        fail(error, nullptr);
        return false;
    }
    std::lock_guard<std::mutex> turn(libraryTurn());
    const int count = cddb_query(conn, disc);
    bool ok = count >= 0;
    for (int i = 0; ok && i < count && i < kMaxMatches; ++i) {
        if (i > 0 && !cddb_query_next(conn, disc)) {
            ok = false;
            break;
        }
        matches.push_back({text(cddb_disc_get_category_str(disc)), hexId(cddb_disc_get_discid(disc)),
                           text(cddb_disc_get_title(disc)), text(cddb_disc_get_artist(disc))});
    }
    if (!ok) {
        fail(error, conn);
        matches.clear();
    }
    cddb_disc_destroy(disc);
    return ok;
}

bool CddbClient::read(const CddbMatch& match, CddbDisc& out, CddbError& error) {
    out = {};
    cddb_conn_t* conn = connection_->conn;
    if (!conn || !hexDigits(match.discId) || match.category.empty()) {
        error = {static_cast<int>(CDDB_ERR_INVALID), text(cddb_error_str(CDDB_ERR_INVALID))};
        return false;
    }
    // The record brings its own tracks: libcddb refuses titles for tracks
    // the disc object lacks.
    cddb_disc_t* disc = newDisc({}, 0);
    if (!disc) {
        fail(error, nullptr);
        return false;
    }
    cddb_disc_set_category_str(disc, match.category.c_str());
    cddb_disc_set_discid(disc, static_cast<unsigned>(std::stoul(match.discId, nullptr, 16)));
    bool ok = false;
    {
        std::lock_guard<std::mutex> turn(libraryTurn());
        ok = cddb_read(conn, disc) != 0;
    }
    // libcddb takes a reply cut short for a record; one without the disc's
    // title line or without tracks is none.
    if (ok && ((!*cddb_disc_get_title(disc) && !*cddb_disc_get_artist(disc)) ||
               cddb_disc_get_track_count(disc) <= 0)) {
        cddb_disc_destroy(disc);
        error = {static_cast<int>(CDDB_ERR_INVALID_RESPONSE), text(cddb_error_str(CDDB_ERR_INVALID_RESPONSE))};
        return false;
    }
    if (ok) {
        out.category = text(cddb_disc_get_category_str(disc));
        out.discId = hexId(cddb_disc_get_discid(disc));
        out.title = text(cddb_disc_get_title(disc));
        out.artist = text(cddb_disc_get_artist(disc));
        out.genre = text(cddb_disc_get_genre(disc));
        const int count = std::min(cddb_disc_get_track_count(disc), kMaxTracks);
        for (int i = 0; i < count; ++i) {
            const cddb_track_t* track = cddb_disc_get_track(disc, i);
            out.trackTitles.push_back(track ? text(cddb_track_get_title(track)) : std::string());
        }
    } else {
        fail(error, conn);
    }
    cddb_disc_destroy(disc);
    return ok;
}

}  // namespace myravia
