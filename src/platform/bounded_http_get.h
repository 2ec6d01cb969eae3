#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace myravia {

// One HTTP/1.0 GET over a plain TCP connection that ends by a deadline of
// its own, whatever the server does: the name lookup, the connection, the
// request and the whole answer must all be done by then, and no more than
// maxBytes of the answer are read. Blocks the calling thread; holds no lock,
// so calls on other threads never wait for it.
class BoundedHttpGet {
public:
    using Clock = std::chrono::steady_clock;

    enum class Status {
        Answered,      // the server closed, or the announced length came
        UnknownHost,   // the name did not resolve (in time)
        NoConnection,  // no connection could be made (in time)
        TimedOut,      // the deadline came before the answer ended
        TooLarge,      // more than maxBytes came
    };
    struct Result {
        Status status = Status::NoConnection;
        std::size_t bytesRead = 0;  // answer bytes taken from the connection
        bool headersDone = false;
        int httpStatus = 0;  // 0: no HTTP status line
        bool chunked = false;
        std::string body;
    };

    explicit BoundedHttpGet(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // target: the path and query, as they go into the request line.
    Result Get(const std::string& host, int port, const std::string& target,
               Clock::time_point deadline) const;

private:
    std::size_t maxBytes_;
};

}  // namespace myravia
