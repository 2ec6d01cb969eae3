#pragma once

#include "platform/bounded_http_get.h"
#include "platform/cddb_answer.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// What went wrong, in libcddb's words.
struct CddbError {
    int code = 0;
    std::string text;
};

// Where the database answers: an HTTP CDDB address.
struct CddbServer {
    std::string host;
    int port = 80;
    std::string path;  // the query script, such as "/~cddb/cddb.cgi"
};

// Talks to a CD database over HTTP. Each call is one HTTP GET of our own,
// bounded by the caller's deadline and by kMaxAnswerBytes, and holds no lock:
// a server that never stops sending or never answers ends the call with an
// error by the deadline, and calls on other threads never wait for it.
// libcddb still gives the disc id and the error numbers and texts. Every text
// it hands out is valid UTF-8 without control characters and of bounded
// length, whatever the server sent.
class CddbClient {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kMaxTracks = CddbAnswer::kMaxTracks;
    static constexpr int kMaxMatches = static_cast<int>(CddbAnswer::kMaxMatches);
    static constexpr std::size_t kMaxTextBytes = 256;
    // Real records are a few kilobytes; ten thousand tracks fit in a third of this.
    static constexpr std::size_t kMaxAnswerBytes = 1 << 20;

    // "http://host[:port]/path"; nothing for any other form, so a setting
    // can never point the client at something that is not an HTTP server.
    static std::optional<CddbServer> parseAddress(std::string_view address);
    // Valid UTF-8 (bad bytes become U+FFFD), control characters as blanks,
    // trimmed and cut to at most maxBytes on a character boundary.
    static std::string cleanText(std::string_view text, std::size_t maxBytes = kMaxTextBytes);

    // clientName/clientVersion go into the protocol's greeting in place of
    // a user's login.
    CddbClient(CddbServer server, std::string clientName, std::string clientVersion,
               std::size_t maxAnswerBytes = kMaxAnswerBytes);

    // The matches for a disc: frame offsets of its tracks (150-frame lead-in
    // included) and its length in whole seconds. False with error set when
    // the server could not be asked by the deadline or gave an answer that
    // is not one.
    bool query(const std::vector<int>& offsets, int discSeconds, std::vector<CddbMatch>& matches,
               CddbError& error, Clock::time_point deadline);
    // The full record of one match; its tracks are the record's own, which
    // may be more than the disc in the drive shows.
    bool read(const CddbMatch& match, CddbDisc& disc, CddbError& error, Clock::time_point deadline);

    // The request's path and query for a protocol command.
    std::string requestTarget(const std::string& command) const;
    // libcddb's error number and text for a fault.
    static CddbError errorFor(CddbFault fault);

private:
    // The body of the server's answer to a command, or the fault that kept it.
    CddbFault ask(const std::string& command, std::string& body, Clock::time_point deadline) const;

    CddbServer server_;
    std::string hello_;
    BoundedHttpGet http_;
};

}  // namespace myravia
