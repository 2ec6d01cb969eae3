/*
 * Fetches one HTTP/1.0 answer by a fixed deadline. It resolves the name, tries each address with a
 * non-blocking connect until one succeeds, sends the request, and reads until the server closes,
 * HttpAnswerReader reports the answer complete or too large, or time runs out. Each wait is a poll
 * bounded by the time left before the deadline. The result is filled from the reader even on a
 * timeout or overflow, so the caller sees what partial answer arrived.
 */
#include "platform/bounded_http_get.h"

#include "platform/http_answer_reader.h"
#include "platform/name_lookup.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace myravia {

namespace {

using Clock = BoundedHttpGet::Clock;

// Owns one descriptor and closes it when destroyed; a failed socket() gives -1, which is not
// closed.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll returns at once; the one-hour cap keeps the value within
    // int.
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

// Waits for the events until the deadline; false when it passed.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, millisecondsUntil(deadline));
        if (n > 0) return true;
        // After an EINTR, the loop retries with the remaining time worked out again.
        if (n == 0 || errno != EINTR) return false;
    }
}

bool connectBefore(int fd, const addrinfo* ai, Clock::time_point deadline) {
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) return true;
    // A non-blocking connect normally reports EINPROGRESS; once the socket is writable, SO_ERROR
    // gives the outcome.
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!waitFor(fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// False when the deadline passed first; a failed send is left for the reading
// to find out.
bool sendBefore(int fd, const std::string& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of a SIGPIPE signal.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return true;
        }
    }
    return true;
}

std::string hostHeader(const std::string& host, int port) {
    // A colon marks an IPv6 literal, which needs brackets; for example, "::1" on port 8080 gives
    // "[::1]:8080", and port 80 is left out.
    const bool v6 = host.find(':') != std::string::npos;
    std::string h = v6 ? "[" + host + "]" : host;
    if (port != 80) h += ":" + std::to_string(port);
    return h;
}

}  // namespace

BoundedHttpGet::Result BoundedHttpGet::Get(const std::string& host, int port, const std::string& target,
                                           Clock::time_point deadline) const {
    Result result;
    const NameLookup::Addresses found = NameLookup::Resolve(host, port, deadline);
    if (!found) {
        result.status = Status::UnknownHost;
        return result;
    }
    std::unique_ptr<Socket> socket;
    // A candidate that fails is closed when the next make_unique replaces it.
    for (const addrinfo* ai = found.get(); ai && !socket; ai = ai->ai_next) {
        auto candidate = std::make_unique<Socket>(
            ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
        if (candidate->fd() >= 0 && connectBefore(candidate->fd(), ai, deadline))
            socket = std::move(candidate);
    }
    if (!socket) {
        result.status = Clock::now() >= deadline ? Status::TimedOut : Status::NoConnection;
        return result;
    }
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: " + hostHeader(host, port) +
                                "\r\nAccept: text/plain\r\nConnection: close\r\n\r\n";
    HttpAnswerReader answer(maxBytes_);
    // A send that runs out of time, or any break without an ending, leaves the status as TimedOut.
    result.status = Status::TimedOut;
    if (sendBefore(socket->fd(), request, deadline)) {
        char chunk[16384];
        for (;;) {
            // Checked apart from the wait: a server that never stops always has bytes ready.
            if (Clock::now() >= deadline || !waitFor(socket->fd(), POLLIN, deadline)) break;
            // Never more than one byte past the limit: that byte says the answer is too large.
            const std::size_t want = std::min(sizeof chunk, maxBytes_ - answer.BytesKept() + 1);
            const ssize_t n = ::recv(socket->fd(), chunk, want, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                result.status = Status::Answered;  // closed, or broken off: what came is the answer
                break;
            }
            result.bytesRead += static_cast<std::size_t>(n);
            const HttpAnswerReader::State state =
                answer.Add(std::string_view(chunk, static_cast<std::size_t>(n)));
            if (state == HttpAnswerReader::State::TooLarge) {
                result.status = Status::TooLarge;
                break;
            }
            if (state == HttpAnswerReader::State::Complete) {
                result.status = Status::Answered;
                break;
            }
        }
    }
    // Set whatever the status, so a timed-out or oversized answer still shows its headers and body
    // so far.
    result.headersDone = answer.HeadersDone();
    result.httpStatus = answer.Status();
    result.chunked = answer.Chunked();
    result.body = std::string(answer.Body());
    return result;
}

}  // namespace myravia
