#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// One entry of a CD database query answer.
struct CddbMatch {
    std::string category;  // the database's filing bin ("rock", "misc", ...)
    std::string discId;    // eight hex digits
    std::string title;
    std::string artist;
};

// A full disc record as the database keeps it.
struct CddbDisc {
    std::string category;
    std::string discId;
    std::string title;
    std::string artist;
    std::string genre;  // empty when the record names none
    std::vector<std::string> trackTitles;
};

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

// Talks to a CD database over HTTP through libcddb. One object serves one
// thread, and calls of all objects take turns (libcddb resolves host names
// with functions that are not safe on two threads at once); every text it hands out is valid UTF-8 without control characters
// and of bounded length, whatever the server sent.
class CddbClient {
public:
    static constexpr int kMaxTracks = 99;          // a CD holds no more
    static constexpr int kMaxMatches = 100;        // more is a hostile answer
    static constexpr std::size_t kMaxTextBytes = 256;

    // "http://host[:port]/path"; nothing for any other form, so a setting
    // can never point the client at something that is not an HTTP server.
    static std::optional<CddbServer> parseAddress(std::string_view address);
    // Valid UTF-8 (bad bytes become U+FFFD), control characters as blanks,
    // trimmed and cut to at most maxBytes on a character boundary.
    static std::string cleanText(std::string_view text, std::size_t maxBytes = kMaxTextBytes);

    // clientName/clientVersion go into the protocol's greeting in place of
    // a user's login; a stalled server ends a call after timeoutSeconds.
    CddbClient(CddbServer server, std::string clientName, std::string clientVersion, int timeoutSeconds);
    ~CddbClient();
    CddbClient(const CddbClient&) = delete;
    CddbClient& operator=(const CddbClient&) = delete;

    // The matches for a disc: frame offsets of its tracks (150-frame lead-in
    // included) and its length in whole seconds. False with error set when
    // the server could not be asked or gave an answer that is not one.
    bool query(const std::vector<int>& offsets, int discSeconds, std::vector<CddbMatch>& matches, CddbError& error);
    // The full record of one match; its tracks are the record's own, which
    // may be more than the disc in the drive shows.
    bool read(const CddbMatch& match, CddbDisc& disc, CddbError& error);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace myravia
