#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace myravia {

// An HTTP/1.x answer as its bytes arrive: the status line, the headers and
// the body. At most maxBytes are ever kept, whatever the server sends; the
// answer is complete when its Content-Length has come (otherwise only the
// end of the connection ends it).
class HttpAnswerReader {
public:
    enum class State {
        Reading,   // more may come
        Complete,  // the body has its announced length
        TooLarge,  // more than maxBytes came; reading should stop
    };

    explicit HttpAnswerReader(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // Takes received bytes and tells whether to go on reading.
    State Add(std::string_view bytes);
    State CurrentState() const { return state_; }

    // Whether the blank line after the headers has come.
    bool HeadersDone() const { return headersDone_; }
    // The status code of an "HTTP/x.y nnn" status line; 0 before the headers
    // are done or when the answer is not HTTP.
    int Status() const { return status_; }
    // A body in chunked transfer coding (never asked for: we speak HTTP/1.0).
    bool Chunked() const { return chunked_; }
    // The body so far, cut to Content-Length when one was given.
    std::string_view Body() const;
    std::size_t BytesKept() const { return kept_.size(); }
    std::size_t MaxBytes() const { return maxBytes_; }

private:
    void ReadHead();

    std::size_t maxBytes_;
    std::string kept_;
    State state_ = State::Reading;
    bool headersDone_ = false;
    std::size_t bodyStart_ = 0;
    std::size_t scanned_ = 0;  // where the search for the blank line goes on
    int status_ = 0;
    bool chunked_ = false;
    bool hasLength_ = false;
    std::size_t length_ = 0;
};

}  // namespace myravia
