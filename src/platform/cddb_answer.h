#pragma once

#include <cstddef>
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

// Why an answer gives no result, in the CDDB protocol's terms.
enum class CddbFault {
    None,
    Unknown,          // a status the command does not expect
    ServerError,      // 402/403, or an HTTP status other than 200
    NotConnected,     // 409 "no handshake", 530
    UnexpectedEnd,    // nothing came, or the answer did not end in time
    InvalidResponse,  // not the protocol's text
    DiscNotFound,     // 401
    TooLarge,         // more bytes than any real answer has
    UnknownHost,
    NoConnection,
};

// Reads the CDDB protocol's answers to "cddb query" and "cddb read" (the
// text of an HTTP answer's body). Texts come back as the server sent them,
// each cut to a bounded length; counts are bounded too.
class CddbAnswer {
public:
    static constexpr int kMaxTracks = 99;            // a CD holds no more
    static constexpr std::size_t kMaxMatches = 100;  // more is a hostile answer
    // Raw bytes kept of one field, several times what is shown of it, so
    // cleaning the kept part gives the same text as cleaning all of it.
    static constexpr std::size_t kMaxFieldBytes = 1024;

    // Matches of "cddb query": 200 (one), 202 (none), 210/211 (a list).
    static CddbFault ParseQuery(std::string_view text, std::vector<CddbMatch>& matches);
    // The record of "cddb read" (210 and an xmcd record); its title, artist,
    // genre and track titles. A record without a title line or without
    // tracks is none.
    static CddbFault ParseRecord(std::string_view text, CddbDisc& disc);

    // "Artist / Title" split at the last " / "; without one the text is
    // both the artist and the title.
    static void SplitTitle(std::string_view dtitle, std::string& artist, std::string& title);
    // The database's category name for a word sent as one: one of its eleven
    // categories in any case, otherwise "misc".
    static std::string Category(std::string_view word);
};

}  // namespace myravia
