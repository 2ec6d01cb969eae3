/*
 * Collects an HTTP answer chunk by chunk into one capped buffer. Add appends bytes, and ReadHead
 * parses the status line and headers once the blank line arrives. The state becomes Complete when
 * the body reaches Content-Length, or TooLarge when the cap would be passed. Body returns a view
 * into the same buffer.
 */
#include "platform/http_answer_reader.h"

#include <algorithm>
#include <cctype>

namespace myravia {

namespace {

// Compares without regard to ASCII case, so "content-length" matches "Content-Length".
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Trims the carriage return as well, so header lines ending in CRLF compare like those ending in
// LF alone.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "HTTP/1.0 200 OK" gives 200; anything else 0.
int statusOf(std::string_view line) {
    if (line.size() < 5 || !sameWord(line.substr(0, 5), "HTTP/")) return 0;
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return 0;
    std::string_view code = line.substr(blank + 1);
    // With no second space, find returns npos, and min keeps the whole rest: "HTTP/1.0 204" gives
    // "204".
    code = code.substr(0, std::min(code.find(' '), code.size()));
    code = trimmed(code);
    // The code must be exactly three digits and must not start with 0. For "HTTP/1.1 404 Not
    // Found" the code is "404", which gives 404.
    if (code.size() != 3 || !allDigits(code) || code[0] == '0') return 0;
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

}  // namespace

HttpAnswerReader::State HttpAnswerReader::Add(std::string_view bytes) {
    if (state_ != State::Reading) return state_;
    // kept_ never grows past maxBytes_, so this cannot underflow.
    const std::size_t room = maxBytes_ - kept_.size();
    kept_.append(bytes.substr(0, room));
    if (!headersDone_) ReadHead();
    // Bytes past the cap are dropped. With max 10, 8 kept and 5 arriving, room is 2: two are kept
    // and the state becomes TooLarge.
    if (bytes.size() > room) {
        state_ = State::TooLarge;
    } else if (headersDone_ && hasLength_ && kept_.size() - bodyStart_ >= length_) {
        state_ = State::Complete;
    }
    return state_;
}

void HttpAnswerReader::ReadHead() {
    // The head ends at the first empty line; servers may end lines with LF alone.
    std::size_t lineStart = scanned_;
    for (;;) {
        const std::size_t end = kept_.find('\n', lineStart);
        if (end == std::string::npos) {
            scanned_ = lineStart;
            return;
        }
        const std::string_view line = std::string_view(kept_).substr(lineStart, end - lineStart);
        lineStart = end + 1;
        // An empty line ends the head; "\r" is the CRLF form of an empty line.
        if (line.empty() || line == "\r") break;
    }
    headersDone_ = true;
    bodyStart_ = lineStart;
    const std::string_view head = std::string_view(kept_).substr(0, bodyStart_);
    std::size_t at = 0;
    bool first = true;
    while (at < head.size()) {
        const std::size_t end = std::min(head.find('\n', at), head.size());
        const std::string_view line = head.substr(at, end - at);
        at = end + 1;
        if (first) {
            first = false;
            // A blank first line gives status 0.
            status_ = statusOf(trimmed(line));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        // At most 15 digits, so the value stays below 10^15 and cannot overflow size_t.
        if (sameWord(name, "Content-Length") && allDigits(value) && value.size() <= 15) {
            hasLength_ = true;
            length_ = 0;
            for (char c : value) length_ = length_ * 10 + static_cast<std::size_t>(c - '0');
        } else if (sameWord(name, "Transfer-Encoding") && !sameWord(value, "identity")) {
            chunked_ = true;
        }
    }
    // An answer that is not HTTP gets no length, so it is never Complete.
    if (status_ == 0) hasLength_ = false;
}

std::string_view HttpAnswerReader::Body() const {
    if (!headersDone_) return {};
    std::string_view b = std::string_view(kept_).substr(bodyStart_);
    // Bytes past Content-Length are not part of the body.
    if (hasLength_ && b.size() > length_) b = b.substr(0, length_);
    return b;
}

}  // namespace myravia
